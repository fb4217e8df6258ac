#pragma once
// Block-compressed (DXT1, DXT3, DXT5) texture data of the console's texture memory, turned into
// 32-bit R, G, B, A pixels by the platform's block decoder.
#include "Platform/Textures/DxtBlocks.h"

#include <cstddef>
#include <cstdint>

constexpr uint8_t rwXBOXFORMATDXT1 = Platform::TextureFormat::DXT1;
constexpr uint8_t rwXBOXFORMATDXT3 = Platform::TextureFormat::DXT3;
constexpr uint8_t rwXBOXFORMATDXT5 = Platform::TextureFormat::DXT5;

// Bytes of the top level of a width x height texture in the format; 0 for other formats.
inline size_t _rwDxtLevelSize(uint8_t nFormat, uint32_t nWidth, uint32_t nHeight)
{
    return Platform::DxtLevelSize(nFormat, nWidth, nHeight);
}

// Decodes the top level into pOut (width x height x 4 bytes, rows top first). The caller
// checks that the data holds _rwDxtLevelSize bytes.
inline void _rwDxtDecode(uint8_t nFormat, const uint8_t* pData, uint32_t nWidth, uint32_t nHeight, uint8_t* pOut)
{
    Platform::DecodeDxt(nFormat, pData, nWidth, nHeight, pOut);
}
