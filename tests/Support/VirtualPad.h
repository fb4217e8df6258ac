#pragma once
// A game controller that exists only in SDL: tests plug it in, move its sticks, press its
// buttons and pull it out again. Values reach the pads at their next poll.
#include <SDL2/SDL.h>

namespace TestSupport {

class VirtualPad {
public:
    // Plugs the pad in; Plugged() tells whether SDL accepted it.
    VirtualPad();
    ~VirtualPad();
    VirtualPad(const VirtualPad&) = delete;
    VirtualPad& operator=(const VirtualPad&) = delete;

    bool Plugged() const { return m_pJoystick != nullptr; }
    // Axes and buttons by SDL's game-controller numbering; stick y points down. A trigger axis
    // runs from -32768 (released) to 32767, which SDL's controller scales to 0 .. 32767.
    void SetAxis(SDL_GameControllerAxis eAxis, Sint16 nValue);
    void SetButton(SDL_GameControllerButton eButton, bool bPressed);
    void Pull();

private:
    SDL_Joystick* m_pJoystick = nullptr;
};

} // namespace TestSupport
