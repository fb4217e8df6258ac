#pragma once
// The graphics layer: starts and stops the graphics kit and the display device, clears and
// presents frames, and reaches the device for render states, transforms, vertex and index
// buffers, draw calls and shaders. Graphics.cpp opens and closes; the device functions are the
// console level's (Xbox/GraphicsXbox.cpp), over the kit's console driver and its device.
// Everything but GraphicsOpen is for the span between GraphicsOpen and GraphicsClose.
#include "Platform/Device/Device.h"

#include <cstdint>

struct RwXboxDeviceConfig;

// 32-bit handles of buffers and shaders; a deleted shader reads 0.
constexpr uint32_t INVALID_HANDLE = 0xDEADBEEF;
constexpr bool IS_VALID_HANDLE(uint32_t hHandle) { return hHandle != INVALID_HANDLE; }

struct TDisplayMode {
    uint32_t m_nWidth;
    uint32_t m_nHeight;
    uint32_t m_nColorDepth;   // bits per pixel of the back buffer
    uint32_t m_nZDepth;       // bits of depth; 0: cameras get no Z raster
    uint32_t m_nStencilDepth; // bits of stencil
    float m_fScreenAspect;    // of the screen the picture is shown on
};

// A step that must succeed and fails ends the program (exit code 0xDEADBEEF).
void GraphicsOpen();
void GraphicsClose();
TDisplayMode* GraphicsGetDisplayMode();
Platform::Device* GraphicsGetDevice();
// Fills the display-mode record and the device configuration for the console's video mode:
// 720 x 480, 50 Hz on a PAL console without its 60 Hz option, else 60 Hz. GraphicsOpen calls it.
void GraphicsSetupDisplayMode(RwXboxDeviceConfig& config);

// Flags: 0xF0 colour target, 0x01 Z, 0x02 stencil; colour 0xAARRGGBB.
void GraphicsClear(uint32_t nFlags, uint32_t nColor, float fZ, uint32_t nStencil);
void GraphicsPresent();

// Device render states by the console's numbers, through the kit's render-state cache; the
// flush sends the cached states to the device before a draw straight through the device.
void GraphicsSetRenderState(uint32_t nState, uint32_t nValue);
uint32_t GraphicsGetRenderState(uint32_t nState);
void GraphicsFlushRenderStates();

// A refused buffer is reported and answers INVALID_HANDLE. Destroying writes INVALID_HANDLE
// into the caller's handle.
uint32_t GraphicsCreateVertexBuffer(uint32_t nSize, uint32_t nVertexFormat, uint32_t bDynamic);
void GraphicsDestroyVertexBuffer(uint32_t& hVB);
void* GraphicsLockVertexBuffer(uint32_t hVB, uint32_t nOffset, uint32_t nSize);
void GraphicsUnlockVertexBuffer(uint32_t hVB);
void GraphicsSetStreamSource(uint32_t hVB, uint32_t nStream, uint32_t nStride);

// Index buffers are plain memory of 16-bit indices; indexed draws read the memory last set.
uint32_t GraphicsCreateIndexBuffer(uint32_t nIndexCount);
void GraphicsDestroyIndexBuffer(uint32_t& hIB);
void* GraphicsLockIndexBuffer(uint32_t hIB, uint32_t nOffset, uint32_t nSize);
void GraphicsUnlockIndexBuffer(uint32_t hIB);
void GraphicsSetIndices(uint32_t hIB);

// Counts are vertices or indices. The fourth word of the indexed user-pointer draw is unused.
void GraphicsDrawVertices(uint32_t nPrimitiveType, uint32_t nStartVertex, uint32_t nVertexCount);
void GraphicsDrawVerticesUP(uint32_t nPrimitiveType, uint32_t nVertexCount, const void* pVertexData,
                            uint32_t nStride);
void GraphicsDrawIndexedVertices(uint32_t nPrimitiveType, uint32_t nStartIndex, uint32_t nIndexCount);
void GraphicsDrawIndexedVerticesUP(uint32_t nPrimitiveType, uint32_t nIndexCount, const uint16_t* pIndexData,
                                   uint32_t nUnused, const void* pVertexData, uint32_t nStride);

// Draws reach only the rectangle of the viewport (pixels from its render target's top left
// corner) until it is taken away with nullptr.
void GraphicsSetScissor(const Platform::DeviceRect* pRect);

// Transform states: view 0, projection 1, world 6.
void GraphicsSetTransform(uint32_t nState, const Platform::DeviceMatrix* pMatrix);
void GraphicsGetTransform(uint32_t nState, Platform::DeviceMatrix* pMatrix);

// Shader code is assembled words; the declaration ends with 0xFFFFFFFF. A refused shader is
// reported and answers INVALID_HANDLE. Deleting writes 0 into the caller's handle; deleting 0
// does nothing.
uint32_t GraphicsCreateVertexShader(const uint32_t* pCode, const uint32_t* pDeclaration);
void GraphicsDeleteVertexShader(uint32_t& hVS);
// A vertex shader handle, or a vertex format word for drawing without a vertex shader.
void GraphicsSetVertexShader(uint32_t hVS);
// Registers are numbered from -96; nCount four-float registers.
void GraphicsSetVertexShaderConstant(int nRegister, const float* pData, uint32_t nCount);
uint32_t GraphicsCreatePixelShader(const uint32_t* pCode);
void GraphicsDeletePixelShader(uint32_t& hPS);
void GraphicsSetPixelShader(uint32_t hPS);
void GraphicsSetPixelShaderConstant(uint32_t nRegister, const float* pData, uint32_t nCount);
