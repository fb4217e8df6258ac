#pragma once
// Reads the console's pad state from an SDL game controller or from the keyboard.
#include "Platform/Pads/Pads.h"

#include <SDL2/SDL.h>

namespace Platform {

// The packet number is left at 0.
PadState ReadController(SDL_GameController* pController);
PadState ReadKeyboard();

} // namespace Platform
