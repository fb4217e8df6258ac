#include "Platform/Display/WindowPlace.h"

#include <charconv>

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

} // namespace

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
