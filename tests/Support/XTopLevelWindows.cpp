/*
 * Asks the X server for the root window's direct children and keeps those whose name matches
 * exactly, case included.
 */
#include "Support/XTopLevelWindows.h"

#include <X11/Xutil.h>

#include <cstring>

namespace TestSupport {

namespace {

bool HasName(Display* pDisplay, Window window, const char* pName)
{
    char* pWindowName = nullptr;
    // A window without a name counts as no match.
    if (!XFetchName(pDisplay, window, &pWindowName) || pWindowName == nullptr)
        return false;
    bool bSame = std::strcmp(pWindowName, pName) == 0;
    XFree(pWindowName);
    return bSame;
}

} // namespace

std::vector<Window> TopLevelWindowsNamed(Display* pDisplay, const char* pName)
{
    std::vector<Window> named;
    Window root = 0;
    Window parent = 0;
    Window* pChildren = nullptr;
    unsigned int nChildren = 0;
    // XQueryTree lists children from the bottom of the stacking order to the top, so the first
    // match is the lowest window.
    if (XQueryTree(pDisplay, DefaultRootWindow(pDisplay), &root, &parent, &pChildren, &nChildren)) {
        for (unsigned int i = 0; i < nChildren; ++i)
            if (HasName(pDisplay, pChildren[i], pName))
                named.push_back(pChildren[i]);
        XFree(pChildren);
    }
    return named;
}

} // namespace TestSupport
