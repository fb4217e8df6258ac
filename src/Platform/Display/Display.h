#pragma once
// The display: an SDL2 window with an OpenGL 4.5 core context, and the game's back buffer, an
// RGBA8 colour texture with a 24-bit depth / 8-bit stencil buffer in a framebuffer object, which
// the window shows scaled to the 4:3 screen. Headless (asked for, or no display server to open a
// window on): SDL's offscreen driver, EGL with software rendering.
#include "Platform/Display/WindowPlace.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Platform {

struct DisplaySettings {
    bool bHeadless = false;
    // Paces presents at the refresh rate; the offscreen driver has no vertical sync.
    bool bPaceFrames = true;
};

// Takes effect at the next DisplayOpen.
void SetDisplaySettings(const DisplaySettings& settings);
const DisplaySettings& GetDisplaySettings();
// Where the next window opens and at what size (FitWindowPlace: a place on no screen keeps the
// size, centred; none given, the default size; either made smaller where the screen is).
void SetWindowPlace(const WindowPlace& place);

bool DisplayOpen(uint32_t nWidth, uint32_t nHeight, uint32_t nRefreshRate, std::string& sError);
void DisplayClose();
bool DisplayIsOpen();
// True while the display shows the game in a window on the desktop (not headless).
bool DisplayHasWindow();
// The window's size and place as it is now, moved or resized by the player; false without one.
bool DisplayGetWindowPlace(WindowPlace& place);

// While kept, DisplayClose frees only the back buffer and the next DisplayOpen draws with the
// same window and OpenGL context, whatever the settings say by then: test programs open and
// close the display case after case, and a context costs about 150 ms. Turned off, a closed
// display frees them too.
void DisplayKeepContext(bool bKeep);

uint32_t DisplayGetWidth();
uint32_t DisplayGetHeight();
// The OpenGL framebuffer object of the back buffer.
uint32_t DisplayGetBackBuffer();
// The OpenGL renderbuffer of the back buffer's depth and stencil.
uint32_t DisplayGetDepthStencil();

// Shows the back buffer in the window and waits for the next frame's turn.
void DisplayPresent();
// Waits for the next frame's turn without showing a picture: a frame that shows none (a movie
// between two of its pictures) takes a frame's time as a shown one does.
void DisplayWaitFrame();
// How many pictures the window has shown since the program started.
uint64_t DisplayPresentCount();

// Handles the window's events; false once the window was closed or destroyed, its display went
// away, or the program asked to quit.
bool DisplayPollEvents();

// Waits the time given when no event of the window's is waiting, then handles them as
// DisplayPollEvents does;
// shows the back buffer again when the window asks for its picture (uncovered or resized). A
// still picture costs no drawing while nothing happens to its window.
bool DisplayWaitEvents(int nTimeoutMilliseconds);

// The back buffer's pixels, RGBA8, rows top first.
std::vector<uint8_t> DisplayReadBackBuffer();
// The picture as the window shows it: the back buffer scaled to the screen's 4:3 shape, as wide
// as the back buffer (720 x 540 for the game's 720 x 480), RGBA8, rows top first.
std::vector<uint8_t> DisplayReadScreenPicture(uint32_t& nWidth, uint32_t& nHeight);
// An opaque PNG of that picture.
bool DisplaySaveScreenshot(const char* pHostPath, std::string& sError);

} // namespace Platform
