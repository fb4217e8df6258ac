#pragma once
// The context state that a blit or a clear obeys, set for a copy into a framebuffer (the present,
// a movie's picture) and put back afterwards: the device keeps its own record of that state and
// draws on with it, and its scissor (the game's viewport) must not cut a copy meant for the whole
// picture. Blits and clears ignore the viewport, and the named calls ignore the framebuffer bindings.
#include "Platform/Display/Gl.h"

namespace Platform {

class BlitState {
public:
    BlitState();
    ~BlitState();
    BlitState(const BlitState&) = delete;
    BlitState& operator=(const BlitState&) = delete;

private:
    GLboolean m_bScissor;
    GLboolean m_bSrgb;
    GLboolean m_bDiscard;
    GLboolean m_aColorMask[4] = {};
};

} // namespace Platform
