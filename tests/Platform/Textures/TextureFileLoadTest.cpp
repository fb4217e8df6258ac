/*
 * Writes small picture files to a temporary drive, loads them through the texture creation calls
 * and checks the result code, the texture made, the reported file information and the debug
 * output. The fixture holds one texture handle and one information record, which a load overwrites
 * and the helpers read back. Pixels are compared as decoded RGBA, so one expectation serves
 * whatever format the texture was stored in. Tests that load several times release the handle
 * between loads, because teardown frees only the last one.
 */
#include "Platform/Textures/TextureFileLoad.h"

#include "Platform/Device/DeviceFixture.h"
#include "Platform/Textures/PixelFormats.h"
#include "Support/DebugOutputCapture.h"
#include "Support/TextureFiles.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>

namespace {

using namespace Platform;
using DdsWriter::SolidImage;

class TextureFileLoad : public DeviceFixture {
protected:
    // Frees the texture a test leaves in m_hTexture, also when an ASSERT ended the test early. A
    // test that releases the texture itself must then set the handle to INVALID_HANDLE or load
    // again, or it would be released twice.
    void TearDown() override
    {
        if (m_hTexture != INVALID_HANDLE && m_pDevice != nullptr)
            m_pDevice->Textures().Release(m_hTexture);
    }

    // Overwrites m_Info and m_hTexture without releasing the texture held before, so a second load
    // in one test needs a Release first.
    uint32_t Load(const char* pPath, uint32_t nMipLevels, uint32_t nFormat)
    {
        return CreateTextureFromFile(m_pDevice->Textures(), pPath, nMipLevels, nFormat, m_Info, m_hTexture);
    }

    // Dereferences the lookup unchecked, so call it only after a load has succeeded; the tests use
    // ASSERT_EQ on the load for this reason.
    const Texture& Loaded() { return *m_pDevice->Textures().Find(m_hTexture); }

    // Level nLevel of face nFace as R, G, B, A bytes.
    std::vector<uint8_t> LevelPixels(uint32_t nFace, uint32_t nLevel)
    {
        const Texture& texture = Loaded();
        const uint32_t nWidth = LevelExtent(texture.nWidth, nLevel);
        const uint32_t nHeight = LevelExtent(texture.nHeight, nLevel);
        std::vector<uint8_t> rgba(size_t{nWidth} * nHeight * 4);
        // Levels lie face by face, each face with its full chain: with 3 levels, level 2 of face 1
        // is at index 1 * 3 + 2 = 5. A 2D texture has only face 0.
        DecodeTextureLevel(texture.nFormat, texture.levels[nFace * texture.nLevels + nLevel].data(), nWidth, nHeight,
                           rgba.data());
        return rgba;
    }

