#include "Game/Graphics/DebugDisplay.h"

#include "Game/Engine/General/FrameTimer.h"
#include "Game/Graphics/DebugDraw.h"
#include "Game/Graphics/Graphics.h"
#include "Kits/RenderWare/RtCharset.h"
#include "Kits/RenderWare/RwRenderState.h"
#include "Kits/RenderWare/RwString.h"
#include "Platform/Display/Display.h"
#include "Platform/Display/KeyPresses.h"
#include "Platform/System/Session.h"
#include "TAV/Core/Assert.h"
#include "TAV/Debugging/DebugBrowserPage.h"
#include "TAV/Debugging/DebugDisplay.h"
#include "TAV/Debugging/DebugInstanceLabel.h"
#include "TAV/Debugging/DebugMenu.h"
#include "TAV/Debugging/DebugMenuStyle.h"

#include <algorithm>
#include <cstdarg>

namespace {

// The longest text of DebugPrintf, with its terminator.
constexpr size_t PRINTF_SIZE = 520;

constexpr int32_t DISPLAY_X = 350;
constexpr int32_t DISPLAY_Y = 10;
// The menu's left edge and its least distance from the picture's top and bottom edges.
constexpr int32_t MENU_X = 54;
constexpr int32_t MENU_MARGIN = 10;
// The menu's pages show at most 2 x 11 + 1 rows around their selection.
constexpr int MENU_HALF_ROWS = 11;

RtCharset* g_pDebugCharset = nullptr;
TDebugDisplay* g_pDebugDisplay = nullptr;
TDebugMenu* g_pDebugMenu = nullptr;
// The frame timer's frames per second, truncated; the display watches it as "FPS".
int32_t g_nFrameRate = 0;
// The pictures the window showed over the latest second of real time, which a fixed time step
// does not set; watched as "Shown FPS".
int32_t g_nShownFrameRate = 0;
// The window's present count when the menu was last drawn; the menu has not been drawn while
// g_bMenuDrawn is false.
bool g_bMenuDrawn = false;
uint64_t g_nMenuDrawnAtPresent = 0;

// The keyboard's arrow keys reach the shown menu as the level's d-pad does; a hidden menu keeps
// its place while they fly the fighter.
void OnKeyPress(uint32_t nVirtualKey)
{
    if (!DebugMenuIsShown())
        return;
    const TDebugKeyMessage message{0, DEBUG_KEY_DOWN, nVirtualKey};
    DebugMenuHandleKey(&message);
}

} // namespace

void DebugDisplayOpen()
{
    RtCharsetOpen();
    DebugResetColors();
    const RwRGBA foreground = DebugGetTextColor();
    const RwRGBA background = DebugGetTextBackgroundColor();
    g_pDebugCharset = RtCharsetCreate(&foreground, &background);
    g_pDebugDisplay = new TDebugDisplay();
    g_pDebugDisplay->Open();
    // A fresh display shows no rate until its first render.
    g_nFrameRate = 0;
    g_nShownFrameRate = 0;
    g_pDebugDisplay->AddWatch("FPS", &g_nFrameRate);
    g_pDebugDisplay->AddWatch("Shown FPS", &g_nShownFrameRate);
    g_nDebugMenuHalfRows = MENU_HALF_ROWS;
    g_pDebugMenu = new TDebugMenu();
    g_pDebugMenu->Open();
    g_bMenuDrawn = false;
    Platform::SetKeyPressHandler(&OnKeyPress);
}

void DebugDisplayClose()
{
    Platform::SetKeyPressHandler(nullptr);
    if (g_pDebugDisplay != nullptr) {
        g_pDebugDisplay->Close();
        delete g_pDebugDisplay;
        g_pDebugDisplay = nullptr;
    }
    if (g_pDebugMenu != nullptr) {
        g_pDebugMenu->Close();
        delete g_pDebugMenu;
        g_pDebugMenu = nullptr;
    }
    if (g_pDebugCharset != nullptr) {
        RtCharsetDestroy(g_pDebugCharset);
        g_pDebugCharset = nullptr;
    }
    RtCharsetClose();
}

