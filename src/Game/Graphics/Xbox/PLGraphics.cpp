/*
 * Opens the kit's engine on the console device and forwards drawing, state, buffer and shader
 * calls to it. PLGraphicsOpen fills the display record and device configuration, then opens and
 * starts the engine; calls that need the device assert until the kit has one. Vertex buffers and
 * shaders live on the device, while index memory is ordinary program memory in a table private to
 * this code, read when an indexed draw is made. Handles for index memory must therefore come from
 * PLGraphicsCreateIndexBuffer, and PLGraphicsSetIndices must come before an indexed draw.
 */
#include "Game/Graphics/Xbox/PLGraphics.h"

#include "Kits/RenderWare/RwEngine.h"
#include "Kits/RenderWare/RwXboxDraw.h"
#include "Kits/RenderWare/RwXboxRenderState.h"
#include "Platform/Device/HandleTable.h"
#include "Platform/System/FatalExit.h"
#include "Platform/System/VideoStandard.h"
#include "TAV/Core/Assert.h"

#include <span>
#include <unordered_map>
#include <vector>

// Filled by PLGraphicsSetupDisplayMode; until then it holds no mode.
TDisplayMode g_DisplayMode;

namespace {

// The device's public numbering of vertex-shader constants starts here.
constexpr int FIRST_VERTEX_SHADER_CONSTANT = -96;
// More tokens than any declaration has: a stream, sixteen inputs and the end.
constexpr size_t MAX_DECLARATION_TOKENS = 32;

constexpr uint32_t PRESENT_INTERLACED = 0x20;
// Direct3D's value for presenting at once, without waiting for the vertical blank.
constexpr uint32_t PRESENT_INTERVAL_IMMEDIATE = 0x80000000;
// With this swap effect the back buffer's content is undefined after a present, so each frame must
// be drawn in full.
constexpr uint32_t SWAP_EFFECT_DISCARD = 1;

constexpr bool SUCCEEDED(uint32_t hr) { return Platform::Succeeded(hr); }

// The vertex buffers by their device handle, with whether each is dynamic.
std::unordered_map<uint32_t, bool> g_VertexBufferIsDynamic;
// Index memory by handle, and the memory that indexed draws read.
Platform::HandleTable<std::vector<uint16_t>> g_IndexMemory;
// Selects the memory by handle; PLGraphicsDrawIndexedVertices resolves it at the time of the draw,
// not when it is set.
uint32_t g_hCurrentIndices = INVALID_HANDLE;

// Used wherever a missing device is a caller's mistake. The assertion reports it, and the NULL
// result lets the caller skip its work if execution continues.
Platform::Device* Device()
{
    Platform::Device* pDevice = RwXboxGetCurrentD3DDevice();
    TAV_ASSERT_MSG(pDevice != NULL, "the graphics layer is not open");
    return pDevice;
}

// For start-up steps without which nothing can run: it ends the program and passes on the name of
// the failed step.
void Require(bool bSucceeded, const char* pStep)
{
    if (!bSucceeded)
        Platform::FatalExit(pStep);
}

// The indices of the memory from nStart on, or NULL (asserted) when the count runs past it.
const uint16_t* IndexRange(uint32_t hIB, uint32_t nStart, uint32_t nCount)
{
    std::vector<uint16_t>* pIndices = g_IndexMemory.Find(hIB);
    if (!TAV_ASSERT_MSG(pIndices != NULL, "no index memory is set"))
        return nullptr;
    // Written without nStart + nCount, which could wrap in 32 bits. With 12 indices, start 6 and
    // count 6 pass, while start 6 and count 7 fail; start 12 passes only with count 0.
    if (!TAV_ASSERT(nStart <= pIndices->size() && nCount <= pIndices->size() - nStart))
        return nullptr;
    return pIndices->data() + nStart;
}

} // namespace

