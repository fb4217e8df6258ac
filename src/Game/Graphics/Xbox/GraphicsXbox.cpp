// The console level of the graphics layer (Graphics.h): its device functions, over the kit's
// console driver and its device.
#include "Game/Graphics/Graphics.h"

#include "Kits/RenderWare/RwXboxDevice.h"
#include "Kits/RenderWare/RwXboxDraw.h"
#include "Kits/RenderWare/RwXboxRenderState.h"
#include "Platform/Device/HandleTable.h"
#include "TAV/Core/Assert.h"

#include <span>
#include <unordered_map>
#include <vector>

namespace {

// The device's public numbering of vertex-shader constants starts here.
constexpr int FIRST_VERTEX_SHADER_CONSTANT = -96;
// More tokens than any declaration has: a stream, sixteen inputs and the end.
constexpr size_t MAX_DECLARATION_TOKENS = 32;

// Lets the result checks below read like the platform's own macro while leaving the test itself to
// Platform::Succeeded.
constexpr bool SUCCEEDED(uint32_t hr) { return Platform::Succeeded(hr); }

// The vertex buffers by their device handle, with whether each is dynamic.
std::unordered_map<uint32_t, bool> g_VertexBufferIsDynamic;
// Index memory by handle, and the memory that indexed draws read.
Platform::HandleTable<std::vector<uint16_t>> g_IndexMemory;
// Kept as a handle rather than a pointer, so each indexed draw looks the memory up afresh in
// g_IndexMemory.
uint32_t g_hCurrentIndices = INVALID_HANDLE;

// Asks the kit for the device on each call instead of keeping a copy. With no device it asserts
// and, if execution goes on, returns NULL, so callers test the result before using it.
Platform::Device* Device()
{
    Platform::Device* pDevice = RwXboxGetCurrentD3DDevice();
    TAV_ASSERT_MSG(pDevice != NULL, "the graphics layer is not open");
    return pDevice;
}

// The indices of the memory from nStart on, or NULL (asserted) when the count runs past it.
const uint16_t* IndexRange(uint32_t hIB, uint32_t nStart, uint32_t nCount)
{
    std::vector<uint16_t>* pIndices = g_IndexMemory.Find(hIB);
    if (!TAV_ASSERT_MSG(pIndices != NULL, "no index memory is set"))
        return nullptr;
    // Subtracting nStart, rather than adding it to nCount, keeps large values from wrapping round;
    // the first test makes the subtraction valid. With 100 indices, start 90 accepts a count of 10
    // and refuses 11.
    if (!TAV_ASSERT(nStart <= pIndices->size() && nCount <= pIndices->size() - nStart))
        return nullptr;
    return pIndices->data() + nStart;
}

} // namespace

void GraphicsClear(uint32_t nFlags, uint32_t nColor, float fZ, uint32_t nStencil)
{
    if (Platform::Device* pDevice = Device())
        pDevice->Clear(nFlags, nColor, fZ, nStencil);
}

void GraphicsPresent()
{
    if (Platform::Device* pDevice = Device())
        pDevice->Present();
}

// The value goes to the kit's cache of states, the same cache that GraphicsGetRenderState reads,
// and not directly to the device.
void GraphicsSetRenderState(uint32_t nState, uint32_t nValue) { RwXboxSetCachedRenderState(nState, nValue); }

uint32_t GraphicsGetRenderState(uint32_t nState)
{
    // Preset so that the result is defined even if the cache writes nothing back.
    uint32_t nValue = 0;
    RwXboxGetCachedRenderState(nState, &nValue);
    return nValue;
}

void GraphicsFlushRenderStates() { _rwXbFlushCacheBuffer(); }

uint32_t GraphicsCreateVertexBuffer(uint32_t nSize, uint32_t nVertexFormat, uint32_t bDynamic)
{
    Platform::Device* pDevice = Device();
    if (pDevice == nullptr)
        return INVALID_HANDLE;
    // The memory is write-only, so a caller must not count on reading vertices back through a
    // locked pointer.
    uint32_t nUsage = Platform::USAGE_WRITE_ONLY | (bDynamic ? Platform::USAGE_DYNAMIC : 0);
    uint32_t hVB = INVALID_HANDLE;
    uint32_t hr = pDevice->Buffers().Create(nSize, nUsage, nVertexFormat, hVB);
    if (!TAV_ASSERT(SUCCEEDED(hr)))
        return INVALID_HANDLE;
    // Recorded only after a successful creation, because GraphicsLockVertexBuffer picks its lock
    // flags from this entry.
    g_VertexBufferIsDynamic[hVB] = bDynamic != 0;
    return hVB;
}

