#include "TAV/Core/Assert.h"

#include "Kits/RenderWare/RwString.h"
#include "Platform/System/DebugOutput.h"
#include "Platform/System/RepeatedReports.h"
#include "Platform/System/Trap.h"
#include "TAV/Core/PackageLineOfFile.h"

#include <algorithm>
#include <cstdarg>
#include <string>
#include <string_view>

bool g_bInAssertion = false;

namespace {

char s_sAssertion[1280];
// The report's first line is cut as a printed line is (DebugPrint.h).
constexpr size_t REPORT_LINE_SIZE = 512;
char s_sMessage[1024];

// A report names a source file from the top of the source tree ("src/TAV/Xml/XmlIterator.cpp"),
// whatever the build machine: the build maps its own path away, and a compiler cache may still
// hand the compiler the file relative to the build folder ("../../src/...").
const char* SourceTreePath(const char* pFile)
{
    std::string_view sFile(pFile);
    for (;;) {
        if (sFile.starts_with("./"))
            sFile.remove_prefix(2);
        else if (sFile.starts_with("../"))
            sFile.remove_prefix(3);
        else
            return sFile.data();
    }
}

} // namespace

bool AssertFailed(const char* pFile, int nLine, const char* pExpression, const char* pMessage)
{
    if (g_bInAssertion)
        return false;
    g_bInAssertion = true;

    pFile = SourceTreePath(pFile);
    const char* pShownMessage = pMessage != nullptr ? pMessage : "";
    rwsprintf(s_sAssertion, sizeof(s_sAssertion), "Assertion (%s) failed!\nFile: %s, Line: %d\n", pExpression,
              pFile, nLine);
    rwstrcat(s_sAssertion, sizeof(s_sAssertion), pShownMessage);
    // A message seldom ends its line; the report does (in place of the last character of a cut
    // one), so that whatever is printed next starts a line of its own.
    size_t nLength = rwstrlen(s_sAssertion);
    if (s_sAssertion[nLength - 1] != '\n') {
        nLength = std::min(nLength, sizeof(s_sAssertion) - 2);
        s_sAssertion[nLength] = '\n';
        s_sAssertion[nLength + 1] = 0;
    }

    // A check that fails again prints once; the trap still sees every failure, so that a program
    // told to stop stops and a test counts what it expects. The count names the message, which
    // says what to mend, or else the failed expression.
    char sCheck[1024];
    rwsprintf(sCheck, sizeof(sCheck), "%s (%d) %s", pFile, nLine, pExpression);
    char sText[1280];
    if (*pShownMessage != '\0')
        rwstrcpy(sText, sizeof(sText), pShownMessage);
    else
        rwsprintf(sText, sizeof(sText), "%s failed", pExpression);
    const std::optional<TPackageLine> place = *pShownMessage != '\0' ? FindOutputPlace(pShownMessage) : std::nullopt;
    const bool bFirst = Platform::FirstReport(sCheck, sText);
    if (bFirst && place) {
        // About a file that a package named: one line at that package line, which says where to
        // mend it, as a data error is told.
        std::string sLine = place->sPackage + " (" + std::to_string(place->nLine) + "): " + pShownMessage;
        std::replace(sLine.begin(), sLine.end(), '\n', ' ');
        Platform::DebugOutput((sLine + '\n').c_str());
    } else if (bFirst) {
        // Its lines go out as one report, which the console folds as one. The first line is cut
        // as a printed line is, and still ends.
        char sReport[REPORT_LINE_SIZE + sizeof(s_sAssertion)];
        rwsprintf(sReport, REPORT_LINE_SIZE, "%s (%d): %s failed \"%s\"\n", pFile, nLine, pExpression, pShownMessage);
        const size_t nFirstLine = rwstrlen(sReport);
        if (sReport[nFirstLine - 1] != '\n') {
            sReport[nFirstLine] = '\n';
            sReport[nFirstLine + 1] = 0;
        }
        rwstrcat(sReport, sizeof(sReport), s_sAssertion);
        Platform::DebugOutputReport(sReport);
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
