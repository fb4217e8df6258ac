/*
 * Maps the kit's pixel format numbers to the device's texture formats, from which the texel size
 * follows, and computes swizzled texel positions.
 */
#include "Kits/RenderWare/RwXboxTexels.h"

#include "Platform/Textures/PixelFormats.h"

uint32_t _rwXboxPixelFormatTexture(uint32_t nPixelFormat)
{
    using namespace Platform::TextureFormat;
    switch (nPixelFormat) {
    case 1: return A1R5G5B5;
    case 2: return R5G6B5;
    case 3: return A4R4G4B4;
    case 4: return L8;
    case 5: return A8R8G8B8;
    case 6: return X8R8G8B8;
    case 10: return X1R5G5B5;
    default: return FROM_FILE;
    }
}

uint32_t _rwXboxPixelFormatBytes(uint32_t nPixelFormat)
{
    return Platform::TexelSize(_rwXboxPixelFormatTexture(nPixelFormat));
}

size_t _rwXboxSwizzledIndex(uint32_t x, uint32_t y, uint32_t nWidth, uint32_t nHeight)
{
    size_t nIndex = 0;
    uint32_t nBit = 0;
    // Each size adds bits only while the mask is below it, so a 1 x 1 texture gives 0. In an 8 x 2
    // texture, texel (5, 1) takes x bit 1, y bit 1, then x bits 0 and 1: 1 + 2 + 8 = 11.
    for (uint32_t nMask = 1; nMask < nWidth || nMask < nHeight; nMask <<= 1) {
        if (nMask < nWidth)
            nIndex |= static_cast<size_t>((x & nMask) != 0) << nBit++;
        if (nMask < nHeight)
            nIndex |= static_cast<size_t>((y & nMask) != 0) << nBit++;
    }
    return nIndex;
}
