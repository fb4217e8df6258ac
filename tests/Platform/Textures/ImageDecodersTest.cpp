// The JPEG and PNG decoders behind the image reader: each coding and colour layout that the
// libraries' own writers make decodes to the pixels written, and damaged files are refused with
// the library's message.
#include "JpegWriter.h"
#include "Platform/Textures/ImageFile.h"
#include "Platform/Textures/JpegDecoder.h"
#include "Support/RefusedImages.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <jpeglib.h>
#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

struct Rgb {
    uint8_t r, g, b;
};

// A 32 x 32 picture of four 16 x 16 quarters: a size that each subsampled colour block lies
// within, so that a quarter's middle keeps its colour through JPEG's loss.
constexpr int SIDE = 32;
constexpr Rgb DECODED_QUARTERS[4] = {{220, 40, 30}, {40, 190, 70}, {30, 60, 210}, {120, 120, 120}};

const Rgb& QuarterAt(int x, int y, int nSide = SIDE)
{
    return DECODED_QUARTERS[(y >= nSide / 2 ? 2 : 0) + (x >= nSide / 2 ? 1 : 0)];
}

// The quarters as the samples of a file's colour space: grey takes the red; CMYK is inverted as
// Photoshop writes it (255 for no ink), the key the brightest channel.
Bytes QuarterSamples(J_COLOR_SPACE eInput, int nSide)
{
    Bytes samples;
    for (int y = 0; y < nSide; ++y)
        for (int x = 0; x < nSide; ++x) {
            const Rgb& c = QuarterAt(x, y, nSide);
            if (eInput == JCS_GRAYSCALE) {
                samples.push_back(c.r);
            } else if (eInput == JCS_CMYK) {
                const int nKey = std::max({c.r, c.g, c.b});
                for (const uint8_t nChannel : {c.r, c.g, c.b})
                    samples.push_back(static_cast<uint8_t>(nChannel * 255 / nKey));
                samples.push_back(static_cast<uint8_t>(nKey));
            } else {
                samples.insert(samples.end(), {c.r, c.g, c.b});
            }
        }
    return samples;
}

struct JpegRecipe {
    const char* pName;
    J_COLOR_SPACE eFileSpace;
    bool bProgressive;
    bool bArithmetic;
};

Bytes WriteJpeg(const JpegRecipe& recipe, int nSide = SIDE)
{
    const J_COLOR_SPACE eInput = recipe.eFileSpace == JCS_YCCK ? JCS_CMYK
                                 : recipe.eFileSpace == JCS_YCbCr ? JCS_RGB
                                                                  : recipe.eFileSpace;
    return JpegWriter::EncodeJpeg(QuarterSamples(eInput, nSide), nSide, nSide, eInput, recipe.eFileSpace,
                                  recipe.bProgressive, recipe.bArithmetic, 95);
}

TEST(ImageDecoders, JpegCodingsAndColourSpacesDecodeToTheirPictures)
{
    const JpegRecipe recipes[] = {
        {"baseline, YCbCr", JCS_YCbCr, false, false},
        {"progressive, YCbCr", JCS_YCbCr, true, false},
        {"grey", JCS_GRAYSCALE, false, false},
        {"arithmetic-coded", JCS_YCbCr, false, true},
        {"arithmetic-coded, progressive", JCS_YCbCr, true, true},
        {"RGB under Adobe's transform 0", JCS_RGB, false, false},
        {"CMYK under an Adobe segment, inverted", JCS_CMYK, false, false},
        {"YCCK under an Adobe segment, inverted", JCS_YCCK, true, false},
    };
    // JPEG's loss in a quarter's middle, and the rounding of the CMYK round trip.
    constexpr int TOLERANCE = 8;
    for (const JpegRecipe& recipe : recipes) {
        SCOPED_TRACE(recipe.pName);
        Platform::DecodedImage image;
        std::string sError;
        ASSERT_TRUE(Platform::DecodeImageFile(WriteJpeg(recipe), image, sError)) << sError;
        ASSERT_EQ(uint32_t{SIDE}, image.nWidth);
        ASSERT_EQ(uint32_t{SIDE}, image.nHeight);
        ASSERT_EQ(size_t{SIDE} * SIDE * 4, image.rgba.size());
        EXPECT_EQ("", image.sDamage);
        for (const int y : {SIDE / 4, 3 * SIDE / 4})
            for (const int x : {SIDE / 4, 3 * SIDE / 4}) {
                const Rgb& c = QuarterAt(x, y);
                const Rgb expected = recipe.eFileSpace == JCS_GRAYSCALE ? Rgb{c.r, c.r, c.r} : c;
                const uint8_t* pPixel = &image.rgba[(size_t{SIDE} * y + x) * 4];
                SCOPED_TRACE("pixel " + std::to_string(x) + ", " + std::to_string(y));
                EXPECT_NEAR(expected.r, pPixel[0], TOLERANCE);
                EXPECT_NEAR(expected.g, pPixel[1], TOLERANCE);
                EXPECT_NEAR(expected.b, pPixel[2], TOLERANCE);
                EXPECT_EQ(255, pPixel[3]);
            }
    }
}

