#pragma once
// The window's size and place on the desktop, and its text form "WIDTHxHEIGHT+X+Y" (X and Y may
// be negative on a desktop of several screens), in which a relaunch hands it to the new run.
#include <string>
#include <string_view>

namespace Platform {

struct WindowPlace {
    int nWidth = 0; // 0: no place given; the window opens at its default size, centred
    int nHeight = 0;
    int nX = 0;
    int nY = 0;
};

// False when the text is not of the form, or a size is not from 1 to the largest a window has.
bool ReadWindowPlace(std::string_view sText, WindowPlace& place);
std::string WindowPlaceText(const WindowPlace& place);

} // namespace Platform
