#include "Platform/System/CrashReport.h"

#include <execinfo.h>
#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string_view>

namespace Platform {

namespace {

// Everything the handler calls is safe in a signal handler: no allocation, no stdio, no lock.

struct CrashSignal {
    int nSignal;
    const char* pName;
};
constexpr CrashSignal CRASH_SIGNALS[] = {
    {SIGSEGV, "SIGSEGV"}, {SIGBUS, "SIGBUS"}, {SIGILL, "SIGILL"}, {SIGFPE, "SIGFPE"}, {SIGABRT, "SIGABRT"},
};

// gdb reads the symbols of the program and its libraries before it answers: seconds, more on a
// busy machine. One that takes longer than this (in tenths of a second) is stopped, so that a
// crash never turns into a hang.
constexpr int GDB_PATIENCE_TENTHS = 1200;
// The sanitizer tree's frames are large; the handler and fork need a little of it.
constexpr size_t CRASH_STACK_SIZE = 256 * 1024;
// The frames of the thread's own stack written without gdb.
constexpr int MAX_OWN_FRAMES = 64;

char g_sGdbPath[4096];
alignas(16) char g_aCrashStack[CRASH_STACK_SIZE];
std::atomic<bool> g_bCrashReporting{false};

void WriteError(std::string_view sText)
{
    while (!sText.empty()) {
        const ssize_t nWritten = write(STDERR_FILENO, sText.data(), sText.size());
        if (nWritten < 0 && errno == EINTR)
            continue;
        if (nWritten <= 0)
            return;
        sText.remove_prefix(static_cast<size_t>(nWritten));
    }
}

// The number's digits at the end of the buffer.
std::string_view DigitsOf(unsigned long long nValue, unsigned nBase, char (&sBuffer)[24])
{
    char* pStart = sBuffer + sizeof(sBuffer);
    do {
        *--pStart = "0123456789abcdef"[nValue % nBase];
        nValue /= nBase;
    } while (nValue != 0);
    return {pStart, static_cast<size_t>(sBuffer + sizeof(sBuffer) - pStart)};
}

void WriteDecimal(unsigned long long nValue)
{
    char sBuffer[24];
    WriteError(DigitsOf(nValue, 10, sBuffer));
}

const char* SignalName(int nSignal)
{
    for (const CrashSignal& signal : CRASH_SIGNALS)
        if (signal.nSignal == nSignal)
            return signal.pName;
    return "?";
}

// "Fatal signal SIGSEGV in thread 12 (address 0x10)", or "(sent by process 34)".
void WriteCrashHeader(int nSignal, const siginfo_t* pInfo)
{
    WriteError(CRASH_REPORT_START);
    WriteError(SignalName(nSignal));
    WriteError(" in thread ");
    WriteDecimal(static_cast<unsigned long long>(gettid()));
    if (pInfo != nullptr && pInfo->si_code <= 0) {
        WriteError(" (sent by process ");
        WriteDecimal(static_cast<unsigned long long>(pInfo->si_pid));
        WriteError(")");
    } else if (pInfo != nullptr && (nSignal == SIGSEGV || nSignal == SIGBUS)) {
        char sBuffer[24];
        WriteError(" (address 0x");
        WriteError(DigitsOf(reinterpret_cast<uintptr_t>(pInfo->si_addr), 16, sBuffer));
        WriteError(")");
    }
    WriteError("\n");
}

// Waits for the child, stopping it once it took too long; its exit status, or -1.
int AwaitChild(pid_t child)
{
    int nStatus = 0;
    for (int nTenths = 0;; ++nTenths) {
        const pid_t done = waitpid(child, &nStatus, nTenths < GDB_PATIENCE_TENTHS ? WNOHANG : 0);
        if (done == child)
            return WIFEXITED(nStatus) ? WEXITSTATUS(nStatus) : -1;
        if (done < 0 && errno != EINTR)
            return -1;
        if (nTenths == GDB_PATIENCE_TENTHS - 1) {
            WriteError("gdb took too long; it is stopped\n");
            kill(child, SIGKILL);
        }
        const timespec tenth{0, 100000000};
        nanosleep(&tenth, nullptr);
    }
}

// gdb, attached to this process, writes the backtrace of every thread on the error output;
// answers whether it did.
bool WriteEveryThreadWithGdb()
{
    if (g_sGdbPath[0] == '\0')
        return false;
    char sPidBuffer[24];
    const std::string_view sDigits = DigitsOf(static_cast<unsigned long long>(getpid()), 10, sPidBuffer);
    char sPid[24];
    std::memcpy(sPid, sDigits.data(), sDigits.size());
    sPid[sDigits.size()] = '\0';
    int aGo[2];
    if (pipe(aGo) != 0)
        return false;
    // _Fork takes none of the C library's locks, which the crash may have left held.
    const pid_t child = _Fork();
    if (child < 0) {
        close(aGo[0]);
        close(aGo[1]);
        return false;
    }
    if (child == 0) {
        // Waits until the parent lets it trace (a Yama kernel asks for that), then becomes gdb.
        close(aGo[1]);
        char cGo = 0;
        while (read(aGo[0], &cGo, 1) < 0 && errno == EINTR) {
        }
        dup2(STDERR_FILENO, STDOUT_FILENO);
        if (const int nNull = open("/dev/null", O_RDONLY); nNull >= 0)
            dup2(nNull, STDIN_FILENO);
        const char* const aArguments[] = {"gdb", "-nx", "-batch", "-iex", "set debuginfod enabled off", "-ex",
                                          "set pagination off", "-ex", "thread apply all bt", "-p", sPid, nullptr};
        execv(g_sGdbPath, const_cast<char* const*>(aArguments));
        _exit(127);
    }
    close(aGo[0]);
    prctl(PR_SET_PTRACER, static_cast<unsigned long>(child), 0, 0, 0);
    while (write(aGo[1], "g", 1) < 0 && errno == EINTR) {
    }
    close(aGo[1]);
    return AwaitChild(child) == 0;
}

void OnCrash(int nSignal, siginfo_t* pInfo, void*)
{
    // A second thread that crashes meanwhile waits for the first one's report to end the process.
    if (g_bCrashReporting.exchange(true)) {
        for (;;)
            pause();
    }
    WriteCrashHeader(nSignal, pInfo);
    if (!WriteEveryThreadWithGdb()) {
        WriteError("gdb could not read the threads; the stack of this thread only:\n");
        void* aFrames[MAX_OWN_FRAMES];
        backtrace_symbols_fd(aFrames, backtrace(aFrames, MAX_OWN_FRAMES), STDERR_FILENO);
    }
    WriteError(CRASH_REPORT_END);
    WriteError("\n");
    // The signal's own way out, once the handler returns: a fault happens again, a signal sent
    // is sent again.
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    sigaction(nSignal, &fallback, nullptr);
    raise(nSignal);
}

void FindGdb()
{
    g_sGdbPath[0] = '\0';
    const char* pPath = std::getenv("PATH");
    std::string_view sPath = pPath != nullptr ? pPath : "/usr/bin:/bin";
    while (!sPath.empty()) {
        const size_t nEnd = sPath.find(':');
        const std::string_view sFolder = sPath.substr(0, nEnd);
        sPath.remove_prefix(nEnd == std::string_view::npos ? sPath.size() : nEnd + 1);
        if (sFolder.empty() || sFolder.size() + sizeof("/gdb") > sizeof(g_sGdbPath))
            continue;
        std::memcpy(g_sGdbPath, sFolder.data(), sFolder.size());
        std::memcpy(g_sGdbPath + sFolder.size(), "/gdb", sizeof("/gdb"));
        if (access(g_sGdbPath, X_OK) == 0)
            return;
    }
    g_sGdbPath[0] = '\0';
}

} // namespace

void InstallCrashReport()
{
    FindGdb();
    // The C library loads what backtrace needs on its first call, which must not come in the
    // handler.
    void* pFrame = nullptr;
    backtrace(&pFrame, 1);
    stack_t stack{};
    stack.ss_sp = g_aCrashStack;
    stack.ss_size = sizeof(g_aCrashStack);
    sigaltstack(&stack, nullptr);
    struct sigaction action {};
    action.sa_sigaction = OnCrash;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    for (const CrashSignal& signal : CRASH_SIGNALS)
        sigaction(signal.nSignal, &action, nullptr);
}

} // namespace Platform
