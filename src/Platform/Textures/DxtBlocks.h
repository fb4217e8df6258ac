#pragma once
// Block-compressed texture data (DXT1, DXT3, DXT5): 4 x 4 texel blocks of 8 or 16 bytes, turned
// into R, G, B, A bytes and made from them. Levels smaller than a block still take one block.
#include "Platform/Textures/PixelFormats.h"

#include <cstddef>
#include <cstdint>

namespace Platform {

// Bytes of a width x height level in the format; 0 for formats that are not block-compressed.
size_t DxtLevelSize(uint32_t nFormat, uint32_t nWidth, uint32_t nHeight);
// Decodes a level into pOut (width x height x 4 bytes, rows top first). The caller checks that
// pData holds DxtLevelSize bytes.
void DecodeDxt(uint32_t nFormat, const uint8_t* pData, uint32_t nWidth, uint32_t nHeight, uint8_t* pOut);
// Compresses width x height R, G, B, A pixels into pOut (DxtLevelSize bytes). DXT1 keeps alpha
// as one bit: texels below half alpha become transparent black.
void EncodeDxt(uint32_t nFormat, const uint8_t* pRgba, uint32_t nWidth, uint32_t nHeight, uint8_t* pOut);

} // namespace Platform
