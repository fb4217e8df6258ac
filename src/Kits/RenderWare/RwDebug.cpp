/*
 * Formats a message into a fixed buffer on the stack and hands it to the installed handler, or to
 * the debugger output with a line feed added.
 */
#include "Kits/RenderWare/RwDebug.h"

#include "Kits/RenderWare/RwString.h"
#include "Platform/System/DebugOutput.h"

#include <cstdarg>
#include <string>

namespace {

RwDebugHandler g_pDebugHandler = nullptr;

} // namespace

RwDebugHandler RwDebugSetHandler(RwDebugHandler pHandler)
{
    RwDebugHandler pPrevious = g_pDebugHandler;
    g_pDebugHandler = pHandler;
    return pPrevious;
}

void RwDebugSendMessage(RwDebugType eType, const char* pFunction, const char* pFormat, ...)
{
    char sText[512];
    int nLength = rwsprintf(sText, sizeof(sText), "%s: ", pFunction);
    // The text is written over the prefix's terminator, and only if the prefix fitted.
    // "RwEngineOpen: " takes 14 characters, leaving 498 bytes.
    if (nLength >= 0 && static_cast<size_t>(nLength) < sizeof(sText)) {
        va_list args;
        va_start(args, pFormat);
        rwvsprintf(sText + nLength, sizeof(sText) - static_cast<size_t>(nLength), pFormat, args);
        va_end(args);
    }
    if (g_pDebugHandler != nullptr) {
        g_pDebugHandler(eType, sText);
        return;
    }
    std::string sLine = sText;
    sLine += '\n';
    Platform::DebugOutput(sLine.c_str());
}
