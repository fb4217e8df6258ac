#include "Platform/Textures/ImageFile.h"
#include "Support/PictureColours.h"

#include "Platform/Textures/JpegFrame.h"
#include "Support/LittleEndianBytes.h"
#include "Support/RefusedImages.h"

#include <gtest/gtest.h>
#include <stb_image_write.h>
#include <zlib.h>

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;
using TestSupport::PutLittleEndian;

// A TGA header of the image type and bits per pixel, then the pixel bytes.
Bytes Tga(uint8_t nImageType, uint32_t nWidth, uint32_t nHeight, uint8_t nBitsPerPixel, const Bytes& pixels)
{
    Bytes bytes = {0, 0, nImageType, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    PutLittleEndian(bytes, nWidth, 2);
    PutLittleEndian(bytes, nHeight, 2);
    bytes.insert(bytes.end(), {nBitsPerPixel, 8});
    bytes.insert(bytes.end(), pixels.begin(), pixels.end());
    return bytes;
}

// A 24-bit BMP whose size fields claim the size given; its pixels are those of a 2 x 2 picture.
Bytes Bmp(uint32_t nWidth, uint32_t nHeight)
{
    Bytes bytes = {'B', 'M'};
    PutLittleEndian(bytes, 14 + 40 + 16, 4);
    PutLittleEndian(bytes, 0, 4);
    PutLittleEndian(bytes, 14 + 40, 4);
    PutLittleEndian(bytes, 40, 4);
    PutLittleEndian(bytes, nWidth, 4);
    PutLittleEndian(bytes, nHeight, 4);
    PutLittleEndian(bytes, 1, 2);
    PutLittleEndian(bytes, 24, 2);
    for (int i = 0; i < 6; ++i)
        PutLittleEndian(bytes, 0, 4);
    bytes.insert(bytes.end(), {0, 0, 255, 0, 255, 0, 0, 0, 255, 0, 0, 255, 255, 255, 0, 0});
    return bytes;
}

void AppendBytes(void* pContext, void* pData, int nSize)
{
    auto* pBytes = static_cast<Bytes*>(pContext);
    pBytes->insert(pBytes->end(), static_cast<uint8_t*>(pData), static_cast<uint8_t*>(pData) + nSize);
}

Bytes SolidRgba(int nWidth, int nHeight)
{
    Bytes rgba;
    for (int i = 0; i < nWidth * nHeight; ++i)
        rgba.insert(rgba.end(), {200, 100, 50, 255});
    return rgba;
}

Bytes Png(int nWidth, int nHeight)
{
    Bytes file;
    stbi_write_png_to_func(&AppendBytes, &file, nWidth, nHeight, 4, SolidRgba(nWidth, nHeight).data(), nWidth * 4);
    return file;
}

Bytes Jpeg(int nWidth, int nHeight)
{
    Bytes file;
    stbi_write_jpg_to_func(&AppendBytes, &file, nWidth, nHeight, 4, SolidRgba(nWidth, nHeight).data(), 90);
    return file;
}

// The file with its size fields (big-endian, 16- or 32-bit) at the offset set to the size.
Bytes Resized(Bytes file, size_t nOffset, int nFieldBytes, uint32_t nWidth, uint32_t nHeight)
{
    for (int i = 0; i < nFieldBytes; ++i) {
        const int nShift = 8 * (nFieldBytes - 1 - i);
        file[nOffset + i] = static_cast<uint8_t>(nWidth >> nShift);
        file[nOffset + nFieldBytes + i] = static_cast<uint8_t>(nHeight >> nShift);
    }
    return file;
}

// The offset of a JPEG's frame header's height and width (which follow its marker, length and
// precision).
size_t JpegFrameSize(const Bytes& file)
{
    for (size_t i = 0; i + 1 < file.size(); ++i)
        if (file[i] == 0xFF && file[i + 1] == 0xC0)
            return i + 5;
    return 0;
}

// The PNG's header chunk states the size given, under a right check.
Bytes PngResized(uint32_t nWidth, uint32_t nHeight)
{
    constexpr size_t HEADER_TYPE = 12;
    constexpr size_t HEADER_CHECK = HEADER_TYPE + 4 + 13;
    Bytes file = Resized(Png(8, 8), 16, 4, nWidth, nHeight);
    const uint32_t nCheck = static_cast<uint32_t>(crc32(0, file.data() + HEADER_TYPE, HEADER_CHECK - HEADER_TYPE));
    for (int i = 0; i < 4; ++i)
        file[HEADER_CHECK + i] = static_cast<uint8_t>(nCheck >> (24 - 8 * i));
    return file;
}

Bytes JpegResized(uint32_t nWidth, uint32_t nHeight)
{
    const Bytes file = Jpeg(16, 16);
    // The frame header holds the height first.
    return Resized(file, JpegFrameSize(file), 2, nHeight, nWidth);
}

struct ImageCase {
    const char* pName;
    Bytes file;
    uint32_t nWidth; // 0: refused
    uint32_t nHeight;
};

TEST(ImageFile, RefusesASizeThatItsFileCannotHoldAndDecodesWhatItCan)
{
    const uint8_t nRun = 0x80 | 127; // one pixel value for 128 pixels
    const ImageCase cases[] = {
        {"TGA, 2 x 1, 32-bit", Tga(2, 2, 1, 32, {255, 0, 0, 255, 0, 255, 0, 128}), 2, 1},
        {"TGA, a header claiming 4096 x 4096", Tga(2, 4096, 4096, 32, {}), 0, 0},
        {"TGA, 4096 x 4096 claimed by a few pixels", Tga(2, 4096, 4096, 8, {1, 2, 3, 4, 5, 6}), 0, 0},
        {"TGA, run-length, 128 x 2 in two runs", Tga(10, 128, 2, 24, {nRun, 1, 2, 3, nRun, 4, 5, 6}), 128, 2},
        {"TGA, run-length, 129 x 2 in two runs", Tga(10, 129, 2, 24, {nRun, 1, 2, 3, nRun, 4, 5, 6}), 0, 0},
        {"TGA, run-length, 2048 x 2048 in one run", Tga(10, 2048, 2048, 24, {nRun, 1, 2, 3}), 0, 0},
        {"BMP, 2 x 2", Bmp(2, 2), 2, 2},
        {"BMP, 2 x 2, rows top first", Bmp(2, static_cast<uint32_t>(-2)), 2, 2},
        {"BMP, 2 x 2 claiming 2048 x 2048", Bmp(2048, 2048), 0, 0},
        {"PNG, 1024 x 1024 of one colour", Png(1024, 1024), 1024, 1024},
        {"PNG, 8 x 8 claiming 4096 x 4096", PngResized(4096, 4096), 0, 0},
        {"JPG, 256 x 256 of one colour", Jpeg(256, 256), 256, 256},
        {"JPG, 16 x 16 claiming 4096 x 4096", JpegResized(4096, 4096), 0, 0},
    };
    for (const ImageCase& c : cases) {
        SCOPED_TRACE(c.pName);
        Platform::DecodedImage image;
        std::string sError;
        const bool bDecoded = Platform::DecodeImageFile(c.file, image, sError);
        ASSERT_EQ(c.nWidth != 0, bDecoded) << sError;
        if (bDecoded) {
            EXPECT_EQ(c.nWidth, image.nWidth);
            EXPECT_EQ(c.nHeight, image.nHeight);
            EXPECT_EQ(size_t{c.nWidth} * c.nHeight * 4, image.rgba.size());
        } else {
            EXPECT_NE(std::string::npos, sError.find("bytes can hold")) << sError;
            EXPECT_TRUE(image.rgba.empty());
        }
    }
}

// A designer's picture one pixel wider than the game takes is refused in the same words
// whatever its kind, before its decoder reads it.
TEST(ImageFile, APictureWiderOrTallerThanTheGameTakesIsRefusedAlikeInEveryKind)
{
    const TestSupport::RefusedImage cases[] = {
        {"PNG", PngResized(16385, 64), "unsupported image size 16385 x 64"},
        {"PNG, tall", PngResized(64, 16385), "unsupported image size 64 x 16385"},
        {"JPG", JpegResized(16385, 64), "unsupported image size 16385 x 64"},
        {"BMP", Bmp(16385, 64), "unsupported image size 16385 x 64"},
        {"TGA", Tga(2, 16385, 64, 24, {1, 2, 3}), "unsupported image size 16385 x 64"},
    };
    TestSupport::ExpectRefusedImages(cases, TestSupport::ReasonPlace::AT_START);
}

void PutFileBigEndian32(Bytes& bytes, uint32_t nValue)
{
    for (int nShift = 24; nShift >= 0; nShift -= 8)
        bytes.push_back(static_cast<uint8_t>(nValue >> nShift));
}

// A chunk of the type and data given, under its length and check; the length claimed when given.
void PutChunk(Bytes& bytes, const char* pType, const uint8_t* pData, uint32_t nData, std::optional<uint32_t> claimed)
{
    PutFileBigEndian32(bytes, claimed.value_or(nData));
    const size_t nType = bytes.size();
    bytes.insert(bytes.end(), pType, pType + 4);
    bytes.insert(bytes.end(), pData, pData + nData);
    PutFileBigEndian32(bytes,
                       static_cast<uint32_t>(crc32(0, bytes.data() + nType, static_cast<uInt>(bytes.size() - nType))));
}

// An 8 x 4 PNG whose image data is split over two chunks; when a claim is given, the second
// chunk claims that length and the file ends after the data that follows.
Bytes PngInTwoDataChunks(std::optional<uint32_t> claimed)
{
    const Bytes png = Png(8, 4);
    // The signature and the header chunk, then the one data chunk that the writer makes.
    const size_t nDataChunk = 8 + 25;
    const uint32_t nData = png[nDataChunk] << 24 | png[nDataChunk + 1] << 16 | png[nDataChunk + 2] << 8 | png[nDataChunk + 3];
    const uint8_t* pData = png.data() + nDataChunk + 8;
    const uint32_t nFirst = nData / 2;
    Bytes file(png.begin(), png.begin() + nDataChunk);
    PutChunk(file, "IDAT", pData, nFirst, std::nullopt);
    PutChunk(file, "IDAT", pData + nFirst, nData - nFirst, claimed);
    if (claimed)
        file.resize(file.size() - 4);
    else
        file.insert(file.end(), png.end() - 12, png.end());
    return file;
}

// The stb-written JPEG with its frame marker (baseline, 0xC0) replaced.
Bytes JpegWithFrameMarker(uint8_t nMarker)
{
    Bytes file = Jpeg(16, 16);
    file[JpegFrameSize(file) - 4] = nMarker;
    return file;
}

TEST(ImageFile, RefusesACutBmpPngChunksLongerThanTheFileAndJpegCodingsItCannotRead)
{
    const Bytes bmp = Bmp(2, 2);
    // Within what the size check allows, but its last row is half gone.
    const Bytes cutBmp(bmp.begin(), bmp.end() - 4);
    Bytes pixelsInHeader = bmp;
    pixelsInHeader[10] = 40;
    Bytes jpegInBmp = bmp;
    jpegInBmp[30] = 4;
    const Bytes png = Png(8, 4);
    const Bytes cutPng(png.begin(), png.end() - 20);
    Bytes strangeChunk = png;
    strangeChunk.insert(strangeChunk.begin() + 33, {0, 0, 1, 0, 1, 2, 3, 4});
    const TestSupport::RefusedImage cases[] = {
        {"24-bit BMP cut in its last row", cutBmp,
         "the image claims 2 x 2 pixels, more than its 66 bytes can hold (its rows need 16 bytes from byte 54)"},
        {"24-bit BMP whose pixels start inside its info header", pixelsInHeader,
         "the BMP's pixels start at byte 40, inside its 54 bytes of headers"},
        {"BMP holding a JPEG", jpegInBmp, "the BMP's pixels are JPEG-compressed (compression 4), which the game does not read"},
        {"8 x 4 PNG whose second data chunk claims 0x77405615 bytes", PngInTwoDataChunks(0x77405615),
         "the PNG chunk IDAT at byte "},
        {"PNG cut inside its data chunk", cutPng, "the PNG chunk IDAT at byte 33 claims "},
        {"PNG with a chunk whose type is no letters", strangeChunk,
         "the PNG chunk 0x01020304 at byte 33 claims 256 bytes, more than the "},
        {"JPEG, arithmetic-coded lossless", JpegWithFrameMarker(0xCB),
         "the JPEG image is arithmetic-coded lossless (frame marker FFCB); only baseline, extended and progressive "
         "JPEG images are read"},
        {"JPEG, arithmetic-coded hierarchical", JpegWithFrameMarker(0xCD),
         "arithmetic-coded hierarchical (frame marker FFCD)"},
        {"JPEG, lossless", JpegWithFrameMarker(0xC3), "the JPEG image is lossless (frame marker FFC3)"},
        {"JPEG, hierarchical", JpegWithFrameMarker(0xC5), "the JPEG image is hierarchical (frame marker FFC5)"},
    };
    TestSupport::ExpectRefusedImages(cases, TestSupport::ReasonPlace::ANYWHERE);
    // The split data whose second chunk claims what it holds, and a frame of Huffman coding
    // (extended sequential), decode.
    Platform::DecodedImage image;
    std::string sError;
    EXPECT_TRUE(Platform::DecodeImageFile(PngInTwoDataChunks(std::nullopt), image, sError)) << sError;
    EXPECT_TRUE(Platform::DecodeImageFile(JpegWithFrameMarker(0xC1), image, sError)) << sError;
}

TEST(ImageFile, ReadsTgaPixelsInTheOrderTheyAreStored)
{
    // 2 x 2, 32-bit, stored blue, green, red, alpha: the first stored row red then green, the
    // second blue then white.
    const Bytes pixels = {0, 0, 255, 255, 0, 255, 0, 255, 255, 0, 0, 255, 255, 255, 255, 255};
    constexpr uint32_t R = 0xFF0000FF, G = 0x00FF00FF, B = 0x0000FFFF, W = 0xFFFFFFFF;
    const struct {
        const char* pName;
        uint8_t nOrder; // the descriptor's bits 4 (right to left) and 5 (top first)
        std::vector<uint32_t> colours;
    } cases[] = {
        {"bottom first, left to right", 0x00, {B, W, R, G}},
        {"bottom first, right to left", 0x10, {W, B, G, R}},
        {"top first, left to right", 0x20, {R, G, B, W}},
        {"top first, right to left", 0x30, {G, R, W, B}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pName);
        Bytes file = Tga(2, 2, 2, 32, pixels);
        file[17] = static_cast<uint8_t>(8 | c.nOrder);
        Platform::DecodedImage image;
        std::string sError;
        ASSERT_TRUE(Platform::DecodeImageFile(file, image, sError)) << sError;
        EXPECT_EQ(c.colours, TestSupport::PictureColours(image));
    }
}

// 16-bit TGA pixels: 5 bits each of red, green and blue, and the top bit for alpha where the
// descriptor (its low four bits) says the pixels hold one.
TEST(ImageFile, ReadsTheAlphaBitOf16BitTgaPixelsUnlessNoPixelSetsIt)
{
    constexpr uint8_t SET = 0x80; // the alpha bit, in a pixel's second byte
    // Red, green, blue, white.
    const Bytes red = {0x00, 0x7C}, green = {0xE0, 0x03}, blue = {0x1F, 0x00}, white = {0xFF, 0x7F};
    const auto Pixels = [](std::initializer_list<Bytes> values, std::initializer_list<bool> set) {
        Bytes bytes;
        auto bSet = set.begin();
        for (const Bytes& value : values)
            bytes.insert(bytes.end(), {value[0], static_cast<uint8_t>(value[1] | (*bSet++ ? SET : 0))});
        return bytes;
    };
    constexpr uint32_t R = 0xFF0000FF, G = 0x00FF00FF, B = 0x0000FFFF, W = 0xFFFFFFFF;
    const struct {
        const char* pName;
        uint8_t nImageType; // 2 plain, 10 run-length coded
        uint8_t nWidth;
        uint8_t nHeight;
        uint8_t nDescriptor;
        Bytes pixels;
        std::vector<uint32_t> colours;
    } cases[] = {
        {"one alpha bit, set in one of two pixels", 2, 2, 1, 0x01, Pixels({red, green}, {false, true}), {R & ~0xFFu, G}},
        {"one alpha bit, set in none", 2, 2, 1, 0x01, Pixels({red, green}, {false, false}), {R, G}},
        {"no alpha bit: the top bit is not alpha", 2, 2, 1, 0x00, Pixels({red, green}, {false, true}), {R, G}},
        {"stored right to left, bottom row first", 2, 2, 2, 0x11,
         Pixels({red, green, blue, white}, {true, false, true, false}), {W & ~0xFFu, B, G & ~0xFFu, R}},
        {"run-length coded: a repeat of two, then one pixel as it stands", 10, 3, 1, 0x01,
         [&] {
             Bytes bytes = {0x81};
             const Bytes opaqueBlue = Pixels({blue}, {true});
             bytes.insert(bytes.end(), opaqueBlue.begin(), opaqueBlue.end());
             bytes.push_back(0x00);
             bytes.insert(bytes.end(), red.begin(), red.end());
             return bytes;
         }(),
         {B, B, R & ~0xFFu}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pName);
        Bytes file = Tga(c.nImageType, c.nWidth, c.nHeight, 16, c.pixels);
        file[17] = c.nDescriptor;
        Platform::DecodedImage image;
        std::string sError;
        ASSERT_TRUE(Platform::DecodeImageFile(file, image, sError)) << sError;
        EXPECT_EQ(c.colours, TestSupport::PictureColours(image));
    }
}

// The descriptor's alpha bits say whether the byte that stb_image reads as alpha is one: a
// picture whose header declares none is opaque, as several writers mean their opaque 32-bit
// pictures, whose fourth bytes they leave 0.
TEST(ImageFile, TgaPixelsAreOpaqueWhereTheHeaderDeclaresNoAlphaBits)
{
    constexpr uint32_t RED = 0xFF0000FF, GREEN = 0x00FF00FF;
    const struct {
        const char* pName;
        uint8_t nImageType; // 2 true colour, 3 grey, 10 run-length true colour
        uint8_t nBitsPerPixel;
        uint8_t nDescriptor;
        Bytes pixels; // 2 x 1
        std::vector<uint32_t> colours;
    } cases[] = {
        {"32-bit, no alpha bits, fourth bytes 0", 2, 32, 0x00, {0, 0, 255, 0, 0, 255, 0, 0}, {RED, GREEN}},
        {"32-bit, no alpha bits, fourth bytes set", 2, 32, 0x00, {0, 0, 255, 7, 0, 255, 0, 200}, {RED, GREEN}},
        {"32-bit, run-length coded, no alpha bits", 10, 32, 0x00, {0x81, 0, 0, 255, 0}, {RED, RED}},
        {"32-bit, 8 alpha bits", 2, 32, 0x08, {0, 0, 255, 0, 0, 255, 0, 128}, {RED & ~0xFFu, (GREEN & ~0xFFu) | 128}},
        {"16-bit grey, no alpha bits", 3, 16, 0x00, {255, 0, 0, 9}, {0xFFFFFFFF, 0x000000FF}},
        {"16-bit grey, 8 alpha bits", 3, 16, 0x08, {255, 0, 0, 9}, {0xFFFFFF00, 0x00000009}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pName);
        Bytes file = Tga(c.nImageType, 2, 1, c.nBitsPerPixel, c.pixels);
        file[17] = c.nDescriptor;
        Platform::DecodedImage image;
        std::string sError;
        ASSERT_TRUE(Platform::DecodeImageFile(file, image, sError)) << sError;
        EXPECT_EQ(c.colours, TestSupport::PictureColours(image));
    }
}

// A JPEG whose Adobe segment, right after the start, has the length given; its colour transform
// byte (1) is its fourteenth, and a DQT segment follows.
Bytes JpegWithAdobeSegment(uint8_t nLength)
{
    Bytes file = {0xFF, 0xD8, 0xFF, 0xEE, 0, nLength, 'A', 'd', 'o', 'b', 'e', 0, 100, 0, 0, 0, 0, 1};
    file.resize(4 + nLength);
    const Bytes jpeg = Jpeg(8, 8);
    file.insert(file.end(), jpeg.begin() + 2, jpeg.end());
    return file;
}

TEST(JpegFrame, FindsTheFrameAfterAnAdobeSegmentOfAnyLength)
{
    for (const int nLength : {12, 13, 14, 15}) {
        SCOPED_TRACE(nLength);
        const Bytes file = JpegWithAdobeSegment(static_cast<uint8_t>(nLength));
        const Platform::JpegFrame frame = Platform::FindJpegFrame(file);
        EXPECT_FALSE(frame.bDamaged);
        EXPECT_EQ(0xC0u, frame.nMarker);
        EXPECT_EQ(8u, frame.nWidth);
        EXPECT_EQ(3u, frame.nComponents);
    }
}

TEST(ImageFile, RefusesKindsOtherThanItsFour)
{
    // A GIF's header, which stb_image reads, claiming 4 x 4 pixels.
    // The screen, then one image of it and the end.
    const Bytes gif = {'G', 'I', 'F', '8', '9', 'a', 4, 0, 4, 0, 0, 0, 0,
                       ',', 0, 0, 0, 0, 4, 0, 4, 0, 0, 2, 2, 4, 1, 0, ';'};
    Platform::DecodedImage image;
    std::string sError;
    EXPECT_FALSE(Platform::DecodeImageFile(gif, image, sError));
    EXPECT_EQ("not a BMP, TGA, JPG or PNG image", sError);
}

} // namespace
