#pragma once
// Formatted text on the debugger output, for warnings and dumps. A text of 512 characters or
// more is cut to 511; no line end is added.

void DebugPrint(const char* pFormat, ...) __attribute__((format(printf, 1, 2)));
