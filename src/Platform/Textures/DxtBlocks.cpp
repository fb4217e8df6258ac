/*
 * Converts pixels between R, G, B, A bytes and DXT blocks, one 4 x 4 block at a time. DecodeDxt
 * and EncodeDxt walk the blocks row by row, pass each through a local array of 16 texels and leave
 * the bits to the colour and alpha helpers. In 16-byte blocks the alpha half comes first and the
 * colour half starts at byte 8. The encoders build the same palettes as the decoders, so a change
 * to one side's arithmetic or bit order must be made on the other too.
 */
#include "Platform/Textures/DxtBlocks.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <utility>

namespace Platform {

namespace {

// Widens each field to 0..255 by a truncating division, so 0 gives 0, the field's maximum gives
// 255 and a 5-bit 16 gives 131.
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
    // In DXT1 the order of the two words selects the mode. White then black (65535, 0) gives 170
    // and 85 for indices 2 and 3; black then white gives 127 for index 2 and transparent black for
    // index 3.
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
    // The last byte is cast before its shift, since shifting it by 24 as an int could reach the
    // sign bit.
    const uint32_t nBits = static_cast<uint32_t>(pBlock[4] | pBlock[5] << 8 | pBlock[6] << 16) |
                           static_cast<uint32_t>(pBlock[7]) << 24;
    for (int i = 0; i < 16; ++i)
        for (int k = 0; k < 4; ++k)
            out[i][k] = static_cast<uint8_t>(c[(nBits >> (2 * i)) & 3][k]);
}

// Two texels share a byte, the first in the low four bits. Multiplying by 17 spreads 0..15 over
// 0..255 exactly. Only alpha is written.
void DecodeExplicitAlpha(const uint8_t* pBlock, uint8_t out[16][4])
{
    for (int i = 0; i < 16; ++i)
        out[i][3] = static_cast<uint8_t>(((pBlock[i / 2] >> (4 * (i % 2))) & 15) * 17);
}

void DecodeInterpolatedAlpha(const uint8_t* pBlock, uint8_t out[16][4])
{
    // With the first end greater, six steps lie between the ends: 255 and 0 give 218 for index 2
    // and 36 for index 7. Otherwise, equal ends included, four steps lie between them and indices
    // 6 and 7 mean 0 and 255.
    uint32_t a[8] = {pBlock[0], pBlock[1]};
    for (uint32_t i = 2; i < 8; ++i)
        a[i] = a[0] > a[1] ? ((8 - i) * a[0] + (i - 1) * a[1]) / 7
                           : i < 6 ? ((6 - i) * a[0] + (i - 1) * a[1]) / 5 : (i == 6 ? 0 : 255);
    // The 3-bit indices cross byte boundaries, so all 48 bits are gathered low byte first before
    // being split.
    uint64_t nBits = 0;
    for (int i = 0; i < 6; ++i)
        nBits |= static_cast<uint64_t>(pBlock[2 + i]) << (8 * i);
    for (int i = 0; i < 16; ++i)
        out[i][3] = static_cast<uint8_t>(a[(nBits >> (3 * i)) & 7]);
}

// The 565 word of a colour, rounded.
uint32_t To565(const uint8_t* pRgb)
{
    // Adding 127 rounds to the nearest step, which lets a widened value return to its field: 131
    // gives 4188 / 255 = 16, where truncation would give 15.
    return static_cast<uint32_t>((pRgb[0] * 31 + 127) / 255) << 11 | static_cast<uint32_t>((pRgb[1] * 63 + 127) / 255) << 5 |
           static_cast<uint32_t>((pRgb[2] * 31 + 127) / 255);
}

// Squared distance over red, green and blue; alpha plays no part. The largest sum, 3 * 255 * 255 =
// 195075, fits easily.
uint32_t Distance(const uint8_t* pA, const uint32_t* pB)
{
    uint32_t nSum = 0;
    for (int k = 0; k < 3; ++k) {
        const int nDelta = static_cast<int>(pA[k]) - static_cast<int>(pB[k]);
        nSum += static_cast<uint32_t>(nDelta * nDelta);
    }
    return nSum;
}

// The colour part of a block between its two texels farthest apart; each texel takes the
// nearest of the block's colours. abTransparent (DXT1 only) marks texels that take index 3 of the
// three-colour mode.
void EncodeColours(const uint8_t texels[16][4], const bool abTransparent[16], bool bThreeColours, uint8_t* pBlock)
{
    int nFirst = 0;
    int nSecond = 0;
    uint32_t nFarthest = 0;
    for (int i = 0; i < 16; ++i)
        for (int j = i + 1; j < 16; ++j) {
            // Transparent texels are decoded as black whatever their colour, so they must not pull
            // the end points.
            if (abTransparent[i] || abTransparent[j])
                continue;
            const uint32_t aOther[3] = {texels[j][0], texels[j][1], texels[j][2]};
            const uint32_t nDistance = Distance(texels[i], aOther);
            if (nDistance > nFarthest) {
                nFarthest = nDistance;
                nFirst = i;
                nSecond = j;
            }
        }
    // With no two opaque texels apart, the first opaque one (if any) serves as both ends.
    if (nFarthest == 0)
        for (int i = 15; i >= 0; --i)
            if (!abTransparent[i])
                nFirst = nSecond = i;
    // If all texels are transparent, both ends stay at texel 0; its colour does not show because
    // each index becomes 3.
    const uint8_t* hi = texels[nFirst];
    const uint8_t* lo = texels[nSecond];
    uint32_t n0 = To565(hi);
    uint32_t n1 = To565(lo);
    // Four colours need n0 > n1, three colours n0 <= n1.
    if ((bThreeColours && n0 > n1) || (!bThreeColours && n0 < n1))
        std::swap(n0, n1);
    uint32_t nIndices = 0;
    // Equal words without transparency leave all indices at 0. A DXT1 decoder reads equal words as
    // the three-colour mode, where index 3 would turn a texel transparent.
    if (n0 != n1 || bThreeColours) {
        uint32_t c[4][4];
        // The palette starts from the packed and possibly swapped words, not the source texels, so
        // distances are measured to the colours DecodeColours will produce.
        Colour565(n0, c[0]);
        Colour565(n1, c[1]);
        for (int k = 0; k < 3; ++k) {
            c[2][k] = bThreeColours ? (c[0][k] + c[1][k]) / 2 : (2 * c[0][k] + c[1][k]) / 3;
            c[3][k] = (c[0][k] + 2 * c[1][k]) / 3;
        }
        // In the three-colour mode entry 3 means transparent black, so opaque texels choose among
        // the first three only.
        const uint32_t nChoices = bThreeColours ? 3 : 4;
        for (int i = 0; i < 16; ++i) {
            uint32_t nBest = 0;
            if (abTransparent[i]) {
                nBest = 3;
            } else {
                for (uint32_t n = 1; n < nChoices; ++n)
                    if (Distance(texels[i], c[n]) < Distance(texels[i], c[nBest]))
                        nBest = n;
            }
            nIndices |= nBest << (2 * i);
        }
    }
    const uint8_t bytes[8] = {static_cast<uint8_t>(n0), static_cast<uint8_t>(n0 >> 8), static_cast<uint8_t>(n1),
                              static_cast<uint8_t>(n1 >> 8), static_cast<uint8_t>(nIndices),
                              static_cast<uint8_t>(nIndices >> 8), static_cast<uint8_t>(nIndices >> 16),
                              static_cast<uint8_t>(nIndices >> 24)};
    std::copy(std::begin(bytes), std::end(bytes), pBlock);
}

void EncodeExplicitAlpha(const uint8_t texels[16][4], uint8_t* pBlock)
{
    // The loop ORs two texels into each byte, so the block must start at zero. An alpha of 128 is
    // stored as 2047 / 255 = 8 and decodes to 136.
    std::fill(pBlock, pBlock + 8, 0);
    for (int i = 0; i < 16; ++i)
        pBlock[i / 2] |= static_cast<uint8_t>(((texels[i][3] * 15 + 127) / 255) << (4 * (i % 2)));
}

// Eight alpha values between the highest and the lowest alpha of the block.
void EncodeInterpolatedAlpha(const uint8_t texels[16][4], uint8_t* pBlock)
{
    uint8_t nHigh = 0;
    uint8_t nLow = 255;
    for (int i = 0; i < 16; ++i) {
        nHigh = std::max(nHigh, texels[i][3]);
        nLow = std::min(nLow, texels[i][3]);
    }
    // The high end is stored first, which selects the decoder's eight-value mode whenever the two
    // differ.
    uint32_t a[8] = {nHigh, nLow};
    for (uint32_t i = 2; i < 8; ++i)
        a[i] = ((8 - i) * a[0] + (i - 1) * a[1]) / 7;
    uint64_t nBits = 0;
    for (int i = 0; i < 16; ++i) {
        uint32_t nBest = 0;
        // A block of one alpha skips the search and keeps index 0, which decodes to that alpha
        // even though equal ends select the other mode.
        for (uint32_t n = 1; n < 8 && nHigh != nLow; ++n)
            if (std::abs(static_cast<int>(a[n]) - texels[i][3]) < std::abs(static_cast<int>(a[nBest]) - texels[i][3]))
                nBest = n;
        nBits |= static_cast<uint64_t>(nBest) << (3 * i);
    }
    pBlock[0] = nHigh;
    pBlock[1] = nLow;
    for (int i = 0; i < 6; ++i)
        pBlock[2 + i] = static_cast<uint8_t>(nBits >> (8 * i));
}

} // namespace

