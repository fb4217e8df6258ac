#include "TAV/Core/Assert.h"

#include "Kits/RenderWare/RwString.h"
#include "Platform/System/DebugOutput.h"
#include "Platform/System/Trap.h"
#include "TAV/Core/DebugPrint.h"

#include <cstdarg>

bool g_bInAssertion = false;

namespace {
char s_sAssertion[1280];
char s_sMessage[1024];
} // namespace

bool AssertFailed(const char* pFile, int nLine, const char* pExpression, const char* pMessage)
{
    if (g_bInAssertion)
        return false;
    g_bInAssertion = true;

    rwsprintf(s_sAssertion, sizeof(s_sAssertion), "Assertion (%s) failed!\nFile: %s, Line: %d\n", pExpression,
              pFile, nLine);
    if (pMessage != nullptr) {
        rwstrcat(s_sAssertion, sizeof(s_sAssertion), pMessage);
        rwstrcat(s_sAssertion, sizeof(s_sAssertion), "\n");
    }

    DebugPrint("%s (%d): %s failed \"%s\"\n", pFile, nLine, pExpression, pMessage != nullptr ? pMessage : "");
    Platform::DebugOutput(s_sAssertion);
    Platform::Trap(pExpression, pMessage);

    g_bInAssertion = false;
    return false;
}

const char* FormatAssertMessage(const char* pFormat, ...)
{
    va_list args;
    va_start(args, pFormat);
    rwvsprintf(s_sMessage, sizeof(s_sMessage), pFormat, args);
    va_end(args);
    return s_sMessage;
}
