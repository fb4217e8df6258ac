#include "Platform/Display/WindowWatch.h"

#include "Platform/System/DebugOutput.h"

#include <SDL2/SDL_syswm.h>
#include <X11/Xlib.h>

#include <string>

namespace Platform {

namespace {

struct WatchState {
    Display* pDisplay = nullptr;
    Window window = 0;
    XErrorHandler previousHandler = nullptr;
    XIOErrorHandler previousIOHandler = nullptr;
    bool bDestroyed = false;
    bool bLost = false;
};

WatchState g_Watch;

// An error about the watched window means that it is gone; any other error is handled as before.
int OnXError(Display* pDisplay, XErrorEvent* pError)
{
    if (pDisplay == g_Watch.pDisplay && pError->resourceid == g_Watch.window) {
        g_Watch.bDestroyed = true;
        return 0;
    }
    return g_Watch.previousHandler != nullptr ? g_Watch.previousHandler(pDisplay, pError) : 0;
}

// The watched display's connection is lost: said once, recorded, and Xlib goes on to the exit
// handler below. Another display's loss is handled as before.
int OnXIOError(Display* pDisplay)
{
    if (pDisplay != g_Watch.pDisplay)
        return g_Watch.previousIOHandler(pDisplay);
    if (!g_Watch.bLost) {
        g_Watch.bLost = true;
        DebugOutput(("The X display " + std::string(DisplayString(pDisplay)) +
                     " went away: the game ends as if its window had been closed\n")
                        .c_str());
    }
    return 0;
}

// Returning, in place of Xlib's exit, leaves the connection marked dead and the process running.
void OnXIOErrorExit(Display*, void*) {}

} // namespace

void WatchWindow(SDL_Window* pWindow)
{
    StopWatchingWindow();
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(pWindow, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11)
        return;
    g_Watch.pDisplay = info.info.x11.display;
    g_Watch.window = info.info.x11.window;
    g_Watch.previousHandler = XSetErrorHandler(OnXError);
    g_Watch.previousIOHandler = XSetIOErrorHandler(OnXIOError);
    XSetIOErrorExitHandler(g_Watch.pDisplay, OnXIOErrorExit, nullptr);
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
}

void WatchWindowEvent(const SDL_SysWMmsg& message)
{
    if (message.subsystem == SDL_SYSWM_X11 && message.msg.x11.event.type == DestroyNotify &&
        message.msg.x11.event.xdestroywindow.window == g_Watch.window && g_Watch.pDisplay != nullptr)
        g_Watch.bDestroyed = true;
}

bool WatchedWindowDestroyed() { return g_Watch.bDestroyed || g_Watch.bLost; }

bool WatchedDisplayLost() { return g_Watch.bLost; }

void StopWatchingWindow()
{
    if (g_Watch.pDisplay == nullptr || g_Watch.bLost)
        return;
    XSync(g_Watch.pDisplay, False);
    if (g_Watch.bLost)
        return;
    XSetErrorHandler(g_Watch.previousHandler);
    XSetIOErrorHandler(g_Watch.previousIOHandler);
    SDL_EventState(SDL_SYSWMEVENT, SDL_DISABLE);
    g_Watch = WatchState{};
}

} // namespace Platform