TEST(ImageDecoders, ArithmeticCodingsSmallFilesHoldLargePictures)
{
    // Four flat quarters of 512 x 512: a few hundred bytes, where Huffman coding needs at least
    // a bit for each 8 x 8 block.
    const Bytes file = WriteJpeg({"", JCS_YCbCr, false, true}, 1024);
    ASSERT_LT(file.size(), size_t{1024} * 1024 / 64 / 8);
    Platform::DecodedImage image;
    std::string sError;
    ASSERT_TRUE(Platform::DecodeImageFile(file, image, sError)) << sError;
    EXPECT_EQ(1024u, image.nWidth);
    // The same file claiming 16384 x 16384 is still refused.
    Bytes claiming = file;
    size_t nFrame = 0;
    while (!(claiming[nFrame] == 0xFF && claiming[nFrame + 1] == 0xC9))
        ++nFrame;
    // The height and width follow the marker, the length and the sample precision.
    for (const size_t nField : {nFrame + 5, nFrame + 7}) {
        claiming[nField] = 0x40;
        claiming[nField + 1] = 0x00;
    }
    EXPECT_FALSE(Platform::DecodeImageFile(claiming, image, sError));
    EXPECT_NE(std::string::npos, sError.find("bytes can hold")) << sError;
}

// A Huffman table whose sixteen code counts (0x11 each) add up to 272 codes, more than the 256
// that a table holds; the file ends where the code values would start.
const Bytes HUFFMAN_COUNTS_OVER_256 = {0xFF, 0xD8, 0xFF, 0xC4, 0x01, 0x23, 0x00, 0x11, 0x11, 0x11, 0x11, 0x11,
                                      0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11};

// An 8 x 8 grey progressive frame whose first scan codes its DC values with Huffman table 3,
// which the file never defines.
Bytes ProgressiveScanOfAnUndefinedTable()
{
    Bytes file = {0xFF, 0xD8, 0xFF, 0xDB, 0x00, 0x43, 0x00};
    file.insert(file.end(), 64, 1);
    // The frame: 8-bit samples, 8 x 8, one component of 1 x 1 sampling and quantisation table 0.
    file.insert(file.end(), {0xFF, 0xC2, 0x00, 0x0B, 0x08, 0x00, 0x08, 0x00, 0x08, 0x01, 0x01, 0x11, 0x00});
    // The scan: component 1, DC table 3, the DC coefficient alone, no successive approximation.
    file.insert(file.end(), {0xFF, 0xDA, 0x00, 0x08, 0x01, 0x01, 0x30, 0x00, 0x00, 0x00});
    file.insert(file.end(), {0x12, 0x34, 0x56, 0xFF, 0xD9});
    return file;
}

// Two 8-bit samples a pixel that name no colour space.
Bytes JpegOfTwoComponents()
{
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* pOut = nullptr;
    unsigned long nOut = 0;
    jpeg_mem_dest(&info, &pOut, &nOut);
    info.image_width = 8;
    info.image_height = 8;
    info.input_components = 2;
    info.in_color_space = JCS_UNKNOWN;
    jpeg_set_defaults(&info);
    jpeg_start_compress(&info, TRUE);
    uint8_t aRow[16] = {};
    JSAMPROW pRow = aRow;
    while (info.next_scanline < info.image_height)
        jpeg_write_scanlines(&info, &pRow, 1);
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    Bytes file(pOut, pOut + nOut);
    std::free(pOut);
    return file;
}

