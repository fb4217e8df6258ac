#include "Platform/Display/WindowPlace.h"

#include <algorithm>
#include <charconv>
#include <cstdint>

namespace Platform {

namespace {

// X11's window sizes are 16-bit.
constexpr int LARGEST_WINDOW_SIZE = 32767;

// Reads a number up to the separator (or to the end when there is none) and steps past both.
bool ReadPart(std::string_view& sText, char cSeparator, int& rnValue)
{
    const size_t nEnd = cSeparator != 0 ? sText.find(cSeparator) : sText.size();
    if (nEnd == std::string_view::npos)
        return false;
    auto [pStop, error] = std::from_chars(sText.data(), sText.data() + nEnd, rnValue);
    if (error != std::errc() || pStop != sText.data() + nEnd)
        return false;
    sText.remove_prefix(cSeparator != 0 ? nEnd + 1 : nEnd);
    return true;
}

// The pixels of the screen that the place covers; 0 when it shows on it nowhere.
int64_t SharedArea(const WindowPlace& place, const ScreenArea& screen)
{
    const int64_t nAcross = std::min<int64_t>(int64_t{place.nX} + place.nWidth, int64_t{screen.nX} + screen.nWidth) -
                            std::max(place.nX, screen.nX);
    const int64_t nDown = std::min<int64_t>(int64_t{place.nY} + place.nHeight, int64_t{screen.nY} + screen.nHeight) -
                          std::max(place.nY, screen.nY);
    return nAcross > 0 && nDown > 0 ? nAcross * nDown : 0;
}

// The screen that shows the most of the place; NULL when none shows any of it.
const ScreenArea* ScreenShowing(const WindowPlace& place, std::span<const ScreenArea> screens)
{
    const ScreenArea* pShowing = nullptr;
    int64_t nMost = 0;
    for (const ScreenArea& screen : screens) {
        const int64_t nArea = SharedArea(place, screen);
        if (nArea > nMost) {
            nMost = nArea;
            pShowing = &screen;
        }
    }
    return pShowing;
}

// Makes the size smaller to fit the screen where it is larger, keeping its shape.
void ShrinkToFit(WindowPlace& place, const ScreenArea& screen)
{
    // In 64 bits: sizes up to the largest a window has, multiplied.
    if (place.nWidth > screen.nWidth) {
        place.nHeight = static_cast<int>(int64_t{place.nHeight} * screen.nWidth / place.nWidth);
        place.nWidth = screen.nWidth;
    }
    if (place.nHeight > screen.nHeight) {
        place.nWidth = static_cast<int>(int64_t{place.nWidth} * screen.nHeight / place.nHeight);
        place.nHeight = screen.nHeight;
    }
}

// Raises each side to the least the picture needs, or to the whole of the screen where that is
// smaller still.
void RaiseToLeast(WindowPlace& place, int nMostWidth, int nMostHeight)
{
    place.nWidth = std::max(place.nWidth, std::min(LEAST_WINDOW_WIDTH, nMostWidth));
    place.nHeight = std::max(place.nHeight, std::min(LEAST_WINDOW_HEIGHT, nMostHeight));
}

} // namespace

WindowPlace FitWindowPlace(const WindowPlace& asked, int nDefaultWidth, int nDefaultHeight,
                           std::span<const ScreenArea> screens)
{
    const bool bAsked = asked.nWidth > 0;
    WindowPlace place = bAsked ? asked : WindowPlace{nDefaultWidth, nDefaultHeight, 0, 0};
    if (screens.empty()) {
        RaiseToLeast(place, LEAST_WINDOW_WIDTH, LEAST_WINDOW_HEIGHT);
        return {place.nWidth, place.nHeight, 0, 0};
    }
    const ScreenArea* pShowing = bAsked ? ScreenShowing(asked, screens) : nullptr;
    const ScreenArea& screen = pShowing != nullptr ? *pShowing : screens.front();
    ShrinkToFit(place, screen);
    RaiseToLeast(place, screen.nWidth, screen.nHeight);
    if (pShowing == nullptr) {
        place.nX = screen.nX + (screen.nWidth - place.nWidth) / 2;
        place.nY = screen.nY + (screen.nHeight - place.nHeight) / 2;
    } else if (place.nWidth != asked.nWidth || place.nHeight != asked.nHeight) {
        // Made to fit or raised: it comes wholly onto its screen, as near its place as it goes.
        place.nX = std::clamp(place.nX, screen.nX, screen.nX + screen.nWidth - place.nWidth);
        place.nY = std::clamp(place.nY, screen.nY, screen.nY + screen.nHeight - place.nHeight);
    }
    return place;
}

bool ReadWindowPlace(std::string_view sText, WindowPlace& place)
{
    WindowPlace read;
    if (!ReadPart(sText, 'x', read.nWidth) || !ReadPart(sText, '+', read.nHeight) || !ReadPart(sText, '+', read.nX) ||
        !ReadPart(sText, 0, read.nY))
        return false;
    if (read.nWidth < 1 || read.nWidth > LARGEST_WINDOW_SIZE || read.nHeight < 1 || read.nHeight > LARGEST_WINDOW_SIZE)
        return false;
    place = read;
    return true;
}

std::string WindowPlaceText(const WindowPlace& place)
{
    return std::to_string(place.nWidth) + "x" + std::to_string(place.nHeight) + "+" + std::to_string(place.nX) + "+" +
           std::to_string(place.nY);
}

} // namespace Platform
