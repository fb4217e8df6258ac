#include "Platform/System/DebugOutput.h"

#include <cstdio>

namespace Platform {

namespace {
FILE* g_pLogFile = nullptr;
DebugOutputHook g_pHook = nullptr;
} // namespace

void DebugOutput(const char* pText)
{
    if (pText == nullptr)
        return;
    if (g_pHook != nullptr)
        g_pHook(pText);
    else
        std::fputs(pText, stderr);
    if (g_pLogFile != nullptr) {
        std::fputs(pText, g_pLogFile);
        std::fflush(g_pLogFile);
    }
}

bool DebugOutputOpenLog(const char* pHostPath)
{
    DebugOutputCloseLog();
    g_pLogFile = std::fopen(pHostPath, "w");
    return g_pLogFile != nullptr;
}

void DebugOutputCloseLog()
{
    if (g_pLogFile != nullptr) {
        std::fclose(g_pLogFile);
        g_pLogFile = nullptr;
    }
}

DebugOutputHook SetDebugOutputHook(DebugOutputHook pHook)
{
    DebugOutputHook pPrevious = g_pHook;
    g_pHook = pHook;
    return pPrevious;
}

} // namespace Platform