// Where the last scan's marker stands.
size_t LastScan(const Bytes& file)
{
    size_t nScan = file.size() - 2;
    while (!(file[nScan] == 0xFF && file[nScan + 1] == 0xDA))
        --nScan;
    return nScan;
}

TEST(ImageDecoders, DamagedJpegsAreRefusedWithLibjpegsMessage)
{
    const Bytes baseline = WriteJpeg({"", JCS_YCbCr, false, false});
    const Bytes progressive = WriteJpeg({"", JCS_YCbCr, true, false});
    // The last scan said again and again, each time one more pass over the picture.
    Bytes manyScans(progressive.begin(), progressive.end() - 2);
    for (int i = 0; i < 600; ++i)
        manyScans.insert(manyScans.end(), progressive.begin() + LastScan(progressive), progressive.end() - 2);
    manyScans.insert(manyScans.end(), {0xFF, 0xD9});
    const TestSupport::RefusedImage cases[] = {
        {"Huffman code counts adding up to more than 256", HUFFMAN_COUNTS_OVER_256,
         "the JPEG file cannot be read: Bogus Huffman table definition"},
        {"progressive scan of a Huffman table never defined", ProgressiveScanOfAnUndefinedTable(),
         "the JPEG file cannot be read: Huffman table 0x03 was not defined"},
        {"cut before its frame", Bytes(baseline.begin(), baseline.begin() + 40),
         "the JPEG file is cut short: Premature end of JPEG file"},
        {"601 scans", manyScans, "the JPEG file cannot be read: the image has more than 500 scans"},
        {"two components", JpegOfTwoComponents(),
         "the JPEG image's 2 colour components are in no colour space that is read"},
    };
    TestSupport::ExpectRefusedImages(cases, TestSupport::ReasonPlace::AT_START);
}

TEST(ImageDecoders, CorruptJpegDataIsReadPastAndNoted)
{
    Bytes file = WriteJpeg({"", JCS_YCbCr, false, false});
    // A marker that has no place inside the scan, halfway through its coded data: after the
    // scan header (its marker, its length) and before the end marker.
    const size_t nScan = LastScan(file);
    const size_t nData = nScan + 2 + (file[nScan + 2] << 8 | file[nScan + 3]);
    const size_t nMiddle = nData + (file.size() - 2 - nData) / 2;
    file[nMiddle] = 0xFF;
    file[nMiddle + 1] = 0xD5;
    Platform::DecodedImage image;
    std::string sError;
    ASSERT_TRUE(Platform::DecodeImageFile(file, image, sError)) << sError;
    EXPECT_EQ(size_t{SIDE} * SIDE * 4, image.rgba.size());
    EXPECT_EQ(0u, image.sDamage.find("Corrupt JPEG data")) << image.sDamage;
}

TEST(ImageDecoders, AJpegCutShortInItsPixelsIsShownAndNoted)
{
    const Bytes baseline = WriteJpeg({"", JCS_YCbCr, false, false});
    const Bytes progressive = WriteJpeg({"", JCS_YCbCr, true, false});
    const struct {
        const char* pName;
        Bytes file;
    } cases[] = {
        {"baseline, cut in its scan", Bytes(baseline.begin(), baseline.end() - 8)},
        {"baseline, cut right after its scan header", Bytes(baseline.begin(), baseline.begin() + LastScan(baseline) + 20)},
        {"progressive, cut before its last scan", Bytes(progressive.begin(), progressive.begin() + LastScan(progressive))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pName);
        Platform::DecodedImage image;
        std::string sError;
        ASSERT_TRUE(Platform::DecodeImageFile(c.file, image, sError)) << sError;
        EXPECT_EQ(size_t{SIDE} * SIDE * 4, image.rgba.size());
        EXPECT_EQ("the file is cut short (Premature end of JPEG file)", image.sDamage);
    }
}

// A picture whose left half is red and right half blue, in RGB samples.
Bytes HalvesSamples(uint32_t nWidth, uint32_t nHeight)
{
    Bytes samples;
    constexpr uint8_t LEFT[3] = {220, 40, 30};
    constexpr uint8_t RIGHT[3] = {30, 40, 210};
    for (uint32_t y = 0; y < nHeight; ++y)
        for (uint32_t x = 0; x < nWidth; ++x)
            samples.insert(samples.end(), x < nWidth / 2 ? LEFT : RIGHT, (x < nWidth / 2 ? LEFT : RIGHT) + 3);
    return samples;
}

