#pragma once
// Another program may destroy the game's window on an X11 display (xdotool windowclose, a window
// manager's kill). The requests that still name the window then fail, and Xlib's default answer
// to such an error ends the process at once, without the run's summary and dumps. The watch
// takes the window's destruction, told by its event or by those errors, for the window's end: the
// display ends the run as if the window had been closed.
#include <SDL2/SDL_events.h>
#include <SDL2/SDL_video.h>

namespace Platform {

// Starts watching the window when it lives on an X11 display; elsewhere it does nothing.
void WatchWindow(SDL_Window* pWindow);
// Takes the window system's events that SDL hands on (SDL_SYSWMEVENT).
void WatchWindowEvent(const SDL_SysWMmsg& message);
// True once the watched window was destroyed from outside.
bool WatchedWindowDestroyed();
// Called after SDL destroyed the window: the server's answers to the last requests about it
// come in while the watch still takes them, then Xlib's error handling is as before.
void StopWatchingWindow();

} // namespace Platform
