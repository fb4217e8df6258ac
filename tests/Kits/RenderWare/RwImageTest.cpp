/*
 * Checks the reading of BMP files into 32-bit RGBA images, and the registry that picks a reader by
 * file extension. Small builders assemble BMP files byte by byte; a test writes them to a
 * temporary drive, reads them back through a D: path and compares pixels or messages. Files store
 * rows bottom first in blue, green, red order, while images hold the top row first in red, green,
 * blue, alpha order, so the expected data is always rearranged. Refused files must give a null
 * image and a message that says why.
 */
#include "Kits/RenderWare/RwImage.h"

#include "Platform/Textures/PixelFormats.h"
#include "Support/DebugOutputCapture.h"
#include "Support/KitMessages.h"
#include "Support/TempDrive.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <string>

namespace {

using TestSupport::KitMessages;
using TestSupport::TempDrive;

// BMP fields are little-endian, so the low byte goes first whatever the host's byte order.
void PutU16(std::string& s, uint16_t n) { s += static_cast<char>(n & 0xFF), s += static_cast<char>(n >> 8); }
// Low half first: 70 becomes the bytes 46 00 00 00 in hexadecimal.
void PutStringU32(std::string& s, uint32_t n)
{
    PutU16(s, static_cast<uint16_t>(n));
    PutU16(s, static_cast<uint16_t>(n >> 16));
}

// A 2 x 2 24-bit BMP: red, green on top; blue, white below. Rows are stored bottom first.
std::string TwoByTwoBmp()
{
    std::string s = "BM";
    // File header, info header and pixels: 14 + 40 + 16 = 70 bytes.
    PutStringU32(s, 14 + 40 + 16);
    PutStringU32(s, 0);
    // Offset of the pixels from the start of the file, which MalformedFilesGiveNoImage patches at
    // byte 10.
    PutStringU32(s, 14 + 40);
    PutStringU32(s, 40);
    PutStringU32(s, 2);
    PutStringU32(s, 2);
    PutU16(s, 1);
    PutU16(s, 24);
    // Compression, image size, two resolutions and two colour counts; zero compression means plain
    // pixels.
    for (int i = 0; i < 6; ++i)
        PutStringU32(s, 0);
    // Two pixels take 6 bytes and each row is padded to a multiple of 4, hence the two zeros
    // closing each 8-byte row. The first three bytes, 255, 0, 0, are blue.
    const unsigned char aRows[16] = {255, 0, 0, 255, 255, 255, 0, 0, 0, 0, 255, 0, 255, 0, 0, 0};
    s.append(reinterpret_cast<const char*>(aRows), sizeof(aRows));
    return s;
}

TEST(RtBMPImageRead, ReadsPixelsTopRowFirst)
{
    TempDrive drive;
    drive.WriteFile("Data/Tex.bmp", TwoByTwoBmp());
    // The case differs from the name written above, so the lookup on the drive has to ignore case.
    RwImage* pImage = RtBMPImageRead("D:\\Data\\tex.BMP");
    ASSERT_NE(nullptr, pImage);
    EXPECT_EQ(2, pImage->width);
    EXPECT_EQ(2, pImage->height);
    // The 24-bit source is widened to four bytes per pixel with alpha 255, so a row of two takes 8
    // bytes and needs no padding.
    EXPECT_EQ(32, pImage->depth);
    EXPECT_EQ(8, pImage->stride);
    const std::vector<uint8_t> expected = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
    EXPECT_EQ(expected, pImage->pixels);
    RwImageDestroy(pImage);
}

// A 3 x 4 24-bit BMP under the oldest header (12 bytes, 16-bit sizes, no compression field),
// rows bottom first and padded to 12 bytes; pixel (x, y) from the top is (R, G, B) =
// (64 x, 64 y, first), but the bottom row is grey (first, first, first).
constexpr int OLDEST_WIDTH = 3;
constexpr int OLDEST_HEIGHT = 4;

// Builds 14 + 12 + 48 = 74 bytes: four rows of 9 pixel bytes plus 3 of padding. OldestHeaderPixels
// must use the same formulas for the pixels to match.
std::string OldestHeaderBmp(uint8_t nFirst)
{
    std::string s = "BM";
    PutStringU32(s, 14 + 12 + 48);
    PutStringU32(s, 0);
    PutStringU32(s, 14 + 12);
    PutStringU32(s, 12);
    PutU16(s, OLDEST_WIDTH);
    PutU16(s, OLDEST_HEIGHT);
    PutU16(s, 1);
    PutU16(s, 24);
    for (int y = OLDEST_HEIGHT - 1; y >= 0; --y) {
        // This row is stored first, at offsets 26 to 34. The later header has its compression
        // field at 30 to 33, so a reader that confused the two would find 0 there for nFirst 0,
        // but 0x80808080 for 128.
        const bool bGrey = y == OLDEST_HEIGHT - 1;
        for (int x = 0; x < OLDEST_WIDTH; ++x) {
            s += static_cast<char>(nFirst);
            s += static_cast<char>(bGrey ? nFirst : 64 * y);
            s += static_cast<char>(bGrey ? nFirst : 64 * x);
        }
        s.append(3, '\0');
    }
    return s;
}

// The picture of OldestHeaderBmp as the reader should return it: top row first, red before blue,
// no padding and alpha 255.
std::vector<uint8_t> OldestHeaderPixels(uint8_t nFirst)
{
    std::vector<uint8_t> pixels;
    for (int y = 0; y < OLDEST_HEIGHT; ++y) {
        const bool bGrey = y == OLDEST_HEIGHT - 1;
        for (int x = 0; x < OLDEST_WIDTH; ++x)
            pixels.insert(pixels.end(), {static_cast<uint8_t>(bGrey ? nFirst : 64 * x),
                                         static_cast<uint8_t>(bGrey ? nFirst : 64 * y), nFirst, 255});
    }
    return pixels;
}

// A 2 x 2 BMP of 8-bit indices coded as runs: a run of two blues in the bottom row, then runs
// of one red and one green above.
std::string RunLengthBmp()
{
    std::string s = "BM";
    // The palette's three 4-byte entries lie between the headers and the runs: 14 + 40 + 12 = 66.
    const uint32_t nPixelOffset = 14 + 40 + 3 * 4;
    // Pairs of count and index: 2, 2 draws two blues; 0, 0 ends the row; 1, 0 and 1, 1 draw one
    // red and one green; 0, 1 ends the bitmap.
    const unsigned char aRuns[] = {2, 2, 0, 0, 1, 0, 1, 1, 0, 1};
    PutStringU32(s, nPixelOffset + sizeof(aRuns));
    PutStringU32(s, 0);
    PutStringU32(s, nPixelOffset);
    PutStringU32(s, 40);
    PutStringU32(s, 2);
    PutStringU32(s, 2);
    PutU16(s, 1);
    PutU16(s, 8);
    PutStringU32(s, 1); // 8-bit runs
    PutStringU32(s, sizeof(aRuns));
    PutStringU32(s, 0);
    PutStringU32(s, 0);
    // Number of palette entries; left at zero it would mean the full 256 for 8-bit pixels.
    PutStringU32(s, 3);
    PutStringU32(s, 0);
    PutStringU32(s, 0xFF0000); // red, green, blue: 0x00RRGGBB stores blue first
    PutStringU32(s, 0x00FF00);
    PutStringU32(s, 0x0000FF);
    s.append(reinterpret_cast<const char*>(aRuns), sizeof(aRuns));
    return s;
}

TEST(RtBMPImageRead, ReadsTheOldestHeaderWhateverItsFirstPixelsAndIndexRuns)
{
    struct ReadCase {
        const char* pName;
        std::string contents;
        std::vector<uint8_t> pixels;
    };
    const ReadCase aCases[] = {
        // The bytes where the later header keeps its compression field are pixels here.
        {"BlackCorner.bmp", OldestHeaderBmp(0), OldestHeaderPixels(0)},
        {"GreyCorner.bmp", OldestHeaderBmp(128), OldestHeaderPixels(128)},
        {"Runs.bmp", RunLengthBmp(), {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 0, 0, 255, 255}},
    };
    TempDrive drive;
    for (const ReadCase& test : aCases) {
        SCOPED_TRACE(test.pName);
        drive.WriteFile(std::string("Data/") + test.pName, test.contents);
        KitMessages messages;
        RwImage* pImage = RtBMPImageRead((std::string("D:\\Data\\") + test.pName).c_str());
        // Reports the reader's own reason and goes on, so one refused file does not hide the
        // results of the others.
        if (pImage == nullptr) {
            ADD_FAILURE() << messages.Text(0);
            continue;
        }
        EXPECT_EQ(test.pixels, pImage->pixels);
        RwImageDestroy(pImage);
    }
}

TEST(RtBMPImageRead, MalformedFilesGiveNoImage)
{
    TempDrive drive;
    std::string bmp = TwoByTwoBmp();
    std::string hugeWidth = bmp;
    // Bytes 18 to 21 hold the width, which becomes 0x7FFFFFFF; a size computed from it in 32 bits
    // would overflow.
    hugeWidth[18] = '\xFF';
    hugeWidth[19] = '\xFF';
    hugeWidth[20] = '\xFF';
    hugeWidth[21] = '\x7F';
    // A 2 x 2 32-bit BMP under bit masks: the header is followed by the red, green and blue masks.
    std::string masks = bmp.substr(0, 14 + 40);
    // Byte 28 is the bit count, byte 30 the compression, where 3 means bit masks, and byte 10 the
    // pixel offset, moved from 54 to 66 to step over the masks.
    masks[28] = 32;
    masks[30] = 3;
    masks[10] = 14 + 40 + 12;
    for (uint32_t nMask : {0x00FF0000u, 0x0000FF00u, 0x000000FFu})
        PutStringU32(masks, nMask);
    masks.append(16, '\x40');
    struct FileCase {
        const char* pName;
        std::string contents;
    };
    // Each cut ends at a different place: Header.bmp inside the width field, Truncated.bmp with 7
    // of 16 pixel bytes, TruncatedOldest.bmp with 38 of 48 and TruncatedMasks.bmp with 12 of 16.
    const FileCase aCases[] = {
        {"Empty.bmp", ""},
        {"Header.bmp", bmp.substr(0, 20)},
        {"Truncated.bmp", bmp.substr(0, bmp.size() - 9)},
        {"Png.bmp", std::string("\x89PNG\r\n\x1a\n", 8) + bmp},
        {"Garbage.bmp", "BM this is not a bitmap at all, only some text"},
        {"Huge.bmp", hugeWidth},
        {"TruncatedOldest.bmp", OldestHeaderBmp(128).substr(0, 14 + 12 + 38)},
        {"TruncatedMasks.bmp", masks.substr(0, masks.size() - 4)},
    };
    for (const FileCase& test : aCases) {
        SCOPED_TRACE(test.pName);
        drive.WriteFile(std::string("Data/") + test.pName, test.contents);
        KitMessages messages;
        EXPECT_EQ(nullptr, RtBMPImageRead((std::string("D:\\Data\\") + test.pName).c_str()));
        // Exactly one message per refused file, so a failure is neither silent nor reported twice.
        EXPECT_EQ(1u, messages.Count());
    }
    KitMessages messages;
    EXPECT_EQ(nullptr, RtBMPImageRead("D:\\Data\\Missing.bmp"));
    // A path that climbs above the drive's root gives no image either.
    EXPECT_EQ(nullptr, RtBMPImageRead("D:\\..\\outside.bmp"));
    EXPECT_EQ("RtBMPImageRead: cannot read D:\\Data\\Missing.bmp", messages.Text(0));
}

TEST(RtBMPImageRead, AFileLargerThanTheLimitIsRefusedAsTooLarge)
{
    TempDrive drive;
    drive.WriteFile("Data/Huge.bmp", TwoByTwoBmp());
    // The valid BMP stays at the front and the file only grows to one byte over the limit, so
    // nothing but its size can be the cause of the refusal.
    std::filesystem::resize_file(drive.HostFolder() + "/Data/Huge.bmp", Platform::MAX_TEXTURE_FILE_SIZE + 1);
    KitMessages messages;
    EXPECT_EQ(nullptr, RtBMPImageRead("D:\\Data\\Huge.bmp"));
    ASSERT_EQ(1u, messages.Count());
    EXPECT_EQ("RtBMPImageRead: D:\\Data\\Huge.bmp: the file holds 67108865 bytes, more than the 67108864 (64 MiB) that "
              "the game reads of a texture file",
              messages.Text(0));
}

// A 5000 x 2 24-bit BMP, its left half red and its right half blue: wider than the device takes.
std::string WideBmp()
{
    std::string s = "BM";
    PutStringU32(s, 14 + 40 + 5000 * 3 * 2);
    PutStringU32(s, 0);
    PutStringU32(s, 14 + 40);
    PutStringU32(s, 40);
    PutStringU32(s, 5000);
    PutStringU32(s, 2);
    PutU16(s, 1);
    PutU16(s, 24);
    for (int i = 0; i < 6; ++i)
        PutStringU32(s, 0);
    // A row takes 15000 bytes, already a multiple of 4, so no padding follows. The explicit length
    // 3 is needed because the literals contain zero bytes, which would otherwise end the string.
    for (int nRow = 0; nRow < 2; ++nRow)
        for (int x = 0; x < 5000; ++x)
            s += x < 2500 ? std::string("\x00\x00\xFF", 3) : std::string("\xFF\x00\x00", 3);
    return s;
}

TEST(RtBMPImageRead, APictureLargerThanTheDeviceIsScaledToFit)
{
    TempDrive drive;
    drive.WriteFile("Data/Backdrop.bmp", WideBmp());
    TestSupport::DebugOutputCapture output;
    RwImage* pImage = RtBMPImageRead("D:\\Data\\Backdrop.bmp");
    ASSERT_NE(nullptr, pImage);
    EXPECT_EQ(4096, pImage->width);
    // Each side is limited on its own: the width shrinks to 4096 while the height stays 2, so the
    // proportions change.
    EXPECT_EQ(2, pImage->height);
    EXPECT_EQ("Texture D:\\Data\\Backdrop.bmp: its 5000 x 2 pixels are scaled to 4096 x 2, the largest the device "
              "takes\n",
              output.Text());
    const auto Pixel = [&](int x, int y) {
        return std::vector<uint8_t>(&pImage->pixels[y * pImage->stride + x * 4], &pImage->pixels[y * pImage->stride + x * 4 + 4]);
    };
    // The colour edge at source column 2500 falls exactly on 2500 * 4096 / 5000 = 2048, so the
    // columns on either side of it must stay pure red and pure blue.
    EXPECT_EQ((std::vector<uint8_t>{255, 0, 0, 255}), Pixel(2047, 0));
    EXPECT_EQ((std::vector<uint8_t>{0, 0, 255, 255}), Pixel(2048, 1));
    RwImageDestroy(pImage);
}

TEST(RtBMPImageRead, SaysWhatAnotherImageHandedToItIs)
{
    TempDrive drive;
    struct FileCase {
        const char* pName;
        std::string contents;
        const char* pKind;
    };
    // The kind is told from the contents, since all the names end in .bmp. PNG and JPEG start with
    // a signature; a TGA has none, so its sample is a complete 18-byte header for one 24-bit
    // pixel, followed by 3 bytes of colour.
    const FileCase aCases[] = {
        {"Backdrop.bmp", std::string("\x89PNG\r\n\x1a\n", 8) + TwoByTwoBmp(), "PNG"},
        {"Photo.bmp", std::string("\xFF\xD8\xFF\xD9", 4), "JPEG"},
        {"Targa.bmp", std::string("\0\0\2\0\0\0\0\0\0\0\0\0\1\0\1\0\x18\0\1\2\3", 21), "TGA"},
    };
    for (const FileCase& test : aCases) {
        SCOPED_TRACE(test.pName);
        drive.WriteFile(std::string("Data/") + test.pName, test.contents);
        KitMessages messages;
        EXPECT_EQ(nullptr, RtBMPImageRead((std::string("D:\\Data\\") + test.pName).c_str()));
        EXPECT_EQ(std::string("RtBMPImageRead: D:\\Data\\") + test.pName + " is a " + test.pKind + " image, not a BMP",
                  messages.Text(0));
    }
}

TEST(RwImage, CreateRefusesSizesAndDepthsItCannotHold)
{
    KitMessages messages;
    // Covers zero and negative sides, a depth of 24, a product too large for 32 bits, and each
    // side one past 4096.
    const int32_t aSizes[][3] = {{0, 4, 32},    {4, 0, 32},    {4, 4, 24}, {-1, 4, 32}, {0x7FFFFFFF, 0x7FFFFFFF, 32},
                                 {4097, 1, 32}, {1, 4097, 32}};
    for (const auto& size : aSizes)
        EXPECT_EQ(nullptr, RwImageCreate(size[0], size[1], size[2])) << size[0] << " x " << size[1] << " x " << size[2];
    EXPECT_EQ(std::size(aSizes), messages.Count());
    RwImage* pImage = RwImageCreate(3, 2, 32);
    ASSERT_NE(nullptr, pImage);
    // 3 * 2 pixels at 4 bytes each.
    EXPECT_EQ(24u, pImage->pixels.size());
    RwImageDestroy(pImage);
}

// Exists only for its address, which must differ from RtBMPImageRead's; the registry test never
// calls it.
RwImage* OtherReader(const char*) { return nullptr; }

TEST(RwImage, FormatsAreFoundByExtensionInAnyCase)
{
    EXPECT_TRUE(RwImageRegisterImageFormat("bmp", RtBMPImageRead, nullptr));
    EXPECT_EQ(&RtBMPImageRead, RwImageFindFileFormatReader("BMP"));
    EXPECT_EQ(nullptr, RwImageFindFileFormatReader("tga"));
    // Registration ignores case as the lookup does, so "Bmp" replaces the entry made for "bmp"
    // instead of adding another.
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
