#pragma once
// The debugger output of the console: every line goes to stderr and, when asked, to a log file.
// Any thread may write; each text goes out whole.

namespace Platform {

void DebugOutput(const char* pText);

// Copies all further output into the file; false when it cannot be created.
bool DebugOutputOpenLog(const char* pHostPath);
void DebugOutputCloseLog();

// Receives the output in place of stderr, for a tool that keeps stderr for its own lines. It is
// called with the output locked: it must not write to the debugger output itself.
using DebugOutputHook = void (*)(const char* pText);

// Installs the hook (nullptr removes it) and answers the previous one. The log file is written
// either way.
DebugOutputHook SetDebugOutputHook(DebugOutputHook pHook);

} // namespace Platform
