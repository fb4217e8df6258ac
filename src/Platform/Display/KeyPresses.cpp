/*
 * Translates arrow keys between SDL key codes and virtual key codes through one table, read in
 * both directions. A queued press becomes an SDL event, so it reaches the handler through the
 * event poll and DispatchKeyPress, as a real one does.
 */
#include "Platform/Display/KeyPresses.h"

#include <SDL2/SDL.h>

namespace Platform {

namespace {

struct KeyName {
    SDL_Keycode nSdlKey;
    uint32_t nVirtualKey;
};
constexpr KeyName ARROW_KEYS[] = {
    {SDLK_LEFT, VIRTUAL_KEY_LEFT},
    {SDLK_UP, VIRTUAL_KEY_UP},
    {SDLK_RIGHT, VIRTUAL_KEY_RIGHT},
    {SDLK_DOWN, VIRTUAL_KEY_DOWN},
};

KeyPressHandler g_pHandler = nullptr;

} // namespace

void SetKeyPressHandler(KeyPressHandler pHandler) { g_pHandler = pHandler; }

void DispatchKeyPress(int32_t nSdlKey)
{
    for (const KeyName& key : ARROW_KEYS) {
        if (key.nSdlKey == nSdlKey && g_pHandler != nullptr)
            g_pHandler(key.nVirtualKey);
    }
}

bool QueueKeyPress(uint32_t nVirtualKey)
{
    for (const KeyName& key : ARROW_KEYS) {
        if (key.nVirtualKey != nVirtualKey)
            continue;
        SDL_Event event{};
        event.type = SDL_KEYDOWN;
        event.key.type = SDL_KEYDOWN;
        event.key.state = SDL_PRESSED;
        event.key.keysym.sym = key.nSdlKey;
        event.key.keysym.scancode = SDL_GetScancodeFromKey(key.nSdlKey);
        // SDL returns 1 for a queued event, 0 for a filtered one and a negative value on failure.
        return SDL_PushEvent(&event) == 1;
    }
    return false;
}

} // namespace Platform
