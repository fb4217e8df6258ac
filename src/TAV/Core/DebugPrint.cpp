/*
 * Formats printf-style text into a stack buffer and passes it to one of two platform outputs, the
 * only difference between the public functions.
 */
#include "TAV/Core/DebugPrint.h"

#include "Kits/RenderWare/RwString.h"
#include "Platform/System/DebugOutput.h"

#include <cstdarg>

namespace {

// Formats the message once, for whichever way of the console it takes.
void PrintFormatted(void (*pOutput)(const char*), const char* pFormat, va_list args)
{
    char sText[512];
    rwvsprintf(sText, sizeof(sText), pFormat, args);
    pOutput(sText);
}

} // namespace

void DebugPrint(const char* pFormat, ...)
{
    va_list args;
    va_start(args, pFormat);
    PrintFormatted(Platform::DebugOutput, pFormat, args);
    // The list must be ended in the function that started it, so the helper leaves this to its
    // callers.
    va_end(args);
}

void DebugPrintAnswer(const char* pFormat, ...)
{
    va_list args;
    va_start(args, pFormat);
    PrintFormatted(Platform::DebugOutputAnswer, pFormat, args);
    va_end(args);
}
