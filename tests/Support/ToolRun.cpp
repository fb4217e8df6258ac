/*
 * Runs a shell command and gathers its exit status, output and errors. RunTool goes through
 * scratch files; RunToolUnderSizeLimit forks, sets the limit in the child alone and reads two
 * pipes until both end, then waits for the child.
 */
#include "Support/ToolRun.h"

#include "Support/HostFile.h"

#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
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
    // The scratch path stands in single quotes, so it must not contain one itself.
    const int nStatus = std::system((sCommand + " >'" + sOutput + "' 2>'" + sErrors + "'").c_str());
    ToolRun run{WIFEXITED(nStatus) ? WEXITSTATUS(nStatus) : -1, ReadHostFile(sOutput), ReadHostFile(sErrors)};
    std::remove(sOutput.c_str());
    std::remove(sErrors.c_str());
    return run;
}

ToolRun RunToolUnderSizeLimit(const std::string& sCommand, size_t nBytes)
{
    int aOutput[2] = {-1, -1};
    int aErrors[2] = {-1, -1};
    if (pipe(aOutput) != 0 || pipe(aErrors) != 0)
        return {-1, "", "no pipe"};
    const pid_t child = fork();
    if (child == 0) {
        // Only what may be called between fork and exec.
        dup2(aOutput[1], STDOUT_FILENO);
        dup2(aErrors[1], STDERR_FILENO);
        close(aOutput[0]);
        close(aOutput[1]);
        close(aErrors[0]);
        close(aErrors[1]);
        // An ignored signal stays ignored across exec, so the default is put back here.
        signal(SIGXFSZ, SIG_DFL);
        const rlimit limit{nBytes, nBytes};
        setrlimit(RLIMIT_FSIZE, &limit);
        execl("/bin/sh", "sh", "-c", sCommand.c_str(), static_cast<char*>(nullptr));
        // Reached only if execl fails.
        _exit(127);
    }
    // While the parent held these write ends open, its reads would never see the end of the
    // output.
    close(aOutput[1]);
    close(aErrors[1]);
    ToolRun run{-1, "", ""};
    pollfd aPipes[2] = {{aOutput[0], POLLIN, 0}, {aErrors[0], POLLIN, 0}};
    std::string* apTexts[2] = {&run.sOutput, &run.sErrors};
    // With no child the loop is skipped, the pipes are closed below and the status stays -1.
    int nOpen = child > 0 ? 2 : 0;
    // Waits on both pipes at once: reading one to its end first could leave the child blocked on
    // the other, full one.
    while (nOpen > 0 && poll(aPipes, 2, -1) > 0) {
        for (int i = 0; i < 2; ++i) {
            if (aPipes[i].fd < 0 || aPipes[i].revents == 0)
                continue;
            char aBuffer[4096];
            const ssize_t nRead = read(aPipes[i].fd, aBuffer, sizeof(aBuffer));
            if (nRead > 0) {
                apTexts[i]->append(aBuffer, static_cast<size_t>(nRead));
            } else {
                close(aPipes[i].fd);
                // poll skips a negative descriptor and sets its revents to 0, so a finished pipe
                // is not read again.
                aPipes[i].fd = -1;
                --nOpen;
            }
        }
    }
    for (const pollfd& pipeEnd : aPipes)
        if (pipeEnd.fd >= 0)
            close(pipeEnd.fd);
    int nStatus = 0;
    if (child > 0 && waitpid(child, &nStatus, 0) == child && WIFEXITED(nStatus))
        run.nExitStatus = WEXITSTATUS(nStatus);
    return run;
}

} // namespace TestSupport
