// close-window NAME: asks every top-level window named NAME on the X display to close, as a
// window manager does when the user clicks the close button (a WM_DELETE_WINDOW message).
// Exit status: 0 when a window was asked, 1 when none has that name, 2 without a display.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <cstring>

namespace {

bool HasName(Display* pDisplay, Window window, const char* pName)
{
    char* pWindowName = nullptr;
    if (!XFetchName(pDisplay, window, &pWindowName) || pWindowName == nullptr)
        return false;
    bool bSame = std::strcmp(pWindowName, pName) == 0;
    XFree(pWindowName);
    return bSame;
}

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
    if (argc != 2) {
        std::fprintf(stderr, "usage: close-window NAME\n");
        return 2;
    }
    Display* pDisplay = XOpenDisplay(nullptr);
    if (pDisplay == nullptr) {
        std::fprintf(stderr, "close-window: no X display\n");
        return 2;
    }
    Window root = 0;
    Window parent = 0;
    Window* pChildren = nullptr;
    unsigned int nChildren = 0;
    int nAsked = 0;
    if (XQueryTree(pDisplay, DefaultRootWindow(pDisplay), &root, &parent, &pChildren, &nChildren)) {
        for (unsigned int i = 0; i < nChildren; ++i) {
            if (HasName(pDisplay, pChildren[i], argv[1])) {
                AskToClose(pDisplay, pChildren[i]);
                ++nAsked;
            }
        }
        XFree(pChildren);
    }
    XCloseDisplay(pDisplay);
    return nAsked > 0 ? 0 : 1;
}