TEST(ImageDecoders, AJpegLargerThanNeededIsDecodedAtTheSmallestScaleThatCoversIt)
{
    constexpr uint32_t NEEDED = 4096;
    const struct {
        uint32_t nWidth, nHeight;
        uint32_t nDecodedWidth, nDecodedHeight; // at the smallest eighth whose longer side reaches 4096
    } cases[] = {
        {8200, 16, 4100, 8},  // 4/8
        {64, 5000, 56, 4375}, // 7/8
        {4097, 8, 4097, 8},   // whole: 7/8 falls short
        {4096, 8, 4096, 8},   // fits as it is
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.nWidth) + " x " + std::to_string(c.nHeight));
        const Bytes file = JpegWriter::EncodeJpeg(HalvesSamples(c.nWidth, c.nHeight), c.nWidth, c.nHeight, JCS_RGB,
                                                  JCS_YCbCr, false, false, 95);
        Platform::DecodedImage image;
        std::string sError;
        ASSERT_TRUE(Platform::DecodeImageFile(file, Platform::ReadImageFileHeader(file), image, sError, NEEDED))
            << sError;
        EXPECT_EQ(c.nDecodedWidth, image.nWidth);
        EXPECT_EQ(c.nDecodedHeight, image.nHeight);
        const bool bReduced = c.nDecodedWidth != c.nWidth;
        EXPECT_EQ(bReduced ? c.nWidth : 0, image.nFileWidth);
        EXPECT_EQ(bReduced ? c.nHeight : 0, image.nFileHeight);
        ASSERT_EQ(size_t{image.nWidth} * image.nHeight * 4, image.rgba.size());
        // The middle of each half keeps its colour.
        const size_t nRow = size_t{image.nHeight / 2} * image.nWidth;
        const uint8_t* pLeft = &image.rgba[(nRow + image.nWidth / 4) * 4];
        const uint8_t* pRight = &image.rgba[(nRow + 3 * image.nWidth / 4) * 4];
        EXPECT_NEAR(220, pLeft[0], 8);
        EXPECT_NEAR(30, pLeft[2], 8);
        EXPECT_NEAR(30, pRight[0], 8);
        EXPECT_NEAR(210, pRight[2], 8);
    }
}

// A few kilobytes of arithmetic-coded progressive JPEG stating 16384 x 16384 pixels: libjpeg would
// hold the coefficients of every block of them, reduced scale or not.
Bytes HugeProgressiveJpeg(J_COLOR_SPACE eFileSpace)
{
    const J_COLOR_SPACE eSamples = eFileSpace == JCS_GRAYSCALE ? JCS_GRAYSCALE : JCS_RGB;
    const Bytes small = JpegWriter::EncodeJpeg(Bytes(16 * 16 * (eSamples == JCS_RGB ? 3 : 1), 128), 16, 16,
                                               eSamples, eFileSpace, true, true, 75);
    // The arithmetic coder's best ratio allows 16384 x 16384 pixels to 8 KB.
    return JpegWriter::WithComment(JpegWriter::WithFrameSize(small, 16384, 16384), 8192);
}

TEST(ImageDecoders, AJpegThatWouldHoldMoreMemoryThanAPictureMayTakeIsRefusedBeforeDecoding)
{
    const TestSupport::RefusedImage cases[] = {
        {"YCbCr 4:2:0, 768 MiB", HugeProgressiveJpeg(JCS_YCbCr),
         "the JPEG image of 16384 x 16384 pixels is coded in several scans (as progressive JPEGs are), which need "
         "768 MiB to decode, more than the 256 MiB a picture may take"},
        {"grey, 512 MiB", HugeProgressiveJpeg(JCS_GRAYSCALE),
         "the JPEG image of 16384 x 16384 pixels is coded in several scans (as progressive JPEGs are), which need "
         "512 MiB to decode"},
    };
    TestSupport::ExpectRefusedImages(cases, TestSupport::ReasonPlace::AT_START);
}

