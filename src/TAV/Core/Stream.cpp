/*
 * Formats the refusal into a local buffer, cutting it at 255 characters, and passes it to the
 * stream's Error.
 */
#include "TAV/Core/Stream.h"

#include <cstdarg>
#include <cstdio>

bool RefuseStream(IInputStream* pStream, const char* pFormat, ...)
{
    char sMessage[256];
    va_list args;
    va_start(args, pFormat);
    std::vsnprintf(sMessage, sizeof(sMessage), pFormat, args);
    va_end(args);
    return pStream->Error(sMessage);
}
