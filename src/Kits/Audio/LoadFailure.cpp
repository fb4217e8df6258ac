/*
 * Builds the kit's messages about a sound file and sends them to the debug output. Both reports go
 * through PrintFileLine, which adds the prefix, the quotes and the newline.
 */
#include "Kits/Audio/LoadFailure.h"

#include "Platform/System/DebugOutput.h"

#include <string>

namespace AudioKit {

namespace {

// "Audio kit: <before>'<path>'<after>", one line.
void PrintFileLine(std::string_view sBefore, const char* pPath, std::string_view sAfter)
{
    std::string sLine = "Audio kit: ";
    sLine += sBefore;
    sLine += '\'';
    // A null pointer cannot be appended to a std::string, so it gets a text of its own.
    sLine += pPath != nullptr ? pPath : "(null)";
    sLine += '\'';
    sLine += sAfter;
    sLine += '\n';
    Platform::DebugOutput(sLine.c_str());
}

} // namespace

void ReportLoadFailure(const char* pPath, std::string_view sReason)
{
    PrintFileLine("cannot load ", pPath, std::string(": ") + std::string(sReason));
}

void ReportDamage(const char* pPath, std::string_view sDamage)
{
    PrintFileLine("", pPath, " is damaged: " + std::string(sDamage) + "; it plays with a hole there");
}

} // namespace AudioKit
