// texture_seeds DDS_FOLDER IMAGE_FOLDER: writes the seeds of the DDS and image fuzz targets: DDS
// files of each kind the DDS writer makes, small PNG, BMP, TGA and JPG pictures (BMPs of index
// runs, runs over the rows' padding and runs without their end mark, under the oldest header and
// under both OS/2 2.x headers among them; BMPs of bit masks under each header that holds them
// and after it, and of colours after a palette; a TGA stored right to left; 16-bit TGAs with an
// alpha bit; a PNG whose indices run past its palette; a JPEG with an Adobe
// segment too short for its transform), pictures whose headers claim far more pixels than their
// files hold, a PNG chunk that claims more than its file, JPEGs as libjpeg-turbo writes them
// (progressive, arithmetic-coded, grey, inverted CMYK), an arithmetic-coded frame over
// Huffman-coded data, two damaged JPEGs that once drove a decoder into memory it never set, two
// JPEGs cut short in their pixels, and small arithmetic-coded JPEGs that stand for pictures far
// larger than the device takes.
#include "DdsWriter.h"
#include "JpegWriter.h"
#include "Platform/Display/PngFile.h"
#include "Platform/Textures/PixelFormats.h"

#include <cstdio>
#include <jpeglib.h>
#include <stb_image_write.h>
#include <zlib.h>

#include <algorithm>
#include <cstddef>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace Format = Platform::TextureFormat;

