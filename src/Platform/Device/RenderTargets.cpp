/*
 * Keeps the table of counted surfaces and decides which framebuffer the device draws into. Start
 * registers the back buffer's colour and depth and makes them current; GetSurfaceLevel adds
 * surfaces for texture levels, and Set switches between them. All texture targets share one
 * framebuffer object, whose attachments Set replaces each time, while the back buffer has a
 * framebuffer of its own from the display. A surface stores its texture's handle, not a pointer,
 * so the texture is looked up anew whenever the surface is set.
 */
#include "Platform/Device/RenderTargets.h"

#include "Platform/Device/DeviceReport.h"
#include "Platform/Device/TextureStore.h"
#include "Platform/Display/Display.h"
#include "Platform/Display/Gl.h"
#include "Platform/Textures/PixelFormats.h"

namespace Platform {

RenderTargets::~RenderTargets()
{
    // Only the texture framebuffer is created here and so deleted here; its name is still 0 if
    // Start never ran.
    if (m_nTextureFramebuffer != 0)
        glDeleteFramebuffers(1, &m_nTextureFramebuffer);
}

void RenderTargets::Start()
{
    m_nBackBuffer = DisplayGetBackBuffer();
    glCreateFramebuffers(1, &m_nTextureFramebuffer);
    // A texture handle of 0 marks these two as the back buffer's. Each starts with one reference,
    // and AddRef below adds the one the device holds on its current surfaces.
    m_hBackColor = m_Surfaces.Add({0, 0, false, 1});
    m_hBackDepth = m_Surfaces.Add({0, 0, true, 1});
    m_hColor = m_hBackColor;
    m_hDepth = m_hBackDepth;
    AddRef(m_hColor);
    AddRef(m_hDepth);
    m_nFramebuffer = m_nBackBuffer;
    m_nWidth = DisplayGetWidth();
    m_nHeight = DisplayGetHeight();
}

uint32_t RenderTargets::GetSurfaceLevel(TextureStore& textures, uint32_t hTexture, uint32_t nLevel,
                                        uint32_t& hSurface)
{
    hSurface = 0;
    const Texture* pTexture = textures.Find(hTexture);
    if (pTexture == nullptr || pTexture->bCube || nLevel >= pTexture->nLevels)
        return DeviceRefuse(RESULT_INVALID_ARGUMENT, "no surface %u of texture 0x%08X", static_cast<unsigned>(nLevel),
                            static_cast<unsigned>(hTexture));
    // Each call adds a new surface with the caller's single reference, so asking twice for the
    // same level gives two handles, each to be released.
    hSurface = m_Surfaces.Add({hTexture, nLevel, pTexture->nFormat == TextureFormat::D24S8, 1});
    return RESULT_OK;
}

uint32_t RenderTargets::AddRef(uint32_t hSurface)
{
    Surface* pSurface = m_Surfaces.Find(hSurface);
    if (pSurface == nullptr)
        return DeviceRefuse(RESULT_INVALID_ARGUMENT, "unknown surface 0x%08X", static_cast<unsigned>(hSurface));
    ++pSurface->nRefCount;
    return RESULT_OK;
}

uint32_t RenderTargets::Release(uint32_t hSurface)
{
    Surface* pSurface = m_Surfaces.Find(hSurface);
    if (pSurface == nullptr)
        return DeviceRefuse(RESULT_INVALID_ARGUMENT, "release of unknown surface 0x%08X",
                            static_cast<unsigned>(hSurface));
    // The back buffer's surfaces stay while the device lives.
    if (--pSurface->nRefCount <= 0 && pSurface->hTexture != 0)
        m_Surfaces.Remove(hSurface);
    return RESULT_OK;
}

// Everything is checked before the members change, so a refused call leaves the current surfaces,
// their counts, the size and the binding as they were.
uint32_t RenderTargets::Set(TextureStore& textures, uint32_t hColor, uint32_t hDepth)
{
    const uint32_t hNewColor = hColor != 0 ? hColor : m_hColor;
    const Surface* pColor = m_Surfaces.Find(hNewColor);
    const Surface* pDepth = hDepth != 0 ? m_Surfaces.Find(hDepth) : nullptr;
    // The surfaces must be of the right kind: a depth surface is no colour target, and a colour
    // surface no depth. A depth handle of 0 is accepted, but an unknown one is refused.
    if (pColor == nullptr || pColor->bDepth || (hDepth != 0 && (pDepth == nullptr || !pDepth->bDepth)))
        return DeviceRefuse(RESULT_INVALID_ARGUMENT, "render target 0x%08X with depth surface 0x%08X",
                            static_cast<unsigned>(hColor), static_cast<unsigned>(hDepth));
    const bool bTexture = pColor->hTexture != 0;
    const bool bBackDepth = pDepth != nullptr && pDepth->hTexture == 0;
    if (pDepth != nullptr && !bTexture && !bBackDepth)
        return DeviceRefuse(RESULT_NOT_IMPLEMENTED, "the back buffer is not drawn with a depth texture");
    uint32_t nFramebuffer = m_nBackBuffer;
    uint32_t nWidth = DisplayGetWidth();
    uint32_t nHeight = DisplayGetHeight();
    bool bUpsideDown = false;
    if (bTexture) {
        const Texture* pTexture = textures.Find(pColor->hTexture);
        const Texture* pDepthTexture = pDepth != nullptr && !bBackDepth ? textures.Find(pDepth->hTexture) : nullptr;
        // A surface does not keep its texture alive, so either texture may have been deleted since
        // its surface was made.
        if (pTexture == nullptr || (pDepth != nullptr && !bBackDepth && pDepthTexture == nullptr))
            return DeviceRefuse(RESULT_INVALID_ARGUMENT, "the render target's texture is gone");
        nFramebuffer = m_nTextureFramebuffer;
        nWidth = LevelExtent(pTexture->nWidth, pColor->nLevel);
        nHeight = LevelExtent(pTexture->nHeight, pColor->nLevel);
        if (bBackDepth && (!pTexture->bLinear || nWidth != DisplayGetWidth() || nHeight != DisplayGetHeight()))
            return DeviceRefuse(RESULT_NOT_IMPLEMENTED,
                                "only a linear texture of the back buffer's size draws with its depth");
        bUpsideDown = !pTexture->bLinear;
        // The attachments are changed by name, without binding; the framebuffer is bound only once
        // the whole combination is accepted.
        glNamedFramebufferTexture(nFramebuffer, GL_COLOR_ATTACHMENT0, pTexture->nGlTexture,
                                  static_cast<GLint>(pColor->nLevel));
        if (bBackDepth)
            glNamedFramebufferRenderbuffer(nFramebuffer, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                                           DisplayGetDepthStencil());
        else
            glNamedFramebufferTexture(nFramebuffer, GL_DEPTH_STENCIL_ATTACHMENT,
                                      pDepthTexture != nullptr ? pDepthTexture->nGlTexture : 0,
                                      pDepth != nullptr ? static_cast<GLint>(pDepth->nLevel) : 0);
        if (glCheckNamedFramebufferStatus(nFramebuffer, GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
            return DeviceRefuse(RESULT_INVALID_ARGUMENT, "the render target and depth surface do not fit together");
    }
    // New references are taken before the old ones are released. If a texture surface is set again
    // while the device holds its only reference, the count goes 1, 2, 1; the other order would
    // reach 0 and remove the surface still in use.
    AddRef(hNewColor);
    if (hDepth != 0)
        AddRef(hDepth);
    Release(m_hColor);
    if (m_hDepth != 0)
        Release(m_hDepth);
    m_hColor = hNewColor;
    m_hDepth = hDepth;
    m_nFramebuffer = nFramebuffer;
    m_nWidth = nWidth;
    m_nHeight = nHeight;
    m_bUpsideDown = bUpsideDown;
    glBindFramebuffer(GL_FRAMEBUFFER, nFramebuffer);
    return RESULT_OK;
}

uint32_t RenderTargets::GetColor()
{
    AddRef(m_hColor);
    return m_hColor;
}

uint32_t RenderTargets::GetBackBuffer()
{
    AddRef(m_hBackColor);
    return m_hBackColor;
}

uint32_t RenderTargets::GetDepth()
{
    if (m_hDepth != 0)
        AddRef(m_hDepth);
    return m_hDepth;
}

} // namespace Platform