    TestSupport::TempDrive m_Drive;
    TextureFileInfo m_Info;
    uint32_t m_hTexture = INVALID_HANDLE;
};

TEST_F(TextureFileLoad, DdsKeepsItsFormatAndLevelsAndReportsWhatTheFileHolds)
{
    m_Drive.WriteFile("Data/a.dds", "");
    // 16 x 8 halves to 8 x 4, 4 x 2, 2 x 1 and 1 x 1, which gives the five levels expected below.
    // The colour is written as ARGB, so 0x80FF0000 reads back as the bytes 255, 0, 0, 0x80.
    TestSupport::WriteDdsFile(m_Drive, "Data/a.dds",
                              {TextureFormat::DXT5, 1, DdsWriter::MipChain(SolidImage(16, 8, 0x80FF0000))});
    ASSERT_EQ(RESULT_OK, Load("D:\\Data\\a.dds", 0, TextureFormat::FROM_FILE));
    EXPECT_EQ(TextureFormat::DXT5, Loaded().nFormat);
    EXPECT_EQ(5u, Loaded().nLevels);
    EXPECT_EQ(16u, m_Info.nWidth);
    EXPECT_EQ(8u, m_Info.nHeight);
    EXPECT_EQ(1u, m_Info.nDepth);
    EXPECT_EQ(5u, m_Info.nMipLevels);
    EXPECT_EQ(TextureFormat::DXT5, m_Info.nFormat);
    EXPECT_EQ((std::vector<uint8_t>{255, 0, 0, 0x80}), LevelPixels(0, 4));
}

TEST_F(TextureFileLoad, MissingLevelsAreMadeByHalvingAndFormatsConverted)
{
    // 4 x 2: left half red, right half blue; one level in the file.
    DdsWriter::RgbaImage image = SolidImage(4, 2, 0xFFFF0000);
    // Each pixel is overwritten whole. The length of 4 is passed explicitly because the literal
    // contains zero bytes that a string copy would stop at.
    for (uint32_t y = 0; y < 2; ++y)
        for (uint32_t x = 2; x < 4; ++x)
            std::memcpy(&image.rgba[(y * 4 + x) * 4], "\x00\x00\xFF\xFF", 4);
    TestSupport::WritePngFile(m_Drive, "Data/b.png", image);
    struct Case {
        uint32_t nMipLevels;
        uint32_t nFormat;
        uint32_t nExpectedLevels;
        uint32_t nExpectedFormat;
    };
    // A level count of 0 asks for the whole chain, here 4 x 2, 2 x 1, 1 x 1. A count of 2 is met
    // exactly, and 9 is cut to the 3 levels that the size allows.
    const Case cases[] = {{0, TextureFormat::FROM_FILE, 3, TextureFormat::A8R8G8B8},
                          {2, TextureFormat::R5G6B5, 2, TextureFormat::R5G6B5},
                          {9, TextureFormat::DXT1, 3, TextureFormat::DXT1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nFormat);
        ASSERT_EQ(RESULT_OK, Load("D:\\Data\\b.png", c.nMipLevels, c.nFormat));
        EXPECT_EQ(c.nExpectedLevels, Loaded().nLevels);
        EXPECT_EQ(c.nExpectedFormat, Loaded().nFormat);
        EXPECT_EQ(1u, m_Info.nMipLevels) << "the file's own levels";
        EXPECT_EQ(TextureFormat::A8R8G8B8, m_Info.nFormat);
        // Level 1 is 2 x 1, and each of its texels averages a 2 x 2 block of a single colour. Pure
        // red and blue survive both R5G6B5 and DXT1 without loss, so one exact expectation fits
        // all three cases.
        const std::vector<uint8_t> level1 = LevelPixels(0, 1);
        EXPECT_EQ((std::vector<uint8_t>{255, 0, 0, 255, 0, 0, 255, 255}), level1);
        m_pDevice->Textures().Release(m_hTexture);
        m_hTexture = INVALID_HANDLE;
    }
}

TEST_F(TextureFileLoad, CubeMapsLoadAsCubesAndTheirFirstFaceAs2D)
{
    // Six different colours, so that a face loaded in the wrong order or from the wrong offset
    // shows up as a mismatch.
    const uint32_t aColours[6] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFF00, 0xFF00FFFF, 0xFFFF00FF};
    TestSupport::WriteDdsFile(m_Drive, "Data/cube.dds", DdsWriter::SolidCubeMap(4, aColours, TextureFormat::A8R8G8B8));
    ASSERT_EQ(RESULT_OK, CreateCubeTextureFromFile(m_pDevice->Textures(), "D:\\Data\\cube.dds",
                                                   TextureFormat::FROM_FILE, m_Info, m_hTexture));
    EXPECT_TRUE(Loaded().bCube);
    EXPECT_EQ(3u, Loaded().nLevels);
    // The 4 x 4 faces have levels of 4, 2 and 1 texels a side. Reading the last level of each face
    // checks the face offsets and the level offsets together.
    for (uint32_t nFace = 0; nFace < 6; ++nFace)
        EXPECT_EQ(SolidImage(1, 1, aColours[nFace]).rgba, LevelPixels(nFace, 2)) << "face " << nFace;
    m_pDevice->Textures().Release(m_hTexture);