void PLGraphicsSetupDisplayMode(RwXboxDeviceConfig& config)
{
    // These depths describe the formats chosen below, 32 bits for A8R8G8B8 and 24 plus 8 for
    // D24S8, so the record and the configuration must be changed together.
    g_DisplayMode.m_nColorDepth = 32;
    g_DisplayMode.m_nZDepth = 24;
    g_DisplayMode.m_nStencilDepth = 8;

    // The defaults come first, because filling them in later would overwrite the settings that
    // follow.
    RwXboxDeviceConfigGetDefaultValues(&config);
    config.backBufferFormat = rwXBOX_FORMAT_A8R8G8B8;
    config.backBufferCount = 1;
    config.multiSampleType = rwXBOX_MULTISAMPLE_NONE;
    config.swapEffect = SWAP_EFFECT_DISCARD;
    config.depthStencilFormat = rwXBOX_FORMAT_D24S8;

    // Both conditions are needed: a PAL console with the 60 Hz option set runs at 60. The outcome
    // affects only the refresh rate, not the picture size.
    bool bPal50 = Platform::GetVideoStandard() == Platform::VIDEO_STANDARD_PAL_I &&
                  (Platform::GetVideoFlags() & Platform::VIDEO_FLAG_PAL_60HZ) == 0;
    uint32_t nRefreshRate = bPal50 ? 50 : 60;
    g_DisplayMode.m_nWidth = 720;
    g_DisplayMode.m_nHeight = 480;

    config.backBufferWidth = g_DisplayMode.m_nWidth;
    config.backBufferHeight = g_DisplayMode.m_nHeight;
    config.presentationFlags = PRESENT_INTERLACED;
    config.refreshRate = nRefreshRate;
    // The shape of the screen, not the ratio of the pixels: 720 / 480 is 1.5, so pixels are not
    // square and projections should not derive the aspect from the size.
    g_DisplayMode.m_fScreenAspect = 4.0f / 3.0f;
    config.presentationInterval = PRESENT_INTERVAL_IMMEDIATE;
}

// Expects the kit to be initialised already, with its plug-ins attached, as RenderWare requires
// before its engine is opened.
void PLGraphicsOpen()
{
    RwXboxDeviceConfig config;
    PLGraphicsSetupDisplayMode(config);
    RwEngineOpenParams params{&config};
    // Opening must precede starting. The configuration is a local that params points to, so it has
    // to stay in scope during this call.
    Require(RwEngineOpen(&params), "PLGraphicsOpen: RwEngineOpen failed");
    Require(RwEngineStart(), "PLGraphicsOpen: RwEngineStart failed");
}

void PLGraphicsClose() {}

// Unlike Device, this does not assert, so a caller can use it to ask whether a device exists.
Platform::Device* PLGraphicsGetDevice() { return RwXboxGetCurrentD3DDevice(); }

void PLGraphicsClear(uint32_t nFlags, uint32_t nColor, float fZ, uint32_t nStencil)
{
    if (Platform::Device* pDevice = Device())
        pDevice->Clear(nFlags, nColor, fZ, nStencil);
}

void PLGraphicsPresent()
{
    if (Platform::Device* pDevice = Device())
        pDevice->Present();
}

// Writes to the kit's state cache; code that sets a state on the device behind its back would
// leave PLGraphicsGetRenderState answering the old value.
void PLGraphicsSetRenderState(uint32_t nState, uint32_t nValue) { RwXboxSetCachedRenderState(nState, nValue); }

uint32_t PLGraphicsGetRenderState(uint32_t nState)
{
    uint32_t nValue = 0;
    RwXboxGetCachedRenderState(nState, &nValue);
    return nValue;
}

void PLGraphicsFlushRenderStates() { _rwXbFlushCacheBuffer(); }

uint32_t PLGraphicsCreateVertexBuffer(uint32_t nSize, uint32_t nVertexFormat, uint32_t bDynamic)
{
    Platform::Device* pDevice = Device();
    if (pDevice == nullptr)
        return INVALID_HANDLE;
    // Any non-zero bDynamic counts as dynamic. Locked memory is for writing only, in either case.
    uint32_t nUsage = Platform::USAGE_WRITE_ONLY | (bDynamic ? Platform::USAGE_DYNAMIC : 0);
    uint32_t hVB = INVALID_HANDLE;
    uint32_t hr = pDevice->Buffers().Create(nSize, nUsage, nVertexFormat, hVB);
    if (!TAV_ASSERT(SUCCEEDED(hr)))
        return INVALID_HANDLE;
    // The lock function has only the handle to go by, so the dynamic flag is kept here under it.
    // Assigning also replaces an older entry if a handle number comes round again.
    g_VertexBufferIsDynamic[hVB] = bDynamic != 0;
    return hVB;
}

