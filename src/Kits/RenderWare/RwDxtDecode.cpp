/*
 * Turns DXT blocks of 4 x 4 texels into rows of four-byte pixels. The decoder walks the blocks in
 * row order, unpacks each into a 16-texel buffer, colours first and then alpha where the format
 * stores it apart, and copies out the texels that lie inside the image.
 */
#include "Kits/RenderWare/RwDxtDecode.h"

namespace {

// Scales each field to 0..255, rounding down: a red of 16 gives 16 * 255 / 31 = 131.
void Colour565(uint32_t n, uint32_t* pRgb)
{
    pRgb[0] = ((n >> 11) & 31) * 255 / 31;
    pRgb[1] = ((n >> 5) & 63) * 255 / 63;
    pRgb[2] = (n & 31) * 255 / 31;
}

// The colour part of a block: two 565 end points and 2-bit indices; bFourColours for DXT3 and 5.
void DecodeColours(const uint8_t* pBlock, bool bFourColours, uint8_t out[16][4])
{
    const uint32_t n0 = static_cast<uint32_t>(pBlock[0] | pBlock[1] << 8);
    const uint32_t n1 = static_cast<uint32_t>(pBlock[2] | pBlock[3] << 8);
    uint32_t c[4][4];
    Colour565(n0, c[0]);
    Colour565(n1, c[1]);
    c[0][3] = c[1][3] = c[2][3] = 255;
    c[3][3] = 255;
    // The packed values are compared, not the expanded colours: their order selects the mode. When
    // n0 <= n1 in DXT1, entry 2 is the midpoint and entry 3 is transparent black.
    const bool bOpaque = bFourColours || n0 > n1;
    for (int i = 0; i < 3; ++i) {
        if (bOpaque) {
            c[2][i] = (2 * c[0][i] + c[1][i]) / 3;
            c[3][i] = (c[0][i] + 2 * c[1][i]) / 3;
        } else {
            c[2][i] = (c[0][i] + c[1][i]) / 2;
            c[3][i] = 0;
        }
    }
    if (!bOpaque)
        c[3][3] = 0;
    // The top byte is widened to unsigned before its shift, since 128 or more shifted by 24 does
    // not fit a signed int.
    const uint32_t nBits = static_cast<uint32_t>(pBlock[4] | pBlock[5] << 8 | pBlock[6] << 16) |
                           static_cast<uint32_t>(pBlock[7]) << 24;
    for (int i = 0; i < 16; ++i)
        for (int k = 0; k < 4; ++k)
            out[i][k] = static_cast<uint8_t>(c[(nBits >> (2 * i)) & 3][k]);
}

void DecodeExplicitAlpha(const uint8_t* pBlock, uint8_t out[16][4])
{
    // Two texels share a byte, the low half first. Times 17 spreads 0..15 over 0..255: 8 gives
    // 136, 15 gives 255.
    for (int i = 0; i < 16; ++i)
        out[i][3] = static_cast<uint8_t>(((pBlock[i / 2] >> (4 * (i % 2))) & 15) * 17);
}

void DecodeInterpolatedAlpha(const uint8_t* pBlock, uint8_t out[16][4])
{
    uint32_t a[8] = {pBlock[0], pBlock[1]};
    // End points 255 and 0 give six steps from 218 down to 36. If the first is not the larger,
    // there are four steps, and entries 6 and 7 are 0 and 255.
    for (uint32_t i = 2; i < 8; ++i)
        a[i] = a[0] > a[1] ? ((8 - i) * a[0] + (i - 1) * a[1]) / 7
                           : i < 6 ? ((6 - i) * a[0] + (i - 1) * a[1]) / 5 : (i == 6 ? 0 : 255);
    // Six bytes hold sixteen 3-bit indices, 48 bits in all, so a 32-bit value would be too small.
    uint64_t nBits = 0;
    for (int i = 0; i < 6; ++i)
        nBits |= static_cast<uint64_t>(pBlock[2 + i]) << (8 * i);
    for (int i = 0; i < 16; ++i)
        out[i][3] = static_cast<uint8_t>(a[(nBits >> (3 * i)) & 7]);
}

} // namespace

size_t _rwDxtLevelSize(uint8_t nFormat, uint32_t nWidth, uint32_t nHeight)
{
    // Partial blocks count as whole ones: 5 x 5 texels need 2 x 2 blocks, 32 bytes in DXT1.
    const size_t nBlocks = static_cast<size_t>((nWidth + 3) / 4) * ((nHeight + 3) / 4);
    switch (nFormat) {
    case rwXBOXFORMATDXT1: return nBlocks * 8;
    case rwXBOXFORMATDXT3:
    case rwXBOXFORMATDXT5: return nBlocks * 16;
    default: return 0;
    }
}

void _rwDxtDecode(uint8_t nFormat, const uint8_t* pData, uint32_t nWidth, uint32_t nHeight, uint8_t* pOut)
{
    const size_t nBlockBytes = nFormat == rwXBOXFORMATDXT1 ? 8 : 16;
    for (uint32_t by = 0; by < (nHeight + 3) / 4; ++by)
        for (uint32_t bx = 0; bx < (nWidth + 3) / 4; ++bx) {
            const uint8_t* pBlock = pData + (size_t{by} * ((nWidth + 3) / 4) + bx) * nBlockBytes;
            uint8_t texels[16][4];
            if (nFormat == rwXBOXFORMATDXT1) {
                DecodeColours(pBlock, false, texels);
            } else {
                // Colours must come first, because they set every alpha to 255 and the alpha half
                // then overwrites it.
                DecodeColours(pBlock + 8, true, texels);
                if (nFormat == rwXBOXFORMATDXT3)
                    DecodeExplicitAlpha(pBlock, texels);
                else
                    DecodeInterpolatedAlpha(pBlock, texels);
            }
            for (uint32_t i = 0; i < 16; ++i) {
                const uint32_t x = bx * 4 + i % 4;
                const uint32_t y = by * 4 + i / 4;
                // Edge blocks reach past the image: at width 5 the second block supplies only
                // column 4.
                if (x < nWidth && y < nHeight)
                    for (int k = 0; k < 4; ++k)
                        pOut[(size_t{y} * nWidth + x) * 4 + static_cast<size_t>(k)] = texels[i][k];
            }
        }
}
