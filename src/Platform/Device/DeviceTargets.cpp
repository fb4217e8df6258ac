// The device's render-target calls (Device.h): the surfaces it draws into.
#include "Platform/Device/Device.h"

#include "Platform/Device/DeviceReport.h"
#include "Platform/Display/Display.h"
#include "Platform/Display/Gl.h"
#include "Platform/Textures/PixelFormats.h"

namespace Platform {

uint32_t Device::GetSurfaceLevel(uint32_t hTexture, uint32_t nLevel, uint32_t& hSurface)
{
    return m_Targets.GetSurfaceLevel(m_Textures, hTexture, nLevel, hSurface);
}

uint32_t Device::ReleaseSurface(uint32_t hSurface) { return m_Targets.Release(hSurface); }

uint32_t Device::SetRenderTarget(uint32_t hColor, uint32_t hDepth)
{
    const uint32_t nResult = m_Targets.Set(m_Textures, hColor, hDepth);
    if (!Succeeded(nResult))
        return nResult;
    // OpenGL keeps a texture's first row at the bottom of its picture; drawing a texture target
    // upside down puts the console's top row first, where sampling at v = 0 finds it. A linear
    // texture shares the back buffer's rows (and may share its depth), so it is drawn as it is.
    glClipControl(m_Targets.IsUpsideDown() ? GL_UPPER_LEFT : GL_LOWER_LEFT, GL_ZERO_TO_ONE);
    return SetViewport({0, 0, m_Targets.Width(), m_Targets.Height(), 0.0f, 1.0f});
}

uint32_t Device::GetRenderTarget(uint32_t& hSurface)
{
    hSurface = m_Targets.GetColor();
    return RESULT_OK;
}

uint32_t Device::GetBackBuffer(uint32_t& hSurface)
{
    hSurface = m_Targets.GetBackBuffer();
    return RESULT_OK;
}

uint32_t Device::GetSurfaceDesc(uint32_t hSurface, TextureDesc& desc)
{
    const Surface* pSurface = m_Targets.Find(hSurface);
    if (pSurface == nullptr)
        return DeviceRefuse(RESULT_INVALID_ARGUMENT, "unknown surface 0x%08X", static_cast<unsigned>(hSurface));
    desc = {};
    if (pSurface->hTexture == 0) {
        desc.nWidth = DisplayGetWidth();
        desc.nHeight = DisplayGetHeight();
        desc.nFormat = pSurface->bDepth ? TextureFormat::D24S8 : TextureFormat::A8R8G8B8;
        return RESULT_OK;
    }
    const Texture* pTexture = m_Textures.Find(pSurface->hTexture);
    if (pTexture == nullptr)
        return DeviceRefuse(RESULT_INVALID_ARGUMENT, "the surface's texture is gone");
    desc.nWidth = LevelExtent(pTexture->nWidth, pSurface->nLevel);
    desc.nHeight = LevelExtent(pTexture->nHeight, pSurface->nLevel);
    desc.nFormat = pTexture->nFormat;
    desc.bLinear = pTexture->bLinear;
    return RESULT_OK;
}

uint32_t Device::GetDepthStencilSurface(uint32_t& hSurface)
{
    hSurface = m_Targets.GetDepth();
    return RESULT_OK;
}

} // namespace Platform
