/*
 * Draws the caller's vertices as lines or triangles with position and colour only. One global
 * batch carries the vertex pointer, count, world matrix and flags from call to call: opening fills
 * it, each draw converts the vertices and sends them to the device, and ending clears it. A draw
 * that fails leaves the batch open, so it must still be ended before another can start.
 */
#include "Kits/RenderWare/RwIm3D.h"

#include "Kits/RenderWare/RwDebug.h"
#include "Kits/RenderWare/RwXboxDevice.h"
#include "Kits/RenderWare/RwXboxDraw.h"
#include "Kits/RenderWare/RwXboxRenderState.h"
#include "Platform/Device/VertexLayout.h"

#include <vector>

namespace {

// Must match DEVICE_VERTEX_FORMAT member for member, as the draw passes it as raw memory with its
// size as the stride. Normals and texture coordinates are left out.
struct DeviceVertex {
    float x, y, z;
    uint32_t color;
};
constexpr uint32_t DEVICE_VERTEX_FORMAT = Platform::FORMAT_XYZ | Platform::FORMAT_DIFFUSE;
constexpr uint32_t OPAQUE_WHITE = 0xFFFFFFFF;

struct Batch {
    bool bOpen = false;
    // Borrowed from the caller and read afresh by each draw, so changes made between two draws
    // show in the second.
    const RwIm3DVertex* pVertices = nullptr;
    uint32_t nCount = 0;
    Platform::DeviceMatrix world{};
    uint32_t nFlags = 0;
};
Batch g_Batch;

// The device's primitive for the kit's, with the fewest vertices that draw one.
bool DevicePrimitive(RwPrimitiveType eType, uint32_t& nPrimitive, uint32_t& nMinimum)
{
    switch (eType) {
    case rwPRIMTYPELINELIST: nPrimitive = Platform::Primitive::LINE_LIST; nMinimum = 2; return true;
    case rwPRIMTYPEPOLYLINE: nPrimitive = Platform::Primitive::LINE_STRIP; nMinimum = 2; return true;
    case rwPRIMTYPETRILIST: nPrimitive = Platform::Primitive::TRIANGLE_LIST; nMinimum = 3; return true;
    }
    // Reached for a value outside the enum; both outputs are then untouched.
    return false;
}

// The device drawing the batch: its world transform and shaders come back afterwards.
class BatchSetup {
public:
    explicit BatchSetup(Platform::Device& device) : m_Device(device)
    {
        // The old state is read before anything is changed, so the destructor has the true values
        // to put back.
        m_Device.GetTransform(Platform::Transform::WORLD, m_World);
        m_Device.SetTransform(Platform::Transform::WORLD, g_Batch.world);
        m_hVertexShader = m_Device.GetVertexShader();
        m_hPixelShader = m_Device.GetPixelShader();
        _rwXbFlushCacheBuffer();
        // The vertex format is passed where a shader handle goes, so the destructor can restore
        // the earlier handle through the same call.
        RwXboxSetCurrentVertexShader(DEVICE_VERTEX_FORMAT);
        RwXboxSetCurrentPixelShader(0);
    }

    ~BatchSetup()
    {
        RwXboxSetCurrentPixelShader(m_hPixelShader);
        RwXboxSetCurrentVertexShader(m_hVertexShader);
        m_Device.SetTransform(Platform::Transform::WORLD, m_World);
    }

    // A copy would put the saved state back a second time, when it may no longer be current.
    BatchSetup(const BatchSetup&) = delete;
    BatchSetup& operator=(const BatchSetup&) = delete;

private:
    Platform::Device& m_Device;
    Platform::DeviceMatrix m_World{};
    uint32_t m_hVertexShader = 0;
    uint32_t m_hPixelShader = 0;
};

} // namespace

void* RwIm3DTransform(RwIm3DVertex* pVertices, uint32_t nCount, const RwMatrix* pLTM, uint32_t nFlags)
{
    if (pVertices == nullptr || nCount == 0) {
        RwDebugSendMessage(rwDEBUGERROR, "RwIm3DTransform", "no vertices");
        return nullptr;
    }
    if (g_Batch.bOpen) {
        RwDebugSendMessage(rwDEBUGERROR, "RwIm3DTransform", "the previous batch has not ended");
        return nullptr;
    }
    if (RwXboxGetCurrentD3DDevice() == nullptr) {
        RwDebugSendMessage(rwDEBUGERROR, "RwIm3DTransform", "the engine is not open");
        return nullptr;
    }
    // Only the matrix made from pLTM is stored, not the pointer, while pVertices is kept as given.
    g_Batch = {true, pVertices, nCount, _rwXboxDeviceMatrix(pLTM), nFlags};
    return pVertices;
}

bool RwIm3DRenderPrimitive(RwPrimitiveType eType)
{
    if (!g_Batch.bOpen) {
        RwDebugSendMessage(rwDEBUGERROR, "RwIm3DRenderPrimitive", "no batch is open");
        return false;
    }
    uint32_t nPrimitive = 0;
    uint32_t nMinimum = 0;
    if (!DevicePrimitive(eType, nPrimitive, nMinimum)) {
        RwDebugSendMessage(rwDEBUGERROR, "RwIm3DRenderPrimitive", "unknown primitive type %d", static_cast<int>(eType));
        return false;
    }
    // Only the lower limit is tested: 2 vertices are refused for a triangle list, while 4 are
    // passed on as they are.
    if (g_Batch.nCount < nMinimum) {
        RwDebugSendMessage(rwDEBUGERROR, "RwIm3DRenderPrimitive", "%u vertices draw no primitive", g_Batch.nCount);
        return false;
    }
    Platform::Device* pDevice = RwXboxGetCurrentD3DDevice();
    if (pDevice == nullptr) {
        RwDebugSendMessage(rwDEBUGERROR, "RwIm3DRenderPrimitive", "the engine is not open");
        return false;
    }
    bool bColored = (g_Batch.nFlags & rwIM3D_VERTEXRGBA) != 0;
    // Converted into a temporary array on each draw; the caller's vertices are not written to.
    std::vector<DeviceVertex> vertices(g_Batch.nCount);
    for (uint32_t i = 0; i < g_Batch.nCount; ++i) {
        const RwIm3DVertex& v = g_Batch.pVertices[i];
        vertices[i] = {v.objVertex.x, v.objVertex.y, v.objVertex.z, bColored ? v.color : OPAQUE_WHITE};
    }
    // Lives until the function returns, so the draw runs under the batch's state and its result is
    // taken before the destructor restores the device.
    BatchSetup setup(*pDevice);
    return RwXboxDrawVerticesUP(nPrimitive, g_Batch.nCount, vertices.data(), sizeof(DeviceVertex));
}

bool RwIm3DEnd()
{
    if (!g_Batch.bOpen) {
        RwDebugSendMessage(rwDEBUGERROR, "RwIm3DEnd", "no batch is open");
        return false;
    }
    // A default batch is closed and holds no vertex pointer, so from here on the caller may free
    // or reuse the vertices.
    g_Batch = {};
    return true;
}
