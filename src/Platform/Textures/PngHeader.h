#pragma once
// What a PNG file's chunks before its pixels say, read once for the image reader and assetdump:
// the header chunk (size, bit depth, colour type, interlacing), the palette's size and whether a
// transparency chunk comes before the image data; and the first chunk, if any, that claims more
// bytes than the file holds after it, which the image reader refuses before the decoder makes
// room for it.
#include <cstdint>
#include <span>

namespace Platform {

struct PngChunkOverrun {
    uint64_t nOffset = 0;
    uint32_t nType = 0; // its four bytes, the first in the highest
    uint64_t nClaimed = 0;
    uint64_t nLeft = 0;
};

struct PngHeader {
    bool bHeaderChunk = false; // the first chunk is a whole header chunk
    uint32_t nWidth = 0;
    uint32_t nHeight = 0;
    uint32_t nDepth = 0;
    uint32_t nColourType = 0;
    bool bInterlaced = false;
    uint32_t nPaletteColours = 0;
    bool bTransparency = false;
    bool bOverrun = false;
    PngChunkOverrun overrun;
};

bool StartsAsPng(std::span<const uint8_t> file);
PngHeader ReadPngHeader(std::span<const uint8_t> file);
uint32_t PngBitsPerPixel(const PngHeader& header);

} // namespace Platform
