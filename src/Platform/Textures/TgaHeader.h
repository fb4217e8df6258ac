#pragma once
// The 18-byte header of a TGA file, read once for the image reader and assetdump: the colour
// map, the image type (colour-mapped, true colour or grey, run-length coded from 9 on), the size,
// the bits per pixel and the descriptor, whose bits 4 and 5 give the order of the pixels: right to
// left, and rows top first. TGA files carry no mark at their start; a header that holds together
// tells them.
#include <cstdint>
#include <span>

namespace Platform {

constexpr uint64_t TGA_HEADER_SIZE = 18;

enum class ETgaPixels { ColourMapped, TrueColour, Grey, Unknown };

struct TgaHeader {
    uint32_t nIdLength = 0;
    uint32_t nMapType = 0;
    uint32_t nImageType = 0;
    uint32_t nMapLength = 0;
    uint32_t nMapBits = 0;
    uint32_t nWidth = 0;
    uint32_t nHeight = 0;
    uint32_t nBitsPerPixel = 0;
    uint32_t nDescriptor = 0;
};

TgaHeader ReadTgaHeader(std::span<const uint8_t> file);

ETgaPixels TgaPixels(const TgaHeader& header);
inline bool IsRunLengthTga(const TgaHeader& header) { return header.nImageType >= 9; }
inline uint32_t TgaAlphaBits(const TgaHeader& header) { return header.nDescriptor & 0x0F; }
inline bool TgaRightToLeft(const TgaHeader& header) { return (header.nDescriptor & 0x10) != 0; }
inline bool TgaTopRowFirst(const TgaHeader& header) { return (header.nDescriptor & 0x20) != 0; }

// True when the file begins with a TGA header that holds together: a known image type, bits per
// pixel that suit it, a size that is not empty, and a colour map and pixels that fit the file; or
// when it ends with the footer of TGA 2.0.
bool IsTgaFile(std::span<const uint8_t> file);

} // namespace Platform
