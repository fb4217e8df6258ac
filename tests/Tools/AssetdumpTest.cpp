// assetdump run as a program on model files that the kit stream writer and the model writer
// wrote, on textures that the DDS writer wrote, and on the other files the game reads: images,
// sounds and movies that our writers wrote or that the test builds byte by byte.
#include "DdsWriter.h"
#include "ModelWriter.h"
#include "MovieWriter.h"
#include "OggWriter.h"
#include "Platform/Display/PngFile.h"
#include "Platform/Textures/PixelFormats.h"
#include "Support/HostFile.h"
#include "Support/TempDrive.h"
#include "Support/ToolRun.h"

#include <sys/stat.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

using testing::HasSubstr;
using testing::Not;
using testing::StartsWith;

namespace {

using TestSupport::RunTool;
using TestSupport::ToolRun;

void Put(std::string& bytes, uint64_t nValue, int nBytes)
{
    for (int i = 0; i < nBytes; ++i)
        bytes += static_cast<char>(nValue >> (8 * i));
}

std::string Bytes(std::initializer_list<uint8_t> values) { return std::string(values.begin(), values.end()); }

// A 2 x 2 BMP with the 14-byte file header and the info header of nHeaderSize bytes: 12 (OS/2 1.x:
// 16-bit sizes, no compression field), 16 (OS/2 2.x's short form, which ends after the bits per
// pixel), 40 or 64 (OS/2 2.x, the Windows fields and zeros); then the palette and the pixels.
std::string Bmp(uint32_t nHeaderSize, uint32_t nBits, uint32_t nCompression, const std::string& sPalette,
                const std::string& sPixels)
{
    std::string bytes = "BM";
    const uint32_t nPixelOffset = 14 + nHeaderSize + static_cast<uint32_t>(sPalette.size());
    Put(bytes, nPixelOffset + static_cast<uint32_t>(sPixels.size()), 4);
    Put(bytes, 0, 4);
    Put(bytes, nPixelOffset, 4);
    Put(bytes, nHeaderSize, 4);
    const int nSizeBytes = nHeaderSize == 12 ? 2 : 4;
    Put(bytes, 2, nSizeBytes);
    Put(bytes, 2, nSizeBytes);
    Put(bytes, 1, 2);
    Put(bytes, nBits, 2);
    if (nHeaderSize >= 40) {
        Put(bytes, nCompression, 4);
        Put(bytes, static_cast<uint32_t>(sPixels.size()), 4);
        Put(bytes, 0, 8);
        Put(bytes, static_cast<uint32_t>(sPalette.size() / 4), 4); // colours used
        Put(bytes, 0, 4);
    }
    bytes.resize(14 + nHeaderSize, '\0');
    return bytes + sPalette + sPixels;
}

// The BMP with its 32-bit height set: negative for rows stored top first.
std::string WithHeight(std::string bmp, int32_t nHeight)
{
    std::string height;
    Put(height, static_cast<uint32_t>(nHeight), 4);
    return bmp.replace(22, 4, height);
}

// Rows bottom first, each padded to four bytes.
const std::string BMP_24_BIT_PIXELS = Bytes({255, 0, 0, 0, 255, 0, 0, 0, 0, 0, 255, 255, 255, 255, 0, 0});

void AppendBytes(void* pContext, void* pData, int nSize)
{
    static_cast<std::string*>(pContext)->append(static_cast<const char*>(pData), static_cast<size_t>(nSize));
}

std::string Jpeg(int nWidth, int nHeight)
{
    const std::vector<uint8_t> rgba(static_cast<size_t>(nWidth) * nHeight * 4, 160);
    std::string bytes;
    stbi_write_jpg_to_func(&AppendBytes, &bytes, nWidth, nHeight, 4, rgba.data(), 90);
    return bytes;
}

std::string OggVorbis(int nChannels, int nRate, int nFrames)
{
    return SoundTools::EncodeOggVorbis(SoundTools::SineFrames(nChannels, nRate, nFrames, 440, 0.5), nChannels, nRate);
}

class Assetdump : public testing::Test {
protected:
    void SetUp() override
    {
        m_sFolder = m_Drive.HostFolder();
        ToolRun write = RunTool(std::string(KITSTREAMWRITE_PATH) + " '" + m_sFolder + "'", m_sFolder);
        ASSERT_EQ(0, write.nExitStatus) << write.sErrors;
    }

    ToolRun Dump(const std::string& sFiles)
    {
        return RunTool(std::string(ASSETDUMP_PATH) + " " + sFiles, m_sFolder);
    }

    // Writes the bytes as a file of the folder; answers its path.
    std::string Write(const std::string& sName, const std::string& sBytes) const
    {
        const std::string sPath = m_sFolder + "/" + sName;
        std::ofstream(sPath, std::ios::binary) << sBytes;
        return sPath;
    }

