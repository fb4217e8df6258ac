/*
 * Opens the shared display on first use, and compares and prints single pixels of what was drawn.
 */
#include "Support/TestDisplay.h"

#include "Platform/Display/Display.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace TestSupport {

bool UseTestDisplay()
{
    if (Platform::DisplayIsOpen())
        return true;
    // Set before the open, so that the display comes up with them.
    Platform::SetDisplaySettings({.bHeadless = true, .bPaceFrames = false});
    std::string sError;
    if (!Platform::DisplayOpen(720, 480, 60, sError)) {
        std::fprintf(stderr, "cannot open the test display: %s\n", sError.c_str());
        return false;
    }
    return true;
}

Pixel PixelAt(const std::vector<uint8_t>& pixels, uint32_t nWidth, uint32_t nX, uint32_t nY)
{
    // At width 720, x 10 and y 2 give pixel 1450, byte 5800; the caller keeps both in range.
    const uint8_t* p = pixels.data() + (static_cast<size_t>(nY) * nWidth + nX) * 4;
    return {p[0], p[1], p[2], p[3]};
}

bool PixelNear(Pixel actual, Pixel expected)
{
    // Subtracting as int keeps 1 - 3 at -2 instead of wrapping.
    auto near = [](uint8_t a, uint8_t b) { return std::abs(int{a} - int{b}) <= 2; };
    return near(actual.r, expected.r) && near(actual.g, expected.g) && near(actual.b, expected.b) &&
           near(actual.a, expected.a);
}

std::ostream& operator<<(std::ostream& out, Pixel pixel)
{
    // As int, since a uint8_t would print as a character.
    return out << "(" << int{pixel.r} << ", " << int{pixel.g} << ", " << int{pixel.b} << ", " << int{pixel.a} << ")";
}

} // namespace TestSupport
