/*
 * Paints patterns into an RGBA byte canvas, each painter visiting every texel and changing it in
 * place, so the order of calls shows in the result. Checker, bricks, panels, gradient and radial
 * work out a colour from the position and hand it to Canvas::Paint, which blends it over the
 * stored texel; noise and clear write the bytes directly. Cell sizes and row and column counts are
 * used as divisors without a check here, so callers must pass values above zero.
 */
#include "TexturePatterns.h"

#include <algorithm>
#include <cmath>

namespace {

// A lattice value in [-1, 1] of the point and seed, the same on every machine.
float LatticeValue(uint32_t x, uint32_t y, uint32_t nSeed)
{
    // Unsigned products wrap by definition, so overflow here is part of the mixing.
    uint32_t n = x * 0x27D4EB2Du ^ y * 0x165667B1u ^ nSeed * 0x9E3779B9u;
    n = (n ^ (n >> 15)) * 0x85EBCA6Bu;
    n = (n ^ (n >> 13)) * 0xC2B2AE35u;
    n ^= n >> 16;
    // The low 16 bits run from 0 to 65535: 0 gives -1 and 65535 gives 2 - 1 = 1.
    return static_cast<float>(n & 0xFFFF) / 32767.5f - 1.0f;
}

// The slope is zero at 0 and 1, so noise shows no crease where cells meet; 0.25 becomes 0.0625 *
// 2.5 = 0.15625.
float Smooth(float t) { return t * t * (3.0f - 2.0f * t); }

// t must lie in [0, 1] for the result to fit a byte. The difference is a signed int, so 200 to 100
// at 0.25 gives 175.
uint8_t Mix(uint8_t a, uint8_t b, float t) { return static_cast<uint8_t>(std::lround(a + (b - a) * t)); }

} // namespace

Canvas::Canvas(uint32_t nWidthIn, uint32_t nHeightIn)
    : nWidth(nWidthIn), nHeight(nHeightIn), rgba(size_t{nWidthIn} * nHeightIn * 4, 0)
{
    for (size_t i = 3; i < rgba.size(); i += 4)
        rgba[i] = 255;
}

void Canvas::Paint(uint32_t x, uint32_t y, TexelColour colour)
{
    // x and y must lie inside the canvas; the index is not checked.
    uint8_t* p = &rgba[(size_t{y} * nWidth + x) * 4];
    const float fSource = colour.a / 255.0f;
    // What is below counts only as far as the new colour lets it through: an opaque colour makes
    // this 0 and replaces the texel.
    const float fBelow = p[3] / 255.0f * (1.0f - fSource);
    const float fAlpha = fSource + fBelow;
    // Both layers fully transparent: the division by fAlpha below would be 0 / 0.
    if (fAlpha <= 0.0f) {
        p[0] = p[1] = p[2] = p[3] = 0;
        return;
    }
    const uint8_t source[3] = {colour.r, colour.g, colour.b};
    // Stored colours are not premultiplied, hence the division. Red 200 at alpha 128 over opaque
    // red 100 gives about 150.
    for (int i = 0; i < 3; ++i)
        p[i] = static_cast<uint8_t>(std::lround((source[i] * fSource + p[i] * fBelow) / fAlpha));
    p[3] = static_cast<uint8_t>(std::lround(fAlpha * 255.0f));
}

void PaintChecker(Canvas& canvas, uint32_t nCell, TexelColour first, TexelColour second)
{
    for (uint32_t y = 0; y < canvas.nHeight; ++y)
        for (uint32_t x = 0; x < canvas.nWidth; ++x)
            canvas.Paint(x, y, ((x / nCell + y / nCell) % 2 == 0) ? first : second);
}

void PaintBricks(Canvas& canvas, uint32_t nRows, uint32_t nColumns, uint32_t nMortar, TexelColour brick,
                 TexelColour mortar)
{
    for (uint32_t y = 0; y < canvas.nHeight; ++y) {
        // Scaling before dividing spreads the rows over the height: with height 64 and 4 rows, y =
        // 17 is in row 1, which starts at 16, so it lies 1 texel into the row.
        const uint32_t nRow = y * nRows / canvas.nHeight;
        const bool bRowMortar = y - nRow * canvas.nHeight / nRows < nMortar;
        const uint32_t nShift = nRow % 2 == 1 ? canvas.nWidth / nColumns / 2 : 0;
        for (uint32_t x = 0; x < canvas.nWidth; ++x) {
            // The shifted position wraps, so a brick cut at the right edge goes on at the left.
            // With width 64 and 4 columns the shift is 8, and x = 56 becomes 0.
            const uint32_t nX = (x + nShift) % canvas.nWidth;
            const uint32_t nColumn = nX * nColumns / canvas.nWidth;
            const bool bColumnMortar = nX - nColumn * canvas.nWidth / nColumns < nMortar;
            canvas.Paint(x, y, bRowMortar || bColumnMortar ? mortar : brick);
        }
    }
}

