#pragma once
// Another program may take the game's window away on an X11 display, and the run then ends as if
// the window had been closed, with its summary and dumps, in whatever phase it is.
//
// The window destroyed (xdotool windowclose): the requests that still name the window fail, and
// Xlib's default answer to such an error ends the process at once. The watch takes the window's
// destruction, told by its event or by those errors, for the window's end.
//
// The connection lost (a window manager's kill, xdotool windowkill, which cuts the client off;
// the X server ended): Xlib's answer is its I/O error path, which prints a line and exits. The
// watch replaces both of its steps for the window's display only. Its I/O error handler records
// the loss and says so in one line; its exit handler returns, which Xlib 1.7 and later allow:
// Xlib then marks the connection dead, returns from the call that met the loss, and answers every
// later call on it at once, without a request or a wait. Nothing jumps out of Xlib, and no ending
// runs inside it. The display layer then sends nothing more to the dead connection: no picture
// is shown, no event is pumped, and its close leaves SDL's window, the OpenGL context and SDL's
// video as they are (each would talk to the display), so the process ends with them. The OpenGL
// objects of the game, drawn and freed off the window, stay usable to the end.
#include <SDL2/SDL_events.h>
#include <SDL2/SDL_video.h>

namespace Platform {

// Starts watching the window when it lives on an X11 display; elsewhere it does nothing.
void WatchWindow(SDL_Window* pWindow);
// Takes the window system's events that SDL hands on (SDL_SYSWMEVENT).
void WatchWindowEvent(const SDL_SysWMmsg& message);
// True once the watched window was destroyed from outside or its display was lost.
bool WatchedWindowDestroyed();
// True once the connection to the watched window's display was lost; it stays lost for the rest
// of the process, as the connection does.
bool WatchedDisplayLost();
// Called after SDL destroyed the window: the server's answers to the last requests about it
// come in while the watch still takes them, then Xlib's error handling is as before. After a
// lost connection the handlers stay, to keep any late call on it quiet.
void StopWatchingWindow();

} // namespace Platform
