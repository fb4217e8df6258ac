// window-place: the size and place of a top-level window on the X display, as WIDTHxHEIGHT+X+Y.
//   window-place NAME              prints those of the window named NAME
//   window-place NAME WxH+X+Y      moves and resizes it there, as a player drags it
// Exit status: 0 when done, 1 when no window has that name, 2 for a usage error or no display.
#include "Support/XTopLevelWindows.h"

#include <X11/Xlib.h>

#include <cstdio>

int main(int argc, char** argv)
{
    int nWidth = 0;
    int nHeight = 0;
    int nX = 0;
    int nY = 0;
    if (argc != 2 && !(argc == 3 && std::sscanf(argv[2], "%dx%d+%d+%d", &nWidth, &nHeight, &nX, &nY) == 4)) {
        std::fprintf(stderr, "usage: window-place NAME [WIDTHxHEIGHT+X+Y]\n");
        return 2;
    }
    Display* pDisplay = XOpenDisplay(nullptr);
    if (pDisplay == nullptr) {
        std::fprintf(stderr, "window-place: no X display\n");
        return 2;
    }
    const std::vector<Window> windows = TestSupport::TopLevelWindowsNamed(pDisplay, argv[1]);
    int nStatus = windows.empty() ? 1 : 0;
    if (windows.empty()) {
        std::fprintf(stderr, "window-place: no window named %s\n", argv[1]);
    } else if (argc == 3) {
        XMoveResizeWindow(pDisplay, windows.front(), nX, nY, static_cast<unsigned>(nWidth), static_cast<unsigned>(nHeight));
        XSync(pDisplay, False);
    } else {
        XWindowAttributes attributes;
        Window child = 0;
        XGetWindowAttributes(pDisplay, windows.front(), &attributes);
        XTranslateCoordinates(pDisplay, windows.front(), attributes.root, 0, 0, &nX, &nY, &child);
        std::printf("%dx%d+%d+%d\n", attributes.width, attributes.height, nX, nY);
    }
    XCloseDisplay(pDisplay);
    return nStatus;
}
