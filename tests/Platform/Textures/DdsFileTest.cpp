/*
 * Builds DDS files in memory with DdsWriter, reads them back with ReadDdsFile and compares the
 * result with the source picture. Good files go through Write and ReadDdsFile, and most are then
 * turned into RGBA by DecodeLevel, so the writer, the reader and the texel decoder are checked as
 * one chain. For the layouts and faults tried here, a written file is patched at fixed header
 * offsets with SetWord, or cut, extended or given a second header. The refusal tests rely on the
 * untouched file being sound, since only then does the refusal come from the change.
 */
#include "Platform/Textures/DdsFile.h"

#include "DdsWriter.h"
#include "Platform/Textures/PixelFormats.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

namespace {

using namespace Platform;
using DdsWriter::RgbaImage;

// A diagonal ramp of colour and alpha: every block's colours lie on one line, as block
// compression likes them.
RgbaImage Gradient(uint32_t nWidth, uint32_t nHeight)
{
    RgbaImage image{nWidth, nHeight, {}};
    for (uint32_t y = 0; y < nHeight; ++y)
        for (uint32_t x = 0; x < nWidth; ++x) {
            // With 8 x 8 texels n runs from 0 to 14, so red reaches 224, blue falls to 31 and
            // alpha to 143. From n = 16 on, red and blue would wrap round in their bytes and break
            // the ramp.
            const uint32_t n = x + y;
            image.rgba.insert(image.rgba.end(), {static_cast<uint8_t>(n * 16), static_cast<uint8_t>(n * 12),
                                                 static_cast<uint8_t>(255 - n * 16), static_cast<uint8_t>(255 - n * 8)});
        }
    return image;
}

// A failed encoding is reported with EXPECT, since gtest's ASSERT macros cannot be used in a
// function that returns a value. The test then goes on with whatever the writer left in the file.
std::vector<uint8_t> Write(const DdsWriter::DdsContent& content)
{
    std::vector<uint8_t> file;
    std::string sError;
    EXPECT_TRUE(DdsWriter::EncodeDds(content, file, sError)) << sError;
    return file;
}

std::vector<uint8_t> DecodeLevel(const DdsImage& image, uint32_t nFace, uint32_t nLevel)
{
    const uint32_t nWidth = LevelExtent(image.nWidth, nLevel);
    const uint32_t nHeight = LevelExtent(image.nHeight, nLevel);
    // Four bytes a texel, whatever the stored format; widening to size_t first keeps the product
    // from being worked out in 32 bits.
    std::vector<uint8_t> rgba(size_t{nWidth} * nHeight * 4);
    DecodeTextureLevel(image.nFormat, image.Level(nFace, nLevel).data(), nWidth, nHeight, rgba.data());
    return rgba;
}

// The largest difference of any channel; alpha is left out for formats without it.
int LargestDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, bool bAlpha)
{
    int nLargest = 0;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i)
        if (bAlpha || i % 4 != 3)
            nLargest = std::max(nLargest, std::abs(a[i] - b[i]));
    // Pictures of different size count as 1000 apart, more than two bytes can ever differ, so no
    // tolerance lets them pass.
    return a.size() == b.size() ? nLargest : 1000;
}

// The value is copied in the byte order of the machine, which matches the little-endian words of a
// DDS file on a little-endian host. The file must already hold four bytes from nOffset on, as
// nothing is grown here.
void SetWord(std::vector<uint8_t>& file, size_t nOffset, uint32_t nValue) { std::memcpy(&file[nOffset], &nValue, 4); }

// Header offsets in the file (after the magic).
constexpr size_t HEIGHT = 12;
constexpr size_t WIDTH = 16;
constexpr size_t MIP_COUNT = 28;
// Flag 4 says that the FourCC names the format, 0x40 that the masks describe colour, and 2 that
// there is only alpha.
constexpr size_t PF_FLAGS = 80;
constexpr size_t PF_FOURCC = 84;
constexpr size_t PF_BITS = 88;
// Four words in the order red, green, blue, alpha, so blue's mask lies at PF_MASKS + 8.
constexpr size_t PF_MASKS = 92;
// Bit 0x200 marks a cube map, the six bits of 0xFC00 name its faces, and 0x200000 marks a volume.
constexpr size_t CAPS2 = 112;

struct DdsFormatCase {
    uint32_t nFormat;
    int nTolerance; // per channel, against the 8-bit source
    bool bAlpha;    // whether the format keeps alpha
};

class DdsFormats : public testing::TestWithParam<DdsFormatCase> {};