// libjpeg tells a JPEG's colour space from its segments and its components' ids; the game's decoder
// and assetdump take its reading.
TEST(ImageDecoders, AJpegsColoursAreAsLibjpegReadsTheHeader)
{
    const auto Encoded = [](J_COLOR_SPACE eFileSpace) {
        const J_COLOR_SPACE eSamples = eFileSpace == JCS_GRAYSCALE ? JCS_GRAYSCALE
                                       : eFileSpace == JCS_CMYK || eFileSpace == JCS_YCCK ? JCS_CMYK
                                                                                          : JCS_RGB;
        return JpegWriter::EncodeJpeg(QuarterSamples(eSamples, SIDE), SIDE, SIDE, eSamples, eFileSpace, false, false,
                                      95);
    };
    // An RGB file marked only by its components' ids 'R', 'G', 'B': its Adobe segment taken out.
    Bytes rgbByIds = Encoded(JCS_RGB);
    const auto SegmentEnd = [&](size_t nMarker) {
        return nMarker + 2 + (rgbByIds[nMarker + 2] << 8 | rgbByIds[nMarker + 3]);
    };
    size_t nAdobe = 2;
    while (!(rgbByIds[nAdobe] == 0xFF && rgbByIds[nAdobe + 1] == 0xEE))
        nAdobe = SegmentEnd(nAdobe);
    rgbByIds.erase(rgbByIds.begin() + nAdobe, rgbByIds.begin() + SegmentEnd(nAdobe));
    const Bytes ycbcr = Encoded(JCS_YCbCr);
    const struct {
        const char* pName;
        Bytes file;
        Platform::EJpegColours eColours;
    } cases[] = {
        {"YCbCr", ycbcr, Platform::EJpegColours::YCbCr},
        {"grey", Encoded(JCS_GRAYSCALE), Platform::EJpegColours::Grey},
        {"RGB under Adobe's transform 0", Encoded(JCS_RGB), Platform::EJpegColours::Rgb},
        {"RGB by its components' ids", rgbByIds, Platform::EJpegColours::Rgb},
        {"CMYK", Encoded(JCS_CMYK), Platform::EJpegColours::Cmyk},
        {"YCCK", Encoded(JCS_YCCK), Platform::EJpegColours::Ycck},
        {"cut inside its header", Bytes(ycbcr.begin(), ycbcr.begin() + 30), Platform::EJpegColours::Unknown},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pName);
        EXPECT_EQ(c.eColours, Platform::ReadJpegColours(c.file));
    }
    // The game shows the RGB file's own colours.
    Platform::DecodedImage image;
    std::string sError;
    ASSERT_TRUE(Platform::DecodeImageFile(rgbByIds, image, sError)) << sError;
    const uint8_t* pPixel = &image.rgba[(size_t{SIDE} * SIDE / 4 + SIDE / 4) * 4];
    EXPECT_NEAR(DECODED_QUARTERS[0].r, pPixel[0], 8);
    EXPECT_NEAR(DECODED_QUARTERS[0].g, pPixel[1], 8);
    EXPECT_NEAR(DECODED_QUARTERS[0].b, pPixel[2], 8);
}

// PNG: rows of samples as the file stores them (packed below 8 bits, 16-bit big-endian).
struct PngRecipe {
    const char* pName;
    uint32_t nWidth;
    uint32_t nHeight;
    int nColourType;
    int nDepth;
    bool bInterlaced;
    Bytes samples; // all rows, each padded to whole bytes
    std::vector<png_color> palette;
    Bytes transparency; // tRNS: alphas of the palette, or a grey key (16-bit)
    Bytes rgba;         // what the decoder gives
};

void AppendPngBytes(png_structp pPng, png_bytep pData, size_t nSize)
{
    auto* pFile = static_cast<Bytes*>(png_get_io_ptr(pPng));
    pFile->insert(pFile->end(), pData, pData + nSize);
}