void PaintPanels(Canvas& canvas, uint32_t nColumns, uint32_t nRows, uint32_t nBorder, TexelColour panel,
                 TexelColour border)
{
    for (uint32_t y = 0; y < canvas.nHeight; ++y) {
        const uint32_t nRow = y * nRows / canvas.nHeight;
        const uint32_t nTop = nRow * canvas.nHeight / nRows;
        const uint32_t nBottom = (nRow + 1) * canvas.nHeight / nRows;
        // Measures from both edges: for a row from 16 to 31 and a border of 2, y = 16, 17, 30 and
        // 31 are border.
        const bool bRowBorder = y - nTop < nBorder || nBottom - 1 - y < nBorder;
        for (uint32_t x = 0; x < canvas.nWidth; ++x) {
            const uint32_t nColumn = x * nColumns / canvas.nWidth;
            const uint32_t nLeft = nColumn * canvas.nWidth / nColumns;
            const uint32_t nRight = (nColumn + 1) * canvas.nWidth / nColumns;
            const bool bBorder = bRowBorder || x - nLeft < nBorder || nRight - 1 - x < nBorder;
            canvas.Paint(x, y, bBorder ? border : panel);
        }
    }
}

void PaintNoise(Canvas& canvas, uint32_t nCell, uint32_t nAmount, uint32_t nSeed)
{
    for (uint32_t y = 0; y < canvas.nHeight; ++y)
        for (uint32_t x = 0; x < canvas.nWidth; ++x) {
            const uint32_t nX = x / nCell;
            const uint32_t nY = y / nCell;
            const float fX = Smooth(static_cast<float>(x % nCell) / static_cast<float>(nCell));
            const float fY = Smooth(static_cast<float>(y % nCell) / static_cast<float>(nCell));
            // Blends the cell's four corner values, first along x, then along y. Neighbouring
            // cells share corners, which keeps the noise continuous.
            const float fTop = std::lerp(LatticeValue(nX, nY, nSeed), LatticeValue(nX + 1, nY, nSeed), fX);
            const float fBottom = std::lerp(LatticeValue(nX, nY + 1, nSeed), LatticeValue(nX + 1, nY + 1, nSeed), fX);
            const int nOffset = static_cast<int>(std::lround(std::lerp(fTop, fBottom, fY) * static_cast<float>(nAmount)));
            uint8_t* p = &canvas.rgba[(size_t{y} * canvas.nWidth + x) * 4];
            // One offset for all three colour channels, clamped so it cannot wrap; alpha stays as
            // it is.
            for (int i = 0; i < 3; ++i)
                p[i] = static_cast<uint8_t>(std::clamp(p[i] + nOffset, 0, 255));
        }
}

void PaintGradient(Canvas& canvas, bool bVertical, TexelColour first, TexelColour second)
{
    // Size minus one lets the last texel reach t = 1; the minimum of 2 avoids dividing by zero on
    // a canvas one texel across, which gets the first colour.
    const uint32_t nSteps = std::max(bVertical ? canvas.nHeight : canvas.nWidth, 2u) - 1;
    for (uint32_t y = 0; y < canvas.nHeight; ++y)
        for (uint32_t x = 0; x < canvas.nWidth; ++x) {
            const float t = static_cast<float>(bVertical ? y : x) / static_cast<float>(nSteps);
            canvas.Paint(x, y, {Mix(first.r, second.r, t), Mix(first.g, second.g, t), Mix(first.b, second.b, t),
                                Mix(first.a, second.a, t)});
        }
}

void PaintRadial(Canvas& canvas, TexelColour centre, TexelColour edge)
{
    const float fCentreX = 0.5f * static_cast<float>(canvas.nWidth);
    const float fCentreY = 0.5f * static_cast<float>(canvas.nHeight);
    const float fRadius = std::min(fCentreX, fCentreY);
    for (uint32_t y = 0; y < canvas.nHeight; ++y)
        for (uint32_t x = 0; x < canvas.nWidth; ++x) {
            // Measured from the texel's middle. On a 4x4 canvas texel (1, 1) is 0.707 from the
            // centre, so with radius 2 it is already 35% towards the edge colour.
            const float fDistance =
                std::hypot(static_cast<float>(x) + 0.5f - fCentreX, static_cast<float>(y) + 0.5f - fCentreY);
            const float t = std::min(fDistance / fRadius, 1.0f);
            canvas.Paint(x, y, {Mix(centre.r, edge.r, t), Mix(centre.g, edge.g, t), Mix(centre.b, edge.b, t),
                                Mix(centre.a, edge.a, t)});
        }
}

void PaintClear(Canvas& canvas, TexelColour colour)
{
    // Bypasses Paint, where a colour of alpha 0 would leave an opaque canvas unchanged.
    for (size_t i = 0; i < canvas.rgba.size(); i += 4) {
        canvas.rgba[i] = colour.r;
        canvas.rgba[i + 1] = colour.g;
        canvas.rgba[i + 2] = colour.b;
        canvas.rgba[i + 3] = colour.a;
    }
}
