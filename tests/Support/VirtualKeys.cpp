/*
 * Overwrites SDL's live keyboard array and remembers presses to undo them.
 */
#include "Support/VirtualKeys.h"

namespace TestSupport {

VirtualKeys::~VirtualKeys()
{
    // Releasing appends nothing, so m_aPressed stays unchanged while iterated.
    for (SDL_Scancode eKey : m_aPressed)
        Set(eKey, false);
}

void VirtualKeys::Set(SDL_Scancode eKey, bool bDown)
{
    auto* pKeys = const_cast<Uint8*>(SDL_GetKeyboardState(nullptr));
    pKeys[eKey] = bDown ? 1 : 0;
    if (bDown)
        m_aPressed.push_back(eKey);
}

} // namespace TestSupport
