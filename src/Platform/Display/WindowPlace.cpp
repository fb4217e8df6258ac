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

bool PlaceShowsOn(const WindowPlace& place, const ScreenArea& screen)
{
    return place.nX < screen.nX + screen.nWidth && screen.nX < place.nX + place.nWidth &&
           place.nY < screen.nY + screen.nHeight && screen.nY < place.nY + place.nHeight;
}

} // namespace

WindowPlace FitWindowPlace(const WindowPlace& asked, int nDefaultWidth, int nDefaultHeight,
                           std::span<const ScreenArea> screens)
{
    if (asked.nWidth > 0 && std::any_of(screens.begin(), screens.end(),
                                        [&](const ScreenArea& screen) { return PlaceShowsOn(asked, screen); }))
        return asked;
    WindowPlace place{asked.nWidth > 0 ? asked.nWidth : nDefaultWidth, asked.nWidth > 0 ? asked.nHeight : nDefaultHeight,
                      0, 0};
    if (screens.empty())
        return place;
    const ScreenArea& main = screens.front();
    // In 64 bits: sizes up to the largest a window has, multiplied.
    if (place.nWidth > main.nWidth) {
        place.nHeight = static_cast<int>(int64_t{place.nHeight} * main.nWidth / place.nWidth);
        place.nWidth = main.nWidth;
    }
    if (place.nHeight > main.nHeight) {
        place.nWidth = static_cast<int>(int64_t{place.nWidth} * main.nHeight / place.nHeight);
        place.nHeight = main.nHeight;
    }
    place.nWidth = std::max(place.nWidth, 1);
    place.nHeight = std::max(place.nHeight, 1);
    place.nX = main.nX + (main.nWidth - place.nWidth) / 2;
    place.nY = main.nY + (main.nHeight - place.nHeight) / 2;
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
