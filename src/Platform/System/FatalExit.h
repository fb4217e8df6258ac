#pragma once
// The console's way out of a start-up step that cannot go on: break into the debugger, then end
// the program with exit code 0xDEADBEEF. A process exit status keeps its low byte: 239.

namespace Platform {

constexpr int FATAL_EXIT_STATUS = 0xDEADBEEF & 0xFF;

// Prints the text on the debugger output first.
[[noreturn]] void FatalExit(const char* pWhat);

} // namespace Platform
