#include "ToolReport.h"

#include "Platform/System/DebugOutput.h"
#include "Platform/System/Trap.h"
#include "TAV/Core/Assert.h"

#include <cstdio>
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
    PrintLine(s_sHandlerLine);
    s_sHandlerLine.clear();
}

void PrintOutput(const char* pText)
{
    if (!g_bInAssertion)
        std::fputs(pText, stderr);
    else if (s_sHandlerLine.empty())
        s_sHandlerLine = pText;
}

} // namespace

void InstallToolReport()
{
    Platform::SetTrapHook(&PrintError);
    Platform::SetDebugOutputHook(&PrintOutput);
}

int GetReportedErrorCount() { return s_nErrorCount; }
