#pragma once
// The render states that reach OpenGL: their accepted values, and their translation into GL
// state before a draw. Only the states that changed since the previous draw are sent.
#include "Platform/Device/DeviceTypes.h"

#include <array>
#include <cstdint>

namespace Platform {

using RenderStateArray = std::array<uint32_t, RenderState::COUNT>;

// False for a value that a mapped state cannot take; other states take any value.
bool IsValidRenderStateValue(uint32_t nState, uint32_t nValue);

// The device's states before anything sets them.
RenderStateArray DefaultRenderStates();

class GlRenderStates {
public:
    void Apply(const RenderStateArray& states);
    // OpenGL's depth mask was changed behind the device's back (a clear).
    void ForgetDepthMask() { m_bDepthMaskKnown = false; }

private:
    bool Changed(const RenderStateArray& states, uint32_t nState) const;

    RenderStateArray m_Applied{};
    bool m_bKnown = false;
    bool m_bDepthMaskKnown = false;
};

} // namespace Platform