size_t DxtLevelSize(uint32_t nFormat, uint32_t nWidth, uint32_t nHeight)
{
    // Partial blocks count as whole ones: a 5 x 5 level takes 2 x 2 blocks, 32 bytes in DXT1 and
    // 64 in the others.
    const size_t nBlocks = static_cast<size_t>((nWidth + 3) / 4) * ((nHeight + 3) / 4);
    switch (nFormat) {
    case FORMAT_DXT1: return nBlocks * 8;
    case FORMAT_DXT3:
    case FORMAT_DXT5: return nBlocks * 16;
    default: return 0;
    }
}

// A format other than DXT1 and DXT3 is decoded as DXT5, so the caller must pass one of the three.
void DecodeDxt(uint32_t nFormat, const uint8_t* pData, uint32_t nWidth, uint32_t nHeight, uint8_t* pOut)
{
    const size_t nBlockBytes = nFormat == FORMAT_DXT1 ? 8 : 16;
    for (uint32_t by = 0; by < (nHeight + 3) / 4; ++by)
        for (uint32_t bx = 0; bx < (nWidth + 3) / 4; ++bx) {
            const uint8_t* pBlock = pData + (size_t{by} * ((nWidth + 3) / 4) + bx) * nBlockBytes;
            uint8_t texels[16][4];
            if (nFormat == FORMAT_DXT1) {
                DecodeColours(pBlock, false, texels);
            } else {
                // Colours go first because DecodeColours sets alpha to 255 in each texel; the
                // alpha decoder then overwrites it.
                DecodeColours(pBlock + 8, true, texels);
                if (nFormat == FORMAT_DXT3)
                    DecodeExplicitAlpha(pBlock, texels);
                else
                    DecodeInterpolatedAlpha(pBlock, texels);
            }
            for (uint32_t i = 0; i < 16; ++i) {
                const uint32_t x = bx * 4 + i % 4;
                const uint32_t y = by * 4 + i / 4;
                // Blocks at the right and bottom edges may reach past the level; those texels are
                // dropped to stay within pOut.
                if (x < nWidth && y < nHeight)
                    for (int k = 0; k < 4; ++k)
                        pOut[(size_t{y} * nWidth + x) * 4 + static_cast<size_t>(k)] = texels[i][k];
            }
        }
}

