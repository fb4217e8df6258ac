/*
 * Forwards draw calls and shader changes to the current device and reduces its result to true or
 * false. The device is looked up afresh at every call, so no pointer outlives a closed engine.
 * Without a device, the call is reported under its own name and answers false.
 */
#include "Kits/RenderWare/RwXboxDraw.h"

#include "Kits/RenderWare/RwDebug.h"
#include "Kits/RenderWare/RwXboxDevice.h"

namespace {

// Answers the current device, or NULL after reporting pFunction, the name of the kit call that
// needed it.
Platform::Device* DrawDevice(const char* pFunction)
{
    Platform::Device* pDevice = RwXboxGetCurrentD3DDevice();
    if (pDevice == nullptr)
        RwDebugSendMessage(rwDEBUGERROR, pFunction, "the engine is not open");
    return pDevice;
}

} // namespace

bool RwXboxDrawVertices(uint32_t nPrimitiveType, uint32_t nStartVertex, uint32_t nVertexCount)
{
    Platform::Device* pDevice = DrawDevice("RwXboxDrawVertices");
    // The NULL test comes first and ends the expression, so a missing device is never called.
    return pDevice != nullptr &&
           Platform::Succeeded(pDevice->DrawVertices(nPrimitiveType, nStartVertex, nVertexCount));
}

bool RwXboxDrawVerticesUP(uint32_t nPrimitiveType, uint32_t nVertexCount, const void* pVertexData, uint32_t nStride)
{
    Platform::Device* pDevice = DrawDevice("RwXboxDrawVerticesUP");
    return pDevice != nullptr &&
           Platform::Succeeded(pDevice->DrawVerticesUP(nPrimitiveType, nVertexCount, pVertexData, nStride));
}

// Only the indices travel with this call; the vertices are not passed, unlike in the UP form
// below, which takes both from the caller's memory.
bool RwXboxDrawIndexedVertices(uint32_t nPrimitiveType, uint32_t nIndexCount, const uint16_t* pIndexData)
{
    Platform::Device* pDevice = DrawDevice("RwXboxDrawIndexedVertices");
    return pDevice != nullptr &&
           Platform::Succeeded(pDevice->DrawIndexedVertices(nPrimitiveType, nIndexCount, pIndexData));
}

bool RwXboxDrawIndexedVerticesUP(uint32_t nPrimitiveType, uint32_t nIndexCount, const uint16_t* pIndexData,
                                 const void* pVertexData, uint32_t nStride)
{
    Platform::Device* pDevice = DrawDevice("RwXboxDrawIndexedVerticesUP");
    return pDevice != nullptr && Platform::Succeeded(pDevice->DrawIndexedVerticesUP(
                                     nPrimitiveType, nIndexCount, pIndexData, pVertexData, nStride));
}

// The handle goes to the device at once, without a comparison or the flush that cached render
// states wait for.
bool RwXboxSetCurrentVertexShader(uint32_t hShader)
{
    Platform::Device* pDevice = DrawDevice("RwXboxSetCurrentVertexShader");
    return pDevice != nullptr && Platform::Succeeded(pDevice->SetVertexShader(hShader));
}

bool RwXboxSetCurrentPixelShader(uint32_t hShader)
{
    Platform::Device* pDevice = DrawDevice("RwXboxSetCurrentPixelShader");
    return pDevice != nullptr && Platform::Succeeded(pDevice->SetPixelShader(hShader));
}
