/*
 * Formats a refusal's printf-style reason, writes it to the debugger output as one "Device: " line
 * and hands the caller's own result code back.
 */
#include "Platform/Device/DeviceReport.h"

#include "Platform/System/DebugOutput.h"

#include <cstdarg>
#include <cstdio>

namespace Platform {

uint32_t DeviceRefuse(uint32_t nResult, const char* pFormat, ...)
{
    char sReason[480];
    va_list args;
    va_start(args, pFormat);
    std::vsnprintf(sReason, sizeof(sReason), pFormat, args);
    va_end(args);
    char sText[512];
    std::snprintf(sText, sizeof(sText), "Device: %s\n", sReason);
    DebugOutput(sText);
    return nResult;
}

} // namespace Platform
