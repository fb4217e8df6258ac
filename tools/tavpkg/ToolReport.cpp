#include "ToolReport.h"

#include "Platform/System/DebugOutput.h"
#include "Platform/System/Trap.h"
#include "TAV/Core/Assert.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

int s_nErrorCount = 0;
// The first line that the assertion handler printed for the running assertion: the source file
// and line, the expression and the message; for a data error the data file and line and the
// message.
std::string s_sHandlerLine;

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

void PrintError(const char*, const char*)
{
    ++s_nErrorCount;
    // A report that came before printed no line this time: it is only counted.
    if (!s_sHandlerLine.empty())
        PrintLine(s_sHandlerLine);
    s_sHandlerLine.clear();
}

// Whether the last line of the output that began a line was a warning.
bool s_bInWarning = false;

void PrintOutput(const char* pText)
{
    if (g_bInAssertion) {
        if (s_sHandlerLine.empty())
            s_sHandlerLine = pText;
        return;
    }
    // A line that begins with white space continues the one before it.
    if (*pText != ' ' && *pText != '\t')
        s_bInWarning = std::strstr(pText, "WARNING") != nullptr;
    if (s_bInWarning)
        std::fputs(pText, stderr);
}

} // namespace

void InstallToolReport()
{
    Platform::SetTrapHook(&PrintError);
    Platform::SetDebugOutputHook(&PrintOutput);
}

int GetReportedErrorCount() { return s_nErrorCount; }
