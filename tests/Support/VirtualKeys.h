#pragma once
// Keys that tests hold down without a person at the keyboard. SDL keeps the keyboard's state in
// one array that its video driver writes as key events arrive; SDL offers no call that presses a
// key, so a test writes that array itself, which is what the game reads. Every key pressed
// through this object is let go when it goes.
#include <SDL2/SDL.h>

#include <vector>

namespace TestSupport {

class VirtualKeys {
public:
    VirtualKeys() = default;
    ~VirtualKeys();
    VirtualKeys(const VirtualKeys&) = delete;
    VirtualKeys& operator=(const VirtualKeys&) = delete;

    // By the key's place on the keyboard (SDL's scancode).
    void Set(SDL_Scancode eKey, bool bDown);

private:
    std::vector<SDL_Scancode> m_aPressed;
};

} // namespace TestSupport
