#include "Platform/Textures/ImageFile.h"

#include "Platform/Textures/BmpDecoder.h"
#include "Platform/Textures/JpegDecoder.h"
#include "Platform/Textures/PngDecoder.h"
#include "Platform/Textures/StbImage.h"
#include "Platform/Textures/TgaAlpha.h"

#include <algorithm>
#include <climits>
#include <cstdio>

namespace Platform {

namespace {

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

// A chunk's type as its four letters, or as a number when they are not letters.
std::string PngChunkName(uint32_t nType)
{
    const char aLetters[4] = {static_cast<char>(nType >> 24), static_cast<char>(nType >> 16),
                              static_cast<char>(nType >> 8), static_cast<char>(nType)};
    if (std::all_of(aLetters, aLetters + 4, [](char c) { return (c | 0x20) >= 'a' && (c | 0x20) <= 'z'; }))
        return std::string(aLetters, 4);
    char sNumber[16];
    std::snprintf(sNumber, sizeof(sNumber), "0x%08X", nType);
    return sNumber;
}

// The decoder makes room for a chunk's claimed length before it reads the data: a claim beyond
// the end of the file would cost that memory for nothing.
bool PngChunksFit(const PngHeader& header, std::string& sError)
{
    if (!header.bOverrun)
        return true;
    const PngChunkOverrun& chunk = header.overrun;
    sError = "the PNG chunk " + PngChunkName(chunk.nType) + " at byte " + std::to_string(chunk.nOffset) + " claims " +
             std::to_string(chunk.nClaimed) + " bytes, more than the " + std::to_string(chunk.nLeft) +
             " left in the file";
    return false;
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
bool JpegCodingIsRead(const JpegFrame& frame, std::string& sError)
{
    const uint32_t nMarker = frame.nMarker;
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
uint64_t MostPixels(const ImageFileHeader& header, uint64_t nFileSize)
{
    const uint64_t nBits = 8 * nFileSize;
    switch (header.eKind) {
    case EImageKind::Tga: {
        const uint64_t nPixelBytes = nFileSize - std::min(nFileSize, TGA_HEADER_SIZE);
        const uint32_t nBitsPerPixel = std::max<uint32_t>(header.tga.nBitsPerPixel, 1);
        if (!IsRunLengthTga(header.tga))
            return 8 * nPixelBytes / nBitsPerPixel;
        return nPixelBytes / (1 + (nBitsPerPixel + 7) / 8) * TGA_PIXELS_PER_RUN;
    }
    case EImageKind::Png: return nBits * DEFLATE_BEST_RATIO / std::max<uint32_t>(PngBitsPerPixel(header.png), 1);
    case EImageKind::Jpeg: {
        const bool bArithmetic = header.jpeg.nMarker == 0xC9 || header.jpeg.nMarker == 0xCA;
        return nBits * (bArithmetic ? ARITHMETIC_JPEG_PIXELS_PER_BIT : JPEG_PIXELS_PER_BIT);
    }
    case EImageKind::Bmp: // checked by its own reader
    case EImageKind::Other: break;
    }
    return 0;
}

// Mirrors each row, for a TGA whose pixels are stored right to left.
void MirrorRows(DecodedImage& image)
{
    for (uint32_t y = 0; y < image.nHeight; ++y) {
        uint8_t* pRow = &image.rgba[size_t{y} * image.nWidth * 4];
        for (uint32_t x = 0; x < image.nWidth / 2; ++x)
            std::swap_ranges(pRow + size_t{x} * 4, pRow + size_t{x} * 4 + 4, pRow + size_t{image.nWidth - 1 - x} * 4);
    }
}

// Refuses a size beyond what the game takes or what the file can hold: the decoder would fill
// what a cut file lacks, at the cost of that memory and time for nothing.
bool ImageSizeFits(const ImageFileHeader& header, uint64_t nFileSize, int64_t nWidth, int64_t nHeight,
                   std::string& sError)
{
    if (nWidth <= 0 || nHeight <= 0 || nWidth > MAX_IMAGE_SIZE || nHeight > MAX_IMAGE_SIZE) {
        sError = "unsupported image size " + std::to_string(nWidth) + " x " + std::to_string(nHeight);
        return false;
    }
    if (static_cast<uint64_t>(nWidth * nHeight) > MostPixels(header, nFileSize)) {
        sError = "the image claims " + std::to_string(nWidth) + " x " + std::to_string(nHeight) +
                 " pixels, more than its " + std::to_string(nFileSize) + " bytes can hold";
        return false;
    }
    return true;
}

} // namespace

bool DecodeImageFile(std::span<const uint8_t> file, DecodedImage& image, std::string& sError)
{
    return DecodeImageFile(file, ReadImageFileHeader(file), image, sError);
}

bool DecodeImageFile(std::span<const uint8_t> file, const ImageFileHeader& header, DecodedImage& image,
                     std::string& sError, uint32_t nLargestSide)
{
    image = DecodedImage{};
    if (file.size() > INT_MAX) {
        sError = "the image file is too large";
        return false;
    }
    const EImageKind eKind = header.eKind;
    if (eKind == EImageKind::Other) {
        sError = "not a BMP, TGA, JPG or PNG image";
        return false;
    }
    if ((eKind == EImageKind::Png && !PngChunksFit(header.png, sError)) ||
        (eKind == EImageKind::Jpeg && !JpegCodingIsRead(header.jpeg, sError)))
        return false;
    const ImageSizeCheck sizeFits = [&](uint32_t nWidth, uint32_t nHeight, std::string& sSizeError) {
        return ImageSizeFits(header, file.size(), nWidth, nHeight, sSizeError);
    };
    if (eKind == EImageKind::Jpeg)
        return DecodeJpeg(file, sizeFits, nLargestSide, image, sError);
    // libpng refuses a size beyond what the game takes in words of its own: the header's size
    // is checked first, as every other kind's is.
    if (eKind == EImageKind::Png)
        return (!header.png.bHeaderChunk || sizeFits(header.png.nWidth, header.png.nHeight, sError)) &&
               DecodePng(file, sizeFits, image, sError);
    if (eKind == EImageKind::Bmp)
        return DecodeBmp(file, header.bmp, image, sError);
    int nWidth = 0;
    int nHeight = 0;
    if (!StbImageSize(file, nWidth, nHeight, sError) || !ImageSizeFits(header, file.size(), nWidth, nHeight, sError) ||
        !DecodeStbImage(file, image, sError))
        return false;
    // stb_image follows a TGA's order of rows, not its order of pixels within a row.
    if (TgaRightToLeft(header.tga))
        MirrorRows(image);
    ApplyTgaAlpha(file, header.tga, image);
    return true;
}

} // namespace Platform
