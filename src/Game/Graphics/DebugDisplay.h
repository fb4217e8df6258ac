#pragma once
// The debug overlay that the graphics layer opens last and closes first: the character set of
// the debug text and the framework's debug text display, with the "FPS" watch on the frame rate.
#include <cstdint>

class TFrameTimer;

void DebugDisplayOpen();
void DebugDisplayClose();

// Once a frame: takes the frame rate from the timer (NULL keeps the last one), switches the depth
// test and depth writes on, and draws the debug text display at (350, 10) when asked to show it.
void DebugDisplayRender(const TFrameTimer* pFrameTimer, uint8_t bShow);

// Formatted text at a pixel position, white on black; cut to 519 characters.
void DebugPrintf(int nX, int nY, const char* pFormat, ...) __attribute__((format(printf, 3, 4)));
