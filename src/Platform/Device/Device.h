#pragma once
// The console's Direct3D 8-like device over OpenGL: clears and presents the display's back
// buffer, keeps render states, texture-stage states and transforms by the console's numbers,
// and draws from vertex buffers or from the caller's memory, through a vertex shader (with a
// pixel shader, or stage 0's texture on the diffuse colour) or, for a vertex format word,
// through the fixed-function path (lit by the device's lights and material when LIGHTING is on,
// see FixedFunction.h), textured by the first stage's texture.
// Calls answer the device's result codes;
// a refused call says why on the debugger output.
#include "Platform/Device/FixedFunction.h"
#include "Platform/Device/GlRenderStates.h"
#include "Platform/Device/RenderTargets.h"
#include "Platform/Device/ShaderSlots.h"
#include "Platform/Device/StageSamplers.h"
#include "Platform/Device/StreamBuffer.h"
#include "Platform/Device/TextureStore.h"
#include "Platform/Device/VertexBuffers.h"

#include <memory>
#include <string>

namespace Platform {

// Row-major 4 x 4 matrix for row vectors: a position is transformed as p x M.
struct DeviceMatrix {
    float m[4][4];
};

// a x b: what a transforms, then b.
DeviceMatrix Multiply(const DeviceMatrix& a, const DeviceMatrix& b);

// The rectangle of the back buffer that draws and clears reach, in pixels from the top left
// corner, and the depth range it maps to.
struct DeviceViewport {
    uint32_t nX, nY, nWidth, nHeight;
    float fMinZ, fMaxZ;
};

// A rectangle of the render target in pixels from its top left corner.
struct DeviceRect {
    uint32_t nX, nY, nWidth, nHeight;
};

class Device {
public:
    // Needs the open display; nullptr with the reason in sError when it cannot start.
    static std::unique_ptr<Device> Create(std::string& sError);
    Device(const Device&) = delete;
    Device& operator=(const Device&) = delete;
    ~Device();

    // Clears the viewport's rectangle, as the console's device does.
    void Clear(uint32_t nFlags, uint32_t nColor, float fZ, uint32_t nStencil);
    // A rectangle that leaves the back buffer is refused.
    uint32_t SetViewport(const DeviceViewport& viewport);
    const DeviceViewport& GetViewport() const { return m_Viewport; }
    // Draws and clears reach only the part of the viewport inside the rectangle, until it is
    // taken away (nullptr); a new viewport or render target keeps it.
    void SetScissor(const DeviceRect* pRect);
    void Present();

    uint32_t SetRenderState(uint32_t nState, uint32_t nValue);
    uint32_t GetRenderState(uint32_t nState, uint32_t& nValue) const;
    uint32_t SetTextureStageState(uint32_t nStage, uint32_t nState, uint32_t nValue);
    uint32_t GetTextureStageState(uint32_t nStage, uint32_t nState, uint32_t& nValue) const;
    uint32_t SetTransform(uint32_t nState, const DeviceMatrix& matrix);
    uint32_t GetTransform(uint32_t nState, DeviceMatrix& matrix) const;

    // The fixed-function path's lights (up to FixedFunction::MAX_LIGHTS) and material.
    uint32_t SetLight(uint32_t nIndex, const DeviceLight& light);
    uint32_t GetLight(uint32_t nIndex, DeviceLight& light) const;
    uint32_t LightEnable(uint32_t nIndex, bool bEnable);
    bool GetLightEnable(uint32_t nIndex) const { return m_FixedFunction.GetLightEnable(nIndex); }
    void SetMaterial(const DeviceMaterial& material) { m_FixedFunction.SetMaterial(material); }
    const DeviceMaterial& GetMaterial() const { return m_FixedFunction.GetMaterial(); }

