#include "Support/ToolRun.h"

#include "Support/HostFile.h"

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace TestSupport {

std::vector<std::string> ToolRun::ErrorLines() const
{
    std::vector<std::string> lines;
    std::istringstream errors(sErrors);
    for (std::string sLine; std::getline(errors, sLine);)
        lines.push_back(sLine);
    return lines;
}

ToolRun RunTool(const std::string& sCommand, const std::string& sScratch)
{
    const std::string sOutput = sScratch + ".out";
    const std::string sErrors = sScratch + ".err";
    const int nStatus = std::system((sCommand + " >'" + sOutput + "' 2>'" + sErrors + "'").c_str());
    ToolRun run{WIFEXITED(nStatus) ? WEXITSTATUS(nStatus) : -1, ReadHostFile(sOutput), ReadHostFile(sErrors)};
    std::remove(sOutput.c_str());
    std::remove(sErrors.c_str());
    return run;
}

} // namespace TestSupport
