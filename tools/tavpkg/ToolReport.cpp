#include "ToolReport.h"

#include "Platform/System/DebugOutput.h"
#include "Platform/System/Trap.h"
#include "TAV/Core/Assert.h"
#include "TAV/Core/PackageLineOfFile.h"

#include <cstdio>
#include <string>
#include <string_view>

namespace {

// The notes that the game prints on the shipped data too: they say nothing of a mistake.
constexpr std::string_view NOTES[] = {"Audio kit: no DSP image ", "No current player profile for player index "};

int s_nErrorCount = 0;
// The first line that the assertion handler printed for the running assertion: the source file
// and line, the expression and the message; for a data error the data file and line and the
// message.
std::string s_sHandlerLine;
// The last line of the debugger output that began a message and was shown, until an assertion.
std::string s_sLastLine;
// Whether the message that the last line began is shown: its continuation lines are.
bool s_bShowing = false;

// One line: the text's own line ends become blanks.
void PrintLine(std::string sLine)
{
    while (!sLine.empty() && sLine.back() == '\n')
        sLine.pop_back();
    for (char& c : sLine)
        if (c == '\n')
            c = ' ';
    sLine += '\n';
    std::fputs(sLine.c_str(), stderr);
}

// The line led by the package line that named the file it names, unless it stands at a line of
// a data file already (a level package's line, which the game package names, keeps its own).
std::string AtPackageLine(std::string_view sText, std::string_view sOtherwise)
{
    const std::optional<TPackageLine> place = FindPackageLineOfFile(sText);
    if (!place || sOtherwise.starts_with(place->sPackage + " (") || BeginsAtDataPlace(sOtherwise))
        return std::string(sOtherwise);
    return place->sPackage + " (" + std::to_string(place->nLine) + "): " + std::string(sText);
}

void PrintError(const char*, const char* pMessage)
{
    ++s_nErrorCount;
    const std::string sHandlerLine = std::move(s_sHandlerLine);
    s_sHandlerLine.clear();
    const std::string_view sMessage = pMessage != nullptr ? pMessage : "";
    const bool bRepeats = !s_sLastLine.empty() && sMessage.starts_with(s_sLastLine);
    s_sLastLine.clear();
    // A report that came before printed no line this time: it is only counted.
    if (bRepeats || sHandlerLine.empty())
        return;
    PrintLine(sMessage.empty() ? sHandlerLine : AtPackageLine(sMessage, sHandlerLine));
}

bool IsNote(std::string_view sLine)
{
    for (std::string_view sNote : NOTES)
        if (sLine.starts_with(sNote))
            return true;
    return false;
}

void PrintOutputLine(std::string_view sLine)
{
    if (sLine.empty())
        return;
    // A line that begins with white space continues the one before it.
    if (sLine.starts_with(' ') || sLine.starts_with('\t')) {
        if (s_bShowing)
            PrintLine(std::string(sLine));
        return;
    }
    s_bShowing = !IsNote(sLine);
    if (!s_bShowing)
        return;
    if (sLine.find("WARNING") == std::string_view::npos)
        ++s_nErrorCount;
    s_sLastLine = sLine;
    PrintLine(AtPackageLine(sLine, sLine));
}

// Each message starts a line of its own, as on the debugger output.
void PrintOutput(const char* pText)
{
    if (g_bInAssertion) {
        // The handler's report comes whole: its first line, which may hold the message's own
        // line ends, runs up to the assertion's lines.
        const std::string_view sReport = pText;
        if (s_sHandlerLine.empty())
            s_sHandlerLine = sReport.substr(0, sReport.find("\nAssertion ("));
        return;
    }
    std::string_view sText = pText;
    while (!sText.empty()) {
        const size_t nEnd = sText.find('\n');
        PrintOutputLine(sText.substr(0, nEnd));
        sText.remove_prefix(nEnd == std::string_view::npos ? sText.size() : nEnd + 1);
    }
}

} // namespace

void InstallToolReport()
{
    Platform::SetTrapHook(&PrintError);
    Platform::SetDebugOutputHook(&PrintOutput);
    ListenToFileNamings();
}

int GetReportedErrorCount() { return s_nErrorCount; }