TEST_P(DdsFormats, WrittenFileReadsBackInItsFormat)
{
    const DdsFormatCase& format = GetParam();
    const RgbaImage source = Gradient(8, 8);
    // One face with one level, so the reader has to report exactly 1 for both below.
    const std::vector<uint8_t> file = Write({format.nFormat, 1, {source}});
    DdsImage image;
    std::string sError;
    ASSERT_TRUE(ReadDdsFile(file, image, sError)) << sError;
    EXPECT_EQ(format.nFormat, image.nFormat);
    EXPECT_EQ(8u, image.nWidth);
    EXPECT_EQ(8u, image.nHeight);
    EXPECT_EQ(1u, image.nLevels);
    EXPECT_EQ(1u, image.nFaces);
    EXPECT_LE(LargestDifference(DecodeLevel(image, 0, 0), source.rgba, format.bAlpha), format.nTolerance);
}

// The tolerances follow the width of the channels. Five bits step by about 8.2, so rounding to the
// nearest is off by up to about 4, and 5 is allowed; four bits step by 17, which gives 8.5 and 9.
// The one-bit alpha of A1R5G5B5 and DXT1 cannot follow a ramp from 255 to 143 and is left out. The
// number of the format makes each test name unique, which gtest requires.
INSTANTIATE_TEST_SUITE_P(, DdsFormats,
                         testing::Values(DdsFormatCase{TextureFormat::A8R8G8B8, 0, true},
                                         DdsFormatCase{TextureFormat::X8R8G8B8, 0, false},
                                         DdsFormatCase{TextureFormat::R5G6B5, 5, false},
                                         DdsFormatCase{TextureFormat::A1R5G5B5, 5, false},
                                         DdsFormatCase{TextureFormat::X1R5G5B5, 5, false},
                                         DdsFormatCase{TextureFormat::A4R4G4B4, 9, true},
                                         DdsFormatCase{TextureFormat::DXT1, 24, false},
                                         DdsFormatCase{TextureFormat::DXT3, 24, true},
                                         DdsFormatCase{TextureFormat::DXT5, 24, true}),
                         [](const testing::TestParamInfo<DdsFormatCase>& info) {
                             return "Format" + std::to_string(info.param.nFormat);
                         });

TEST(DdsFile, LuminanceReadsAsL8)
{
    // The three channels are equal, so the grey comes out as 0x80 however they are weighted. The
    // stored bytes are compared without decoding: 4 x 2 texels at one byte each.
    const std::vector<uint8_t> file = Write({TextureFormat::L8, 1, {DdsWriter::SolidImage(4, 2, 0xFF808080)}});
    DdsImage image;
    std::string sError;
    ASSERT_TRUE(ReadDdsFile(file, image, sError)) << sError;
    EXPECT_EQ(TextureFormat::L8, image.nFormat);
    EXPECT_EQ(std::vector<uint8_t>(8, 0x80), image.Level(0, 0));
}

TEST(DdsFile, TwentyFourBitAndOtherMaskOrdersReadByTheirMasks)
{
    // 2 x 1 texels of 24 bits, blue lowest: red, then green.
    std::vector<uint8_t> file = Write({TextureFormat::X8R8G8B8, 1, {DdsWriter::SolidImage(2, 1, 0)}});
    // 128 bytes are the magic and the 124-byte header; the written pixels go, and bytes of a known
    // order take their place.
    file.resize(128);
    // Only the bit count changes. The masks stay those of X8R8G8B8, with red in bits 16 to 23, so
    // the third byte of each texel is red and 0, 0, 255 reads as pure red.
    SetWord(file, PF_BITS, 24);
    file.insert(file.end(), {0, 0, 255, 0, 255, 0});
    DdsImage image;
    std::string sError;
    ASSERT_TRUE(ReadDdsFile(file, image, sError)) << sError;
    EXPECT_EQ(TextureFormat::X8R8G8B8, image.nFormat);
    EXPECT_EQ((std::vector<uint8_t>{255, 0, 0, 255, 0, 255, 0, 255}), DecodeLevel(image, 0, 0));

    // 32 bits with red in the lowest byte (A8B8G8R8).
    file = Write({TextureFormat::A8R8G8B8, 1, {DdsWriter::SolidImage(1, 1, 0)}});
    file.resize(128);
    // Red and blue trade masks while green and alpha keep theirs. The reader reports A8R8G8B8 all
    // the same, so the bytes have to be reordered on the way for 10, 20, 30, 40 to decode as red,
    // green, blue, alpha.
    SetWord(file, PF_MASKS, 0xFF);
    SetWord(file, PF_MASKS + 8, 0xFF0000);
    file.insert(file.end(), {10, 20, 30, 40});
    ASSERT_TRUE(ReadDdsFile(file, image, sError)) << sError;
    EXPECT_EQ(TextureFormat::A8R8G8B8, image.nFormat);
    EXPECT_EQ((std::vector<uint8_t>{10, 20, 30, 40}), DecodeLevel(image, 0, 0));
}