void EncodeDxt(uint32_t nFormat, const uint8_t* pRgba, uint32_t nWidth, uint32_t nHeight, uint8_t* pOut)
{
    const size_t nBlockBytes = nFormat == FORMAT_DXT1 ? 8 : 16;
    for (uint32_t by = 0; by < (nHeight + 3) / 4; ++by)
        for (uint32_t bx = 0; bx < (nWidth + 3) / 4; ++bx) {
            // Texels beyond the level's edge repeat its last row and column.
            uint8_t texels[16][4];
            bool abTransparent[16] = {};
            bool bAnyTransparent = false;
            for (uint32_t i = 0; i < 16; ++i) {
                const uint32_t x = std::min(bx * 4 + i % 4, nWidth - 1);
                const uint32_t y = std::min(by * 4 + i / 4, nHeight - 1);
                std::copy_n(pRgba + (size_t{y} * nWidth + x) * 4, 4, texels[i]);
                // Only DXT1 sets these flags. For DXT3 and DXT5 they stay false, so even a fully
                // transparent texel takes part in choosing the colours.
                abTransparent[i] = nFormat == FORMAT_DXT1 && texels[i][3] < 128;
                bAnyTransparent = bAnyTransparent || abTransparent[i];
            }
            uint8_t* pBlock = pOut + (size_t{by} * ((nWidth + 3) / 4) + bx) * nBlockBytes;
            if (nFormat == FORMAT_DXT1) {
                // A single transparent texel puts the whole block in the three-colour mode, at the
                // cost of one in-between colour for its opaque texels.
                EncodeColours(texels, abTransparent, bAnyTransparent, pBlock);
                continue;
            }
            if (nFormat == FORMAT_DXT3)
                EncodeExplicitAlpha(texels, pBlock);
            else
                EncodeInterpolatedAlpha(texels, pBlock);
            EncodeColours(texels, abTransparent, false, pBlock + 8);
        }
}

} // namespace Platform
