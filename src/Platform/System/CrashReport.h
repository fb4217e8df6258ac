#pragma once
// What a program leaves when it dies of a fault (a bad address, a bad instruction or operation,
// an abort) or of such a signal sent to it: on its error output, one line naming the signal, then
// the backtrace of every thread, read by gdb attached to the dying process, then the signal takes
// its default way (the exit status still names it). Without gdb only the stack of the thread that
// took the signal is written, as the C library reads it. A crash that a test run or the mistake
// sweep meets once keeps what tells where it happened.

namespace Platform {

// The first line of a report, followed by the signal's name.
inline constexpr char CRASH_REPORT_START[] = "Fatal signal ";
// The line after the last line of a report.
inline constexpr char CRASH_REPORT_END[] = "(end of the crash report)";

// Handles SIGSEGV, SIGBUS, SIGILL, SIGFPE and SIGABRT from now on, and gives the calling thread a
// stack of its own for the handler, so that a stack that ran out is reported too.
void InstallCrashReport();

} // namespace Platform
