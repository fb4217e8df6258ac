#pragma once
// Key presses of the window, passed on as the console's keyboard messages named them: by their
// virtual key codes. Only the arrow keys are passed on (the debug menu's keys); a held key
// repeats. Scripted presses (a session's key script) take the same way.
#include <cstdint>

namespace Platform {

constexpr uint32_t VIRTUAL_KEY_LEFT = 0x25;
constexpr uint32_t VIRTUAL_KEY_UP = 0x26;
constexpr uint32_t VIRTUAL_KEY_RIGHT = 0x27;
constexpr uint32_t VIRTUAL_KEY_DOWN = 0x28;

using KeyPressHandler = void (*)(uint32_t nVirtualKey);

// NULL: presses go nowhere.
void SetKeyPressHandler(KeyPressHandler pHandler);

// A press of the window's key by SDL's key code (SDL_Keycode).
void DispatchKeyPress(int32_t nSdlKey);
// Queues a press of the virtual key as a window event, handled at the next event poll; false
// for a key that is not passed on or when no event can be queued.
bool QueueKeyPress(uint32_t nVirtualKey);

} // namespace Platform
