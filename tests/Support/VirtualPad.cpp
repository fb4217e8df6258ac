/*
 * Drives an SDL virtual joystick through one handle, which stays null when attaching or opening
 * fails and is null again after Pull.
 */
#include "Support/VirtualPad.h"

namespace TestSupport {

VirtualPad::VirtualPad()
{
    SDL_InitSubSystem(SDL_INIT_JOYSTICK);
    int nDevice = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                            SDL_CONTROLLER_BUTTON_MAX, 0);
    if (nDevice >= 0)
        m_pJoystick = SDL_JoystickOpen(nDevice);
}

VirtualPad::~VirtualPad()
{
    // Detaches and closes the pad while the joystick subsystem is still up; does nothing if a test
    // has pulled it already.
    Pull();
    SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
}

void VirtualPad::SetAxis(SDL_GameControllerAxis eAxis, Sint16 nValue)
{
    SDL_JoystickSetVirtualAxis(m_pJoystick, eAxis, nValue);
}

void VirtualPad::SetButton(SDL_GameControllerButton eButton, bool bPressed)
{
    SDL_JoystickSetVirtualButton(m_pJoystick, eButton, bPressed ? 1 : 0);
}

void VirtualPad::Pull()
{
    if (m_pJoystick == nullptr)
        return;
    // Detaching takes a device index, which shifts as devices come and go, so the pad is looked up
    // by its lasting instance ID.
    SDL_JoystickID nInstance = SDL_JoystickInstanceID(m_pJoystick);
    for (int nDevice = 0; nDevice < SDL_NumJoysticks(); ++nDevice) {
        if (SDL_JoystickGetDeviceInstanceID(nDevice) == nInstance) {
            SDL_JoystickDetachVirtual(nDevice);
            break;
        }
    }
    SDL_JoystickClose(m_pJoystick);
    m_pJoystick = nullptr;
}

} // namespace TestSupport
