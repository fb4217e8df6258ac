// close-window [--destroy|--kill] NAME: asks every top-level window named NAME on the X display
// to close, as a window manager does when the user clicks the close button (a WM_DELETE_WINDOW
// message); with --destroy, destroys them from outside instead, as xdotool's windowclose does;
// with --kill, has the X server cut off the programs that made them, as a window manager's kill
// and xdotool's windowkill do. Exit status: 0 when a window was asked, destroyed or killed, 1 when
// none has that name, 2 without a display.
#include "Support/XTopLevelWindows.h"

#include <X11/Xlib.h>

#include <cstdio>
#include <string_view>

namespace {

void AskToClose(Display* pDisplay, Window window)
{
    XEvent event = {};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(pDisplay, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(pDisplay, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(pDisplay, window, False, NoEventMask, &event);
}

} // namespace

int main(int argc, char** argv)
{
    const bool bDestroy = argc == 3 && std::string_view(argv[1]) == "--destroy";
    const bool bKill = argc == 3 && std::string_view(argv[1]) == "--kill";
    if (argc != 2 && !bDestroy && !bKill) {
        std::fprintf(stderr, "usage: close-window [--destroy|--kill] NAME\n");
        return 2;
    }
    const char* pName = argv[argc - 1];
    Display* pDisplay = XOpenDisplay(nullptr);
    if (pDisplay == nullptr) {
        std::fprintf(stderr, "close-window: no X display\n");
        return 2;
    }
    int nAsked = 0;
    for (Window window : TestSupport::TopLevelWindowsNamed(pDisplay, pName)) {
        if (bDestroy)
            XDestroyWindow(pDisplay, window);
        else if (bKill)
            XKillClient(pDisplay, window);
        else
            AskToClose(pDisplay, window);
        ++nAsked;
    }
    XCloseDisplay(pDisplay);
    return nAsked > 0 ? 0 : 1;
}
