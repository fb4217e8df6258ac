#include "TAV/Core/DebugPrint.h"

#include "Kits/RenderWare/RwString.h"
#include "Platform/System/DebugOutput.h"

#include <cstdarg>

void DebugPrint(const char* pFormat, ...)
{
    char sText[512];
    va_list args;
    va_start(args, pFormat);
    rwvsprintf(sText, sizeof(sText), pFormat, args);
    va_end(args);
    Platform::DebugOutput(sText);
}

void DebugPrintAnswer(const char* pFormat, ...)
{
    char sText[512];
    va_list args;
    va_start(args, pFormat);
    rwvsprintf(sText, sizeof(sText), pFormat, args);
    va_end(args);
    Platform::DebugOutputAnswer(sText);
}