void GraphicsDestroyVertexBuffer(uint32_t& hVB)
{
    if (!TAV_ASSERT(IS_VALID_HANDLE(hVB)))
        return;
    if (Platform::Device* pDevice = Device())
        pDevice->Buffers().Release(hVB);
    // Done outside the device test, so the entry and the caller's handle are cleared even when
    // there is no device to release the buffer on.
    g_VertexBufferIsDynamic.erase(hVB);
    hVB = INVALID_HANDLE;
}

// A caller that locks a dynamic buffer at a non-zero offset promises to leave alone the vertices
// already handed to the device, since the lock does not wait for them to be drawn.
void* GraphicsLockVertexBuffer(uint32_t hVB, uint32_t nOffset, uint32_t nSize)
{
    Platform::Device* pDevice = Device();
    if (pDevice == nullptr)
        return nullptr;
    auto it = g_VertexBufferIsDynamic.find(hVB);
    // A handle without an entry counts as static. For a dynamic buffer, offset 256 yields
    // LOCK_NO_OVERWRITE below and offset 0 yields no flag.
    bool bDynamic = it != g_VertexBufferIsDynamic.end() && it->second;
    // Writing past what the device still draws need not wait for it.
    uint32_t nFlags = bDynamic && nOffset != 0 ? Platform::LOCK_NO_OVERWRITE : 0;
    void* pData = nullptr;
    uint32_t hr = pDevice->Buffers().Lock(hVB, nOffset, nSize, nFlags, pData);
    TAV_ASSERT(SUCCEEDED(hr));
    return pData;
}

void GraphicsUnlockVertexBuffer(uint32_t hVB)
{
    if (Platform::Device* pDevice = Device())
        pDevice->Buffers().Unlock(hVB);
}

void GraphicsSetStreamSource(uint32_t hVB, uint32_t nStream, uint32_t nStride)
{
    if (Platform::Device* pDevice = Device())
        pDevice->SetStreamSource(nStream, hVB, nStride);
}

// The count is in 16-bit indices, not bytes, and they all start at zero. The memory belongs to
// g_IndexMemory, not to the device.
uint32_t GraphicsCreateIndexBuffer(uint32_t nIndexCount)
{
    return g_IndexMemory.Add(std::vector<uint16_t>(nIndexCount));
}

void GraphicsDestroyIndexBuffer(uint32_t& hIB)
{
    g_IndexMemory.Remove(hIB);
    hIB = INVALID_HANDLE;
}

void* GraphicsLockIndexBuffer(uint32_t hIB, uint32_t nOffset, uint32_t nSize)
{
    std::vector<uint16_t>* pIndices = g_IndexMemory.Find(hIB);
    if (!TAV_ASSERT(pIndices != NULL))
        return nullptr;
    size_t nBytes = pIndices->size() * sizeof(uint16_t);
    // Offset and size are in bytes here, unlike the creation count. Six indices make 12 bytes, so
    // offset 4 accepts a size of 8 and refuses 9.
    if (!TAV_ASSERT(nOffset <= nBytes && nSize <= nBytes - nOffset))
        return nullptr;
    return reinterpret_cast<uint8_t*>(pIndices->data()) + nOffset;
}

// Nothing to do, because the lock handed out the index memory itself and not a copy to be written
// back.
void GraphicsUnlockIndexBuffer(uint32_t) {}

// The handle is not checked here; a wrong one shows up at the next indexed draw, in IndexRange.
void GraphicsSetIndices(uint32_t hIB) { g_hCurrentIndices = hIB; }

void GraphicsDrawVertices(uint32_t nPrimitiveType, uint32_t nStartVertex, uint32_t nVertexCount)
{
    RwXboxDrawVertices(nPrimitiveType, nStartVertex, nVertexCount);
}

void GraphicsDrawVerticesUP(uint32_t nPrimitiveType, uint32_t nVertexCount, const void* pVertexData,
                              uint32_t nStride)
{
    RwXboxDrawVerticesUP(nPrimitiveType, nVertexCount, pVertexData, nStride);
}

void GraphicsDrawIndexedVertices(uint32_t nPrimitiveType, uint32_t nStartIndex, uint32_t nIndexCount)
{
    // A range that fails the check skips the draw altogether. The kit receives a pointer already
    // moved to nStartIndex, so it needs only the count.
    if (const uint16_t* pIndices = IndexRange(g_hCurrentIndices, nStartIndex, nIndexCount))
        RwXboxDrawIndexedVertices(nPrimitiveType, nIndexCount, pIndices);
}