    VertexBuffers& Buffers() { return m_Buffers; }
    ShaderSlots& Shaders() { return m_Shaders; }
    TextureStore& Textures() { return m_Textures; }
    // 0: no texture. A released texture leaves its stage untextured.
    uint32_t SetTexture(uint32_t nStage, uint32_t hTexture);
    uint32_t GetTexture(uint32_t nStage, uint32_t& hTexture) const;
    // Surfaces to draw into (RenderTargets.h); each handle given out holds a reference that
    // ReleaseSurface gives back. Setting the render target sets the viewport to the whole of it.
    uint32_t GetSurfaceLevel(uint32_t hTexture, uint32_t nLevel, uint32_t& hSurface);
    uint32_t ReleaseSurface(uint32_t hSurface);
    uint32_t SetRenderTarget(uint32_t hColor, uint32_t hDepth);
    uint32_t GetRenderTarget(uint32_t& hSurface);
    // The back buffer's colour surface whatever the render target is.
    uint32_t GetBackBuffer(uint32_t& hSurface);
    // Size and format of a surface; bLinear for a level of a linear texture.
    uint32_t GetSurfaceDesc(uint32_t hSurface, TextureDesc& desc);
    uint32_t GetDepthStencilSurface(uint32_t& hSurface);
    uint32_t SetStreamSource(uint32_t nStream, uint32_t hBuffer, uint32_t nStride);
    // A shader handle, or a vertex format word for the fixed-function path.
    uint32_t SetVertexShader(uint32_t hShader);
    uint32_t GetVertexShader() const { return m_hVertexShader; }
    // 0: no pixel shader.
    uint32_t SetPixelShader(uint32_t hShader);
    uint32_t GetPixelShader() const { return m_hPixelShader; }

    // Counts are vertices or indices, not primitives. Indexed draws read 16-bit indices from
    // the caller's memory.
    uint32_t DrawVertices(uint32_t nPrimitive, uint32_t nStart, uint32_t nCount);
    uint32_t DrawVerticesUP(uint32_t nPrimitive, uint32_t nCount, const void* pVertices, uint32_t nStride);
    uint32_t DrawIndexedVertices(uint32_t nPrimitive, uint32_t nCount, const uint16_t* pIndices);
    uint32_t DrawIndexedVerticesUP(uint32_t nPrimitive, uint32_t nCount, const uint16_t* pIndices,
                                   const void* pVertices, uint32_t nStride);

private:
    Device() = default;
    bool Start(std::string& sError);
    struct DrawSetup {
        const VertexLayout* pLayout = nullptr;
        uint32_t nMode = 0;
    };
    // Checks the draw's primitive kind and vertex layout and readies the program and states.
    uint32_t PrepareDraw(uint32_t nPrimitive, uint32_t nStride, DrawSetup& setup);
    // The same for a draw through the current vertex and pixel shaders.
    uint32_t PrepareShaderDraw(uint32_t nStride, DrawSetup& setup);
    // Vertices from the stream source or from the caller's memory.
    struct DrawCall {
        uint32_t nPrimitive;
        uint32_t nCount; // vertices, or indices when indexed
        uint32_t nStart; // first vertex of a stream draw that is not indexed
        bool bIndexed;
        const uint16_t* pIndices;
        bool bUserVertices;
        const void* pVertices;
        uint32_t nStride; // of the caller's vertices
    };
    uint32_t Draw(const DrawCall& call);
    void BindVertices(const VertexLayout& layout, uint32_t nGlBuffer, uint32_t nStride);
    // OpenGL's scissor box: the viewport, cut to the scissor rectangle when there is one.
    void ApplyScissor();

    RenderStateArray m_RenderStates = DefaultRenderStates();
    uint32_t m_TextureStageStates[TEXTURE_STAGE_COUNT][TEXTURE_STAGE_STATE_COUNT] = {};
    DeviceMatrix m_Transforms[Transform::COUNT];
    DeviceViewport m_Viewport{};
    bool m_bScissor = false;
    DeviceRect m_Scissor{};
    GlRenderStates m_GlStates;
    VertexBuffers m_Buffers;
    ShaderSlots m_Shaders;
    TextureStore m_Textures;
    StageSamplers m_Samplers;
    RenderTargets m_Targets;
    uint32_t m_hTextures[TEXTURE_STAGE_COUNT] = {};
    FixedFunction m_FixedFunction;
    VertexLayout m_FormatLayout;
    uint32_t m_hVertexShader = 0;
    uint32_t m_hPixelShader = 0;
    uint32_t m_hStreamBuffer = 0;
    uint32_t m_nStreamStride = 0;
    uint32_t m_nVertexArray = 0;
    StreamBuffer m_UserVertices;
    StreamBuffer m_UserIndices;
};

} // namespace Platform
