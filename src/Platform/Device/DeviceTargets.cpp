// The device's render-target calls (Device.h): the surfaces it draws into.
#include "Platform/Device/Device.h"

#include "Platform/Device/DeviceReport.h"
#include "Platform/Display/Gl.h"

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
    // upside down puts the console's top row first, where sampling at v = 0 finds it.
    glClipControl(m_Targets.IsTexture() ? GL_UPPER_LEFT : GL_LOWER_LEFT, GL_ZERO_TO_ONE);
    return SetViewport({0, 0, m_Targets.Width(), m_Targets.Height(), 0.0f, 1.0f});
}

uint32_t Device::GetRenderTarget(uint32_t& hSurface)
{
    hSurface = m_Targets.GetColor();
    return RESULT_OK;
}

uint32_t Device::GetDepthStencilSurface(uint32_t& hSurface)
{
    hSurface = m_Targets.GetDepth();
    return RESULT_OK;
}

} // namespace Platform