void PLGraphicsDestroyVertexBuffer(uint32_t& hVB)
{
    // An invalid handle is asserted and left alone, so destroying the same variable twice is
    // reported, unlike deleting a shader twice.
    if (!TAV_ASSERT(IS_VALID_HANDLE(hVB)))
        return;
    if (Platform::Device* pDevice = Device())
        pDevice->Buffers().Release(hVB);
    g_VertexBufferIsDynamic.erase(hVB);
    hVB = INVALID_HANDLE;
}

void* PLGraphicsLockVertexBuffer(uint32_t hVB, uint32_t nOffset, uint32_t nSize)
{
    Platform::Device* pDevice = Device();
    if (pDevice == nullptr)
        return nullptr;
    auto it = g_VertexBufferIsDynamic.find(hVB);
    // A buffer not created through PLGraphicsCreateVertexBuffer has no entry and is locked as a
    // static one, without flags.
    bool bDynamic = it != g_VertexBufferIsDynamic.end() && it->second;
    // Writing past what the device still draws need not wait for it.
    uint32_t nFlags = bDynamic && nOffset != 0 ? Platform::LOCK_NO_OVERWRITE : 0;
    // Remains NULL if a failed lock writes nothing, so callers can test the returned pointer.
    void* pData = nullptr;
    uint32_t hr = pDevice->Buffers().Lock(hVB, nOffset, nSize, nFlags, pData);
    TAV_ASSERT(SUCCEEDED(hr));
    return pData;
}

void PLGraphicsUnlockVertexBuffer(uint32_t hVB)
{
    if (Platform::Device* pDevice = Device())
        pDevice->Buffers().Unlock(hVB);
}

void PLGraphicsSetStreamSource(uint32_t hVB, uint32_t nStream, uint32_t nStride)
{
    if (Platform::Device* pDevice = Device())
        pDevice->SetStreamSource(nStream, hVB, nStride);
}

uint32_t PLGraphicsCreateIndexBuffer(uint32_t nIndexCount)
{
    // Sized in indices and filled with zeros; locking, in contrast, measures in bytes.
    return g_IndexMemory.Add(std::vector<uint16_t>(nIndexCount));
}

void PLGraphicsDestroyIndexBuffer(uint32_t& hIB)
{
    g_IndexMemory.Remove(hIB);
    hIB = INVALID_HANDLE;
}

void* PLGraphicsLockIndexBuffer(uint32_t hIB, uint32_t nOffset, uint32_t nSize)
{
    std::vector<uint16_t>* pIndices = g_IndexMemory.Find(hIB);
    if (!TAV_ASSERT(pIndices != NULL))
        return nullptr;
    size_t nBytes = pIndices->size() * sizeof(uint16_t);
    // The same wrap-proof form as in IndexRange, in bytes. For 100 indices there are 200 bytes:
    // offset 150 allows a size up to 50.
    if (!TAV_ASSERT(nOffset <= nBytes && nSize <= nBytes - nOffset))
        return nullptr;
    // Stepping in bytes needs the cast, since adding to a pointer to 16-bit indices would move
    // twice as far.
    return reinterpret_cast<uint8_t*>(pIndices->data()) + nOffset;
}

void PLGraphicsUnlockIndexBuffer(uint32_t) {}

void PLGraphicsSetIndices(uint32_t hIB) { g_hCurrentIndices = hIB; }

void PLGraphicsDrawVertices(uint32_t nPrimitiveType, uint32_t nStartVertex, uint32_t nVertexCount)
{
    RwXboxDrawVertices(nPrimitiveType, nStartVertex, nVertexCount);
}

void PLGraphicsDrawVerticesUP(uint32_t nPrimitiveType, uint32_t nVertexCount, const void* pVertexData,
                              uint32_t nStride)
{
    RwXboxDrawVerticesUP(nPrimitiveType, nVertexCount, pVertexData, nStride);
}

void PLGraphicsDrawIndexedVertices(uint32_t nPrimitiveType, uint32_t nStartIndex, uint32_t nIndexCount)
{
    // The draw is dropped when no valid range is found. Only indices come from here; the vertices
    // come from the stream set with PLGraphicsSetStreamSource.
    if (const uint16_t* pIndices = IndexRange(g_hCurrentIndices, nStartIndex, nIndexCount))
        RwXboxDrawIndexedVertices(nPrimitiveType, nIndexCount, pIndices);
}

