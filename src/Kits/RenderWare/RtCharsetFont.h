#pragma once
// The kit's own bitmap font: the printable ASCII characters, space (32) to tilde (126), as
// glyphs of 5 x 8 pixels. Rows 0 to 6 stand on the baseline, row 7 holds the descenders.
#include <cstdint>

constexpr int rtCHARSET_GLYPH_WIDTH = 5;
constexpr int rtCHARSET_GLYPH_HEIGHT = 8;
constexpr int rtCHARSET_FIRST_CHAR = 32;
constexpr int rtCHARSET_CHAR_COUNT = 95;

// One row of a glyph, the leftmost pixel in bit 4; a row outside 0..7 is empty. A character
// outside the font answers the space's rows.
uint8_t _rtCharsetGlyphRow(char c, int nRow);
