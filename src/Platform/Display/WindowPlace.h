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

// The least window that still shows the picture: a third of the default size each way, at which
// the head-up display's bars and the fighters' shots are still a few pixels.
inline constexpr int LEAST_WINDOW_WIDTH = 320;
inline constexpr int LEAST_WINDOW_HEIGHT = 240;

// Where a window opens on these screens (the first is the main one). A place asked that shows on a
// screen opens on the screen that shows the most of it; else the window opens on the main screen,
// centred, at the size asked (nothing asked: the default size). Either way a size larger than its
// screen is made smaller to fit it, keeping its shape, and one below the least is raised to it (or
// to the whole screen, where that is smaller); a place whose size changed so comes wholly onto its
// screen, as near where it was asked as it goes, while one kept at its size stays as asked.
WindowPlace FitWindowPlace(const WindowPlace& asked, int nDefaultWidth, int nDefaultHeight,
                           std::span<const ScreenArea> screens);

// False when the text is not of the form, or a size is not from 1 to the largest a window has.
bool ReadWindowPlace(std::string_view sText, WindowPlace& place);
std::string WindowPlaceText(const WindowPlace& place);

} // namespace Platform
