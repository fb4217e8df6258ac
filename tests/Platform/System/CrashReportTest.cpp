#include "Platform/System/CrashReport.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <string>
#include <thread>

namespace {

std::atomic<bool> g_bParked{false};

// A second thread, waiting where the report of every thread must find it.
[[gnu::noinline]] void ParkedWhileAnotherThreadCrashes()
{
    g_bParked = true;
    for (;;)
        pause();
}

void StartParkedThread()
{
    std::thread(ParkedWhileAnotherThreadCrashes).detach();
    while (!g_bParked)
        std::this_thread::yield();
}

// An address in the first page, which is never mapped.
void WriteToTheFirstPage()
{
    int* volatile pNowhere = reinterpret_cast<int*>(16);
    *pNowhere = 1;
}

void AbortTheProgram() { std::abort(); }

bool IsGdbInstalled() { return std::system("gdb --version >/dev/null 2>&1") == 0; }

const std::string REPORT_END = "\\(end of the crash report\\)\n";

// A fault in the program and an abort (a signal sent to it): each leaves the backtrace of every
// thread, then the process dies of the signal as it would have without the report.
TEST(CrashReportDeathTest, AFaultOrAFatalSignalLeavesTheBacktraceOfEveryThread)
{
    if (!IsGdbInstalled())
        GTEST_SKIP() << "gdb is not installed";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const struct {
        const char* pName;
        void (*pCrash)();
        int nSignal;
        const char* pHeader;
    } aCases[] = {
        {"write to the first page", WriteToTheFirstPage, SIGSEGV,
         "Fatal signal SIGSEGV in thread [0-9]+ \\(address 0x10\\)\n"},
        {"abort", AbortTheProgram, SIGABRT, "Fatal signal SIGABRT in thread [0-9]+ \\(sent by process [0-9]+\\)\n"},
    };
    for (const auto& c : aCases) {
        SCOPED_TRACE(c.pName);
        EXPECT_EXIT(
            {
                Platform::InstallCrashReport();
                StartParkedThread();
                c.pCrash();
            },
            testing::KilledBySignal(c.nSignal),
            std::string(c.pHeader) +
                ".*\nThread 2 .*ParkedWhileAnotherThreadCrashes.*\nThread 1 .*<signal handler called>.*" + REPORT_END);
    }
}

// Where no gdb is found, the thread that took the signal still writes its own stack.
TEST(CrashReportDeathTest, WithoutGdbTheCrashingThreadWritesItsOwnStack)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            setenv("PATH", "/nonexistent", 1);
            Platform::InstallCrashReport();
            WriteToTheFirstPage();
        },
        testing::KilledBySignal(SIGSEGV),
        "Fatal signal SIGSEGV in thread [0-9]+ \\(address 0x10\\)\n"
        "gdb could not read the threads; the stack of this thread only:\n.+" +
            REPORT_END);
}

} // namespace
