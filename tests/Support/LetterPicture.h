#pragma once
// A picture that shows which way round it is drawn: a white letter "F" on a dark red ground, its
// stem down the left edge and its two arms to the right, the upper one the longer. The letter has
// no symmetry: mirrored, turned or both, a copy differs from the picture, and ShowsPicture tells
// which way it was turned. The picture is 16 x 16 texels in an 8 x 8 grid of cells (2 x 2 texels
// each), so the centre of a cell shows the cell's own colour under any filtering.
#include "Support/TestDisplay.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace TestSupport {

// Where a copy of the picture lies on the screen, in pixels: the left and top edges and the
// right and bottom ones (exclusive).
struct ScreenBox {
    uint32_t nLeft = 0;
    uint32_t nTop = 0;
    uint32_t nRight = 0;
    uint32_t nBottom = 0;
};

// The picture as the files common image tools write: rows bottom first (BMP; TGA, run-length
// coded) or top first (PNG, JPG), as each format stores them by default.
std::vector<uint8_t> LetterPictureBmp();
std::vector<uint8_t> LetterPictureTga();
std::vector<uint8_t> LetterPicturePng();
std::vector<uint8_t> LetterPictureJpg();
// An uncompressed DDS file of the picture with its mip chain, as the DDS writer writes it.
std::vector<uint8_t> LetterPictureDds();

// Whether the copy of the picture drawn within the search box of the screen (RGBA8, rows top
// first, nWidth pixels wide) over a plain background shows the picture turned as sTurn says: "as
// drawn", "mirrored left to right", "upside down", "turned half round", "turned a quarter
// clockwise" or "anticlockwise", or "mirrored across its falling diagonal" or "rising diagonal".
// The copy is where the pixels differ from the background; each of its cells is letter or ground
// by the brightness of its centre. A failure names the way the copy is turned and shows its cells.
testing::AssertionResult ShowsPicture(const std::vector<uint8_t>& screen, uint32_t nWidth, const ScreenBox& search,
                                      Pixel background, std::string_view sTurn = "as drawn");

} // namespace TestSupport