Bytes WritePng(const PngRecipe& recipe)
{
    Bytes file;
    png_structp pPng = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop pInfo = png_create_info_struct(pPng);
    png_set_write_fn(pPng, &file, AppendPngBytes, nullptr);
    png_set_IHDR(pPng, pInfo, recipe.nWidth, recipe.nHeight, recipe.nDepth, recipe.nColourType,
                 recipe.bInterlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    if (!recipe.palette.empty())
        png_set_PLTE(pPng, pInfo, recipe.palette.data(), static_cast<int>(recipe.palette.size()));
    if (recipe.nColourType == PNG_COLOR_TYPE_PALETTE && !recipe.transparency.empty())
        png_set_tRNS(pPng, pInfo, recipe.transparency.data(), static_cast<int>(recipe.transparency.size()), nullptr);
    if (recipe.nColourType == PNG_COLOR_TYPE_GRAY && !recipe.transparency.empty()) {
        png_color_16 key{};
        key.gray = static_cast<png_uint_16>(recipe.transparency[0] << 8 | recipe.transparency[1]);
        png_set_tRNS(pPng, pInfo, nullptr, 0, &key);
    }
    png_write_info(pPng, pInfo);
    const size_t nRowBytes = recipe.samples.size() / recipe.nHeight;
    std::vector<png_bytep> rows;
    for (uint32_t nRow = 0; nRow < recipe.nHeight; ++nRow)
        rows.push_back(const_cast<uint8_t*>(recipe.samples.data()) + nRowBytes * nRow);
    png_write_image(pPng, rows.data());
    png_write_end(pPng, nullptr);
    png_destroy_write_struct(&pPng, &pInfo);
    return file;
}

// A 9 x 9 RGBA gradient: every pass of Adam7 interlacing holds some of its pixels.
Bytes Gradient()
{
    Bytes rgba;
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 9; ++x)
            rgba.insert(rgba.end(), {static_cast<uint8_t>(x * 28), static_cast<uint8_t>(y * 28),
                                     static_cast<uint8_t>(x * y), static_cast<uint8_t>(200 + x)});
    return rgba;
}

TEST(ImageDecoders, PngColourTypesDepthsAndInterlacingDecodeToTheirPixels)
{
    const PngRecipe recipes[] = {
        {"grey, 2 bits", 4, 1, PNG_COLOR_TYPE_GRAY, 2, false, {0x1B}, {}, {},
         {0, 0, 0, 255, 85, 85, 85, 255, 170, 170, 170, 255, 255, 255, 255, 255}},
        {"grey, 8 bits, one grey transparent", 3, 1, PNG_COLOR_TYPE_GRAY, 8, false, {10, 20, 30}, {}, {0, 20},
         {10, 10, 10, 255, 20, 20, 20, 0, 30, 30, 30, 255}},
        {"palette of 4 bits, transparent and half-transparent entries", 3, 1, PNG_COLOR_TYPE_PALETTE, 4, false,
         {0x01, 0x20}, {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}}, {0, 128},
         {255, 0, 0, 0, 0, 255, 0, 128, 0, 0, 255, 255}},
        {"RGB, 16 bits", 2, 1, PNG_COLOR_TYPE_RGB, 16, false,
         {0xFF, 0xFF, 0x00, 0x00, 0x80, 0x80, 0x01, 0x01, 0x7F, 0x7F, 0x12, 0x34}, {}, {},
         {255, 0, 128, 255, 1, 127, 18, 255}},
        {"grey and alpha, 16 bits", 1, 1, PNG_COLOR_TYPE_GRAY_ALPHA, 16, false, {0xFF, 0xFF, 0x80, 0x80}, {}, {},
         {255, 255, 255, 128}},
        {"RGBA, interlaced", 9, 9, PNG_COLOR_TYPE_RGBA, 8, true, Gradient(), {}, {}, Gradient()},
    };
    for (const PngRecipe& recipe : recipes) {
        SCOPED_TRACE(recipe.pName);
        Platform::DecodedImage image;
        std::string sError;
        ASSERT_TRUE(Platform::DecodeImageFile(WritePng(recipe), image, sError)) << sError;
        EXPECT_EQ(recipe.nWidth, image.nWidth);
        EXPECT_EQ(recipe.nHeight, image.nHeight);
        EXPECT_EQ(recipe.rgba, image.rgba);
    }
}

void PutBigEndian32(Bytes& bytes, uint32_t nValue)
{
    for (int nShift = 24; nShift >= 0; nShift -= 8)
        bytes.push_back(static_cast<uint8_t>(nValue >> nShift));
}

uint32_t BigEndian32At(const Bytes& bytes, size_t nOffset)
{
    return bytes[nOffset] << 24 | bytes[nOffset + 1] << 16 | bytes[nOffset + 2] << 8 | bytes[nOffset + 3];
}