TEST(DdsFile, MipChainAndCubeFacesKeepTheirOrder)
{
    // No two faces share a colour, so a face read from another one's place shows up as a wrong
    // colour.
    const uint32_t aFaceColours[6] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFF00, 0xFF00FFFF, 0xFFFF00FF};
    const DdsWriter::DdsContent content = DdsWriter::SolidCubeMap(4, aFaceColours, TextureFormat::A8R8G8B8);
    DdsImage image;
    std::string sError;
    ASSERT_TRUE(ReadDdsFile(Write(content), image, sError)) << sError;
    EXPECT_EQ(6u, image.nFaces);
    // Stops the test here on a wrong count, because the loop asks for levels 0 to 2.
    ASSERT_EQ(3u, image.nLevels);
    for (uint32_t nFace = 0; nFace < 6; ++nFace)
        for (uint32_t nLevel = 0; nLevel < 3; ++nLevel) {
            SCOPED_TRACE(testing::Message() << "face " << nFace << " level " << nLevel);
            // The sides are 4, 2 and 1, so a level out of order differs in size even though its
            // colour is the same.
            const RgbaImage expected = DdsWriter::SolidImage(4 >> nLevel, 4 >> nLevel, aFaceColours[nFace]);
            EXPECT_EQ(expected.rgba, DecodeLevel(image, nFace, nLevel));
        }
}

struct Damage {
    const char* pName;
    // A plain function pointer, so the lambdas in the table cannot capture; each one changes the
    // copy it is handed.
    void (*Apply)(std::vector<uint8_t>& file);
    const char* pReason; // a part of the message
};

// Each entry breaks one property of a 4 x 4 file with 84 bytes of pixels. Width 5 would need 20 +
// 4 + 1 texels, or 100 bytes, so the length no longer fits. 0x7C00 sets five of the six face bits.
// Adding 0x01000000 to the FourCC raises its last character, turning DXT1 into DXT2. 0x1FF0000 is
// nine bits wide, and 0x050000 sets bits 16 and 18 but not 17.
const Damage DAMAGES[] = {
    {"data one byte short", [](std::vector<uint8_t>& f) { f.pop_back(); }, "bytes of pixels"},
    {"data one byte long", [](std::vector<uint8_t>& f) { f.push_back(0); }, "bytes of pixels"},
    {"width grown", [](std::vector<uint8_t>& f) { SetWord(f, WIDTH, 5); }, "bytes of pixels"},
    {"zero height", [](std::vector<uint8_t>& f) { SetWord(f, HEIGHT, 0); }, "unsupported image size"},
    {"huge width", [](std::vector<uint8_t>& f) { SetWord(f, WIDTH, 0x40000000); }, "unsupported image size"},
    {"more levels than the chain", [](std::vector<uint8_t>& f) { SetWord(f, MIP_COUNT, 5); }, "mip levels"},
    {"many levels", [](std::vector<uint8_t>& f) { SetWord(f, MIP_COUNT, 0xFFFFFFFF); }, "mip levels"},
    {"header size", [](std::vector<uint8_t>& f) { SetWord(f, 4, 100); }, "header sizes"},
    {"cube with five faces", [](std::vector<uint8_t>& f) { SetWord(f, CAPS2, 0x200 | 0x7C00); }, "six faces"},
    {"volume", [](std::vector<uint8_t>& f) { SetWord(f, CAPS2, 0x200000); }, "volume"},
    {"unknown compression", [](std::vector<uint8_t>& f) { SetWord(f, PF_FLAGS, 4); SetWord(f, PF_FOURCC, 0x31545844 + 0x01000000); }, "compression"},
    {"mask of nine bits", [](std::vector<uint8_t>& f) { SetWord(f, PF_MASKS, 0x1FF0000); }, "channel mask"},
    {"mask with a gap", [](std::vector<uint8_t>& f) { SetWord(f, PF_MASKS, 0x050000); }, "channel mask"},
    {"odd bit count", [](std::vector<uint8_t>& f) { SetWord(f, PF_BITS, 12); }, "pixel format"},
    {"no colour", [](std::vector<uint8_t>& f) { SetWord(f, PF_FLAGS, 0x2); }, "neither"},
};

TEST(DdsFile, DamagedFilesAreRefusedWithAReason)
{
    // 4 x 4 with three levels: 64 + 16 + 4 texels.
    const std::vector<uint8_t> good =
        Write({TextureFormat::A8R8G8B8, 1, DdsWriter::MipChain(DdsWriter::SolidImage(4, 4, 0xFF102030))});
    DdsImage image;
    std::string sError;
    ASSERT_TRUE(ReadDdsFile(good, image, sError)) << sError;
    for (const Damage& damage : DAMAGES) {
        SCOPED_TRACE(damage.pName);
        // A fresh copy for each entry, so that damages do not add up and hide one another.
        std::vector<uint8_t> file = good;
        damage.Apply(file);
        // Without this, the message of the entry before could satisfy the search for the reason.
        sError.clear();
        EXPECT_FALSE(ReadDdsFile(file, image, sError));
        EXPECT_NE(std::string::npos, sError.find(damage.pReason)) << sError;
        // On the first entry the image still holds the three levels of the good file, so the
        // reader must have emptied it.
        EXPECT_EQ(0u, image.nLevels) << "a refused file leaves no image";
    }
}