bool WriteBytes(const std::string& sPath, const std::vector<uint8_t>& bytes)
{
    std::ofstream out(sPath, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

void Put(std::vector<uint8_t>& bytes, uint32_t nValue, int nBytes)
{
    for (int i = 0; i < nBytes; ++i)
        bytes.push_back(static_cast<uint8_t>(nValue >> (8 * i)));
}

// A 2 x 2 24-bit BMP, rows bottom first, each padded to four bytes.
std::vector<uint8_t> Bmp()
{
    std::vector<uint8_t> bytes = {'B', 'M'};
    Put(bytes, 14 + 40 + 16, 4);
    Put(bytes, 0, 4);
    Put(bytes, 14 + 40, 4);
    Put(bytes, 40, 4);
    Put(bytes, 2, 4);
    Put(bytes, 2, 4);
    Put(bytes, 1, 2);
    Put(bytes, 24, 2);
    for (int i = 0; i < 6; ++i)
        Put(bytes, 0, 4);
    bytes.insert(bytes.end(), {255, 0, 0, 0, 255, 0, 0, 0, 0, 0, 255, 255, 255, 255, 0, 0});
    return bytes;
}

// A 2 x 1 uncompressed 32-bit TGA.
std::vector<uint8_t> Tga()
{
    std::vector<uint8_t> bytes = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 1, 0, 32, 8};
    bytes.insert(bytes.end(), {255, 0, 0, 255, 0, 255, 0, 128});
    return bytes;
}

// The 2 x 1 TGA, its pixels stored right to left.
std::vector<uint8_t> RightToLeftTga()
{
    std::vector<uint8_t> bytes = Tga();
    bytes[17] |= 0x10;
    return bytes;
}

// A 2 x 1 TGA of two runs of one pixel each.
std::vector<uint8_t> RunLengthTga()
{
    std::vector<uint8_t> bytes = {0, 0, 10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 1, 0, 24, 0};
    bytes.insert(bytes.end(), {0x80, 255, 0, 0, 0x80, 0, 255, 0});
    return bytes;
}

// A BMP header of 8- or 4-bit indices coded as runs, a palette of four colours, then the runs.
std::vector<uint8_t> RunLengthBmp(uint32_t nWidth, uint32_t nHeight, uint16_t nBits, const std::vector<uint8_t>& runs)
{
    const uint32_t nPixelOffset = 14 + 40 + 4 * 4;
    std::vector<uint8_t> bytes = {'B', 'M'};
    Put(bytes, nPixelOffset + static_cast<uint32_t>(runs.size()), 4);
    Put(bytes, 0, 4);
    Put(bytes, nPixelOffset, 4);
    Put(bytes, 40, 4);
    Put(bytes, nWidth, 4);
    Put(bytes, nHeight, 4);
    Put(bytes, 1, 2);
    Put(bytes, nBits, 2);
    Put(bytes, nBits == 8 ? 1 : 2, 4);
    Put(bytes, static_cast<uint32_t>(runs.size()), 4);
    for (int i = 0; i < 4; ++i)
        Put(bytes, i == 2 ? 4 : 0, 4);
    for (uint32_t nColour : {0x0000FFu, 0x00FF00u, 0xFF0000u, 0xFFFFFFu})
        Put(bytes, nColour, 4);
    bytes.insert(bytes.end(), runs.begin(), runs.end());
    return bytes;
}

// A BMP under an info header of the size given (16 or 64 bytes: OS/2 2.x), its fields as far
// as the size holds them and zeros after, a palette of four colours unless the pixels are 24-bit,
// then the pixels as given.
std::vector<uint8_t> BmpUnderHeader(uint32_t nHeaderSize, uint32_t nWidth, uint32_t nHeight, uint16_t nBits,
                                    uint32_t nCompression, const std::vector<uint8_t>& pixels)
{
    const uint32_t nColours = nBits <= 8 ? 4 : 0;
    const uint32_t nPixelOffset = 14 + nHeaderSize + 4 * nColours;
    std::vector<uint8_t> bytes = {'B', 'M'};
    Put(bytes, nPixelOffset + static_cast<uint32_t>(pixels.size()), 4);
    Put(bytes, 0, 4);
    Put(bytes, nPixelOffset, 4);
    Put(bytes, nHeaderSize, 4);
    Put(bytes, nWidth, 4);
    Put(bytes, nHeight, 4);
    Put(bytes, 1, 2);
    Put(bytes, nBits, 2);
    if (nHeaderSize >= 40)
        Put(bytes, nCompression, 4);
    bytes.resize(14 + nHeaderSize, 0);
    for (uint32_t nColour : {0x0000FFu, 0x00FF00u, 0xFF0000u, 0xFFFFFFu})
        if (nColours > 0)
            Put(bytes, nColour, 4);
    bytes.insert(bytes.end(), pixels.begin(), pixels.end());
    return bytes;
}

// A 2 x 1 BMP of 16-, 24- or 32-bit pixels: the bit masks given from the info header's 41st byte
// on (inside a longer header, after a 40-byte one), a palette of the colours given stored before
// the pixels, then the pixels.
std::vector<uint8_t> ColourBmp(uint32_t nHeaderSize, uint16_t nBits, uint32_t nCompression,
                               const std::vector<uint32_t>& masks, uint32_t nColoursBefore,
                               const std::vector<uint8_t>& pixels)
{
    std::vector<uint8_t> bytes = BmpUnderHeader(nHeaderSize, 2, 1, nBits, nCompression, {});
    bytes.resize(14 + 40);
    for (uint32_t nMask : masks)
        Put(bytes, nMask, 4);
    bytes.resize(std::max<size_t>(bytes.size(), 14 + nHeaderSize), 0);
    for (uint32_t i = 0; i < nColoursBefore; ++i)
        Put(bytes, 0x808080, 4);
    const size_t nPixelOffset = bytes.size();
    bytes.insert(bytes.end(), pixels.begin(), pixels.end());
    for (size_t i = 0; i < 4; ++i) {
        bytes[2 + i] = static_cast<uint8_t>(bytes.size() >> (8 * i));
        bytes[10 + i] = static_cast<uint8_t>(nPixelOffset >> (8 * i));
    }
    return bytes;
}

// A 16-bit TGA whose descriptor gives its pixels one alpha bit, plain or run-length coded.
std::vector<uint8_t> AlphaBitTga(uint8_t nImageType, uint8_t nWidth, const std::vector<uint8_t>& pixels)
{
    std::vector<uint8_t> bytes = {0, 0, nImageType, 0, 0, 0, 0, 0, 0, 0, 0, 0, nWidth, 0, 1, 0, 16, 1};
    bytes.insert(bytes.end(), pixels.begin(), pixels.end());
    return bytes;
}

// A 1-bit BMP under the oldest header: 16-bit sizes, a palette of two three-byte colours.
std::vector<uint8_t> OldestHeaderBmp()
{
    std::vector<uint8_t> bytes = {'B', 'M'};
    Put(bytes, 14 + 12 + 6 + 8, 4);
    Put(bytes, 0, 4);
    Put(bytes, 14 + 12 + 6, 4);
    Put(bytes, 12, 4);
    Put(bytes, 8, 2);
    Put(bytes, 2, 2);
    Put(bytes, 1, 2);
    Put(bytes, 1, 2);
    bytes.insert(bytes.end(), {0, 0, 255, 0, 255, 0});
    bytes.insert(bytes.end(), {0xF0, 0, 0, 0, 0x0F, 0, 0, 0});
    return bytes;
}

void PutBigEndian32(std::vector<uint8_t>& bytes, uint32_t nValue)
{
    for (int nShift = 24; nShift >= 0; nShift -= 8)
        bytes.push_back(static_cast<uint8_t>(nValue >> nShift));
}

void PutPngChunk(std::vector<uint8_t>& bytes, const char* pType, const std::vector<uint8_t>& data)
{
    PutBigEndian32(bytes, static_cast<uint32_t>(data.size()));
    const size_t nType = bytes.size();
    bytes.insert(bytes.end(), pType, pType + 4);
    bytes.insert(bytes.end(), data.begin(), data.end());
    PutBigEndian32(bytes, static_cast<uint32_t>(crc32(0, bytes.data() + nType, static_cast<uInt>(bytes.size() - nType))));
}

// A 4 x 1 PNG of 4-bit indices 0 to 3 under a palette of two colours.
std::vector<uint8_t> PngIndexingPastItsPalette()
{
    const std::vector<uint8_t> row = {0, 0x01, 0x23}; // no filter, then the indices
    std::vector<uint8_t> deflated(compressBound(static_cast<uLong>(row.size())));
    uLongf nDeflated = static_cast<uLongf>(deflated.size());
    if (compress(deflated.data(), &nDeflated, row.data(), static_cast<uLong>(row.size())) != Z_OK)
        return {};
    deflated.resize(nDeflated);
    std::vector<uint8_t> bytes = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    PutPngChunk(bytes, "IHDR", {0, 0, 0, 4, 0, 0, 0, 1, 4, 3, 0, 0, 0});
    PutPngChunk(bytes, "PLTE", {255, 0, 0, 0, 255, 0});
    PutPngChunk(bytes, "IDAT", deflated);
    PutPngChunk(bytes, "IEND", {});
    return bytes;
}

// The PNG (one data chunk, as the writer makes it) with its data split over two chunks, the
// second claiming the length given; the file ends after that chunk's data.
std::vector<uint8_t> PngSecondDataChunkClaiming(const std::vector<uint8_t>& png, uint32_t nClaimed)
{
    const size_t nDataChunk = 8 + 25;
    if (png.size() < nDataChunk + 8)
        return {};
    const uint32_t nData = png[nDataChunk] << 24 | png[nDataChunk + 1] << 16 | png[nDataChunk + 2] << 8 | png[nDataChunk + 3];
    if (png.size() < nDataChunk + 8 + nData)
        return {};
    const auto data = png.begin() + nDataChunk + 8;
    std::vector<uint8_t> bytes(png.begin(), png.begin() + nDataChunk);
    PutBigEndian32(bytes, nData / 2);
    bytes.insert(bytes.end(), {'I', 'D', 'A', 'T'});
    bytes.insert(bytes.end(), data, data + nData / 2);
    PutBigEndian32(bytes, 0);
    PutBigEndian32(bytes, nClaimed);
    bytes.insert(bytes.end(), {'I', 'D', 'A', 'T'});
    bytes.insert(bytes.end(), data + nData / 2, data + nData);
    return bytes;
}

void AppendBytes(void* pContext, void* pData, int nSize)
{
    auto* pBytes = static_cast<std::vector<uint8_t>*>(pContext);
    pBytes->insert(pBytes->end(), static_cast<uint8_t*>(pData), static_cast<uint8_t*>(pData) + nSize);
}

std::vector<uint8_t> Jpeg(const DdsWriter::RgbaImage& picture)
{
    std::vector<uint8_t> bytes;
    stbi_write_jpg_to_func(&AppendBytes, &bytes, static_cast<int>(picture.nWidth), static_cast<int>(picture.nHeight),
                           4, picture.rgba.data(), 90);
    return bytes;
}

// The JPEG with an Adobe segment of 12 bytes after its start: too short to hold the colour
// transform.
std::vector<uint8_t> JpegWithShortAdobeSegment(const std::vector<uint8_t>& jpeg)
{
    if (jpeg.size() < 2)
        return {};
    std::vector<uint8_t> bytes = {0xFF, 0xD8, 0xFF, 0xEE, 0, 12, 'A', 'd', 'o', 'b', 'e', 0, 100, 0, 0, 0};
    bytes.insert(bytes.end(), jpeg.begin() + 2, jpeg.end());
    return bytes;
}

// The picture as libjpeg-turbo writes it in the colour space given: grey takes the red, CMYK is
// inverted as Photoshop writes it (255 for no ink) under an Adobe segment.
std::vector<uint8_t> LibjpegJpeg(const DdsWriter::RgbaImage& picture, J_COLOR_SPACE eSpace, bool bProgressive,
                                 bool bArithmetic)
{
    const int nComponents = eSpace == JCS_GRAYSCALE ? 1 : eSpace == JCS_CMYK ? 4 : 3;
    std::vector<uint8_t> samples;
    for (size_t i = 0; i < picture.rgba.size(); i += 4) {
        samples.insert(samples.end(), picture.rgba.begin() + i, picture.rgba.begin() + i + std::min(nComponents, 3));
        if (nComponents == 4)
            samples.push_back(255);
    }
    // libjpeg-turbo's default quality; the file's colour space is the one its defaults choose for
    // these samples.
    constexpr int DEFAULT_QUALITY = 75;
    const J_COLOR_SPACE eSamples = eSpace == JCS_GRAYSCALE ? JCS_GRAYSCALE : eSpace == JCS_CMYK ? JCS_CMYK : JCS_RGB;
    return JpegWriter::EncodeJpeg(samples, picture.nWidth, picture.nHeight, eSamples, eSpace, bProgressive,
                                  bArithmetic, DEFAULT_QUALITY);
}

// The file with its width and height fields, each nFieldBytes wide from the offset on, set to
// 16384; empty when the file is too short.
std::vector<uint8_t> Claiming16384(std::vector<uint8_t> bytes, size_t nOffset, size_t nFieldBytes, bool bBigEndian)
{
    if (nOffset + 2 * nFieldBytes > bytes.size())
        return {};
    for (size_t nField = 0; nField < 2; ++nField)
        for (size_t i = 0; i < nFieldBytes; ++i) {
            const size_t nShift = 8 * (bBigEndian ? nFieldBytes - 1 - i : i);
            bytes[nOffset + nField * nFieldBytes + i] = static_cast<uint8_t>(16384u >> nShift);
        }
    return bytes;
}

// A Huffman table whose sixteen code counts (0x11 each) add up to 272 codes, more than a table
// holds; the file ends where the code values would start.
const std::vector<uint8_t> HUFFMAN_COUNTS_OVER_256 = {0xFF, 0xD8, 0xFF, 0xC4, 0x01, 0x23, 0x00, 0x11,
                                                      0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11,
                                                      0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11};

// An 8 x 8 grey progressive frame whose first scan codes its DC values with Huffman table 1,
// which the file never defines.
std::vector<uint8_t> ProgressiveScanOfAnUndefinedTable()
{
    std::vector<uint8_t> bytes = {0xFF, 0xD8, 0xFF, 0xDB, 0x00, 0x43, 0x00};
    bytes.insert(bytes.end(), 64, 1);
    bytes.insert(bytes.end(), {0xFF, 0xC2, 0x00, 0x0B, 0x08, 0x00, 0x08, 0x00, 0x08, 0x01, 0x01, 0x11, 0x00});
    bytes.insert(bytes.end(), {0xFF, 0xDA, 0x00, 0x08, 0x01, 0x01, 0x10, 0x00, 0x00, 0x00});
    bytes.insert(bytes.end(), {0x12, 0x34, 0x56, 0xFF, 0xD9});
    return bytes;
}

// The PNG with the check of its header chunk (after the signature) made right again.
std::vector<uint8_t> WithHeaderCheck(std::vector<uint8_t> png)
{
    constexpr size_t HEADER_TYPE = 12;
    constexpr size_t HEADER_CHECK = HEADER_TYPE + 4 + 13;
    if (png.size() < HEADER_CHECK + 4)
        return {};
    const uint32_t nCheck = static_cast<uint32_t>(crc32(0, png.data() + HEADER_TYPE, HEADER_CHECK - HEADER_TYPE));
    for (size_t i = 0; i < 4; ++i)
        png[HEADER_CHECK + i] = static_cast<uint8_t>(nCheck >> (24 - 8 * i));
    return png;
}

// The file's first nLength bytes.
std::vector<uint8_t> CutShort(const std::vector<uint8_t>& bytes, size_t nLength)
{
    return {bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(std::min(nLength, bytes.size()))};
}

// Where a JPEG's last scan begins (its marker), or its size without one.
size_t LastScan(const std::vector<uint8_t>& bytes)
{
    for (size_t i = bytes.size(); i >= 2; --i)
        if (bytes[i - 2] == 0xFF && bytes[i - 1] == 0xDA)
            return i - 2;
    return bytes.size();
}

// The offset of a JPEG's frame height, after the frame marker, its length and its precision.
size_t JpegFrameSize(const std::vector<uint8_t>& bytes)
{
    for (size_t i = 0; i + 1 < bytes.size(); ++i)
        if (bytes[i] == 0xFF && bytes[i + 1] == 0xC0)
            return i + 5;
    return bytes.size();
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: texture_seeds DDS_FOLDER IMAGE_FOLDER\n");
        return 2;
    }
    const std::string sDds = argv[1];
    const std::string sImages = argv[2];
    const DdsWriter::RgbaImage picture = DdsWriter::SolidImage(8, 4, 0x80FF8040);
    const uint32_t aCube[6] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFF00, 0xFF00FFFF, 0xFFFF00FF};
    struct Seed {
        const char* pName;
        DdsWriter::DdsContent content;
    };
    const Seed seeds[] = {
        {"a8r8g8b8_mips.dds", {Format::A8R8G8B8, 1, DdsWriter::MipChain(picture)}},
        {"r5g6b5.dds", {Format::R5G6B5, 1, {picture}}},
        {"a4r4g4b4.dds", {Format::A4R4G4B4, 1, {picture}}},
        {"l8.dds", {Format::L8, 1, {picture}}},
        {"dxt1_mips.dds", {Format::DXT1, 1, DdsWriter::MipChain(picture)}},
        {"dxt3.dds", {Format::DXT3, 1, {picture}}},
        {"dxt5_mips.dds", {Format::DXT5, 1, DdsWriter::MipChain(picture)}},
        {"cube.dds", DdsWriter::SolidCubeMap(4, aCube, Format::A8R8G8B8)},
    };
    for (const Seed& seed : seeds) {
        std::vector<uint8_t> file;
        std::string sError;
        if (!DdsWriter::EncodeDds(seed.content, file, sError) || !WriteBytes(sDds + "/" + seed.pName, file)) {
            std::fprintf(stderr, "%s: %s\n", seed.pName, sError.c_str());
            return 1;
        }
    }
    std::string sError;
    if (!Platform::WritePngFile((sImages + "/picture.png").c_str(), picture.nWidth, picture.nHeight, picture.rgba,
                                sError)) {
        std::fprintf(stderr, "the image seeds cannot be written %s\n", sError.c_str());
        return 1;
    }
    std::ifstream pngFile(sImages + "/picture.png", std::ios::binary);
    const std::vector<uint8_t> png{std::istreambuf_iterator<char>(pngFile), std::istreambuf_iterator<char>()};
    const std::vector<uint8_t> jpeg = Jpeg(picture);
    std::vector<uint8_t> tgaClaiming = Tga();
    tgaClaiming.resize(18);
    // Six bytes of runs for 11010 x 8192 pixels.
    std::vector<uint8_t> runsClaiming = RunLengthTga();
    runsClaiming.resize(24);
    const uint8_t aClaimedSize[4] = {0x02, 0x2B, 0x00, 0x20};
    std::copy(aClaimedSize, aClaimedSize + 4, runsClaiming.begin() + 12);
    const std::vector<uint8_t> progressive = LibjpegJpeg(picture, JCS_YCbCr, true, false);
    std::vector<uint8_t> arithmeticJpeg = jpeg;
    if (JpegFrameSize(jpeg) < jpeg.size())
        arithmeticJpeg[JpegFrameSize(jpeg) - 4] = 0xC9;
    const struct {
        const char* pName;
        std::vector<uint8_t> bytes;
    } images[] = {
        // Runs: a repeat, a padded literal, the end of a row, a move, the end of the picture.
        {"runs8.bmp", RunLengthBmp(6, 4, 8, {3, 1, 0, 3, 2, 0, 3, 0, 0, 0, 0, 2, 2, 1, 2, 3, 0, 0, 1, 2, 0, 1})},
        {"runs4.bmp", RunLengthBmp(5, 2, 4, {5, 0x12, 0, 0, 0, 3, 0x30, 0x10, 0, 2, 1, 0, 1, 0x33, 0, 1})},
        {"oldest_header.bmp", OldestHeaderBmp()},
        // Rows of 3 pixels coded as runs of 4 over their padding; runs without the end mark.
        {"runs8_over_padding.bmp", RunLengthBmp(3, 2, 8, {4, 0, 0, 0, 4, 1, 0, 0, 0, 1})},
        {"runs8_without_end.bmp", RunLengthBmp(6, 4, 8, {6, 1, 0, 0, 0, 3, 1, 2, 3, 0})},
        {"os2_64_8bit.bmp", BmpUnderHeader(64, 4, 2, 8, 0, {0, 1, 2, 3, 3, 2, 1, 0})},
        {"os2_64_runs4.bmp", BmpUnderHeader(64, 5, 2, 4, 2, {5, 0x12, 0, 0, 0, 3, 0x30, 0x10, 0, 1})},
        {"os2_16_24bit.bmp", BmpUnderHeader(16, 2, 2, 24, 0, {0, 0, 255, 0, 255, 0, 0, 0, 255, 0, 0, 255, 255, 255, 0, 0})},
        {"os2_16_1bit.bmp", BmpUnderHeader(16, 8, 1, 1, 0, {0x0F, 0, 0, 0})},
        // Bit masks inside Photoshop's 56-byte header, after a 40-byte one, for alpha (compression
        // 6), 10 bits a colour; pixels after a palette.
        {"bit_fields_56_a8r8g8b8.bmp",
         ColourBmp(56, 32, 3, {0xFF0000, 0xFF00, 0xFF, 0xFF000000}, 0, {0x40, 0x80, 0xC0, 0x80, 0x30, 0x20, 0x10, 0xFF})},
        {"bit_fields_40_r5g6b5.bmp", ColourBmp(40, 16, 3, {0xF800, 0x07E0, 0x001F}, 0, {0x00, 0xF8, 0xE0, 0x07})},
        {"alpha_bit_fields_a1r5g5b5.bmp",
         ColourBmp(40, 16, 6, {0x7C00, 0x03E0, 0x001F, 0x8000}, 0, {0xFF, 0x7F, 0x1F, 0x80})},
        {"bit_fields_124_1010102.bmp", ColourBmp(124, 32, 3, {0x3FF00000, 0xFFC00, 0x3FF, 0xC0000000}, 0,
                                                 {0x00, 0x02, 0xF0, 0xFF, 0xFF, 0xFF, 0x0F, 0x00})},
        {"rgb24_palette_before_pixels.bmp", ColourBmp(40, 24, 0, {}, 4, {0x30, 0x20, 0x10, 0xFF, 0xFF, 0xFF, 0, 0})},
        {"r5g6b5_palette_before_pixels.bmp",
         ColourBmp(40, 16, 3, {0xF800, 0x07E0, 0x001F}, 3, {0x00, 0xF8, 0xE0, 0x07})},
        {"arithmetic.jpg", arithmeticJpeg},
        {"progressive.jpg", progressive},
        {"arithmetic_coded.jpg", LibjpegJpeg(picture, JCS_YCbCr, false, true)},
        {"arithmetic_coded_progressive_grey.jpg", LibjpegJpeg(picture, JCS_GRAYSCALE, true, true)},
        {"inverted_cmyk.jpg", LibjpegJpeg(picture, JCS_CMYK, false, false)},
        {"huffman_counts_over_256.jpg", HUFFMAN_COUNTS_OVER_256},
        {"undefined_huffman_table.jpg", ProgressiveScanOfAnUndefinedTable()},
        {"claims_2_gib.png", PngSecondDataChunkClaiming(png, 0x77405615)},
        {"picture.bmp", Bmp()},
        {"picture.tga", Tga()},
        {"right_to_left.tga", RightToLeftTga()},
        {"runs.tga", RunLengthTga()},
        {"alpha_bit_16.tga", AlphaBitTga(2, 2, {0x00, 0x7C, 0xE0, 0x83})},
        {"alpha_bit_16_runs.tga", AlphaBitTga(10, 3, {0x81, 0x1F, 0x80, 0x00, 0x00, 0x7C})},
        {"palette_index_past_its_palette.png", PngIndexingPastItsPalette()},
        {"picture.jpg", jpeg},
        {"short_adobe_segment.jpg", JpegWithShortAdobeSegment(jpeg)},
        // Cut in their pixels: the decoder fills in the rest.
        {"cut_in_its_scan.jpg", CutShort(jpeg, jpeg.size() - 4)},
        {"progressive_cut_before_its_last_scan.jpg", CutShort(progressive, LastScan(progressive))},
        // Sizes after the file header's 14 bytes and the info header's size.
        {"claims_16384_by_16384.bmp", Claiming16384(Bmp(), 18, 4, false)},
        {"claims_16384_by_16384.tga", Claiming16384(tgaClaiming, 12, 2, false)},
        {"claims_11010_by_8192.tga", runsClaiming},
        // Sizes after the signature and the header chunk's length and type.
        {"claims_16384_by_16384.png", WithHeaderCheck(Claiming16384(png, 16, 4, true))},
        {"claims_16384_by_16384.jpg", Claiming16384(jpeg, JpegFrameSize(jpeg), 2, true)},
        // Arithmetic-coded frames stretched over pictures larger than the device takes, whose
        // scans the decoder fills out with zeros: progressive, whose coefficients would take 768
        // MiB (an 8 KB comment makes the file as large as the arithmetic coder's best ratio
        // needs), and sequential, decoded at a quarter of its size.
        {"progressive_16384_by_16384.jpg",
         JpegWriter::WithComment(JpegWriter::WithFrameSize(LibjpegJpeg(picture, JCS_YCbCr, true, true), 16384, 16384),
                                 8192)},
        {"sequential_16384_by_512.jpg",
         JpegWriter::WithFrameSize(LibjpegJpeg(picture, JCS_GRAYSCALE, false, true), 16384, 512)},
    };
    for (const auto& image : images) {
        if (image.bytes.empty() || !WriteBytes(sImages + "/" + image.pName, image.bytes)) {
            std::fprintf(stderr, "the image seed %s cannot be written\n", image.pName);
            return 1;
        }
    }
    return 0;
}
