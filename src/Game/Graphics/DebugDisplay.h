#pragma once
// The debug overlay that the graphics layer opens last and closes first: the character set of
// the debug text, the debug text display and the debug menu.

void DebugDisplayOpen();
void DebugDisplayClose();
