#pragma once
// A program of tools/ run as a user runs it from a shell, for the tests of the tools.
#include <cstddef>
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
// The shell command under a limit of nBytes on the size of the files it writes, as "ulimit -f"
// sets one in a shell, with the signal of a write past it (SIGXFSZ) at its default whatever the
// test process does with it: a program that does not keep it from killing it dies of it
// (nExitStatus -1, or 153 from the shell). Its output and errors come through pipes, which the
// limit does not cut.
ToolRun RunToolUnderSizeLimit(const std::string& sCommand, size_t nBytes);

} // namespace TestSupport
