#pragma once
// A program of tools/ run as a user runs it from a shell, for the tests of the tools.
#include <string>
#include <vector>

namespace TestSupport {

struct ToolRun {
    int nExitStatus; // -1 when the program did not end by itself
    std::string sOutput;
    std::string sErrors;

    std::vector<std::string> ErrorLines() const;
};

// Runs the shell command; its output and errors pass through sScratch + ".out" / ".err", which
// are removed afterwards.
ToolRun RunTool(const std::string& sCommand, const std::string& sScratch);

} // namespace TestSupport
