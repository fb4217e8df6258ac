#pragma once
// The surfaces the device draws into: the back buffer with its depth-stencil buffer, and the
// levels of textures (a colour texture's level as render target, a D24S8 texture's as depth-stencil
// surface). Surfaces are counted by reference: each handle given out holds one, and the device
// holds one on each surface it draws into. A texture target is drawn with its first row at the
// top of the picture, as the back buffer is shown; a linear texture (TextureStore.h) lies as the
// back buffer does, and may be drawn with the back buffer's depth-stencil surface when it has the
// back buffer's size.
#include "Platform/Device/HandleTable.h"

#include <cstdint>

namespace Platform {

class TextureStore;

struct Surface {
    uint32_t hTexture = 0; // 0: the back buffer's colour or depth
    uint32_t nLevel = 0;
    bool bDepth = false;
    int32_t nRefCount = 1;
};

class RenderTargets {
public:
    RenderTargets() = default;
    RenderTargets(const RenderTargets&) = delete;
    RenderTargets& operator=(const RenderTargets&) = delete;
    ~RenderTargets();

    // The back buffer's two surfaces become the current ones.
    void Start();
    uint32_t GetSurfaceLevel(TextureStore& textures, uint32_t hTexture, uint32_t nLevel, uint32_t& hSurface);
    uint32_t AddRef(uint32_t hSurface);
    uint32_t Release(uint32_t hSurface);
    // hColor 0 keeps the current render target; hDepth 0 draws a texture target without depth
    // (the back buffer keeps its own). The back buffer is not drawn with a depth texture, nor a
    // texture target with the back buffer's depth unless it is linear and as large.
    uint32_t Set(TextureStore& textures, uint32_t hColor, uint32_t hDepth);
    // The current surfaces, each with one more reference; 0 for no depth surface.
    uint32_t GetColor();
    uint32_t GetDepth();

    uint32_t Framebuffer() const { return m_nFramebuffer; }
    uint32_t Width() const { return m_nWidth; }
    uint32_t Height() const { return m_nHeight; }
    bool IsTexture() const { return m_nFramebuffer != m_nBackBuffer; }
    // A texture target that is not linear: OpenGL draws it with the rows reversed.
    bool IsUpsideDown() const { return m_bUpsideDown; }
    // The back buffer's colour surface, with one more reference.
    uint32_t GetBackBuffer();
    Surface* Find(uint32_t hSurface) { return m_Surfaces.Find(hSurface); }

private:
    HandleTable<Surface> m_Surfaces;
    uint32_t m_hBackColor = 0;
    uint32_t m_hBackDepth = 0;
    uint32_t m_hColor = 0;
    uint32_t m_hDepth = 0;
    uint32_t m_nBackBuffer = 0;
    uint32_t m_nTextureFramebuffer = 0;
    uint32_t m_nFramebuffer = 0;
    uint32_t m_nWidth = 0;
    uint32_t m_nHeight = 0;
    bool m_bUpsideDown = false;
};

} // namespace Platform