void PLGraphicsDrawIndexedVerticesUP(uint32_t nPrimitiveType, uint32_t nIndexCount, const uint16_t* pIndexData,
                                     uint32_t /*nUnused*/, const void* pVertexData, uint32_t nStride)
{
    RwXboxDrawIndexedVerticesUP(nPrimitiveType, nIndexCount, pIndexData, pVertexData, nStride);
}

void PLGraphicsSetTransform(uint32_t nState, const Platform::DeviceMatrix* pMatrix)
{
    // Needs a non-NULL matrix, because the device takes it by reference.
    if (Platform::Device* pDevice = Device())
        pDevice->SetTransform(nState, *pMatrix);
}

void PLGraphicsGetTransform(uint32_t nState, Platform::DeviceMatrix* pMatrix)
{
    if (Platform::Device* pDevice = Device())
        pDevice->GetTransform(nState, *pMatrix);
}

uint32_t PLGraphicsCreateVertexShader(const uint32_t* pCode, const uint32_t* pDeclaration)
{
    Platform::Device* pDevice = Device();
    if (pDevice == nullptr || !TAV_ASSERT(pDeclaration != NULL))
        return INVALID_HANDLE;
    size_t nTokens = 0;
    // Testing the limit first keeps the scan from reading a token beyond the 32nd.
    while (nTokens < MAX_DECLARATION_TOKENS && pDeclaration[nTokens] != Platform::DECLARATION_END)
        ++nTokens;
    // Includes the end token when there is one: a declaration that ends at its sixth token gives
    // nTokens 5 and a span of 6.
    std::span<const uint32_t> declaration(pDeclaration, std::min(nTokens + 1, MAX_DECLARATION_TOKENS));
    uint32_t hVS = INVALID_HANDLE;
    uint32_t hr = pDevice->Shaders().CreateVertexShader(declaration, pCode, hVS);
    TAV_ASSERT(SUCCEEDED(hr));
    return hVS;
}

void PLGraphicsDeleteVertexShader(uint32_t& hVS)
{
    if (hVS != 0 && IS_VALID_HANDLE(hVS))
        if (Platform::Device* pDevice = Device())
            pDevice->Shaders().DeleteVertexShader(hVS);
    // Runs whether or not anything was deleted, so the caller's variable ends up as 0 in each
    // case.
    hVS = 0;
}

void PLGraphicsSetVertexShader(uint32_t hVS) { RwXboxSetCurrentVertexShader(hVS); }

void PLGraphicsSetVertexShaderConstant(int nRegister, const float* pData, uint32_t nCount)
{
    if (Platform::Device* pDevice = Device())
        pDevice->Shaders().SetVertexShaderConstant(static_cast<uint32_t>(nRegister - FIRST_VERTEX_SHADER_CONSTANT),
                                                   pData, nCount);
}

uint32_t PLGraphicsCreatePixelShader(const uint32_t* pCode)
{
    Platform::Device* pDevice = Device();
    if (pDevice == nullptr)
        return INVALID_HANDLE;
    uint32_t hPS = INVALID_HANDLE;
    uint32_t hr = pDevice->Shaders().CreatePixelShader(pCode, hPS);
    // Failure is asserted but execution may go on, so the caller should still check the returned
    // handle.
    TAV_ASSERT(SUCCEEDED(hr));
    return hPS;
}

void PLGraphicsDeletePixelShader(uint32_t& hPS)
{
    // Zero stands for no shader and is skipped along with INVALID_HANDLE, so a variable that never
    // held a shader can be passed.
    if (hPS != 0 && IS_VALID_HANDLE(hPS))
        if (Platform::Device* pDevice = Device())
            pDevice->Shaders().DeletePixelShader(hPS);
    hPS = 0;
}

void PLGraphicsSetPixelShader(uint32_t hPS) { RwXboxSetCurrentPixelShader(hPS); }

void PLGraphicsSetPixelShaderConstant(uint32_t nRegister, const float* pData, uint32_t nCount)
{
    if (Platform::Device* pDevice = Device())
        pDevice->Shaders().SetPixelShaderConstant(nRegister, pData, nCount);
}