    TestSupport::TempDrive m_Drive;
    std::string m_sFolder;
};

TEST_F(Assetdump, PrintsTheChunkTreeAndWhatTheReadersRead)
{
    const std::string sFile = m_sFolder + "/clump.dff";
    ToolRun run = Dump("'" + sFile + "' '" + m_sFolder + "/clump-0x33000.dff'");
    EXPECT_EQ(0, run.nExitStatus) << run.sErrors;
    EXPECT_EQ("", run.sErrors);
    EXPECT_THAT(run.sOutput, StartsWith(sFile + "\n  0x10 clump  version 0x35000 build 0xffff  1208 bytes at 0\n"
                                                "    0x1 struct  version 0x35000 build 0xffff  12 bytes at 12\n"
                                                "    0xe frame list  version 0x35000 build 0xffff  288 bytes at 36\n"));
    EXPECT_THAT(run.sOutput, HasSubstr("\n        0x8 material list  version 0x35000"));
    const std::string sGeometries = "; geometry 0: 3 vertices, 1 triangles, 1 morph targets, 1 texture-coordinate sets, "
                                    "1 materials; material 0 colour 255 128 64 255; geometry 1: 4 vertices, "
                                    "2 triangles, 1 morph targets, 0 texture-coordinate sets, 1 materials; "
                                    "material 0 colour 255 128 64 255\n";
    EXPECT_THAT(run.sOutput, HasSubstr("\nclump: 4 frames, 3 atomics, 1 lights, 1 cameras" + sGeometries));
    EXPECT_THAT(run.sOutput, HasSubstr("\nclump: 4 frames, 3 atomics, 0 lights, 0 cameras" + sGeometries));
    EXPECT_THAT(run.sOutput, HasSubstr(sGeometries + "  frame 0: root, at (0, 1, 0)\n  frame 1: parent 0, at ("));
    EXPECT_THAT(run.sOutput, HasSubstr("\n  atomic 0: frame 1, geometry 0\n  atomic 1: frame 2, geometry 0\n"
                                       "  atomic 2: frame 3, geometry 1\n"));
}

TEST_F(Assetdump, PrintsHierarchiesSkinsUserDataAndAnimations)
{
    ToolRun run = Dump("'" + m_sFolder + "/cannon.dff' '" + m_sFolder + "/cannon-rotatey.anm'");
    EXPECT_EQ(0, run.nExitStatus) << run.sErrors;
    EXPECT_THAT(run.sOutput, HasSubstr(", skin of 4 bones (4 used, up to 1 weights a vertex)"));
    EXPECT_THAT(run.sOutput, HasSubstr("\n  frame 1: hierarchy of 4 nodes, flags 0\n    node id 1, index 0, flags 0\n"
                                       "    node id 2, index 1, flags 2\n    node id 3, index 2, flags 1\n"));
    EXPECT_THAT(run.sOutput, HasSubstr("\n  frame 0: user data \"Names\", format 3, 2 elements"));
    EXPECT_THAT(run.sOutput, HasSubstr("0x1b animation"));
    EXPECT_THAT(run.sOutput, HasSubstr("\nanimation: 11 keyframes of type 1 for 4 nodes, 2 s, flags 0x0\n"));

    // A keyframe that links forward is refused with the reason.
    std::string sData = TestSupport::ReadHostFile(m_sFolder + "/cannon-rotatex.anm");
    sData[12 + 20 + 4 * 36 + 32] = static_cast<char>(5 * 36);
    const std::string sBad = m_sFolder + "/bad.anm";
    std::ofstream(sBad, std::ios::binary) << sData;
    run = Dump("'" + sBad + "'");
    EXPECT_EQ(1, run.nExitStatus);
    EXPECT_THAT(run.sErrors, HasSubstr("which is not before it"));
}

TEST_F(Assetdump, PrintsTheTexturesOfAModelAndTheirImages)
{
    m_Drive.WriteFile("Box.obj", "mtllib Box.mtl\nv 0 0 0\nv 1 0 0\nv 0 1 0\nvt 0 0\nusemtl Wood\nf 1/1 2/1 3/1\n");
    m_Drive.WriteFile("Box.mtl", "newmtl Wood\nKd 1 0.5 0\nmap_Kd Planks.png\n");
    std::string sError;
    const std::vector<uint8_t> rgba(3 * 2 * 4, 200);
    ASSERT_TRUE(Platform::WritePngFile((m_sFolder + "/Planks.png").c_str(), 3, 2, rgba, sError)) << sError;
    std::vector<std::string> warnings;
    ASSERT_TRUE(WriteModelFiles({m_sFolder + "/Box.obj", m_sFolder + "/Box.dff", m_sFolder, {}}, warnings, sError))
        << sError;
    ToolRun run = Dump("'" + m_sFolder + "/Box.dff' '" + m_sFolder + "/Planks.bmp'");
    EXPECT_EQ(0, run.nExitStatus) << run.sErrors;
    EXPECT_THAT(run.sOutput, HasSubstr("\nclump: 1 frames, 1 atomics, 0 lights, 0 cameras; geometry 0: 3 vertices, "
                                       "1 triangles, 1 morph targets, 1 texture-coordinate sets, 1 materials; "
                                       "material 0 colour 255 128 0 255 texture \"Planks\" (image not loaded)\n"
                                       "  frame 0: root, at (0, 0, 0)\n  atomic 0: frame 0, geometry 0\n"));
    EXPECT_THAT(run.sOutput, HasSubstr("/Planks.bmp\n  BMP image (Windows header), 3 x 2, 32 bits per pixel, "
                                       "uncompressed\n  the game's image reader decodes 3 x 2 pixels\n"));
}

TEST_F(Assetdump, StopsAtTheFirstFaultWithTheFileAndTheReason)
{
    const std::string sFile = m_sFolder + "/clump.dff";
    std::string sData = TestSupport::ReadHostFile(sFile);
    const std::string sCut = m_sFolder + "/cut.dff";
    std::ofstream(sCut, std::ios::binary) << sData.substr(0, 1000);
    ToolRun run = Dump("'" + sCut + "' '" + sFile + "'");
    EXPECT_EQ(1, run.nExitStatus);
    EXPECT_EQ(sCut + ": _rwStreamReadChunkHeader: chunk 0x10 at offset 0 claims 1208 bytes, but the stream holds "
                     "only 988 after its header\n",
              run.sErrors);
    EXPECT_THAT(run.sOutput, Not(HasSubstr(sFile + "\n")));

    // A chunk tree that holds, around a clump that does not read.
    sData[1048 + 12] = 9; // the light's frame index
    std::ofstream(sCut, std::ios::binary) << sData;
    run = Dump("'" + sCut + "'");
    EXPECT_EQ(1, run.nExitStatus);
    EXPECT_THAT(run.sErrors, StartsWith(sCut + ": RpClumpStreamRead: frame index 9 outside a list of 4"));
    EXPECT_EQ(1, Dump("'" + m_sFolder + "/none.dff'").nExitStatus);
}

TEST_F(Assetdump, AFaultStandsOnALineOfItsOwnWhereOutputAndErrorsShareAFile)
{
    // Output enough to fill more than one block of a file's buffer before the fault.
    const std::string sPicture = Write("picture.bmp", Bmp(40, 24, 0, "", BMP_24_BIT_PIXELS));
    std::string sFiles;
    for (int i = 0; i < 64; ++i)
        sFiles.append("'").append(sPicture).append("' ");
    sFiles.append("'").append(Write("notes.txt", "tiles 4\n")).append("'");
    const ToolRun apart = Dump(sFiles);
    ASSERT_EQ(1, apart.nExitStatus);
    ASSERT_GT(apart.sOutput.size(), size_t{BUFSIZ});
    ASSERT_EQ(1u, apart.ErrorLines().size()) << apart.sErrors;

    std::string sTogether = "(";
    sTogether.append(ASSETDUMP_PATH).append(" ").append(sFiles).append(" 2>&1)");
    const ToolRun together = RunTool(sTogether, m_sFolder);
    EXPECT_EQ(1, together.nExitStatus);
    // The fault comes after the last line of output, and nothing else moves.
    EXPECT_EQ(apart.sOutput.size(), together.sOutput.find(apart.sErrors));
    EXPECT_TRUE(together.sOutput == apart.sOutput + apart.sErrors);
}

TEST_F(Assetdump, ReadsTheTexturesTheDdsWriterMakesFromImages)
{
    const uint32_t aColours[6] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFF00, 0xFF00FFFF, 0xFFFF00FF};
    std::string sFaces;
    for (int i = 0; i < 6; ++i) {
        const DdsWriter::RgbaImage image = DdsWriter::SolidImage(8, 8, aColours[i]);
        const std::string sPath = m_sFolder + "/face" + std::to_string(i) + ".png";
        std::string sError;
        ASSERT_TRUE(Platform::WritePngFile(sPath.c_str(), image.nWidth, image.nHeight, image.rgba, sError)) << sError;
        sFaces += " '" + sPath + "'";
    }
    const std::string sWriter = DDSWRITER_PATH;
    const std::string sFlat = m_sFolder + "/flat.dds";
    const std::string sCube = m_sFolder + "/cube.dds";
    ToolRun write = RunTool(sWriter + " --format dxt1 --mips '" + sFlat + "' '" + m_sFolder + "/face0.png'", m_sFolder);
    ASSERT_EQ(0, write.nExitStatus) << write.sErrors;
    write = RunTool(sWriter + " --format dxt5 --cube '" + sCube + "'" + sFaces, m_sFolder);
    ASSERT_EQ(0, write.nExitStatus) << write.sErrors;

