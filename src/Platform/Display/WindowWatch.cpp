#include "Platform/Display/WindowWatch.h"

#include <SDL2/SDL_syswm.h>
#include <X11/Xlib.h>

namespace Platform {

namespace {

struct WatchState {
    Display* pDisplay = nullptr;
    Window window = 0;
    XErrorHandler previousHandler = nullptr;
    bool bDestroyed = false;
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
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
}

void WatchWindowEvent(const SDL_SysWMmsg& message)
{
    if (message.subsystem == SDL_SYSWM_X11 && message.msg.x11.event.type == DestroyNotify &&
        message.msg.x11.event.xdestroywindow.window == g_Watch.window && g_Watch.pDisplay != nullptr)
        g_Watch.bDestroyed = true;
}

bool WatchedWindowDestroyed() { return g_Watch.bDestroyed; }

void StopWatchingWindow()
{
    if (g_Watch.pDisplay == nullptr)
        return;
    XSync(g_Watch.pDisplay, False);
    XSetErrorHandler(g_Watch.previousHandler);
    SDL_EventState(SDL_SYSWMEVENT, SDL_DISABLE);
    g_Watch = WatchState{};
}

} // namespace Platform
