#include "Platform/Textures/BmpHeader.h"

#include "Platform/Files/FileBytes.h"

#include <algorithm>

namespace Platform {

namespace {

constexpr uint32_t HEADER_SIZES[] = {12, 16, 40, 52, 56, 64, 108, 124};
constexpr uint32_t OLDEST_HEADER_SIZE = 12;

} // namespace

bool StartsAsBmp(std::span<const uint8_t> file)
{
    return ByteAt(file, 0) == 'B' && ByteAt(file, 1) == 'M' &&
           std::ranges::find(HEADER_SIZES, LittleEndian32(file, BMP_FILE_HEADER_SIZE)) != std::end(HEADER_SIZES);
}

BmpHeader ReadBmpHeader(std::span<const uint8_t> file)
{
    BmpHeader header;
    header.nHeaderSize = LittleEndian32(file, BMP_FILE_HEADER_SIZE);
    header.nPixelOffset = LittleEndian32(file, 10);
    header.bCutShort = file.size() < uint64_t{BMP_FILE_HEADER_SIZE} + header.nHeaderSize;
    // The info header's 32-bit fields from its eighth byte on, where it holds them.
    const auto Field = [&](uint32_t nOffset) {
        return nOffset + 4 <= BMP_FILE_HEADER_SIZE + header.nHeaderSize ? LittleEndian32(file, nOffset) : 0;
    };
    int64_t nHeight = 0;
    if (header.nHeaderSize == OLDEST_HEADER_SIZE) {
        header.nWidth = LittleEndian16(file, 18);
        nHeight = LittleEndian16(file, 20);
        header.nBitsPerPixel = LittleEndian16(file, 24);
    } else {
        header.nWidth = static_cast<int32_t>(Field(18));
        nHeight = static_cast<int32_t>(Field(22));
        header.nBitsPerPixel = Field(26) >> 16;
        header.nCompression = Field(30);
    }
    header.bTopRowFirst = nHeight < 0;
    header.nHeight = static_cast<uint64_t>(nHeight < 0 ? -nHeight : nHeight);
    return header;
}

uint32_t BmpStoredColours(const BmpHeader& header)
{
    const uint64_t nPaletteOffset = BmpPaletteOffset(header);
    const uint64_t nStored = (header.nPixelOffset - std::min(header.nPixelOffset, nPaletteOffset)) /
                             BmpPaletteEntryBytes(header);
    return static_cast<uint32_t>(std::min<uint64_t>(nStored, uint64_t{1} << std::min(header.nBitsPerPixel, 32u)));
}

uint64_t BmpRowBytes(const BmpHeader& header)
{
    return (static_cast<uint64_t>(std::max<int64_t>(header.nWidth, 0)) * header.nBitsPerPixel + 31) / 32 * 4;
}

const char* BmpCompressionName(const BmpHeader& header)
{
    const bool bOs2 = IsOs2Version2(header);
    switch (header.nCompression) {
    case BMP_UNCOMPRESSED: return "uncompressed";
    case BMP_RLE8: return "RLE8-compressed";
    case BMP_RLE4: return "RLE4-compressed";
    case BMP_BIT_MASKS: return bOs2 ? "Huffman-coded" : "bit fields";
    case 4: return bOs2 ? "RLE24-compressed" : "holding a JPEG";
    case 5: return "holding a PNG";
    case 6: return "bit fields with alpha";
    default: return nullptr;
    }
}

} // namespace Platform