    ToolRun run = Dump("'" + sFlat + "' '" + sCube + "'");
    EXPECT_EQ(0, run.nExitStatus) << run.sErrors;
    EXPECT_THAT(run.sOutput, HasSubstr(sFlat + "\n  DDS 8 x 8, format DXT1 (0xc), 4 levels, 1 face\n"
                                               "    level 0: 8 x 8, 32 bytes per face\n"));
    EXPECT_THAT(run.sOutput, HasSubstr(sCube + "\n  DDS 8 x 8, format DXT5 (0xf), 1 level, 6 faces (cube map)\n"));

    std::ofstream(m_sFolder + "/cut.dds", std::ios::binary) << TestSupport::ReadHostFile(sFlat).substr(0, 150);
    run = Dump("'" + m_sFolder + "/cut.dds'");
    EXPECT_EQ(1, run.nExitStatus);
    EXPECT_THAT(run.sErrors, StartsWith(m_sFolder + "/cut.dds: the DDS file holds 22 bytes of pixels"));

    // The writer refuses what it cannot make.
    EXPECT_EQ(1, RunTool(sWriter + " '" + sFlat + "' '" + m_sFolder + "/none.png'", m_sFolder).nExitStatus);
    EXPECT_EQ(2, RunTool(sWriter + " --cube '" + sFlat + "' '" + m_sFolder + "/face0.png'", m_sFolder).nExitStatus);
    EXPECT_EQ(2, RunTool(sWriter + " --format bc7 '" + sFlat + "' '" + m_sFolder + "/face0.png'", m_sFolder).nExitStatus);
}