    ASSERT_EQ(RESULT_OK, Load("D:\\Data\\cube.dds", 1, TextureFormat::FROM_FILE));
    EXPECT_FALSE(Loaded().bCube);
    EXPECT_EQ(SolidImage(4, 4, aColours[0]).rgba, LevelPixels(0, 0)) << "the first face";
}

TEST_F(TextureFileLoad, FailuresAnswerTheirResultAndMakeNoTexture)
{
    TestSupport::WriteDdsFile(m_Drive, "Data/flat.dds", {TextureFormat::A8R8G8B8, 1, {SolidImage(2, 2, 0xFFFFFFFF)}});
    m_Drive.WriteFile("Data/junk.png", "not an image at all");
    m_Drive.WriteFile("Data/cut.dds", "DDS |");
    // Taken before the failing loads and compared after them, so a texture created and then
    // abandoned on an error path is noticed even though no handle comes back.
    const size_t nTextures = m_pDevice->Textures().Count();
    struct Case {
        const char* pPath;
        bool bCube;
        uint32_t nFormat;
        uint32_t nResult;
    };
    // The first five cases fail on the file: absent, outside the drive's root, unreadable as a
    // picture, cut off within the header, or flat where a cube is asked for. The last two use a
    // good file and fail on the format asked for, one unknown and one depth format, so they must
    // answer RESULT_INVALID_ARGUMENT instead.
    const Case cases[] = {
        {"D:\\Data\\none.png", false, TextureFormat::FROM_FILE, RESULT_FILE_NOT_FOUND},
        {"D:\\..\\outside.png", false, TextureFormat::FROM_FILE, RESULT_FILE_NOT_FOUND},
        {"D:\\Data\\junk.png", false, TextureFormat::FROM_FILE, RESULT_INVALID_DATA},
        {"D:\\Data\\cut.dds", false, TextureFormat::FROM_FILE, RESULT_INVALID_DATA},
        {"D:\\Data\\flat.dds", true, TextureFormat::FROM_FILE, RESULT_INVALID_DATA},
        {"D:\\Data\\flat.dds", false, 0x5348564E, RESULT_INVALID_ARGUMENT},
        {"D:\\Data\\flat.dds", false, TextureFormat::D24S8, RESULT_INVALID_ARGUMENT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pPath);
        uint32_t hTexture = 0;
        const uint32_t nResult =
            c.bCube ? CreateCubeTextureFromFile(m_pDevice->Textures(), c.pPath, c.nFormat, m_Info, hTexture)
                    : CreateTextureFromFile(m_pDevice->Textures(), c.pPath, 0, c.nFormat, m_Info, hTexture);
        EXPECT_EQ(c.nResult, nResult);
        EXPECT_EQ(INVALID_HANDLE, hTexture);
    }
    EXPECT_EQ(nTextures, m_pDevice->Textures().Count());
}

// A file one byte over the limit is refused before it is read, saying so; one of the limit's size
// (a picture followed by zeros) loads.
TEST_F(TextureFileLoad, AFileLargerThanTheLimitIsRefusedAsTooLarge)
{
    const std::string sAtLimit = TestSupport::WritePngFile(m_Drive, "Data/AtLimit.png", SolidImage(2, 2, 0xFFFF0000));
    // Resizing needs the host path that WritePngFile returns, while loading uses the D: path of
    // the same file. The added zeros follow the complete PNG, so the picture itself stays
    // readable.
    std::filesystem::resize_file(sAtLimit, MAX_TEXTURE_FILE_SIZE);
    const std::string sOver = TestSupport::WritePngFile(m_Drive, "Data/Over.png", SolidImage(2, 2, 0xFFFF0000));
    std::filesystem::resize_file(sOver, MAX_TEXTURE_FILE_SIZE + 1);
    TestSupport::DebugOutputCapture output;
    EXPECT_EQ(RESULT_INVALID_DATA, Load("D:\\Data\\Over.png", 1, TextureFormat::FROM_FILE));
    EXPECT_THAT(output.Text(), testing::HasSubstr("D:\\Data\\Over.png: the file holds 67108865 bytes, more than the "
                                                  "67108864 (64 MiB) that the game reads of a texture file"));
    EXPECT_EQ(INVALID_HANDLE, m_hTexture);
    EXPECT_EQ(RESULT_OK, Load("D:\\Data\\AtLimit.png", 1, TextureFormat::FROM_FILE));
}

