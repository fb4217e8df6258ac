#include "Kits/RenderWare/RwImage.h"

#include "Support/KitMessages.h"
#include "Support/TempDrive.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using TestSupport::KitMessages;
using TestSupport::TempDrive;

void PutU16(std::string& s, uint16_t n) { s += static_cast<char>(n & 0xFF), s += static_cast<char>(n >> 8); }
void PutU32(std::string& s, uint32_t n)
{
    PutU16(s, static_cast<uint16_t>(n));
    PutU16(s, static_cast<uint16_t>(n >> 16));
}

// A 2 x 2 24-bit BMP: red, green on top; blue, white below. Rows are stored bottom first.
std::string TwoByTwoBmp()
{
    std::string s = "BM";
    PutU32(s, 14 + 40 + 16);
    PutU32(s, 0);
    PutU32(s, 14 + 40);
    PutU32(s, 40);
    PutU32(s, 2);
    PutU32(s, 2);
    PutU16(s, 1);
    PutU16(s, 24);
    for (int i = 0; i < 6; ++i)
        PutU32(s, 0);
    const unsigned char aRows[16] = {255, 0, 0, 255, 255, 255, 0, 0, 0, 0, 255, 0, 255, 0, 0, 0};
    s.append(reinterpret_cast<const char*>(aRows), sizeof(aRows));
    return s;
}

TEST(RtBMPImageRead, ReadsPixelsTopRowFirst)
{
    TempDrive drive;
    drive.WriteFile("Data/Tex.bmp", TwoByTwoBmp());
    RwImage* pImage = RtBMPImageRead("D:\\Data\\tex.BMP");
    ASSERT_NE(nullptr, pImage);
    EXPECT_EQ(2, pImage->width);
    EXPECT_EQ(2, pImage->height);
    EXPECT_EQ(32, pImage->depth);
    EXPECT_EQ(8, pImage->stride);
    const std::vector<uint8_t> expected = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
    EXPECT_EQ(expected, pImage->pixels);
    RwImageDestroy(pImage);
}

TEST(RtBMPImageRead, MalformedFilesGiveNoImage)
{
    TempDrive drive;
    std::string bmp = TwoByTwoBmp();
    std::string hugeWidth = bmp;
    hugeWidth[18] = '\xFF';
    hugeWidth[19] = '\xFF';
    hugeWidth[20] = '\xFF';
    hugeWidth[21] = '\x7F';
    struct FileCase {
        const char* pName;
        std::string contents;
    };
    const FileCase aCases[] = {
        {"Empty.bmp", ""},
        {"Header.bmp", bmp.substr(0, 20)},
        {"Truncated.bmp", bmp.substr(0, bmp.size() - 9)},
        {"Png.bmp", std::string("\x89PNG\r\n\x1a\n", 8) + bmp},
        {"Garbage.bmp", "BM this is not a bitmap at all, only some text"},
        {"Huge.bmp", hugeWidth},
    };
    for (const FileCase& test : aCases) {
        SCOPED_TRACE(test.pName);
        drive.WriteFile(std::string("Data/") + test.pName, test.contents);
        KitMessages messages;
        EXPECT_EQ(nullptr, RtBMPImageRead((std::string("D:\\Data\\") + test.pName).c_str()));
        EXPECT_EQ(1u, messages.Count());
    }
    KitMessages messages;
    EXPECT_EQ(nullptr, RtBMPImageRead("D:\\Data\\Missing.bmp"));
    EXPECT_EQ(nullptr, RtBMPImageRead("D:\\..\\outside.bmp"));
    EXPECT_EQ("RtBMPImageRead: cannot read D:\\Data\\Missing.bmp", messages.Text(0));
}

TEST(RwImage, CreateRefusesSizesAndDepthsItCannotHold)
{
    KitMessages messages;
    const int32_t aSizes[][3] = {{0, 4, 32}, {4, 0, 32}, {4, 4, 24}, {-1, 4, 32}, {0x7FFFFFFF, 0x7FFFFFFF, 32}};
    for (const auto& size : aSizes)
        EXPECT_EQ(nullptr, RwImageCreate(size[0], size[1], size[2])) << size[0] << " x " << size[1] << " x " << size[2];
    EXPECT_EQ(5u, messages.Count());
    RwImage* pImage = RwImageCreate(3, 2, 32);
    ASSERT_NE(nullptr, pImage);
    EXPECT_EQ(24u, pImage->pixels.size());
    RwImageDestroy(pImage);
}

RwImage* OtherReader(const char*) { return nullptr; }

TEST(RwImage, FormatsAreFoundByExtensionInAnyCase)
{
    EXPECT_TRUE(RwImageRegisterImageFormat("bmp", RtBMPImageRead, nullptr));
    EXPECT_EQ(&RtBMPImageRead, RwImageFindFileFormatReader("BMP"));
    EXPECT_EQ(nullptr, RwImageFindFileFormatReader("tga"));
    EXPECT_TRUE(RwImageRegisterImageFormat("Bmp", OtherReader, nullptr));
    EXPECT_EQ(&OtherReader, RwImageFindFileFormatReader("bmp")) << "a second registration replaces the first";
    KitMessages messages;
    EXPECT_FALSE(RwImageRegisterImageFormat("", OtherReader, nullptr));
    EXPECT_FALSE(RwImageRegisterImageFormat(nullptr, OtherReader, nullptr));
    EXPECT_EQ(2u, messages.Count());

    EXPECT_STREQ("D:\\a\\;D:\\b\\", RwImageSetPath("D:\\a\\;D:\\b\\"));
    EXPECT_STREQ("D:\\a\\;D:\\b\\", RwImageGetPath());
}

} // namespace
