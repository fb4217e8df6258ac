#include "Game/Graphics/Graphics.h"

#include "Game/Graphics/DebugDisplay.h"
#include "Game/Shader/Shader.h"
#include "Kits/RenderWare/RpPluginAttach.h"
#include "Kits/RenderWare/RwDebug.h"
#include "Kits/RenderWare/RwEngine.h"
#include "Kits/RenderWare/RwImage.h"
#include "Kits/RenderWare/RwString.h"
#include "Kits/RenderWare/RwTextureMipmap.h"
#include "Kits/RenderWare/RwXboxDevice.h"
#include "Platform/System/FatalExit.h"
#include "Platform/System/RepeatedReports.h"
#include "Platform/System/VideoStandard.h"
#include "TAV/Core/Assert.h"
#include "TAV/Core/DataError.h"
#include "TAV/Core/DebugPrint.h"
#include "TAV/Core/PackageLineOfFile.h"
#include "TAV/Core/PathResolver.h"

#include <string>

// The kit's image search path: the texture folders, separated by ';'.
char g_sImagePath[780];

namespace {

constexpr uint32_t RESOURCE_ARENA_SIZE = 0x1000000;

constexpr uint32_t PRESENT_INTERLACED = 0x20;
constexpr uint32_t PRESENT_INTERVAL_IMMEDIATE = 0x80000000;
constexpr uint32_t SWAP_EFFECT_DISCARD = 1;

TDisplayMode g_DisplayMode;

// The kit's debug handler before GraphicsOpen installed the framework's; GraphicsClose gives it
// back.
RwDebugHandler s_pPreviousDebugHandler = nullptr;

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
    // A kit call that fails every frame says so once; the rest are counted.
    char sType[16];
    rwsprintf(sType, sizeof(sType), "(type=%i)", static_cast<int>(eType));
    if (Platform::FirstReport(sType, pText))
        DebugPrint("%s\n", pText);
    if (eType != rwDEBUGASSERT && eType != rwDEBUGERROR)
        return;
    // A refusal of a file that a package named was printed at that package line, which says where
    // to mend it: the assertion would only say it again, and reaches the trap alone.
    if (const std::optional<TPackageLine> place = FindPackageLineOfFile(pText))
        DataErrorTold(place->sPackage.c_str(), static_cast<int>(place->nLine), pText);
    else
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

// Opens and starts the kit on the console's display.
void OpenEngine()
{
    RwXboxDeviceConfig config;
    GraphicsSetupDisplayMode(config);
    RwEngineOpenParams params{&config};
    Require(RwEngineOpen(&params), "RwEngineOpen");
    Require(RwEngineStart(), "RwEngineStart");
}

} // namespace

void GraphicsSetupDisplayMode(RwXboxDeviceConfig& config)
{
    g_DisplayMode.m_nColorDepth = 32;
    g_DisplayMode.m_nZDepth = 24;
    g_DisplayMode.m_nStencilDepth = 8;

    RwXboxDeviceConfigGetDefaultValues(&config);
    config.backBufferFormat = rwXBOX_FORMAT_A8R8G8B8;
    config.backBufferCount = 1;
    config.multiSampleType = rwXBOX_MULTISAMPLE_NONE;
    config.swapEffect = SWAP_EFFECT_DISCARD;
    config.depthStencilFormat = rwXBOX_FORMAT_D24S8;

    bool bPal50 = Platform::GetVideoStandard() == Platform::VIDEO_STANDARD_PAL_I &&
                  (Platform::GetVideoFlags() & Platform::VIDEO_FLAG_PAL_60HZ) == 0;
    uint32_t nRefreshRate = bPal50 ? 50 : 60;
    g_DisplayMode.m_nWidth = 720;
    g_DisplayMode.m_nHeight = 480;

    config.backBufferWidth = g_DisplayMode.m_nWidth;
    config.backBufferHeight = g_DisplayMode.m_nHeight;
    config.presentationFlags = PRESENT_INTERLACED;
    config.refreshRate = nRefreshRate;
    g_DisplayMode.m_fScreenAspect = 4.0f / 3.0f;
    config.presentationInterval = PRESENT_INTERVAL_IMMEDIATE;
}

void GraphicsOpen()
{
    Require(RwEngineInit(nullptr, 0, RESOURCE_ARENA_SIZE), "RwEngineInit");
    s_pPreviousDebugHandler = RwDebugSetHandler(GraphicsDebugHandler);
    Require(RpWorldPluginAttach(), "RpWorldPluginAttach");
    Require(RpUserDataPluginAttach(), "RpUserDataPluginAttach");
    Require(RpSkinPluginAttach(), "RpSkinPluginAttach");
    Require(RpHAnimPluginAttach(), "RpHAnimPluginAttach");
    Require(RpPTankPluginAttach(), "RpPTankPluginAttach");
    RpShaderPluginAttach();
    OpenEngine();
    Require(RwImageRegisterImageFormat("bmp", RtBMPImageRead, nullptr), "RwImageRegisterImageFormat");
    SetImagePath();
    RwTextureSetMipmapping(true);
    RwTextureSetAutoMipmapping(true);
    DebugDisplayOpen();
}

void GraphicsClose()
{
    DebugDisplayClose();
    RwEngineStop();
    RwEngineClose();
    RwEngineTerm();
    RwDebugSetHandler(s_pPreviousDebugHandler);
}

TDisplayMode* GraphicsGetDisplayMode() { return &g_DisplayMode; }

Platform::Device* GraphicsGetDevice() { return RwXboxGetCurrentD3DDevice(); }
