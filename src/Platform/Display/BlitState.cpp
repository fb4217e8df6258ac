/*
 * Saves the scissor, sRGB, discard and colour mask state on construction, neutralises it for the
 * object's lifetime and puts it back on destruction.
 */
#include "Platform/Display/BlitState.h"

namespace Platform {

namespace {

// Only enabling is needed, as the constructor left all three capabilities disabled.
void Restore(GLenum eCapability, GLboolean bEnabled)
{
    if (bEnabled)
        glEnable(eCapability);
}

} // namespace

BlitState::BlitState()
    : m_bScissor(glIsEnabled(GL_SCISSOR_TEST)), m_bSrgb(glIsEnabled(GL_FRAMEBUFFER_SRGB)),
      m_bDiscard(glIsEnabled(GL_RASTERIZER_DISCARD))
{
    glGetBooleani_v(GL_COLOR_WRITEMASK, 0, m_aColorMask);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_FRAMEBUFFER_SRGB);
    glDisable(GL_RASTERIZER_DISCARD);
    glColorMaski(0, GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
}

BlitState::~BlitState()
{
    Restore(GL_SCISSOR_TEST, m_bScissor);
    Restore(GL_FRAMEBUFFER_SRGB, m_bSrgb);
    Restore(GL_RASTERIZER_DISCARD, m_bDiscard);
    glColorMaski(0, m_aColorMask[0], m_aColorMask[1], m_aColorMask[2], m_aColorMask[3]);
}

} // namespace Platform
