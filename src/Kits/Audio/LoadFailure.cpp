#include "Kits/Audio/LoadFailure.h"

#include "Platform/System/DebugOutput.h"

#include <string>

namespace AudioKit {

void ReportLoadFailure(const char* pPath, std::string_view sReason)
{
    std::string sLine = "Audio kit: cannot load '";
    sLine += pPath != nullptr ? pPath : "(null)";
    sLine += "': ";
    sLine += sReason;
    sLine += '\n';
    Platform::DebugOutput(sLine.c_str());
}

void ReportDamage(const char* pPath, std::string_view sDamage)
{
    std::string sLine = "Audio kit: '";
    sLine += pPath != nullptr ? pPath : "(null)";
    sLine += "' is damaged: ";
    sLine += sDamage;
    sLine += "; it plays with a hole there\n";
    Platform::DebugOutput(sLine.c_str());
}

} // namespace AudioKit