// The PNG with its first chunk of the type given holding new data under a right check.
Bytes WithChunkData(const Bytes& png, const char* pType, const Bytes& data)
{
    size_t nOffset = 8;
    while (!std::equal(pType, pType + 4, png.begin() + nOffset + 4))
        nOffset += 12 + BigEndian32At(png, nOffset);
    Bytes file(png.begin(), png.begin() + nOffset);
    PutBigEndian32(file, static_cast<uint32_t>(data.size()));
    const size_t nType = file.size();
    file.insert(file.end(), pType, pType + 4);
    file.insert(file.end(), data.begin(), data.end());
    PutBigEndian32(file, static_cast<uint32_t>(crc32(0, file.data() + nType, static_cast<uInt>(file.size() - nType))));
    file.insert(file.end(), png.begin() + nOffset + 12 + BigEndian32At(png, nOffset), png.end());
    return file;
}

TEST(ImageDecoders, DamagedPngsAreRefusedWithLibpngsMessage)
{
    const Bytes png = WritePng({"", 9, 9, PNG_COLOR_TYPE_RGBA, 8, true, Gradient(), {}, {}, {}});
    // The IDAT chunk is the third, after the signature and the 25 bytes of the header chunk.
    const size_t nData = 8 + 25;
    const uint32_t nDataLength = BigEndian32At(png, nData);
    const Bytes data(png.begin() + nData + 8, png.begin() + nData + 8 + nDataLength);
    Bytes badCheck = png;
    badCheck[nData + 8 + nDataLength] ^= 0xFF;
    // Bit depth 16 for palette indices.
    const Bytes badHeader = WithChunkData(png, "IHDR", {0, 0, 0, 9, 0, 0, 0, 9, 16, 3, 0, 0, 0});
    const TestSupport::RefusedImage cases[] = {
        {"a wrong check on the image data", badCheck, "the PNG file cannot be read: IDAT: CRC error"},
        {"image data cut in half", WithChunkData(png, "IDAT", Bytes(data.begin(), data.begin() + data.size() / 2)),
         "the PNG file cannot be read: "},
        {"image data that is no deflate stream", WithChunkData(png, "IDAT", Bytes(data.size(), 0xA5)),
         "the PNG file cannot be read: IDAT: "},
        {"16-bit palette indices", badHeader, "the PNG file cannot be read: "},
        {"cut after its header", Bytes(png.begin(), png.begin() + nData),
         "the PNG file cannot be read: the file ends before the picture does"},
    };
    TestSupport::ExpectRefusedImages(cases, TestSupport::ReasonPlace::AT_START);
}

// libpng would show indices past the palette black: the file is refused, naming such an index.
TEST(ImageDecoders, PngPixelsIndexingPastThePaletteAreRefused)
{
    const std::vector<png_color> four = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};
    Bytes indices8(64);
    for (size_t i = 0; i < indices8.size(); ++i)
        indices8[i] = static_cast<uint8_t>(i % 4);
    const Bytes png4 = WritePng({"", 4, 1, PNG_COLOR_TYPE_PALETTE, 4, false, {0x01, 0x23}, four, {}, {}});
    const Bytes png8 = WritePng({"", 8, 8, PNG_COLOR_TYPE_PALETTE, 8, true, indices8, four, {}, {}});
    const Bytes twoColours = {255, 0, 0, 0, 255, 0};
    const TestSupport::RefusedImage cases[] = {
        {"4-bit indices up to 3, a palette of 2", WithChunkData(png4, "PLTE", twoColours),
         "pixel index 3 lies outside the palette of 2 colours"},
        {"8-bit interlaced indices up to 3, a palette of 3", WithChunkData(png8, "PLTE", {255, 0, 0, 0, 255, 0, 0, 0, 255}),
         "pixel index 3 lies outside the palette of 3 colours"},
    };
    TestSupport::ExpectRefusedImages(cases, TestSupport::ReasonPlace::AT_START);
    // The same files with their whole palette decode.
    Platform::DecodedImage image;
    std::string sError;
    EXPECT_TRUE(Platform::DecodeImageFile(png4, image, sError)) << sError;
    EXPECT_TRUE(Platform::DecodeImageFile(png8, image, sError)) << sError;
}

} // namespace
