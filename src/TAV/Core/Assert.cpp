#include "TAV/Core/Assert.h"

#include "Kits/RenderWare/RwString.h"
#include "Platform/System/DebugOutput.h"
#include "Platform/System/RepeatedReports.h"
#include "Platform/System/Trap.h"
#include "TAV/Core/DebugPrint.h"

#include <algorithm>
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
    if (pMessage != nullptr)
        rwstrcat(s_sAssertion, sizeof(s_sAssertion), pMessage);
    // A message seldom ends its line; the report does (in place of the last character of a cut
    // one), so that whatever is printed next starts a line of its own.
    size_t nLength = rwstrlen(s_sAssertion);
    if (s_sAssertion[nLength - 1] != '\n') {
        nLength = std::min(nLength, sizeof(s_sAssertion) - 2);
        s_sAssertion[nLength] = '\n';
        s_sAssertion[nLength + 1] = 0;
    }

    // A check that fails again prints once; the trap still sees every failure, so that a program
    // told to stop stops and a test counts what it expects.
    char sSite[512];
    rwsprintf(sSite, sizeof(sSite), "%s (%d)", pFile, nLine);
    char sReport[1280];
    rwsprintf(sReport, sizeof(sReport), "%s failed \"%s\"", pExpression, pMessage != nullptr ? pMessage : "");
    if (Platform::FirstReport(sSite, sReport)) {
        DebugPrint("%s: %s\n", sSite, sReport);
        Platform::DebugOutput(s_sAssertion);
    }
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
