#pragma once
// The window's size and place on the desktop, and its text form "WIDTHxHEIGHT+X+Y" (X and Y may
// be negative on a desktop of several screens), in which a relaunch hands it to the new run.
#include <span>
#include <string>
#include <string_view>

namespace Platform {

struct WindowPlace {
    int nWidth = 0; // 0: no place given; the window opens at its default size, centred
    int nHeight = 0;
    int nX = 0;
    int nY = 0;
};

// The part of a screen on the desktop where windows go (without its panels).
struct ScreenArea {
    int nX = 0;
    int nY = 0;
    int nWidth = 0;
    int nHeight = 0;
};

// Where a window opens on these screens (the first is the main one): at the place asked when that
// shows on a screen; else at the size asked (nothing asked: the default size), made smaller to fit
// the main screen where it is larger, keeping its shape, and centred on it.
WindowPlace FitWindowPlace(const WindowPlace& asked, int nDefaultWidth, int nDefaultHeight,
                           std::span<const ScreenArea> screens);

// False when the text is not of the form, or a size is not from 1 to the largest a window has.
bool ReadWindowPlace(std::string_view sText, WindowPlace& place);
std::string WindowPlaceText(const WindowPlace& place);

} // namespace Platform
