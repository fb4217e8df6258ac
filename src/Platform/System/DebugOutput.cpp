#include "Platform/System/DebugOutput.h"

#include <cstdio>
#include <mutex>

namespace Platform {

namespace {
// The decoding library writes from its own threads too: each text goes out whole.
std::mutex g_Mutex;
FILE* g_pLogFile = nullptr;
DebugOutputHook g_pHook = nullptr;
} // namespace

void DebugOutput(const char* pText)
{
    if (pText == nullptr)
        return;
    std::lock_guard lock(g_Mutex);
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
    FILE* pFile = std::fopen(pHostPath, "w");
    std::lock_guard lock(g_Mutex);
    g_pLogFile = pFile;
    return g_pLogFile != nullptr;
}

void DebugOutputCloseLog()
{
    std::lock_guard lock(g_Mutex);
    if (g_pLogFile != nullptr) {
        std::fclose(g_pLogFile);
        g_pLogFile = nullptr;
    }
}

DebugOutputHook SetDebugOutputHook(DebugOutputHook pHook)
{
    std::lock_guard lock(g_Mutex);
    DebugOutputHook pPrevious = g_pHook;
    g_pHook = pHook;
    return pPrevious;
}

} // namespace Platform
