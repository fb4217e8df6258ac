#pragma once
// The console level of the graphics layer: the twins of the Graphics functions, over the kit's
// console driver and its device.
#include "Game/Graphics/Graphics.h"
#include "Kits/RenderWare/RwXboxDevice.h"

// The display-mode record that GraphicsGetDisplayMode answers.
extern TDisplayMode g_DisplayMode;

// Fills the display-mode record and the device configuration for the console's video mode:
// 720 x 480, 50 Hz on a PAL console without its 60 Hz option, else 60 Hz.
void PLGraphicsSetupDisplayMode(RwXboxDeviceConfig& config);

// Opens and starts the kit on the device; a failure ends the program.
void PLGraphicsOpen();
void PLGraphicsClose();
Platform::Device* PLGraphicsGetDevice();

void PLGraphicsClear(uint32_t nFlags, uint32_t nColor, float fZ, uint32_t nStencil);
void PLGraphicsPresent();
void PLGraphicsSetRenderState(uint32_t nState, uint32_t nValue);
uint32_t PLGraphicsGetRenderState(uint32_t nState);
void PLGraphicsFlushRenderStates();

uint32_t PLGraphicsCreateVertexBuffer(uint32_t nSize, uint32_t nVertexFormat, uint32_t bDynamic);
void PLGraphicsDestroyVertexBuffer(uint32_t& hVB);
void* PLGraphicsLockVertexBuffer(uint32_t hVB, uint32_t nOffset, uint32_t nSize);
void PLGraphicsUnlockVertexBuffer(uint32_t hVB);
void PLGraphicsSetStreamSource(uint32_t hVB, uint32_t nStream, uint32_t nStride);

uint32_t PLGraphicsCreateIndexBuffer(uint32_t nIndexCount);
void PLGraphicsDestroyIndexBuffer(uint32_t& hIB);
void* PLGraphicsLockIndexBuffer(uint32_t hIB, uint32_t nOffset, uint32_t nSize);
void PLGraphicsUnlockIndexBuffer(uint32_t hIB);
void PLGraphicsSetIndices(uint32_t hIB);

void PLGraphicsDrawVertices(uint32_t nPrimitiveType, uint32_t nStartVertex, uint32_t nVertexCount);
void PLGraphicsDrawVerticesUP(uint32_t nPrimitiveType, uint32_t nVertexCount, const void* pVertexData,
                              uint32_t nStride);
void PLGraphicsDrawIndexedVertices(uint32_t nPrimitiveType, uint32_t nStartIndex, uint32_t nIndexCount);
void PLGraphicsDrawIndexedVerticesUP(uint32_t nPrimitiveType, uint32_t nIndexCount, const uint16_t* pIndexData,
                                     uint32_t nUnused, const void* pVertexData, uint32_t nStride);

void PLGraphicsSetTransform(uint32_t nState, const Platform::DeviceMatrix* pMatrix);
void PLGraphicsGetTransform(uint32_t nState, Platform::DeviceMatrix* pMatrix);

uint32_t PLGraphicsCreateVertexShader(const uint32_t* pCode, const uint32_t* pDeclaration);
void PLGraphicsDeleteVertexShader(uint32_t& hVS);
void PLGraphicsSetVertexShader(uint32_t hVS);
void PLGraphicsSetVertexShaderConstant(int nRegister, const float* pData, uint32_t nCount);
uint32_t PLGraphicsCreatePixelShader(const uint32_t* pCode);
void PLGraphicsDeletePixelShader(uint32_t& hPS);
void PLGraphicsSetPixelShader(uint32_t hPS);
void PLGraphicsSetPixelShaderConstant(uint32_t nRegister, const float* pData, uint32_t nCount);