// A picture larger than the device takes is read, and one more line says what the game makes of it.
TEST_F(Assetdump, SaysHowTheGameFitsAPictureLargerThanTheDevice)
{
    std::string sError;
    const DdsWriter::RgbaImage wide = DdsWriter::SolidImage(5000, 100, 0xFF808080);
    ASSERT_TRUE(Platform::WritePngFile((m_sFolder + "/wide.png").c_str(), wide.nWidth, wide.nHeight, wide.rgba, sError))
        << sError;
    const DdsWriter::RgbaImage strip = DdsWriter::SolidImage(8192, 4, 0xFF808080);
    std::vector<uint8_t> chain;
    std::vector<uint8_t> flat;
    ASSERT_TRUE(DdsWriter::EncodeDds({0x0C, 1, DdsWriter::MipChain(strip)}, chain, sError)) << sError;
    ASSERT_TRUE(DdsWriter::EncodeDds({0x0C, 1, {strip}}, flat, sError)) << sError;
    const std::string sChain = Write("chain.dds", std::string(chain.begin(), chain.end()));
    const std::string sFlat = Write("flat.dds", std::string(flat.begin(), flat.end()));
    // A JPEG is decoded at the smallest of libjpeg's reduced scales that still covers the fit.
    const std::string sJpeg = Write("wide.jpg", Jpeg(8200, 16));
    const ToolRun run = Dump("'" + m_sFolder + "/wide.png' '" + sChain + "' '" + sFlat + "' '" + sJpeg + "'");
    EXPECT_EQ(0, run.nExitStatus) << run.sErrors;
    EXPECT_THAT(run.sOutput, HasSubstr("  the game's image reader decodes 5000 x 100 pixels\n"
                                       "  the game scales it to 4096 x 82 for the device, which takes at most 4096 a "
                                       "side\n"));
    EXPECT_THAT(run.sOutput, HasSubstr("  the game's image reader decodes 8200 x 16 pixels, reduced to 4100 x 8 as it "
                                       "decodes them\n"
                                       "  the game scales it to 4096 x 8 for the device, which takes at most 4096 a "
                                       "side\n"));
    EXPECT_THAT(run.sOutput, HasSubstr("    level 13: 1 x 1, 8 bytes per face\n"
                                       "  the game takes its level 1 of 4096 x 2 for the device, which takes at most "
                                       "4096 a side\n"));
    EXPECT_THAT(run.sOutput, HasSubstr("    level 0: 8192 x 4, 16384 bytes per face\n"
                                       "  the game scales it to 4096 x 2 for the device, which takes at most 4096 a "
                                       "side\n"));
}

