#include "Platform/Textures/ImageFile.h"

#include "Platform/Files/FileBytes.h"
#include "Platform/Textures/IndexedBmp.h"
#include "Platform/Textures/JpegDecoder.h"
#include "Platform/Textures/JpegFrame.h"
#include "Platform/Textures/PngDecoder.h"
#include "Platform/Textures/StbImage.h"

#include <algorithm>
#include <climits>
#include <cstdio>

namespace Platform {

namespace {

enum class EImageKind { Bmp, Tga, Jpeg, Png, Other };

// A deflate stream codes at most 258 bytes in two bits.
constexpr uint64_t DEFLATE_BEST_RATIO = 1032;
// A Huffman-coded JPEG codes each 8 x 8 block of its image in at least one bit.
constexpr uint64_t JPEG_PIXELS_PER_BIT = 64;
// An arithmetic coder adapts to what it codes: a block of one flat colour costs it a small
// fraction of a bit. This refuses only pictures of a few flat colours some thousand times larger
// than their files.
constexpr uint64_t ARITHMETIC_JPEG_PIXELS_PER_BIT = 4096;
// A run-length TGA packet is a count byte and one pixel value for at most 128 pixels.
constexpr uint64_t TGA_PIXELS_PER_RUN = 128;
constexpr size_t TGA_HEADER_SIZE = 18;
constexpr uint32_t TGA_FIRST_RUN_LENGTH_TYPE = 9;
constexpr uint32_t BMP_FILE_HEADER_SIZE = 14;
constexpr size_t PNG_SIGNATURE_SIZE = 8;
constexpr uint8_t PNG_SIGNATURE[PNG_SIGNATURE_SIZE] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// The kind as stb_image tells its kinds apart, in its order: JPEG (fill bytes before the start
// marker), PNG, BMP (one of its header sizes), and TGA last, whose colour-map type (0 or 1)
// the marks of every other kind that stb_image reads rule out.
EImageKind KindOf(std::span<const uint8_t> file)
{
    size_t i = 0;
    while (ByteAt(file, i) == 0xFF)
        ++i;
    if (i > 0 && ByteAt(file, i) == 0xD8)
        return EImageKind::Jpeg;
    if (file.size() >= PNG_SIGNATURE_SIZE &&
        std::equal(PNG_SIGNATURE, PNG_SIGNATURE + PNG_SIGNATURE_SIZE, file.begin()))
        return EImageKind::Png;
    const uint32_t nBmpHeaderSize =
        LittleEndian16(file, BMP_FILE_HEADER_SIZE) | LittleEndian16(file, BMP_FILE_HEADER_SIZE + 2) << 16;
    if (ByteAt(file, 0) == 'B' && ByteAt(file, 1) == 'M' &&
        (nBmpHeaderSize == 12 || nBmpHeaderSize == 40 || nBmpHeaderSize == 56 || nBmpHeaderSize == 108 ||
         nBmpHeaderSize == 124))
        return EImageKind::Bmp;
    if (ByteAt(file, 1) <= 1)
        return EImageKind::Tga;
    return EImageKind::Other;
}

uint32_t PngBitsPerPixel(std::span<const uint8_t> file)
{
    // The first chunk is the header: width, height, bit depth, colour type.
    const uint32_t nDepth = ByteAt(file, 24);
    switch (ByteAt(file, 25)) {
    case 2: return 3 * nDepth;
    case 4: return 2 * nDepth;
    case 6: return 4 * nDepth;
    default: return nDepth; // grey or palette indices
    }
}

// A chunk's type as its four letters, or as a number when they are not letters.
std::string PngChunkName(std::span<const uint8_t> type)
{
    if (std::all_of(type.begin(), type.end(), [](uint8_t c) { return (c | 0x20) >= 'a' && (c | 0x20) <= 'z'; }))
        return std::string(type.begin(), type.end());
    char sNumber[16];
    std::snprintf(sNumber, sizeof(sNumber), "0x%08X", BigEndian32(type, 0));
    return sNumber;
}

// Each chunk states its length, then its type, its data and a check. The decoder makes room for
// a chunk's claimed length before it reads the data: a claim beyond the end of the file would
// cost that memory for nothing.
bool PngChunksFit(std::span<const uint8_t> file, std::string& sError)
{
    constexpr size_t CHUNK_HEAD_SIZE = 8;
    constexpr size_t CHUNK_CHECK_SIZE = 4;
    size_t nOffset = PNG_SIGNATURE_SIZE;
    while (file.size() - nOffset >= CHUNK_HEAD_SIZE) {
        const uint64_t nLength = BigEndian32(file, nOffset);
        const std::span<const uint8_t> type = file.subspan(nOffset + 4, 4);
        const uint64_t nLeft = file.size() - nOffset - CHUNK_HEAD_SIZE;
        if (nLength > nLeft) {
            sError = "the PNG chunk " + PngChunkName(type) + " at byte " + std::to_string(nOffset) + " claims " +
                     std::to_string(nLength) + " bytes, more than the " + std::to_string(nLeft) +
                     " left in the file";
            return false;
        }
        if (std::equal(type.begin(), type.end(), "IEND") || nLeft - nLength < CHUNK_CHECK_SIZE)
            return true;
        nOffset += CHUNK_HEAD_SIZE + nLength + CHUNK_CHECK_SIZE;
    }
    return true;
}

// What a JPEG frame marker codes that libjpeg-turbo cannot read (it reads baseline, extended and
// progressive frames, Huffman- or arithmetic-coded), or NULL.
const char* UnreadJpegCoding(uint32_t nMarker)
{
    switch (nMarker) {
    case 0xC3: return "lossless";
    case 0xC5:
    case 0xC6:
    case 0xC7: return "hierarchical";
    case 0xCB: return "arithmetic-coded lossless";
    case 0xCD:
    case 0xCE:
    case 0xCF: return "arithmetic-coded hierarchical";
    default: return nullptr;
    }
}

// The frame header's marker names the coding; a file damaged before it is the decoder's to report.
bool JpegCodingIsRead(std::span<const uint8_t> file, std::string& sError)
{
    const uint32_t nMarker = FindJpegFrame(file).nMarker;
    const char* pCoding = UnreadJpegCoding(nMarker);
    if (pCoding == nullptr)
        return true;
    char sMarker[8];
    std::snprintf(sMarker, sizeof(sMarker), "FF%02X", nMarker);
    sError = std::string("the JPEG image is ") + pCoding + " (frame marker " + sMarker +
             "); only baseline, extended and progressive JPEG images are read";
    return false;
}

// The most pixels that a file of its kind and size can hold: an uncompressed kind's bits per
// pixel bound it, a compressed kind's best ratio.
uint64_t MostPixels(std::span<const uint8_t> file, EImageKind eKind)
{
    const uint64_t nBits = 8 * uint64_t{file.size()};
    switch (eKind) {
    case EImageKind::Bmp: {
        // Bits per pixel after the width and height, 16-bit in the oldest header, 32-bit in the others.
        const uint32_t nHeaderSize = BMP_FILE_HEADER_SIZE + ByteAt(file, BMP_FILE_HEADER_SIZE);
        const uint32_t nBitsPerPixel = LittleEndian16(file, nHeaderSize == BMP_FILE_HEADER_SIZE + 12 ? 24 : 28);
        return 8 * (file.size() - std::min<size_t>(file.size(), nHeaderSize)) / std::max<uint32_t>(nBitsPerPixel, 1);
    }
    case EImageKind::Tga: {
        const uint64_t nPixelBytes = file.size() - std::min<size_t>(file.size(), TGA_HEADER_SIZE);
        const uint32_t nBitsPerPixel = std::max<uint32_t>(ByteAt(file, 16), 1);
        if (ByteAt(file, 2) < TGA_FIRST_RUN_LENGTH_TYPE)
            return 8 * nPixelBytes / nBitsPerPixel;
        return nPixelBytes / (1 + (nBitsPerPixel + 7) / 8) * TGA_PIXELS_PER_RUN;
    }
    case EImageKind::Png: return nBits * DEFLATE_BEST_RATIO / std::max<uint32_t>(PngBitsPerPixel(file), 1);
    case EImageKind::Jpeg: {
        const uint32_t nMarker = FindJpegFrame(file).nMarker;
        const bool bArithmetic = nMarker == 0xC9 || nMarker == 0xCA;
        return nBits * (bArithmetic ? ARITHMETIC_JPEG_PIXELS_PER_BIT : JPEG_PIXELS_PER_BIT);
    }
    case EImageKind::Other: break;
    }
    return 0;
}

// Refuses a size beyond what the game takes or what the file can hold: the decoder would fill
// what a cut file lacks, at the cost of that memory and time for nothing.
bool ImageSizeFits(std::span<const uint8_t> file, EImageKind eKind, int64_t nWidth, int64_t nHeight,
                   std::string& sError)
{
    if (nWidth <= 0 || nHeight <= 0 || nWidth > MAX_IMAGE_SIZE || nHeight > MAX_IMAGE_SIZE) {
        sError = "unsupported image size " + std::to_string(nWidth) + " x " + std::to_string(nHeight);
        return false;
    }
    if (static_cast<uint64_t>(nWidth * nHeight) > MostPixels(file, eKind)) {
        sError = "the image claims " + std::to_string(nWidth) + " x " + std::to_string(nHeight) +
                 " pixels, more than its " + std::to_string(file.size()) + " bytes can hold";
        return false;
    }
    return true;
}

} // namespace

bool IsWholeBmp(std::span<const uint8_t> file)
{
    constexpr uint32_t OLDEST_HEADER_SIZE = 12;
    constexpr uint32_t INFO_HEADER_SIZE = 40;
    constexpr uint32_t NO_COMPRESSION = 0;
    constexpr uint32_t BIT_MASKS = 3;
    if (file.size() < BMP_FILE_HEADER_SIZE + OLDEST_HEADER_SIZE || file[0] != 'B' || file[1] != 'M')
        return false;
    const bool bOldest = LittleEndian32(file, BMP_FILE_HEADER_SIZE) == OLDEST_HEADER_SIZE;
    if (!bOldest && file.size() < BMP_FILE_HEADER_SIZE + INFO_HEADER_SIZE)
        return false;
    const uint32_t nCompression = bOldest ? NO_COMPRESSION : LittleEndian32(file, 30);
    if (nCompression != NO_COMPRESSION && nCompression != BIT_MASKS)
        return true;
    const uint64_t nPixelOffset = LittleEndian32(file, 10);
    const uint64_t nWidth = bOldest ? LittleEndian16(file, 18) : LittleEndian32(file, 18);
    const int32_t nHeight =
        bOldest ? static_cast<int32_t>(LittleEndian16(file, 20)) : static_cast<int32_t>(LittleEndian32(file, 22));
    const uint64_t nBitsPerPixel = LittleEndian16(file, bOldest ? 24 : 28);
    const uint64_t nRowBytes = (nWidth * nBitsPerPixel + 31) / 32 * 4;
    const uint64_t nRows = nHeight < 0 ? 0 - static_cast<int64_t>(nHeight) : nHeight;
    if (nWidth > MAX_IMAGE_SIZE || nRows > MAX_IMAGE_SIZE)
        return false;
    return nPixelOffset + nRowBytes * nRows <= file.size();
}

bool DecodeImageFile(std::span<const uint8_t> file, DecodedImage& image, std::string& sError)
{
    image = DecodedImage{};
    if (file.size() > INT_MAX) {
        sError = "the image file is too large";
        return false;
    }
    const EImageKind eKind = KindOf(file);
    if (eKind == EImageKind::Other) {
        sError = "not a BMP, TGA, JPG or PNG image";
        return false;
    }
    if ((eKind == EImageKind::Png && !PngChunksFit(file, sError)) ||
        (eKind == EImageKind::Jpeg && !JpegCodingIsRead(file, sError)))
        return false;
    const ImageSizeCheck sizeFits = [&](uint32_t nWidth, uint32_t nHeight, std::string& sSizeError) {
        return ImageSizeFits(file, eKind, nWidth, nHeight, sSizeError);
    };
    if (eKind == EImageKind::Jpeg)
        return DecodeJpeg(file, sizeFits, image, sError);
    if (eKind == EImageKind::Png)
        return DecodePng(file, sizeFits, image, sError);
    if (eKind == EImageKind::Bmp && IsIndexedBmp(file))
        return DecodeIndexedBmp(file, image, sError);
    int nWidth = 0;
    int nHeight = 0;
    if (!StbImageSize(file, nWidth, nHeight, sError))
        return false;
    // A BMP's negative height stands for rows top first; stb_image reports it as it stands.
    if (eKind == EImageKind::Bmp && nHeight < 0 && nHeight > INT_MIN)
        nHeight = -nHeight;
    if (!ImageSizeFits(file, eKind, nWidth, nHeight, sError))
        return false;
    if (eKind == EImageKind::Bmp && !IsWholeBmp(file)) {
        sError = "the BMP file is cut short: its pixels need more bytes than it holds";
        return false;
    }
    return DecodeStbImage(file, image, sError);
}

} // namespace Platform
