#pragma once
// Formatting into fixed buffers from texts that come from data files. A text that does not fit
// is cut to the buffer and a warning on the debugger output says so: a long name in a file shows
// up instead of overrunning anything.
#include <cstdarg>
#include <cstddef>
#include <span>

void FormatBounded(std::span<char> buffer, const char* pFormat, va_list args) __attribute__((format(printf, 2, 0)));
void PrintBounded(std::span<char> buffer, const char* pFormat, ...) __attribute__((format(printf, 2, 3)));

// The warning for a text of nLength characters cut to the nRoom characters of a buffer, quoting
// the start of what was kept.
void WarnTextCut(const char* pKept, size_t nLength, size_t nRoom);