// Images, sounds and movies are told by their contents, whatever their names, and printed with
// what a designer needs of them; the game's own readers give the verdict.
TEST_F(Assetdump, NamesImagesSoundsAndMoviesWithWhatTheGameReadsOfThem)
{
    std::string sError;
    const std::vector<uint8_t> rgba(3 * 2 * 4, 200);
    ASSERT_TRUE(Platform::WritePngFile((m_sFolder + "/picture.png").c_str(), 3, 2, rgba, sError)) << sError;
    const std::string sPng = TestSupport::ReadHostFile(m_sFolder + "/picture.png");
    MovieWriter::Movie movie;
    ASSERT_TRUE(MovieWriter::ParseMovie("size 32 16\nrate 10\nsound 22050\nscene 0.2 200 40 40 40 40 200 440\n"
                                        "scene 0.2 40 200 40 200 200 40 880\n",
                                        movie, sError))
        << sError;
    ASSERT_TRUE(MovieWriter::WriteMovie(movie, m_sFolder + "/movie.wmv", sError)) << sError;

    const struct {
        const char* pName; // never the format's own extension: the contents tell
        std::string sBytes;
        std::vector<std::string> lines; // printed after the file's name; whole when they end the line
    } cases[] = {
        {"png.dat", sPng, {"PNG image, 3 x 2, 8-bit RGBA\n", "the game's image reader decodes 3 x 2 pixels\n"}},
        {"jpeg.dat", Jpeg(8, 4), {"JPEG image, 8 x 4, baseline, 8-bit YCbCr 4:2:0\n",
                                  "the game's image reader decodes 8 x 4 pixels\n"}},
        {"bmp.dat", Bmp(40, 24, 0, "", BMP_24_BIT_PIXELS),
         {"BMP image (Windows header), 2 x 2, 24 bits per pixel, uncompressed\n",
          "the game's image reader decodes 2 x 2 pixels\n"}},
        {"tga.dat", Bytes({0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 1, 0, 32, 8, 255, 0, 0, 255, 0, 255, 0, 128}),
         {"TGA image, 2 x 1, 32-bit true colour with 8 alpha bits\n", "the game's image reader decodes 2 x 1 pixels\n"}},
        // Written so by several tools for an opaque picture: its fourth bytes are 0.
        {"noalpha.dat", Bytes({0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 1, 0, 32, 0, 255, 0, 0, 0, 0, 255, 0, 0}),
         {"TGA image, 2 x 1, 32-bit true colour without alpha bits, shown opaque\n",
          "the game's image reader decodes 2 x 1 pixels\n"}},
        {"alphabit.dat", Bytes({0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 1, 0, 16, 1, 0x1F, 0x80, 0xE0, 0x03}),
         {"TGA image, 2 x 1, 16-bit true colour with 1 alpha bit\n", "the game's image reader decodes 2 x 1 pixels\n"}},
        {"mirrored.dat", Bytes({0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 1, 0, 24, 0x10, 255, 0, 0, 0, 255, 0}),
         {"TGA image, 2 x 1, 24-bit true colour, pixels right to left\n", "the game's image reader decodes 2 x 1 pixels\n"}},
        // OS/2 2.x BMPs, named and read alike.
        {"os2.dat", Bmp(64, 24, 0, "", BMP_24_BIT_PIXELS),
         {"BMP image (OS/2 2 header), 2 x 2, 24 bits per pixel, uncompressed\n",
          "the game's image reader decodes 2 x 2 pixels\n"}},
        {"os2short.dat", Bmp(16, 4, 0, Bytes({0, 0, 255, 0, 255, 0, 0, 0}), Bytes({0x01, 0, 0, 0, 0x10, 0, 0, 0})),
         {"BMP image (OS/2 2 header), 2 x 2, 4 bits per pixel, palette of 2 colours, uncompressed\n",
          "the game's image reader decodes 2 x 2 pixels\n"}},
        {"topdown.dat", WithHeight(Bmp(40, 24, 0, "", std::string(32 * 8, '\x7F')), -32),
         {"BMP image (Windows header), 2 x 32, 24 bits per pixel, uncompressed, rows top first\n",
          "the game's image reader decodes 2 x 32 pixels\n"}},
        {"runs.dat", Bytes({0, 0, 10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 1, 0, 24, 32, 0x80, 255, 0, 0, 0x80, 0, 255, 0}),
         {"TGA image, 2 x 1, 24-bit true colour, run-length coded, rows top first\n",
          "the game's image reader decodes 2 x 1 pixels\n"}},
        {"mono.dat", OggVorbis(1, 22050, 11025), {"Ogg Vorbis sound, 22050 Hz, mono, 0.50 s (11025 frames)\n"}},
        {"stereo.dat", OggVorbis(2, 44100, 66150), {"Ogg Vorbis sound, 44100 Hz, stereo, 1.50 s (66150 frames)\n"}},
        {"movie.dat", TestSupport::ReadHostFile(m_sFolder + "/movie.wmv"),
         {"movie: ASF (WMV), 0.",
          "pictures: wmv2 (Windows Media Video 8), 32 x 16, yuv420p, 10 a second\n",
          "sound: wmav2 (Windows Media Audio 2), 22050 Hz, 2 channels\n",
          "the game's movie decoder: 4 pictures of 32 x 16, 0.40 s; sound at 22050 Hz, 0."}},
    };
    // One run over them all: each file prints its name, then its own lines.
    std::string sFiles;
    for (const auto& file : cases)
        sFiles += " '" + Write(file.pName, file.sBytes) + "'";
    const ToolRun run = Dump(sFiles);
    EXPECT_EQ(0, run.nExitStatus) << run.sErrors;
    EXPECT_EQ("", run.sErrors);
    for (const auto& file : cases) {
        SCOPED_TRACE(file.pName);
        const std::string sName = m_sFolder + "/" + file.pName + "\n";
        const size_t nStart = run.sOutput.find(sName);
        ASSERT_NE(std::string::npos, nStart);
        std::string sPrinted = run.sOutput.substr(nStart + sName.size());
        if (const size_t nNext = sPrinted.find("\n" + m_sFolder); nNext != std::string::npos)
            sPrinted.resize(nNext + 1);
        EXPECT_THAT(sPrinted, StartsWith("  " + file.lines.front()));
        for (const std::string& sLine : file.lines)
            EXPECT_THAT(sPrinted, HasSubstr("  " + sLine));
    }
}