// 5000 x 100: the left half red, the right half blue.
// The left half red, the right half blue.
DdsWriter::RgbaImage Halves(uint32_t nWidth, uint32_t nHeight)
{
    // Columns from nWidth / 2 on turn blue, so an even width is needed for two equal halves; both
    // widths used here are even.
    DdsWriter::RgbaImage image = SolidImage(nWidth, nHeight, 0xFFFF0000);
    for (uint32_t y = 0; y < nHeight; ++y)
        for (uint32_t x = nWidth / 2; x < nWidth; ++x)
            std::memcpy(&image.rgba[(y * nWidth + x) * 4], "\x00\x00\xFF\xFF", 4);
    return image;
}

// A JPEG is decoded at libjpeg's reduced scale that covers the fit (here a half) first.
TEST_F(TextureFileLoad, APictureLargerThanTheDeviceIsScaledToFitWithALineNamingIt)
{
    TestSupport::WritePngFile(m_Drive, "Data/Wide.png", Halves(5000, 100));
    TestSupport::WriteJpegFile(m_Drive, "Data/Wide.jpg", Halves(8200, 16));
    // Fitted heights keep the aspect, rounded: 100 * 4096 / 5000 = 81.92 gives 82, and 16 * 4096 /
    // 8200 = 7.99 gives 8. The JPEG's half scale is 4100 x 8, still at least 4096 wide, so a small
    // reduction remains after decoding.
    const struct {
        const char* pPath;
        uint32_t nWidth, nHeight;
        uint32_t nFittedHeight;
        int nTolerance; // JPEG's loss
    } cases[] = {{"D:\\Data\\Wide.png", 5000, 100, 82, 0}, {"D:\\Data\\Wide.jpg", 8200, 16, 8, 8}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pPath);
        TestSupport::DebugOutputCapture output;
        ASSERT_EQ(RESULT_OK, Load(c.pPath, 1, TextureFormat::FROM_FILE));
        // Compares the entire output, so a second message or a missing line break fails as well.
        EXPECT_EQ(std::string("Texture ") + c.pPath + ": its " + std::to_string(c.nWidth) + " x " +
                      std::to_string(c.nHeight) + " pixels are scaled to 4096 x " + std::to_string(c.nFittedHeight) +
                      ", the largest the device takes\n",
                  output.Text());
        EXPECT_EQ(4096u, Loaded().nWidth);
        EXPECT_EQ(c.nFittedHeight, Loaded().nHeight);
        EXPECT_EQ(c.nWidth, m_Info.nWidth) << "what the file holds";
        EXPECT_EQ(c.nHeight, m_Info.nHeight);
        const std::vector<uint8_t> pixels = LevelPixels(0, 0);
        const auto ExpectTexel = [&](uint32_t x, uint32_t y, uint8_t nRed, uint8_t nBlue) {
            SCOPED_TRACE(std::to_string(x) + ", " + std::to_string(y));
            const uint8_t* pTexel = &pixels[(y * 4096 + x) * 4];
            EXPECT_NEAR(nRed, pTexel[0], c.nTolerance);
            EXPECT_NEAR(0, pTexel[1], c.nTolerance);
            EXPECT_NEAR(nBlue, pTexel[2], c.nTolerance);
            EXPECT_EQ(255, pTexel[3]);
        };
        // Samples the two outer corners and the quarter points, away from the seam where JPEG loss
        // would blend red and blue beyond the tolerance.
        ExpectTexel(0, 0, 255, 0);
        ExpectTexel(1024, c.nFittedHeight / 2, 255, 0);
        ExpectTexel(3072, c.nFittedHeight / 2, 0, 255);
        ExpectTexel(4095, c.nFittedHeight - 1, 0, 255);
        m_pDevice->Textures().Release(m_hTexture);
        m_hTexture = INVALID_HANDLE;
    }
    // The picture's halves meet at the middle of its texels.
    ASSERT_EQ(RESULT_OK, Load("D:\\Data\\Wide.png", 1, TextureFormat::FROM_FILE));
    // Each target texel covers 5000 / 4096, about 1.22, source pixels. The edge between texels
    // 2047 and 2048 falls at 2048 * 5000 / 4096 = 2500, exactly on the seam, so neither may mix
    // the colours. A sampling offset of even part of a pixel would tint one of them.
    const std::vector<uint8_t> pixels = LevelPixels(0, 0);
    const auto Texel = [&](uint32_t x) {
        return std::vector<uint8_t>(&pixels[(40 * 4096 + x) * 4], &pixels[(40 * 4096 + x) * 4 + 4]);
    };
    EXPECT_EQ((std::vector<uint8_t>{255, 0, 0, 255}), Texel(2047)) << "the last texel left of the middle";
    EXPECT_EQ((std::vector<uint8_t>{0, 0, 255, 255}), Texel(2048));
}