void GraphicsDrawIndexedVerticesUP(uint32_t nPrimitiveType, uint32_t nIndexCount, const uint16_t* pIndexData,
                                     uint32_t /*nUnused*/, const void* pVertexData, uint32_t nStride)
{
    RwXboxDrawIndexedVerticesUP(nPrimitiveType, nIndexCount, pIndexData, pVertexData, nStride);
}

void GraphicsSetScissor(const Platform::DeviceRect* pRect)
{
    if (Platform::Device* pDevice = Device())
        pDevice->SetScissor(pRect);
}

void GraphicsSetTransform(uint32_t nState, const Platform::DeviceMatrix* pMatrix)
{
    // The matrix is dereferenced, so pMatrix must not be NULL, whereas GraphicsSetScissor passes
    // its pointer on as it is.
    if (Platform::Device* pDevice = Device())
        pDevice->SetTransform(nState, *pMatrix);
}

void GraphicsGetTransform(uint32_t nState, Platform::DeviceMatrix* pMatrix)
{
    // Without a device the caller's matrix keeps its former content.
    if (Platform::Device* pDevice = Device())
        pDevice->GetTransform(nState, *pMatrix);
}

uint32_t GraphicsCreateVertexShader(const uint32_t* pCode, const uint32_t* pDeclaration)
{
    Platform::Device* pDevice = Device();
    if (pDevice == nullptr || !TAV_ASSERT(pDeclaration != NULL))
        return INVALID_HANDLE;
    size_t nTokens = 0;
    // The declaration carries no length, so its end token is searched for; the limit stops the
    // scan if that token does not turn up.
    while (nTokens < MAX_DECLARATION_TOKENS && pDeclaration[nTokens] != Platform::DECLARATION_END)
        ++nTokens;
    // The added one takes the end token into the span: three tokens before the end give a span of
    // four. If no end was found, the minimum holds the span at 32.
    std::span<const uint32_t> declaration(pDeclaration, std::min(nTokens + 1, MAX_DECLARATION_TOKENS));
    uint32_t hVS = INVALID_HANDLE;
    uint32_t hr = pDevice->Shaders().CreateVertexShader(declaration, pCode, hVS);
    TAV_ASSERT(SUCCEEDED(hr));
    return hVS;
}

void GraphicsDeleteVertexShader(uint32_t& hVS)
{
    // Both 0 and INVALID_HANDLE mean that there is nothing to delete, so repeated deletion through
    // the same variable does nothing.
    if (hVS != 0 && IS_VALID_HANDLE(hVS))
        if (Platform::Device* pDevice = Device())
            pDevice->Shaders().DeleteVertexShader(hVS);
    // Resets to 0, not to INVALID_HANDLE as the buffer functions do.
    hVS = 0;
}

void GraphicsSetVertexShader(uint32_t hVS) { RwXboxSetCurrentVertexShader(hVS); }

void GraphicsSetVertexShaderConstant(int nRegister, const float* pData, uint32_t nCount)
{
    // Shifts the public register numbers to ones that start at zero: -96 becomes 0, 0 becomes 96
    // and 95 becomes 191.
    if (Platform::Device* pDevice = Device())
        pDevice->Shaders().SetVertexShaderConstant(static_cast<uint32_t>(nRegister - FIRST_VERTEX_SHADER_CONSTANT),
                                                   pData, nCount);
}

uint32_t GraphicsCreatePixelShader(const uint32_t* pCode)
{
    Platform::Device* pDevice = Device();
    if (pDevice == nullptr)
        return INVALID_HANDLE;
    // Stays the result if the creation fails without writing a handle, since failure is only
    // asserted and not returned separately.
    uint32_t hPS = INVALID_HANDLE;
    uint32_t hr = pDevice->Shaders().CreatePixelShader(pCode, hPS);
    TAV_ASSERT(SUCCEEDED(hr));
    return hPS;
}

void GraphicsDeletePixelShader(uint32_t& hPS)
{
    if (hPS != 0 && IS_VALID_HANDLE(hPS))
        if (Platform::Device* pDevice = Device())
            pDevice->Shaders().DeletePixelShader(hPS);
    hPS = 0;
}

void GraphicsSetPixelShader(uint32_t hPS) { RwXboxSetCurrentPixelShader(hPS); }

void GraphicsSetPixelShaderConstant(uint32_t nRegister, const float* pData, uint32_t nCount)
{
    // Pixel-shader registers are passed unchanged, without the shift that vertex-shader constants
    // get.
    if (Platform::Device* pDevice = Device())
        pDevice->Shaders().SetPixelShaderConstant(nRegister, pData, nCount);
}
