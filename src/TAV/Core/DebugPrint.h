#pragma once
// Formatted text on the debugger output, for warnings and dumps. A text of 512 characters or
// more is cut to 511; no line end is added.

void DebugPrint(const char* pFormat, ...) __attribute__((format(printf, 1, 2)));
// The same for the answer to a person's own action (a save asked for in the debug menu): printed
// every time it comes, never folded into a count of repeats, so that each action shows its result.
void DebugPrintAnswer(const char* pFormat, ...) __attribute__((format(printf, 1, 2)));
