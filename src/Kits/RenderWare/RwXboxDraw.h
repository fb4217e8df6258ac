#pragma once
// The console driver's draw calls and current shaders, straight to the device. Counts are
// vertices or indices; indices are 16-bit. Each answers false when the device refused the call
// (the device says why); cached render states are not flushed here, the callers flush first.
#include <cstdint>

bool RwXboxDrawVertices(uint32_t nPrimitiveType, uint32_t nStartVertex, uint32_t nVertexCount);
bool RwXboxDrawVerticesUP(uint32_t nPrimitiveType, uint32_t nVertexCount, const void* pVertexData,
                          uint32_t nStride);
bool RwXboxDrawIndexedVertices(uint32_t nPrimitiveType, uint32_t nIndexCount, const uint16_t* pIndexData);
bool RwXboxDrawIndexedVerticesUP(uint32_t nPrimitiveType, uint32_t nIndexCount, const uint16_t* pIndexData,
                                 const void* pVertexData, uint32_t nStride);

// A vertex shader handle or a vertex format word; a pixel shader handle or 0.
bool RwXboxSetCurrentVertexShader(uint32_t hShader);
bool RwXboxSetCurrentPixelShader(uint32_t hShader);