// How pixels are stored is named even where the game's image reader may not decode them.
TEST_F(Assetdump, NamesTheHeaderAndCompressionOfEachImage)
{
    const std::string sTwoColours = Bytes({0, 0, 255, 0, 255, 0, 0, 0});
    // Two runs of two pixels, each row ended, then the end of the picture.
    const std::string sRuns = Bytes({2, 0, 0, 0, 2, 1, 0, 1});
    const struct {
        const char* pName;
        std::string sBytes;
        const char* pHeader;
    } cases[] = {
        {"os2.bmp", Bmp(12, 24, 0, "", BMP_24_BIT_PIXELS),
         "BMP image (OS/2 1 header), 2 x 2, 24 bits per pixel, uncompressed"},
        {"rle8.bmp", Bmp(40, 8, 1, sTwoColours, sRuns),
         "BMP image (Windows header), 2 x 2, 8 bits per pixel, palette of 2 colours, RLE8-compressed"},
        {"rle4.bmp", Bmp(40, 4, 2, sTwoColours, Bytes({2, 0x00, 0, 0, 2, 0x11, 0, 1})),
         "BMP image (Windows header), 2 x 2, 4 bits per pixel, palette of 2 colours, RLE4-compressed"},
        // Frame headers and the header of a first scan, where the decoder tells the colours.
        {"progressive.jpg",
         Bytes({0xFF, 0xD8, 0xFF, 0xC2, 0, 11, 8, 0, 4, 0, 8, 1, 1, 0x11, 0, 0xFF, 0xDA, 0, 8, 1, 1, 0, 0, 0, 0,
                0xFF, 0xD9}),
         "JPEG image, 8 x 4, progressive, 8-bit grey"},
        {"arithmetic.jpg",
         Bytes({0xFF, 0xD8, 0xFF, 0xC9, 0, 17, 8, 0, 4, 0, 8, 3, 1, 0x22, 0, 2, 0x11, 1, 3, 0x11, 1,
                0xFF, 0xDA, 0, 12, 3, 1, 0, 2, 0x11, 3, 0x11, 0, 63, 0, 0xFF, 0xD9}),
         "JPEG image, 8 x 4, arithmetic-coded sequential, 8-bit YCbCr 4:2:0"},
        // Components named 'R', 'G' and 'B', with neither a JFIF nor an Adobe segment: RGB, as the
        // decoder reads it.
        {"rgb_by_ids.jpg",
         Bytes({0xFF, 0xD8, 0xFF, 0xC0, 0, 17, 8, 0, 4, 0, 8, 3, 'R', 0x11, 0, 'G', 0x11, 0, 'B', 0x11, 0,
                0xFF, 0xDA, 0, 12, 3, 'R', 0, 'G', 0, 'B', 0, 0, 63, 0, 0xFF, 0xD9}),
         "JPEG image, 8 x 4, baseline, 8-bit RGB"},
        {"palette.tga",
         Bytes({0, 1, 1, 0, 0, 2, 0, 24, 0, 0, 0, 0, 2, 0, 1, 0, 8, 0, 255, 0, 0, 0, 255, 0, 0, 1}),
         "TGA image, 2 x 1, 8-bit colour-mapped, map of 2 colours of 24 bits"},
    };
    for (const auto& image : cases) {
        SCOPED_TRACE(image.pName);
        const std::string sPath = Write(image.pName, image.sBytes);
        ToolRun run = Dump("'" + sPath + "'");
        EXPECT_THAT(run.sOutput, StartsWith(sPath + "\n  " + image.pHeader + "\n"));
        // Decoded or refused, the verdict is the game's image reader's.
        if (run.nExitStatus == 0) {
            EXPECT_THAT(run.sOutput, HasSubstr("\n  the game's image reader decodes "));
        } else {
            EXPECT_THAT(run.sErrors, StartsWith(sPath + ": the game's image reader refuses it: "));
        }
    }
}

