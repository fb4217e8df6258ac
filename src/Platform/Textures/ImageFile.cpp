#include "Platform/Textures/ImageFile.h"

#include <stb_image.h>

#include <algorithm>
#include <climits>

namespace Platform {

namespace {

enum class EImageKind { Bmp, Tga, Jpeg, Png, Other };

// A deflate stream codes at most 258 bytes in two bits.
constexpr uint64_t DEFLATE_BEST_RATIO = 1032;
// A Huffman-coded JPEG codes each 8 x 8 block of its image in at least one bit.
constexpr uint64_t JPEG_PIXELS_PER_BIT = 64;
// A run-length TGA packet is a count byte and one pixel value for at most 128 pixels.
constexpr uint64_t TGA_PIXELS_PER_RUN = 128;
constexpr size_t TGA_HEADER_SIZE = 18;
constexpr uint32_t TGA_FIRST_RUN_LENGTH_TYPE = 9;
constexpr uint32_t BMP_FILE_HEADER_SIZE = 14;
constexpr size_t PNG_SIGNATURE_SIZE = 8;
constexpr uint8_t PNG_SIGNATURE[PNG_SIGNATURE_SIZE] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

uint32_t ByteAt(std::span<const uint8_t> file, size_t nOffset) { return nOffset < file.size() ? file[nOffset] : 0; }

uint32_t LittleEndian16(std::span<const uint8_t> file, size_t nOffset)
{
    return ByteAt(file, nOffset) | ByteAt(file, nOffset + 1) << 8;
}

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
    case EImageKind::Jpeg: return nBits * JPEG_PIXELS_PER_BIT;
    case EImageKind::Other: break;
    }
    return 0;
}

} // namespace

bool DecodeImageFile(std::span<const uint8_t> file, DecodedImage& image, std::string& sError)
{
    image = DecodedImage{};
    if (file.size() > INT_MAX) {
        sError = "the image file is too large";
        return false;
    }
    int nWidth = 0;
    int nHeight = 0;
    int nComponents = 0;
    int nFileSize = static_cast<int>(file.size());
    if (stbi_info_from_memory(file.data(), nFileSize, &nWidth, &nHeight, &nComponents) == 0) {
        sError = std::string("not an image: ") + stbi_failure_reason();
        return false;
    }
    const EImageKind eKind = KindOf(file);
    if (eKind == EImageKind::Other) {
        sError = "not a BMP, TGA, JPG or PNG image";
        return false;
    }
    // A BMP's negative height stands for rows top first; stb_image reports it as it stands.
    if (eKind == EImageKind::Bmp && nHeight < 0 && nHeight > INT_MIN)
        nHeight = -nHeight;
    if (nWidth <= 0 || nHeight <= 0 || static_cast<uint32_t>(nWidth) > MAX_IMAGE_SIZE ||
        static_cast<uint32_t>(nHeight) > MAX_IMAGE_SIZE) {
        sError = "unsupported image size " + std::to_string(nWidth) + " x " + std::to_string(nHeight);
        return false;
    }
    // The decoder fills what a cut file lacks: a size the file cannot hold would cost its memory
    // and time for nothing.
    if (uint64_t{static_cast<uint32_t>(nWidth)} * static_cast<uint32_t>(nHeight) > MostPixels(file, eKind)) {
        sError = "the image claims " + std::to_string(nWidth) + " x " + std::to_string(nHeight) +
                 " pixels, more than its " + std::to_string(file.size()) + " bytes can hold";
        return false;
    }
    stbi_uc* pPixels = stbi_load_from_memory(file.data(), nFileSize, &nWidth, &nHeight, &nComponents, 4);
    if (pPixels == nullptr) {
        sError = std::string("cannot decode the image: ") + stbi_failure_reason();
        return false;
    }
    image.nWidth = static_cast<uint32_t>(nWidth);
    image.nHeight = static_cast<uint32_t>(nHeight);
    image.rgba.assign(pPixels, pPixels + static_cast<size_t>(nWidth) * nHeight * 4);
    stbi_image_free(pPixels);
    return true;
}

} // namespace Platform
