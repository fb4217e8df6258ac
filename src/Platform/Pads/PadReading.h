#pragma once
// Reads the console's pad state from an SDL game controller, from the keyboard or from a script.
#include "Platform/Pads/Pads.h"

#include <SDL2/SDL.h>

namespace Platform {

// The packet number is left at 0.
PadState ReadController(SDL_GameController* pController);
PadState ReadKeyboard();
// The script's state, its thumbs near the centre read as 0 as a pad's do.
PadState ReadScript(const PadScript& fnScript);

} // namespace Platform
