#pragma once
// The top-level windows of an X display that carry a given name, for the small X programs that
// the windowed tests use to look at and close the game's window.
#include <X11/Xlib.h>

#include <vector>

namespace TestSupport {

std::vector<Window> TopLevelWindowsNamed(Display* pDisplay, const char* pName);

} // namespace TestSupport