// A file that is none of the game's, or text, is refused in one plain line; one of the game's
// kinds that its reader refuses says which reader and why.
TEST_F(Assetdump, RefusesFilesTheGameDoesNotReadPlainly)
{
    std::string sError;
    const std::vector<uint8_t> rgba(8 * 8 * 4, 90);
    ASSERT_TRUE(Platform::WritePngFile((m_sFolder + "/whole.png").c_str(), 8, 8, rgba, sError)) << sError;
    MovieWriter::Movie movie;
    movie.scenes.resize(1);
    ASSERT_TRUE(MovieWriter::WriteMovie(movie, m_sFolder + "/whole.wmv", sError)) << sError;
    // Noise fills many pages: half the file ends past its headers.
    const std::string sOgg = SoundTools::EncodeOggVorbis(SoundTools::NoiseFrames(1, 44100), 1, 22050);
    const std::string sRandom = Bytes({0x00, 0xFF, 0x13, 0x37, 0xAB, 0xCD, 0xEF, 0x01, 0x9A, 0x42, 0x07, 0x63, 0xD2,
                                       0x11, 0x80, 0x3C, 0xE5, 0x5E, 0x29, 0xB0, 0x6F, 0x04, 0xC8, 0x77});
    const struct {
        const char* pName;
        std::string sBytes;
        const char* pError; // after "FILE: "
        const char* pPrinted; // the line printed after the file's name, or nullptr for none
    } cases[] = {
        {"notes.txt", "tiles 4\nspeed 2.5\n", "a text file; assetdump reads the game's binary files, and tavpkg its "
                                               "packages\n", nullptr},
        {"empty.dff", "", "not a file the game reads (it is empty)\n", nullptr},
        {"random.dff", sRandom, "not a file the game reads (it begins with the bytes 00 ff 13 37 ab cd ef 01, the "
                                "start of no model, texture, image, sound or movie)\n", nullptr},
        {"cut.png", TestSupport::ReadHostFile(m_sFolder + "/whole.png").substr(0, 45),
         "the game's image reader refuses it: ", "PNG image, 8 x 8, 8-bit RGBA"},
        {"cut.ogg", sOgg.substr(0, sOgg.size() / 2),
         "the game's Vorbis reader refuses it: it is cut off before the end of its stream\n", nullptr},
        // Read past, as the game plays it, and named.
        {"lostpage.ogg", SoundTools::WithoutOggPage(sOgg, 3),
         "the game's Vorbis reader reads past damaged data: a page is missing (its pages go from 2 to 4) at byte ",
         "Ogg Vorbis sound, 22050 Hz, mono, 2.00 s (44100 frames)"},
        {"cut.wmv", TestSupport::ReadHostFile(m_sFolder + "/whole.wmv").substr(0, 200),
         "the game's movie decoder refuses it: ", "movie: ASF (WMV)"},
    };
    for (const auto& file : cases) {
        SCOPED_TRACE(file.pName);
        const std::string sPath = Write(file.pName, file.sBytes);
        ToolRun run = Dump("'" + sPath + "'");
        EXPECT_EQ(1, run.nExitStatus);
        EXPECT_THAT(run.sErrors, StartsWith(sPath + ": " + file.pError));
        EXPECT_EQ(1u, run.ErrorLines().size()) << run.sErrors;
        if (file.pPrinted != nullptr) {
            EXPECT_EQ(sPath + "\n  " + file.pPrinted + "\n", run.sOutput);
        }
        EXPECT_THAT(run.sOutput, Not(HasSubstr("chunk")));
    }
    // A folder given among the files (a suite's subfolder) is refused, not a crash.
    ToolRun folder = Dump("'" + m_sFolder + "'");
    EXPECT_EQ(1, folder.nExitStatus);
    EXPECT_EQ(m_sFolder + ": is a folder, not a file\n", folder.sErrors);

    // A FIFO that no one writes would be waited on for ever and a device read without end: each is
    // refused at once, as the game's readers refuse them (a hang ends with the timeout's status).
    // The device here is one that ends, so that a reader that reads it does not fill the memory.
    const std::string sFifo = m_sFolder + "/Crate.dff";
    ASSERT_EQ(0, mkfifo(sFifo.c_str(), 0644));
    const struct {
        std::string sPath;
        const char* pError;
    } notFiles[] = {
        {sFifo, "it is a FIFO, not a regular file"},
        {"/dev/null", "it is a device, not a regular file"},
    };
    for (const auto& notFile : notFiles) {
        SCOPED_TRACE(notFile.sPath);
        const ToolRun run = RunTool("timeout 60 " + std::string(ASSETDUMP_PATH) + " '" + notFile.sPath + "'", m_sFolder);
        EXPECT_EQ(1, run.nExitStatus);
        EXPECT_EQ(notFile.sPath + ": " + notFile.pError + "\n", run.sErrors);
    }
}

// A texture file over the game's limit is refused as the game refuses it, whatever it holds.
TEST_F(Assetdump, RefusesATextureFileLargerThanTheGameReads)
{
    const std::string sPath = Write("huge.bmp", Bmp(40, 24, 0, "", BMP_24_BIT_PIXELS));
    std::filesystem::resize_file(sPath, Platform::MAX_TEXTURE_FILE_SIZE + 1);
    const ToolRun run = Dump("'" + sPath + "'");
    EXPECT_EQ(1, run.nExitStatus);
    EXPECT_EQ(sPath + ": the file holds 67108865 bytes, more than the 67108864 (64 MiB) that the game reads of a "
                      "texture file\n",
              run.sErrors);
}