void DebugDisplayRender(const TFrameTimer* pFrameTimer, uint8_t bShow)
{
    if (pFrameTimer != nullptr)
        g_nFrameRate = static_cast<int32_t>(pFrameTimer->GetFPS());
    g_nShownFrameRate = static_cast<int32_t>(Platform::SessionFrameRate());
    RwRenderStateSet(rwRENDERSTATEZTESTENABLE, RwRenderStateSwitch(true));
    RwRenderStateSet(rwRENDERSTATEZWRITEENABLE, RwRenderStateSwitch(true));
    // Text outside the caller's viewport would not be drawn: both go inside its picture.
    Platform::DeviceViewport picture{0, 0, Platform::DisplayGetWidth(), Platform::DisplayGetHeight(), 0.0f, 1.0f};
    if (const Platform::Device* pDevice = GraphicsGetDevice())
        picture = pDevice->GetViewport();
    if (bShow != 0 && g_pDebugDisplay != nullptr)
        g_pDebugDisplay->Draw(static_cast<int32_t>(picture.nX) + DISPLAY_X, static_cast<int32_t>(picture.nY) + DISPLAY_Y);
    if (g_pDebugMenu != nullptr) {
        int32_t nX = 0;
        int32_t nY = 0;
        DebugMenuPlace(picture, nX, nY);
        g_pDebugMenu->Draw(nX, nY, true, UINT32_MAX);
        g_bMenuDrawn = true;
        g_nMenuDrawnAtPresent = Platform::DisplayPresentCount();
    }
}

void DebugMenuPlace(const Platform::DeviceViewport& picture, int32_t& nX, int32_t& nY)
{
    const int32_t nTop = static_cast<int32_t>(picture.nY);
    const int32_t nRows = 2 * std::max(g_nDebugMenuHalfRows, 0) + 1;
    const int32_t nLowest = nTop + static_cast<int32_t>(picture.nHeight) - MENU_MARGIN - nRows * DebugMenuCellHeight();
    nX = static_cast<int32_t>(picture.nX) + MENU_X;
    nY = std::max(nLowest, nTop + MENU_MARGIN);
}

bool DebugMenuIsShown()
{
    return g_pDebugMenu != nullptr && g_bMenuDrawn && Platform::DisplayPresentCount() - g_nMenuDrawnAtPresent <= 1;
}

void DebugMenuHandleKey(const TDebugKeyMessage* pMessage)
{
    if (pMessage == nullptr || pMessage->nMessage != DEBUG_KEY_DOWN || g_pDebugMenu == nullptr)
        return;
    switch (pMessage->nKey) {
    case DEBUG_KEY_LEFT: g_pDebugMenu->OnLeft(); break;
    case DEBUG_KEY_UP: g_pDebugMenu->OnUp(); break;
    case DEBUG_KEY_RIGHT: g_pDebugMenu->OnRight(); break;
    case DEBUG_KEY_DOWN_ARROW: g_pDebugMenu->OnDown(); break;
    default: break;
    }
}

namespace {

// The root menu's page of the instance under the label; NULL when there is none.
TDebugBrowserPage* FindRootPage(const TInstance* pInstance, const char* pLabel)
{
    for (uint32_t i = 0; i < g_pDebugMenu->GetItemCount(); ++i) {
        auto* pPage = dynamic_cast<TDebugBrowserPage*>(g_pDebugMenu->GetItem(i));
        if (pPage != nullptr && pPage->GetInstance() == pInstance && rwstrcmp(pPage->GetLabel(), pLabel) == 0)
            return pPage;
    }
    return nullptr;
}

} // namespace

TDebugBrowserPage* DebugMenuAddInstance(TInstance* pInstance, const char* pName)
{
    if (!TAV_ASSERT(pInstance != NULL) || g_pDebugMenu == nullptr)
        return nullptr;
    char sLabel[TDebugMenuItem::LABEL_SIZE];
    if (pName == nullptr) {
        FormatDebugInstanceLabel(pInstance, sLabel);
        pName = sLabel;
    }
    // An instance initialised again (read back over itself) asks for the page it has.
    if (TDebugBrowserPage* pPage = FindRootPage(pInstance, pName))
        return pPage;
    auto* pPage = new TDebugBrowserPage(pInstance);
    pPage->Open();
    pPage->SetLabel(pName);
    g_pDebugMenu->AddItem(pPage);
    return pPage;
}

TDebugMenu* DebugGetMenu() { return g_pDebugMenu; }

void DebugPrintf(int nX, int nY, const char* pFormat, ...)
{
    char sText[PRINTF_SIZE];
    va_list args;
    va_start(args, pFormat);
    rwvsprintf(sText, sizeof(sText), pFormat, args);
    va_end(args);
    RtCharsetPrint(g_pDebugCharset, sText, nX, nY);
}
