#pragma once
// The headless display that GL tests draw into: 720 x 480, without frame pacing, opened by the
// first test that asks and left open for the next. The display keeps its window and OpenGL context
// for the whole test process (TestMain.cpp), so a test that closes it, or a kit that opens and
// closes it, does not pay for a new context (about 150 ms).
#include <cstdint>
#include <ostream>
#include <vector>

namespace TestSupport {

// False (and the reason printed) when the display cannot open.
bool UseTestDisplay();

// One pixel of a read-back: RGBA8, rows top first.
struct Pixel {
    uint8_t r, g, b, a;
};
Pixel PixelAt(const std::vector<uint8_t>& pixels, uint32_t nWidth, uint32_t nX, uint32_t nY);
// Each channel within +-2.
bool PixelNear(Pixel actual, Pixel expected);
std::ostream& operator<<(std::ostream& out, Pixel pixel);

} // namespace TestSupport
