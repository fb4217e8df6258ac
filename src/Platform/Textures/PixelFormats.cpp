/*
 * Converts texels and whole mip levels to and from R, G, B, A bytes, and works out their sizes,
 * pitches and chain lengths. Each public call first sorts the format: block-compressed ones go to
 * the DXT functions, the rest become a Texel kind through TexelOf, which drops the difference
 * between a swizzled format and its linear twin. Depth surfaces have a size and a pitch here but
 * no conversion. Nothing is kept between calls, and buffer sizes are the caller's to get right.
 */
#include "Platform/Textures/PixelFormats.h"

#include "Platform/Textures/DxtBlocks.h"

namespace Platform {

namespace {

// The bit layouts that are converted texel by texel. NONE covers unknown, block-compressed and
// depth formats alike, so a caller that must tell these apart has to look at the format number.
enum class Texel { NONE, L8, A1R5G5B5, X1R5G5B5, A4R4G4B4, R5G6B5, A8R8G8B8, X8R8G8B8 };

Texel TexelOf(uint32_t nFormat)
{
    using namespace TextureFormat;
    switch (nFormat) {
    case L8: case LIN_L8: return Texel::L8;
    case A1R5G5B5: case LIN_A1R5G5B5: return Texel::A1R5G5B5;
    case X1R5G5B5: case LIN_X1R5G5B5: return Texel::X1R5G5B5;
    case A4R4G4B4: case LIN_A4R4G4B4: return Texel::A4R4G4B4;
    case R5G6B5: case LIN_R5G6B5: return Texel::R5G6B5;
    case A8R8G8B8: case LIN_A8R8G8B8: return Texel::A8R8G8B8;
    case X8R8G8B8: case LIN_X8R8G8B8: return Texel::X8R8G8B8;
    default: return Texel::NONE;
    }
}

uint32_t TexelBytes(Texel eTexel)
{
    switch (eTexel) {
    case Texel::NONE: return 0;
    case Texel::L8: return 1;
    case Texel::A8R8G8B8: case Texel::X8R8G8B8: return 4;
    // The 16-bit kinds share this default; a new kind of another size needs its own case, since
    // the level loops step through memory by this value.
    default: return 2;
    }
}

// Scales so that 0 stays 0 and the largest value becomes 255, rounding down: 16 of 5 bits gives 16
// * 255 / 31 = 131.
uint8_t Expand(uint32_t nValue, uint32_t nBits) { return static_cast<uint8_t>(nValue * 255 / ((1u << nBits) - 1)); }

// Rounds to the nearest step, which undoes Expand exactly: 131 in 5 bits gives (131 * 31 + 127) /
// 255 = 16. Texels decoded and encoded again therefore keep their channel values.
uint32_t Reduce(uint8_t nValue, uint32_t nBits) { return (nValue * ((1u << nBits) - 1) + 127) / 255; }

void DecodeTexel(Texel eTexel, const uint8_t* pIn, uint8_t* pOut)
{
    // A 16-bit texel's word; an 8-bit texel has no second byte to read.
    const uint32_t n16 = TexelBytes(eTexel) >= 2 ? static_cast<uint32_t>(pIn[0] | pIn[1] << 8) : 0;
    switch (eTexel) {
    case Texel::L8: pOut[0] = pOut[1] = pOut[2] = pIn[0]; pOut[3] = 255; break;
    case Texel::A1R5G5B5:
    case Texel::X1R5G5B5:
        pOut[0] = Expand((n16 >> 10) & 31, 5);
        pOut[1] = Expand((n16 >> 5) & 31, 5);
        pOut[2] = Expand(n16 & 31, 5);
        // The single alpha bit means clear or opaque; the X kind ignores the bit and is opaque.
        pOut[3] = eTexel == Texel::X1R5G5B5 || (n16 & 0x8000) ? 255 : 0;
        break;
    case Texel::A4R4G4B4:
        pOut[0] = Expand((n16 >> 8) & 15, 4);
        pOut[1] = Expand((n16 >> 4) & 15, 4);
        pOut[2] = Expand(n16 & 15, 4);
        pOut[3] = Expand(n16 >> 12, 4);
        break;
    case Texel::R5G6B5:
        pOut[0] = Expand(n16 >> 11, 5);
        pOut[1] = Expand((n16 >> 5) & 63, 6);
        pOut[2] = Expand(n16 & 31, 5);
        pOut[3] = 255;
        break;
    // The 32-bit kinds lie in memory as B, G, R, A, so red and blue change places. NONE would land
    // here too and read four bytes, hence the need for a format whose TexelSize is above 0.
    default:
        pOut[0] = pIn[2];
        pOut[1] = pIn[1];
        pOut[2] = pIn[0];
        pOut[3] = eTexel == Texel::X8R8G8B8 ? 255 : pIn[3];
        break;
    }
}

// A run of texels of one kind, the kind fixed at compile time so that the texel's switch folds
// away and whole levels decode at memory speed.
template <Texel KIND>
void DecodeRun(const uint8_t* pIn, size_t nCount, uint8_t* pOut)
{
    for (size_t i = 0; i < nCount; ++i)
        DecodeTexel(KIND, pIn + i * TexelBytes(KIND), pOut + i * 4);
}

void EncodeTexel(Texel eTexel, const uint8_t* pIn, uint8_t* pOut)
{
    uint32_t n16 = 0;
    switch (eTexel) {
    // The weights add up to 256, so a grey texel keeps its exact value: 200 gives (200 * 256 +
    // 128) >> 8 = 200. Alpha is lost.
    case Texel::L8: pOut[0] = static_cast<uint8_t>((pIn[0] * 77 + pIn[1] * 150 + pIn[2] * 29 + 128) >> 8); return;
    case Texel::A1R5G5B5:
    case Texel::X1R5G5B5:
        // Alpha is cut at the middle, 127 becoming clear and 128 opaque. The X kind's unused bit
        // is written as 1.
        n16 = Reduce(pIn[0], 5) << 10 | Reduce(pIn[1], 5) << 5 | Reduce(pIn[2], 5) |
              (eTexel == Texel::X1R5G5B5 || pIn[3] >= 128 ? 0x8000u : 0u);
        break;
    case Texel::A4R4G4B4: n16 = Reduce(pIn[3], 4) << 12 | Reduce(pIn[0], 4) << 8 | Reduce(pIn[1], 4) << 4 | Reduce(pIn[2], 4); break;
    case Texel::R5G6B5: n16 = Reduce(pIn[0], 5) << 11 | Reduce(pIn[1], 6) << 5 | Reduce(pIn[2], 5); break;
    default:
        pOut[0] = pIn[2];
        pOut[1] = pIn[1];
        pOut[2] = pIn[0];
        pOut[3] = eTexel == Texel::X8R8G8B8 ? 255 : pIn[3];
        return;
    }
    // Low byte first, the order in which DecodeTexel puts the word together.
    pOut[0] = static_cast<uint8_t>(n16);
    pOut[1] = static_cast<uint8_t>(n16 >> 8);
}

} // namespace

uint32_t TexelSize(uint32_t nFormat) { return TexelBytes(TexelOf(nFormat)); }

void DecodeTexel(uint32_t nFormat, const uint8_t* pIn, uint8_t* pOut) { DecodeTexel(TexelOf(nFormat), pIn, pOut); }

void EncodeTexel(uint32_t nFormat, const uint8_t* pIn, uint8_t* pOut) { EncodeTexel(TexelOf(nFormat), pIn, pOut); }

bool IsColourFormat(uint32_t nFormat) { return IsBlockCompressed(nFormat) || TexelOf(nFormat) != Texel::NONE; }

// Even a 1 x 1 level fills a whole block, so a size of 0 can only mean that the format is not a
// DXT one.
bool IsBlockCompressed(uint32_t nFormat) { return DxtLevelSize(nFormat, 1, 1) != 0; }

size_t TextureLevelSize(uint32_t nFormat, uint32_t nWidth, uint32_t nHeight)
{
    if (IsBlockCompressed(nFormat))
        return DxtLevelSize(nFormat, nWidth, nHeight);
    // D24S8 has no Texel kind and would come out as 0 bytes below. Widening to size_t before
    // multiplying keeps the product from wrapping at 32 bits.
    if (nFormat == TextureFormat::D24S8)
        return size_t{nWidth} * nHeight * 4;
    return size_t{nWidth} * nHeight * TexelBytes(TexelOf(nFormat));
}

uint32_t TextureRowPitch(uint32_t nFormat, uint32_t nWidth)
{
    // A level one texel high still takes one full row of blocks, so its size is the pitch: DXT1 at
    // width 5 needs two blocks, 16 bytes.
    if (IsBlockCompressed(nFormat))
        return static_cast<uint32_t>(DxtLevelSize(nFormat, nWidth, 1));
    if (nFormat == TextureFormat::D24S8)
        return nWidth * 4;
    return nWidth * TexelBytes(TexelOf(nFormat));
}

uint32_t FullChainLength(uint32_t nWidth, uint32_t nHeight)
{
    uint32_t nLevels = 1;
    // The longer side decides: 8 x 2 goes through 4 x 1 and 2 x 1 to 1 x 1, four levels.
    while (LevelExtent(nWidth, nLevels - 1) > 1 || LevelExtent(nHeight, nLevels - 1) > 1)
        ++nLevels;
    return nLevels;
}

void DecodeTextureLevel(uint32_t nFormat, const uint8_t* pData, uint32_t nWidth, uint32_t nHeight, uint8_t* pRgba)
{
    if (IsBlockCompressed(nFormat)) {
        DecodeDxt(nFormat, pData, nWidth, nHeight, pRgba);
        return;
    }
    const size_t nCount = size_t{nWidth} * nHeight;
    // The kind is chosen once per level, outside the loop. A new Texel needs a case here, or its
    // levels would leave pRgba unwritten.
    switch (TexelOf(nFormat)) {
    case Texel::NONE: DecodeRun<Texel::NONE>(pData, nCount, pRgba); break;
    case Texel::L8: DecodeRun<Texel::L8>(pData, nCount, pRgba); break;
    case Texel::A1R5G5B5: DecodeRun<Texel::A1R5G5B5>(pData, nCount, pRgba); break;
    case Texel::X1R5G5B5: DecodeRun<Texel::X1R5G5B5>(pData, nCount, pRgba); break;
    case Texel::A4R4G4B4: DecodeRun<Texel::A4R4G4B4>(pData, nCount, pRgba); break;
    case Texel::R5G6B5: DecodeRun<Texel::R5G6B5>(pData, nCount, pRgba); break;
    case Texel::A8R8G8B8: DecodeRun<Texel::A8R8G8B8>(pData, nCount, pRgba); break;
    case Texel::X8R8G8B8: DecodeRun<Texel::X8R8G8B8>(pData, nCount, pRgba); break;
    }
}

void EncodeTextureLevel(uint32_t nFormat, const uint8_t* pRgba, uint32_t nWidth, uint32_t nHeight, uint8_t* pData)
{
    if (IsBlockCompressed(nFormat)) {
        EncodeDxt(nFormat, pRgba, nWidth, nHeight, pData);
        return;
    }
    const Texel eTexel = TexelOf(nFormat);
    const size_t nCount = size_t{nWidth} * nHeight;
    for (size_t i = 0; i < nCount; ++i)
        EncodeTexel(eTexel, pRgba + i * 4, pData + i * TexelBytes(eTexel));
}

// Both sides must be at least 1, so that each texel has something to average. An odd side above 1
// rounds down and its last row or column is not read: width 5 gives 2 texels, made from columns 0
// to 3.
std::vector<uint8_t> HalveTextureLevel(const std::vector<uint8_t>& rgba, uint32_t nWidth, uint32_t nHeight)
{
    const uint32_t nHalfWidth = LevelExtent(nWidth, 1);
    const uint32_t nHalfHeight = LevelExtent(nHeight, 1);
    std::vector<uint8_t> half(size_t{nHalfWidth} * nHalfHeight * 4);
    for (uint32_t y = 0; y < nHalfHeight; ++y)
        for (uint32_t x = 0; x < nHalfWidth; ++x)
            for (uint32_t k = 0; k < 4; ++k) {
                uint32_t nSum = 0;
                uint32_t nCount = 0;
                // The bounds matter when a side is 1: there the second row or column does not
                // exist, and nCount ends at 2 or 1 instead of 4.
                for (uint32_t dy = 0; dy < 2 && y * 2 + dy < nHeight; ++dy)
                    for (uint32_t dx = 0; dx < 2 && x * 2 + dx < nWidth; ++dx, ++nCount)
                        nSum += rgba[((size_t{y} * 2 + dy) * nWidth + x * 2 + dx) * 4 + k];
                // Adding half the count rounds to nearest: 10 and 13 give (23 + 1) / 2 = 12. Alpha
                // is averaged like the colours and does not weight them.
                half[(size_t{y} * nHalfWidth + x) * 4 + k] = static_cast<uint8_t>((nSum + nCount / 2) / nCount);
            }
    return half;
}

} // namespace Platform
