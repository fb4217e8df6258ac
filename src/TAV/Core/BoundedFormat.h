#pragma once
// Formatting into fixed buffers from texts that come from data files. A text that does not fit
// is cut to the buffer and a warning on the debugger output says so: a long name in a file shows
// up instead of overrunning anything.
#include <cstdarg>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>

void FormatBounded(std::span<char> buffer, const char* pFormat, va_list args) __attribute__((format(printf, 2, 0)));
void PrintBounded(std::span<char> buffer, const char* pFormat, ...) __attribute__((format(printf, 2, 3)));

// As FormatBounded, but a text that does not fit ends in "..." where it is cut, and nothing else
// is printed: for a message that is printed with its file and line, where a warning of its own
// would stand apart from it.
void FormatClipped(std::span<char> buffer, const char* pFormat, va_list args) __attribute__((format(printf, 2, 0)));
// The text, cut to at most nLength characters, the last three "...", when it is longer.
std::string ClipText(std::string_view sText, size_t nLength);

// The warning for a text of nLength characters cut to the nRoom characters of a buffer, quoting
// the start of what was kept.
void WarnTextCut(const char* pKept, size_t nLength, size_t nRoom);
