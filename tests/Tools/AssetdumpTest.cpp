// assetdump run as a program on model files that the kit stream writer and the model writer
// wrote and on textures that the DDS writer wrote.
#include "DdsWriter.h"
#include "ModelWriter.h"
#include "Platform/Display/PngFile.h"
#include "Support/HostFile.h"
#include "Support/TempDrive.h"
#include "Support/ToolRun.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <string>

using testing::HasSubstr;
using testing::Not;
using testing::StartsWith;

namespace {

using TestSupport::RunTool;
using TestSupport::ToolRun;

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

TEST_F(Assetdump, PrintsTheTexturesOfAModelAndItsDictionary)
{
    m_Drive.WriteFile("Box.obj", "mtllib Box.mtl\nv 0 0 0\nv 1 0 0\nv 0 1 0\nvt 0 0\nusemtl Wood\nf 1/1 2/1 3/1\n");
    m_Drive.WriteFile("Box.mtl", "newmtl Wood\nKd 1 0.5 0\nmap_Kd Planks.png\n");
    std::string sError;
    const std::vector<uint8_t> rgba(3 * 2 * 4, 200);
    ASSERT_TRUE(Platform::WritePngFile((m_sFolder + "/Planks.png").c_str(), 3, 2, rgba, sError)) << sError;
    ASSERT_TRUE(WriteModelFiles(m_sFolder + "/Box.obj", m_sFolder + "/Box.dff", m_sFolder + "/Box.txd", {}, sError))
        << sError;
    ToolRun run = Dump("'" + m_sFolder + "/Box.dff' '" + m_sFolder + "/Box.txd'");
    EXPECT_EQ(0, run.nExitStatus) << run.sErrors;
    EXPECT_THAT(run.sOutput, HasSubstr("\nclump: 1 frames, 1 atomics, 0 lights, 0 cameras; geometry 0: 3 vertices, "
                                       "1 triangles, 1 morph targets, 1 texture-coordinate sets, 1 materials; "
                                       "material 0 colour 255 128 0 255 texture \"Planks\" (image not loaded)\n"
                                       "  frame 0: root, at (0, 0, 0)\n  atomic 0: frame 0, geometry 0\n"));
    EXPECT_THAT(run.sOutput, HasSubstr("\ntexture dictionary: 1 textures; \"Planks\" 3x2\n"));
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

} // namespace
