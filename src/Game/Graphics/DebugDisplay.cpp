#include "Game/Graphics/DebugDisplay.h"

#include "Game/Engine/General/FrameTimer.h"
#include "Kits/RenderWare/RtCharset.h"
#include "Kits/RenderWare/RwRenderState.h"
#include "Kits/RenderWare/RwString.h"
#include "TAV/Debugging/DebugDisplay.h"

#include <cstdarg>

namespace {

// The longest text of DebugPrintf, with its terminator.
constexpr size_t PRINTF_SIZE = 520;

constexpr int32_t DISPLAY_X = 350;
constexpr int32_t DISPLAY_Y = 10;

RtCharset* g_pDebugCharset = nullptr;
TDebugDisplay* g_pDebugDisplay = nullptr;
// The frame timer's frames per second, truncated; the display watches it as "FPS".
int32_t g_nFrameRate = 0;

void* Switch(bool bOn) { return reinterpret_cast<void*>(static_cast<uintptr_t>(bOn ? 1 : 0)); }

} // namespace

void DebugDisplayOpen()
{
    RtCharsetOpen();
    const RwRGBA foreground{255, 255, 255, 255};
    const RwRGBA background{0, 0, 0, 255};
    g_pDebugCharset = RtCharsetCreate(&foreground, &background);
    g_pDebugDisplay = new TDebugDisplay();
    g_pDebugDisplay->Open();
    g_pDebugDisplay->AddWatch("FPS", &g_nFrameRate);
}

void DebugDisplayClose()
{
    if (g_pDebugDisplay != nullptr) {
        g_pDebugDisplay->Close();
        delete g_pDebugDisplay;
        g_pDebugDisplay = nullptr;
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
    RwRenderStateSet(rwRENDERSTATEZTESTENABLE, Switch(true));
    RwRenderStateSet(rwRENDERSTATEZWRITEENABLE, Switch(true));
    if (bShow != 0 && g_pDebugDisplay != nullptr)
        g_pDebugDisplay->Draw(DISPLAY_X, DISPLAY_Y);
}

void DebugPrintf(int nX, int nY, const char* pFormat, ...)
{
    char sText[PRINTF_SIZE];
    va_list args;
    va_start(args, pFormat);
    rwvsprintf(sText, sizeof(sText), pFormat, args);
    va_end(args);
    RtCharsetPrint(g_pDebugCharset, sText, nX, nY);
}
