/*
 * Checks render state values and turns a whole array of them into OpenGL calls, skipping those
 * already in effect. Apply compares the wanted array with m_Applied, the copy of the last one
 * sent, and then stores the new array as that copy. The copy holds only while nothing else alters
 * these OpenGL states; the depth mask alone has a flag to say that it was altered.
 */
#include "Platform/Device/GlRenderStates.h"

#include "Platform/Display/Gl.h"

namespace Platform {

namespace {

bool IsBlendFactor(uint32_t nValue)
{
    // OpenGL numbers zero and one as 0 and 1, apart from the run 0x0300 to 0x0308 of the other
    // factors accepted here, so one range would also let the values in between through.
    return nValue == GL_ZERO || nValue == GL_ONE || (nValue >= GL_SRC_COLOR && nValue <= GL_SRC_ALPHA_SATURATE);
}

bool IsBlendOperation(uint32_t nValue)
{
    return nValue == GL_FUNC_ADD || nValue == GL_FUNC_SUBTRACT || nValue == GL_FUNC_REVERSE_SUBTRACT ||
           nValue == GL_MIN || nValue == GL_MAX;
}

} // namespace

bool IsValidRenderStateValue(uint32_t nState, uint32_t nValue)
{
    switch (nState) {
    case RenderState::FILL_MODE: return nValue >= FILL_POINT && nValue <= FILL_SOLID;
    case RenderState::CULL_MODE: return nValue == CULL_NONE || nValue == CULL_CW || nValue == CULL_CCW;
    case RenderState::Z_FUNC: return nValue >= GL_NEVER && nValue <= GL_ALWAYS;
    case RenderState::SRC_BLEND:
    case RenderState::DEST_BLEND: return IsBlendFactor(nValue);
    case RenderState::BLEND_OP: return IsBlendOperation(nValue);
    default: return true;
    }
}

RenderStateArray DefaultRenderStates()
{
    // The array starts zeroed, so a state not named below, such as ALPHA_BLEND_ENABLE or Z_BIAS,
    // begins as 0, which Apply takes as off.
    RenderStateArray states{};
    states[RenderState::Z_ENABLE] = 1;
    states[RenderState::Z_WRITE_ENABLE] = 1;
    states[RenderState::Z_FUNC] = CMP_LESS_EQUAL;
    states[RenderState::SRC_BLEND] = BLEND_ONE;
    states[RenderState::DEST_BLEND] = BLEND_ZERO;
    states[RenderState::BLEND_OP] = BLEND_OP_ADD;
    states[RenderState::FILL_MODE] = FILL_SOLID;
    states[RenderState::CULL_MODE] = CULL_CCW;
    return states;
}

bool GlRenderStates::Changed(const RenderStateArray& states, uint32_t nState) const
{
    // Before the first Apply, OpenGL's real state is unknown and m_Applied is only zeros, so every
    // state counts as changed.
    return !m_bKnown || m_Applied[nState] != states[nState];
}

// Values are not checked here. One that OpenGL refuses would still be recorded in m_Applied as
// sent, so they must have passed IsValidRenderStateValue before.
void GlRenderStates::Apply(const RenderStateArray& states)
{
    if (Changed(states, RenderState::FILL_MODE))
        glPolygonMode(GL_FRONT_AND_BACK, states[RenderState::FILL_MODE]);
    if (Changed(states, RenderState::CULL_MODE)) {
        // The mode names the winding, as seen on the screen, of the triangles to drop.
        uint32_t nCull = states[RenderState::CULL_MODE];
        if (nCull == CULL_NONE) {
            glDisable(GL_CULL_FACE);
        } else {
            glEnable(GL_CULL_FACE);
            glCullFace(GL_BACK);
            // Back faces are the ones dropped, so the front winding is set to the opposite of the
            // named one: CULL_CW makes counter-clockwise the front, and clockwise triangles go.
            glFrontFace(nCull == CULL_CW ? GL_CCW : GL_CW);
        }
    }
    if (Changed(states, RenderState::Z_ENABLE)) {
        if (states[RenderState::Z_ENABLE] != 0)
            glEnable(GL_DEPTH_TEST);
        else
            glDisable(GL_DEPTH_TEST);
    }
    // After ForgetDepthMask the mask is sent even if the state is unchanged, since m_Applied no
    // longer tells what OpenGL holds.
    if (Changed(states, RenderState::Z_WRITE_ENABLE) || !m_bDepthMaskKnown) {
        glDepthMask(states[RenderState::Z_WRITE_ENABLE] != 0 ? GL_TRUE : GL_FALSE);
        m_bDepthMaskKnown = true;
    }
    if (Changed(states, RenderState::Z_FUNC))
        glDepthFunc(states[RenderState::Z_FUNC]);
    if (Changed(states, RenderState::ALPHA_BLEND_ENABLE)) {
        if (states[RenderState::ALPHA_BLEND_ENABLE] != 0)
            glEnable(GL_BLEND);
        else
            glDisable(GL_BLEND);
    }
    // One OpenGL call takes both factors, so a change of either sends the pair.
    if (Changed(states, RenderState::SRC_BLEND) || Changed(states, RenderState::DEST_BLEND))
        glBlendFunc(states[RenderState::SRC_BLEND], states[RenderState::DEST_BLEND]);
    if (Changed(states, RenderState::BLEND_OP))
        glBlendEquation(states[RenderState::BLEND_OP]);
    if (Changed(states, RenderState::Z_BIAS)) {
        // One step of bias is one step of the depth buffer towards the viewer.
        const uint32_t nBias = states[RenderState::Z_BIAS];
        if (nBias != 0)
            glEnable(GL_POLYGON_OFFSET_FILL);
        else
            glDisable(GL_POLYGON_OFFSET_FILL);
        // A bias of 2 becomes -2 units; the factor of 0 keeps the triangle's slope out of the
        // offset.
        glPolygonOffset(0.0f, -static_cast<float>(nBias));
    }
    m_Applied = states;
    m_bKnown = true;
}

} // namespace Platform