TEST(DdsFile, EveryCutOfAFileIsRefused)
{
    // The levels 8x4, 4x2, 2x1 and 1x1 take 2 + 1 + 1 + 1 blocks of 16 bytes, 80 bytes after the
    // header.
    const std::vector<uint8_t> good = Write({TextureFormat::DXT5, 1, DdsWriter::MipChain(Gradient(8, 4))});
    DdsImage image;
    std::string sError;
    // Starts at the empty file and stops one byte short of the whole, so the cuts fall in the
    // magic, the header and every level.
    for (size_t nSize = 0; nSize < good.size(); ++nSize) {
        const std::vector<uint8_t> cut(good.begin(), good.begin() + static_cast<long>(nSize));
        EXPECT_FALSE(ReadDdsFile(cut, image, sError)) << nSize << " bytes";
    }
}

TEST(DdsFile, CompressedLevelsBelowABlockTakeOneBlock)
{
    // A DXT1 block is 8 bytes and covers 4 x 4 texels: 8 x 2 needs two blocks side by side, and
    // each smaller level still fills one.
    const std::vector<uint8_t> file = Write({TextureFormat::DXT1, 1, DdsWriter::MipChain(Gradient(8, 2))});
    DdsImage image;
    std::string sError;
    ASSERT_TRUE(ReadDdsFile(file, image, sError)) << sError;
    ASSERT_EQ(4u, image.nLevels); // 8x2, 4x1, 2x1, 1x1
    for (uint32_t nLevel = 0; nLevel < 4; ++nLevel)
        EXPECT_EQ(nLevel == 0 ? 16u : 8u, image.Level(0, nLevel).size()) << "level " << nLevel;
}

// Texture tools write BC7 and sRGB formats, and at times the old ones, under the DX10 header,
// which the game does not read: the refusal names the header and the format.
TEST(DdsFile, AFileWithADx10HeaderIsRefusedNamingItsFormat)
{
    const std::vector<uint8_t> good = Write({TextureFormat::DXT1, 1, {DdsWriter::SolidImage(4, 4, 0xFF102030)}});
    const auto WithDx10Header = [&good](std::vector<uint8_t> second) {
        std::vector<uint8_t> file = good;
        SetWord(file, PF_FLAGS, 4);
        SetWord(file, PF_FOURCC, 0x30315844); // "DX10"
        // The second header belongs right after the magic and the first header, ahead of the
        // pixels.
        file.insert(file.begin() + 4 + 124, second.begin(), second.end());
        return file;
    };
    const auto Dx10Header = [](uint32_t nFormat) {
        // Five words, of which the two left at zero are flags.
        std::vector<uint8_t> header(20, 0);
        SetWord(header, 0, nFormat);
        SetWord(header, 4, 3); // a 2-D texture
        SetWord(header, 12, 1); // one in its array
        return header;
    };
    const struct {
        const char* pName;
        std::vector<uint8_t> file;
        const char* pError;
    } cases[] = {
        {"BC7", WithDx10Header(Dx10Header(98)),
         "the DDS file has a DX10 header, format 98 (BC7_UNORM), which the game does not read: save it with the "
         "older header as DXT1, DXT3, DXT5 or uncompressed"},
        {"BC1 in sRGB", WithDx10Header(Dx10Header(72)), "the DDS file has a DX10 header, format 72 (BC1_UNORM_SRGB), "},
        {"a format of no name", WithDx10Header(Dx10Header(200)), "the DDS file has a DX10 header, format 200, "},
        {"its second header cut", [&] {
             std::vector<uint8_t> file = WithDx10Header(Dx10Header(98));
             // Leaves 8 of the second header's 20 bytes, so the format can be read in part of it
             // but the header is incomplete.
             file.resize(4 + 124 + 8);
             return file;
         }(),
         "the DDS file's DX10 header is cut"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pName);
        DdsImage image;
        std::string sError;
        EXPECT_FALSE(ReadDdsFile(c.file, image, sError));
        // Position 0 means the message has to begin with this text, so a case may give just its
        // start. Format 200 expects a comma straight after the number, with no name in brackets.
        EXPECT_EQ(0u, sError.find(c.pError)) << sError;
    }
}

} // namespace
