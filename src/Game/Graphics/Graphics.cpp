#include "Game/Graphics/Graphics.h"

#include "Game/Graphics/DebugDisplay.h"
#include "Game/Graphics/Xbox/PLGraphics.h"
#include "Game/Shader/Shader.h"
#include "Kits/RenderWare/RpPluginAttach.h"
#include "Kits/RenderWare/RwDebug.h"
#include "Kits/RenderWare/RwEngine.h"
#include "Kits/RenderWare/RwImage.h"
#include "Kits/RenderWare/RwString.h"
#include "Kits/RenderWare/RwTextureMipmap.h"
#include "Platform/System/FatalExit.h"
#include "TAV/Core/Assert.h"
#include "TAV/Core/DebugPrint.h"
#include "TAV/Core/PathResolver.h"

#include <string>

// The kit's image search path: the texture folders, separated by ';'.
char g_sImagePath[780];

namespace {

constexpr uint32_t RESOURCE_ARENA_SIZE = 0x1000000;

void Require(bool bSucceeded, const char* pStep)
{
    if (bSucceeded)
        return;
    char sText[128];
    rwsprintf(sText, sizeof(sText), "GraphicsOpen: %s failed", pStep);
    Platform::FatalExit(sText);
}

// The kit's assertions and errors are the framework's assertions; its messages and traces are
// only printed.
void GraphicsDebugHandler(RwDebugType eType, const char* pText)
{
    DebugPrint("%s\n", pText);
    if (eType == rwDEBUGASSERT || eType == rwDEBUGERROR)
        static_cast<void>(TAV_ASSERT_MSG(false, FormatAssertMessage("%s (type=%i)", pText, static_cast<int>(eType))));
}

void SetImagePath()
{
    // The resolver answers its own buffer, which the second path overwrites.
    std::string sEnemies = GetDataPath("Data/Game/Enemies/Textures/");
    int nLength = rwsprintf(g_sImagePath, sizeof(g_sImagePath), "%s;%s", sEnemies.c_str(),
                            GetDataPath("Data/Game/HUD/Textures/"));
    // A cut path would name a folder that is not there.
    if (nLength < 0 || static_cast<size_t>(nLength) >= sizeof(g_sImagePath)) {
        AssertFailed(__FILE__, __LINE__, "strlen(g_sImagePath) < sizeof(g_sImagePath)", nullptr);
        g_sImagePath[0] = 0;
        return;
    }
    RwImageSetPath(g_sImagePath);
}

} // namespace

void GraphicsOpen()
{
    Require(RwEngineInit(nullptr, 0, RESOURCE_ARENA_SIZE), "RwEngineInit");
    RwDebugSetHandler(GraphicsDebugHandler);
    Require(RpWorldPluginAttach(), "RpWorldPluginAttach");
    Require(RpUserDataPluginAttach(), "RpUserDataPluginAttach");
    Require(RpSkinPluginAttach(), "RpSkinPluginAttach");
    Require(RpHAnimPluginAttach(), "RpHAnimPluginAttach");
    Require(RpPTankPluginAttach(), "RpPTankPluginAttach");
    RpShaderPluginAttach();
    PLGraphicsOpen();
    Require(RwImageRegisterImageFormat("bmp", RtBMPImageRead, nullptr), "RwImageRegisterImageFormat");
    SetImagePath();
    RwTextureSetMipmapping(true);
    RwTextureSetAutoMipmapping(true);
    DebugDisplayOpen();
}

void GraphicsClose()
{
    DebugDisplayClose();
    PLGraphicsClose();
    RwEngineStop();
    RwEngineClose();
    RwEngineTerm();
}

TDisplayMode* GraphicsGetDisplayMode() { return &g_DisplayMode; }

Platform::Device* GraphicsGetDevice() { return PLGraphicsGetDevice(); }

void GraphicsClear(uint32_t nFlags, uint32_t nColor, float fZ, uint32_t nStencil)
{
    PLGraphicsClear(nFlags, nColor, fZ, nStencil);
}

void GraphicsPresent() { PLGraphicsPresent(); }

void GraphicsSetRenderState(uint32_t nState, uint32_t nValue) { PLGraphicsSetRenderState(nState, nValue); }

uint32_t GraphicsGetRenderState(uint32_t nState) { return PLGraphicsGetRenderState(nState); }

void GraphicsFlushRenderStates() { PLGraphicsFlushRenderStates(); }

