#pragma once
// The device's texture formats by the console's numbers, and their texels turned into R, G, B,
// A bytes and made from them. The device keeps every texture's memory linear, rows top first: a
// swizzled format and its linear twin hold the same texels.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace Platform {

namespace TextureFormat {
constexpr uint32_t L8 = 0x00;
constexpr uint32_t A1R5G5B5 = 0x02;
constexpr uint32_t X1R5G5B5 = 0x03;
constexpr uint32_t A4R4G4B4 = 0x04;
constexpr uint32_t R5G6B5 = 0x05;
constexpr uint32_t A8R8G8B8 = 0x06;
constexpr uint32_t X8R8G8B8 = 0x07;
constexpr uint32_t DXT1 = 0x0C;
constexpr uint32_t DXT3 = 0x0E;
constexpr uint32_t DXT5 = 0x0F;
constexpr uint32_t LIN_A1R5G5B5 = 0x10;
constexpr uint32_t LIN_R5G6B5 = 0x11;
constexpr uint32_t LIN_A8R8G8B8 = 0x12;
constexpr uint32_t LIN_L8 = 0x13;
constexpr uint32_t LIN_X1R5G5B5 = 0x1C;
constexpr uint32_t LIN_A4R4G4B4 = 0x1D;
constexpr uint32_t LIN_X8R8G8B8 = 0x1E;
// Depth and stencil in one 32-bit word, for depth surfaces.
constexpr uint32_t D24S8 = 0x2A;
// Asked of a loader: the format the file holds.
constexpr uint32_t FROM_FILE = 0xFFFFFFFF;
} // namespace TextureFormat

constexpr uint32_t FORMAT_DXT1 = TextureFormat::DXT1;
constexpr uint32_t FORMAT_DXT3 = TextureFormat::DXT3;
constexpr uint32_t FORMAT_DXT5 = TextureFormat::DXT5;

// The widest and tallest texture the device makes; larger pictures are fitted to it (TextureFit.h).
constexpr uint32_t MAX_TEXTURE_SIZE = 4096;
// The widest and tallest picture a texture file may hold: a larger one is refused before it is
// decoded.
constexpr uint32_t MAX_IMAGE_SIZE = 16384;
// The largest texture file the loaders read: a larger one is refused before it is read.
constexpr uint64_t MAX_TEXTURE_FILE_SIZE = uint64_t{64} << 20;

// Formats whose texels a texture can hold and the device can sample.
bool IsColourFormat(uint32_t nFormat);
bool IsBlockCompressed(uint32_t nFormat);
// Bytes of a width x height level; 0 for an unknown format.
size_t TextureLevelSize(uint32_t nFormat, uint32_t nWidth, uint32_t nHeight);
// Bytes from one row of texels (of blocks, when compressed) to the next.
uint32_t TextureRowPitch(uint32_t nFormat, uint32_t nWidth);
// The size of level nLevel of a level-0 size: halved per level, never below 1.
constexpr uint32_t LevelExtent(uint32_t nSize, uint32_t nLevel) { return nLevel >= 32 || (nSize >> nLevel) == 0 ? 1 : nSize >> nLevel; }
// The number of levels down to 1 x 1.
uint32_t FullChainLength(uint32_t nWidth, uint32_t nHeight);

// One texel of an uncompressed colour format into R, G, B, A bytes, and back; bytes per texel (0
// for block-compressed and unknown formats).
uint32_t TexelSize(uint32_t nFormat);
void DecodeTexel(uint32_t nFormat, const uint8_t* pIn, uint8_t* pOut);
void EncodeTexel(uint32_t nFormat, const uint8_t* pIn, uint8_t* pOut);

// A level of a colour format into width x height x 4 bytes R, G, B, A, and back. The caller
// checks the sizes.
void DecodeTextureLevel(uint32_t nFormat, const uint8_t* pData, uint32_t nWidth, uint32_t nHeight, uint8_t* pRgba);
void EncodeTextureLevel(uint32_t nFormat, const uint8_t* pRgba, uint32_t nWidth, uint32_t nHeight, uint8_t* pData);

// The next mip level of width x height R, G, B, A bytes: each texel the rounded average of the
// (up to) four it covers.
std::vector<uint8_t> HalveTextureLevel(const std::vector<uint8_t>& rgba, uint32_t nWidth, uint32_t nHeight);

} // namespace Platform
