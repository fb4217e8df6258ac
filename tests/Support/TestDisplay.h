#pragma once
// The headless display that GL tests draw into: opened once per test process (a GL context
// costs about 150 ms), 720 x 480, without frame pacing, closed when the process ends.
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