// The verdict on a movie is the game's decoder's: the decoding library's warnings alone fail no
// file and are shown beside what it reads; an early end fails one; and a file gets the same lines
// and verdict wherever it stands on the command line.
TEST_F(Assetdump, AMoviesVerdictIsTheGamesWhateverItsPlace)
{
    std::string sError;
    MovieWriter::Movie movie;
    ASSERT_TRUE(MovieWriter::ParseMovie("size 32 16\nrate 10\nsound 22050\ncolour bt601 limited\n"
                                        "scene 1.0 200 40 40 40 40 200 440\n",
                                        movie, sError))
        << sError;
    ASSERT_TRUE(MovieWriter::WriteMovie(movie, m_sFolder + "/clean.mkv", sError)) << sError;
    const std::string sClean = TestSupport::ReadHostFile(m_sFolder + "/clean.mkv");
    // A file that claims to need a later reader of its format: the library warns and reads on.
    std::string sWarning = sClean;
    const size_t nReadVersion = sWarning.find("\x42\x85\x81\x02");
    ASSERT_NE(std::string::npos, nReadVersion);
    sWarning[nReadVersion + 3] = 3;
    const std::string sCleanPath = Write("clean.mkv", sClean);
    const std::string sWarningPath = Write("warning.mkv", sWarning);
    const std::string sCutPath = Write("cut.mkv", sClean.substr(0, sClean.size() / 2));

    // Each file's lines, from its name to the next file's.
    auto Blocks = [&](const std::string& sOutput) {
        std::map<std::string, std::string> blocks;
        std::string* pBlock = nullptr;
        std::istringstream in(sOutput);
        for (std::string sLine; std::getline(in, sLine);) {
            if (!sLine.starts_with("  "))
                pBlock = &blocks[sLine];
            else if (pBlock != nullptr)
                *pBlock += sLine + "\n";
        }
        return blocks;
    };
    // assetdump stops at the first file that fails: the cut one comes last.
    std::map<std::string, std::string> firstBlocks;
    for (const char* pOrder : {"clean first", "warning first"}) {
        SCOPED_TRACE(pOrder);
        const bool bCleanFirst = std::string(pOrder) == "clean first";
        const std::string sFirst = bCleanFirst ? sCleanPath : sWarningPath;
        const std::string sSecond = bCleanFirst ? sWarningPath : sCleanPath;
        ToolRun run = Dump("'" + sFirst + "' '" + sSecond + "' '" + sCutPath + "'");
        EXPECT_EQ(1, run.nExitStatus);
        ASSERT_EQ(1u, run.ErrorLines().size()) << run.sErrors;
        EXPECT_THAT(run.sErrors, StartsWith(sCutPath + ": the game's movie decoder reports: ended early after "));
        const std::map<std::string, std::string> blocks = Blocks(run.sOutput);
        ASSERT_EQ(3u, blocks.size()) << run.sOutput;
        EXPECT_THAT(blocks.at(sWarningPath),
                    HasSubstr("\n  the decoder says: [matroska,webm] EBML header using unsupported features (EBML "
                              "version 1, doctype matroska, doc version 3)\n"));
        EXPECT_THAT(blocks.at(sWarningPath), HasSubstr("  the game's movie decoder: 10 pictures of 32 x 16"));
        if (firstBlocks.empty())
            firstBlocks = blocks;
        else
            EXPECT_EQ(firstBlocks, blocks);
    }
    for (const auto& [sPath, nStatus] : {std::pair{sCleanPath, 0}, std::pair{sWarningPath, 0}, std::pair{sCutPath, 1}}) {
        SCOPED_TRACE(sPath);
        ToolRun run = Dump("'" + sPath + "'");
        EXPECT_EQ(nStatus, run.nExitStatus) << run.sErrors;
        EXPECT_EQ(firstBlocks.at(sPath), Blocks(run.sOutput)[sPath]);
    }
}

// A movie held upright is named with its turn, and the decoder's size is the turned one; one
// picture reads as one.
TEST_F(Assetdump, AMovieTellsItsTurnAndCountsItsPicturesInWords)
{
    std::string sError;
    MovieWriter::Movie movie;
    ASSERT_TRUE(MovieWriter::ParseMovie("size 32 16\nrate 10\nsound 0\nturn 270\nscene 0.1 200 40 40 40 40 200 0\n",
                                        movie, sError))
        << sError;
    ASSERT_TRUE(MovieWriter::WriteMovie(movie, m_sFolder + "/upright.mp4", sError)) << sError;
    const std::string sPath = m_sFolder + "/upright.mp4";
    ToolRun run = Dump("'" + sPath + "'");
    EXPECT_EQ(0, run.nExitStatus) << run.sErrors;
    EXPECT_EQ("", run.sErrors);
    EXPECT_THAT(run.sOutput, HasSubstr(", 32 x 16, yuv420p, "));
    EXPECT_THAT(run.sOutput, HasSubstr(", shown turned 270 degrees anticlockwise, "));
    EXPECT_THAT(run.sOutput, HasSubstr("\n  the game's movie decoder: 1 picture of 16 x 32, 0.10 s; no sound\n"));
}

// A still with a soundtrack: one picture and two seconds of sound after it, which the game plays
// with the picture held.
TEST_F(Assetdump, AStillWithASoundtrackTellsItsSoundAndHowLongTheMoviePlays)
{
    std::string sError;
    MovieWriter::Movie movie;
    ASSERT_TRUE(MovieWriter::ParseMovie("size 32 16\nrate 25\nsound 22050\nscene 0.04 200 40 40 40 40 200 440\n"
                                        "tail 2 330\n",
                                        movie, sError))
        << sError;
    const std::string sPath = m_sFolder + "/still.mp4";
    ASSERT_TRUE(MovieWriter::WriteMovie(movie, sPath, sError)) << sError;
    ToolRun run = Dump("'" + sPath + "'");
    EXPECT_EQ(0, run.nExitStatus) << run.sErrors;
    EXPECT_EQ("", run.sErrors);
    const std::string sLine = "\n  the game's movie decoder: 1 picture of 32 x 16, 0.04 s; sound at 22050 Hz, ";
    const size_t nAt = run.sOutput.find(sLine);
    ASSERT_NE(std::string::npos, nAt) << run.sOutput;
    double fSound = 0;
    double fMovie = 0;
    ASSERT_EQ(2, std::sscanf(run.sOutput.c_str() + nAt + sLine.size(), "%lf s; the movie lasts %lf s\n", &fSound, &fMovie))
        << run.sOutput;
    // The decoded sound may run a few ms short or long.
    EXPECT_NEAR(2.04, fSound, 0.05);
    EXPECT_EQ(fSound, fMovie);
}

} // namespace