TEST_F(TextureFileLoad, ADamagedJpegIsShownWithALineNamingTheFileAndTheDamage)
{
    TestSupport::WriteDamagedJpegFile(m_Drive, "Data/Damaged.jpg");
    TestSupport::DebugOutputCapture output;
    ASSERT_EQ(RESULT_OK, Load("D:\\Data\\Damaged.jpg", 1, TextureFormat::FROM_FILE));
    const std::string sText = output.Text();
    // Only the start is compared, because the text after the prefix is the decoder's own
    // description of the damage.
    EXPECT_THAT(sText, testing::StartsWith("Texture D:\\Data\\Damaged.jpg: its picture is damaged and shown as the "
                                           "decoder reads it: Corrupt JPEG data: "));
    // One line break means one report for the picture, however many faults the decoder meets in
    // it.
    EXPECT_EQ(1, std::count(sText.begin(), sText.end(), '\n')) << sText;
    EXPECT_EQ(32u, Loaded().nWidth);
}

TEST_F(TextureFileLoad, ADdsLargerThanTheDeviceTakesItsFirstLevelThatFitsElseIsScaled)
{
    TestSupport::WriteDdsFile(m_Drive, "Data/chain.dds",
                              {TextureFormat::DXT1, 1, DdsWriter::MipChain(SolidImage(8192, 4, 0xFF00FF00))});
    TestSupport::WriteDdsFile(m_Drive, "Data/flat.dds", {TextureFormat::DXT1, 1, {SolidImage(8192, 4, 0xFF00FF00)}});
    struct Case {
        const char* pPath;
        uint32_t nFormat;
        uint32_t nLevels;
        uint32_t nFileLevels;
        const char* pLine;
    };
    // The chain of 8192 x 4 has 14 levels; dropping the first leaves 13 that start at 4096 x 2,
    // and their DXT1 format is kept. The flat file has no smaller level, so its picture is scaled
    // and comes out as A8R8G8B8, with a full chain of 13 levels made for it although FROM_FILE was
    // asked.
    const Case cases[] = {
        {"D:\\Data\\chain.dds", TextureFormat::DXT1, 13, 14,
         "Texture D:\\Data\\chain.dds: its 8192 x 4 pixels are more than the device takes; its mip level 1 of 4096 x "
         "2 serves in their place\n"},
        {"D:\\Data\\flat.dds", TextureFormat::A8R8G8B8, 13, 1,
         "Texture D:\\Data\\flat.dds: its 8192 x 4 pixels are scaled to 4096 x 2, the largest the device takes\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pPath);
        TestSupport::DebugOutputCapture output;
        ASSERT_EQ(RESULT_OK, Load(c.pPath, 0, TextureFormat::FROM_FILE));
        EXPECT_EQ(c.pLine, output.Text());
        EXPECT_EQ(4096u, Loaded().nWidth);
        EXPECT_EQ(2u, Loaded().nHeight);
        EXPECT_EQ(c.nFormat, Loaded().nFormat);
        EXPECT_EQ(c.nLevels, Loaded().nLevels);
        // m_Info describes the file, not the texture: it keeps the 8192 width and the file's level
        // count even where levels were dropped or added.
        EXPECT_EQ(8192u, m_Info.nWidth) << "what the file holds";
        EXPECT_EQ(c.nFileLevels, m_Info.nMipLevels);
        EXPECT_EQ(SolidImage(4096, 2, 0xFF00FF00).rgba, LevelPixels(0, 0));
        m_pDevice->Textures().Release(m_hTexture);
        m_hTexture = INVALID_HANDLE;
    }
}

TEST_F(TextureFileLoad, ContentsDecideTheFormatAndAFileOfNoKindReadIsNamed)
{
    // PNG contents under a .bmp name: the load succeeds only if the contents, not the extension,
    // choose the decoder.
    TestSupport::WritePngFile(m_Drive, "Data/Backdrop.bmp", SolidImage(4, 2, 0xFF102030));
    ASSERT_EQ(RESULT_OK, Load("D:\\Data\\Backdrop.bmp", 1, TextureFormat::FROM_FILE));
    EXPECT_EQ(SolidImage(4, 2, 0xFF102030).rgba, LevelPixels(0, 0));

    m_Drive.WriteFile("Data/Notes.png", "GIF89a: a picture of no kind the game reads");
    TestSupport::DebugOutputCapture output;
    // A separate handle, because m_hTexture still holds the Backdrop texture that TearDown must
    // release; Load would overwrite it.
    uint32_t hTexture = 0;
    EXPECT_EQ(RESULT_INVALID_DATA,
              CreateTextureFromFile(m_pDevice->Textures(), "D:\\Data\\Notes.png", 0, TextureFormat::FROM_FILE, m_Info,
                                    hTexture));
    const std::string sText = output.Text();
    EXPECT_THAT(sText, testing::StartsWith("Device: D:\\Data\\Notes.png: "));
    EXPECT_THAT(sText, testing::EndsWith(" (texture files are read as DDS, BMP, TGA, JPEG or PNG by their contents)\n"));
    EXPECT_EQ(1, std::count(sText.begin(), sText.end(), '\n')) << sText;

    // A picture of a kind read, but damaged, is refused for its fault alone.
    m_Drive.WriteFile("Data/Cut.png", std::string("\x89PNG\r\n\x1A\n", 8));
    // A fresh capture keeps the message for Notes.png, which does contain the hint, out of the
    // text checked below.
    TestSupport::DebugOutputCapture cutOutput;
    EXPECT_EQ(RESULT_INVALID_DATA,
              CreateTextureFromFile(m_pDevice->Textures(), "D:\\Data\\Cut.png", 0, TextureFormat::FROM_FILE, m_Info,
                                    hTexture));
    EXPECT_THAT(cutOutput.Text(), testing::StartsWith("Device: D:\\Data\\Cut.png: "));
    EXPECT_THAT(cutOutput.Text(), testing::Not(testing::HasSubstr("texture files are read as")));
}

} // namespace
