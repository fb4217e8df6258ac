#include "Kits/RenderWare/RwXboxTexels.h"

uint32_t _rwXboxPixelFormatBytes(uint32_t nPixelFormat)
{
    switch (nPixelFormat) {
    case 1: case 2: case 3: case 10: return 2;
    case 4: return 1;
    case 5: case 6: return 4;
    default: return 0;
    }
}

size_t _rwXboxSwizzledIndex(uint32_t x, uint32_t y, uint32_t nWidth, uint32_t nHeight)
{
    size_t nIndex = 0;
    uint32_t nBit = 0;
    for (uint32_t nMask = 1; nMask < nWidth || nMask < nHeight; nMask <<= 1) {
        if (nMask < nWidth)
            nIndex |= static_cast<size_t>((x & nMask) != 0) << nBit++;
        if (nMask < nHeight)
            nIndex |= static_cast<size_t>((y & nMask) != 0) << nBit++;
    }
    return nIndex;
}
