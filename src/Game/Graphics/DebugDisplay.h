#pragma once
// The debug overlay that the graphics layer opens last and closes first: the character set of
// the debug text, the framework's debug text display with the "FPS" watch on the frame timer's
// rate and the "Shown FPS" watch on the pictures the window showed in the latest second of real
// time, and the root of the debug menu, whose pages objects add for themselves and which the game level's
// d-pad (and, on this platform, the keyboard's arrow keys while the menu is shown) drive.
#include <cstdint>

namespace Platform {
struct DeviceViewport;
}
class TDebugBrowserPage;
class TDebugMenu;
class TFrameTimer;
class TInstance;

void DebugDisplayOpen();
void DebugDisplayClose();

// Once a frame: takes the frame rate from the timer (NULL keeps the last one), switches the depth
// test and depth writes on, and draws over the picture of the current viewport: the debug text
// display at (350, 10) from its top left corner when asked to show it, and the debug menu
// (DebugMenuPlace).
void DebugDisplayRender(const TFrameTimer* pFrameTimer, uint8_t bShow);

// Where the menu's first row goes over a picture drawn in the viewport (pixels of the frame): 54
// pixels in from its left, and so low that a page's full window of rows (2 x g_nDebugMenuHalfRows
// + 1) ends 10 pixels above its bottom, clear of the head-up display's panels across its top;
// never nearer its top than 10 pixels. Text outside the viewport would not be drawn.
void DebugMenuPlace(const Platform::DeviceViewport& picture, int32_t& nX, int32_t& nY);

// True while the menu is on the picture being drawn or on the one the window shows: the keyboard's
// arrow keys, which also fly the keyboard pad's fighter, reach the menu only then.
bool DebugMenuIsShown();

// A key message as the level sends it: the first word is not read; a key press (message 0x100)
// of the virtual keys 0x25 left, 0x26 up, 0x27 right, 0x28 down moves through the menu.
struct TDebugKeyMessage {
    uint32_t nUnused;
    uint32_t nMessage;
    uint32_t nKey;
};
constexpr uint32_t DEBUG_KEY_DOWN = 0x100;
constexpr uint32_t DEBUG_KEY_LEFT = 0x25;
constexpr uint32_t DEBUG_KEY_UP = 0x26;
constexpr uint32_t DEBUG_KEY_RIGHT = 0x27;
constexpr uint32_t DEBUG_KEY_DOWN_ARROW = 0x28;
void DebugMenuHandleKey(const TDebugKeyMessage* pMessage);

// A browser page for the instance, added to the root menu under the name, or for NULL under the
// instance's own name (its class and id when it has none); the page it has under that name when
// it has one (an instance initialised again). NULL while the overlay is closed.
TDebugBrowserPage* DebugMenuAddInstance(TInstance* pInstance, const char* pName);

// The root menu while the overlay is open, else NULL.
TDebugMenu* DebugGetMenu();

// Formatted text at a pixel position, white on black; cut to 519 characters.
void DebugPrintf(int nX, int nY, const char* pFormat, ...) __attribute__((format(printf, 3, 4)));
