#pragma once
// The texture generator's canvas and the patterns it paints: each pattern paints over what is
// there, its colours laid over the canvas by their alpha.
#include <cstdint>
#include <vector>

struct TexelColour {
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
    uint8_t a = 255;
};

// RGBA8 texels, rows top first; starts opaque black.
struct Canvas {
    uint32_t nWidth = 0;
    uint32_t nHeight = 0;
    std::vector<uint8_t> rgba;

    Canvas(uint32_t nWidthIn, uint32_t nHeightIn);
    void Paint(uint32_t x, uint32_t y, TexelColour colour);
};

// Squares of the cell size in two colours, the first at the top left.
void PaintChecker(Canvas& canvas, uint32_t nCell, TexelColour first, TexelColour second);
// Rows of bricks (columns per row), every other row shifted by half a brick, with mortar lines of
// the given width between them.
void PaintBricks(Canvas& canvas, uint32_t nRows, uint32_t nColumns, uint32_t nMortar, TexelColour brick,
                 TexelColour mortar);
// A grid of panels, each framed by a border of the given width.
void PaintPanels(Canvas& canvas, uint32_t nColumns, uint32_t nRows, uint32_t nBorder, TexelColour panel,
                 TexelColour border);
// Smooth value noise on a lattice of the cell size, brightening or darkening each texel by up to
// the amount; the seed picks the lattice values. The same seed paints the same noise.
void PaintNoise(Canvas& canvas, uint32_t nCell, uint32_t nAmount, uint32_t nSeed);
// A linear blend from the first colour to the second, top to bottom or left to right.
void PaintGradient(Canvas& canvas, bool bVertical, TexelColour first, TexelColour second);
// A blend from the first colour at the centre to the second at the edge of the largest circle
// that fits, the second colour beyond it: the round glow of a particle.
void PaintRadial(Canvas& canvas, TexelColour centre, TexelColour edge);
// Every texel becomes the colour as it stands, its alpha included: the one way to a see-through
// canvas, on which the patterns that follow keep their own alpha.
void PaintClear(Canvas& canvas, TexelColour colour);
