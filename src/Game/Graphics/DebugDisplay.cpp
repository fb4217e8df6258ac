#include "Game/Graphics/DebugDisplay.h"

// The overlay's character set, text display and menu join with the debugging services; until
// then there is nothing to open or close.
void DebugDisplayOpen() {}

void DebugDisplayClose() {}