uint32_t GraphicsCreateVertexBuffer(uint32_t nSize, uint32_t nVertexFormat, uint32_t bDynamic)
{
    return PLGraphicsCreateVertexBuffer(nSize, nVertexFormat, bDynamic);
}

void GraphicsDestroyVertexBuffer(uint32_t& hVB) { PLGraphicsDestroyVertexBuffer(hVB); }

void* GraphicsLockVertexBuffer(uint32_t hVB, uint32_t nOffset, uint32_t nSize)
{
    return PLGraphicsLockVertexBuffer(hVB, nOffset, nSize);
}

void GraphicsUnlockVertexBuffer(uint32_t hVB) { PLGraphicsUnlockVertexBuffer(hVB); }

void GraphicsSetStreamSource(uint32_t hVB, uint32_t nStream, uint32_t nStride)
{
    PLGraphicsSetStreamSource(hVB, nStream, nStride);
}

uint32_t GraphicsCreateIndexBuffer(uint32_t nIndexCount) { return PLGraphicsCreateIndexBuffer(nIndexCount); }

void GraphicsDestroyIndexBuffer(uint32_t& hIB) { PLGraphicsDestroyIndexBuffer(hIB); }

void* GraphicsLockIndexBuffer(uint32_t hIB, uint32_t nOffset, uint32_t nSize)
{
    return PLGraphicsLockIndexBuffer(hIB, nOffset, nSize);
}

void GraphicsUnlockIndexBuffer(uint32_t hIB) { PLGraphicsUnlockIndexBuffer(hIB); }

void GraphicsSetIndices(uint32_t hIB) { PLGraphicsSetIndices(hIB); }

void GraphicsDrawVertices(uint32_t nPrimitiveType, uint32_t nStartVertex, uint32_t nVertexCount)
{
    PLGraphicsDrawVertices(nPrimitiveType, nStartVertex, nVertexCount);
}

void GraphicsDrawVerticesUP(uint32_t nPrimitiveType, uint32_t nVertexCount, const void* pVertexData, uint32_t nStride)
{
    PLGraphicsDrawVerticesUP(nPrimitiveType, nVertexCount, pVertexData, nStride);
}

void GraphicsDrawIndexedVertices(uint32_t nPrimitiveType, uint32_t nStartIndex, uint32_t nIndexCount)
{
    PLGraphicsDrawIndexedVertices(nPrimitiveType, nStartIndex, nIndexCount);
}

void GraphicsDrawIndexedVerticesUP(uint32_t nPrimitiveType, uint32_t nIndexCount, const uint16_t* pIndexData,
                                   uint32_t nUnused, const void* pVertexData, uint32_t nStride)
{
    PLGraphicsDrawIndexedVerticesUP(nPrimitiveType, nIndexCount, pIndexData, nUnused, pVertexData, nStride);
}

void GraphicsSetTransform(uint32_t nState, const Platform::DeviceMatrix* pMatrix)
{
    PLGraphicsSetTransform(nState, pMatrix);
}

void GraphicsGetTransform(uint32_t nState, Platform::DeviceMatrix* pMatrix) { PLGraphicsGetTransform(nState, pMatrix); }

uint32_t GraphicsCreateVertexShader(const uint32_t* pCode, const uint32_t* pDeclaration)
{
    return PLGraphicsCreateVertexShader(pCode, pDeclaration);
}

void GraphicsDeleteVertexShader(uint32_t& hVS) { PLGraphicsDeleteVertexShader(hVS); }

void GraphicsSetVertexShader(uint32_t hVS) { PLGraphicsSetVertexShader(hVS); }

void GraphicsSetVertexShaderConstant(int nRegister, const float* pData, uint32_t nCount)
{
    PLGraphicsSetVertexShaderConstant(nRegister, pData, nCount);
}

uint32_t GraphicsCreatePixelShader(const uint32_t* pCode) { return PLGraphicsCreatePixelShader(pCode); }

void GraphicsDeletePixelShader(uint32_t& hPS) { PLGraphicsDeletePixelShader(hPS); }

void GraphicsSetPixelShader(uint32_t hPS) { PLGraphicsSetPixelShader(hPS); }

void GraphicsSetPixelShaderConstant(uint32_t nRegister, const float* pData, uint32_t nCount)
{
    PLGraphicsSetPixelShaderConstant(nRegister, pData, nCount);
}
