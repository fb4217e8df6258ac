#pragma once
// Block-compressed (DXT1, DXT3, DXT5) texture data turned into 32-bit R, G, B, A pixels.
#include <cstddef>
#include <cstdint>
#include <vector>

constexpr uint8_t rwXBOXFORMATDXT1 = 0x0C;
constexpr uint8_t rwXBOXFORMATDXT3 = 0x0E;
constexpr uint8_t rwXBOXFORMATDXT5 = 0x0F;

// Bytes of the top level of a width x height texture in the format; 0 for other formats.
size_t _rwDxtLevelSize(uint8_t nFormat, uint32_t nWidth, uint32_t nHeight);
// Decodes the top level into pOut (width x height x 4 bytes, rows top first). The caller
// checks that the data holds _rwDxtLevelSize bytes.
void _rwDxtDecode(uint8_t nFormat, const uint8_t* pData, uint32_t nWidth, uint32_t nHeight, uint8_t* pOut);
