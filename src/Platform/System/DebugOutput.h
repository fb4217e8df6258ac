#pragma once
// The debugger output of the console: every line goes to stderr and, when asked, to a log file.

namespace Platform {

void DebugOutput(const char* pText);

// Copies all further output into the file; false when it cannot be created.
bool DebugOutputOpenLog(const char* pHostPath);
void DebugOutputCloseLog();

} // namespace Platform
