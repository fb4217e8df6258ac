#pragma once
// Reports that come again and again. A check that fails every frame prints its report the first
// time and is then counted, not printed: the first line of a mistake stays the one a reader sees.
// A site (a source file and line, a data file and line) prints at most MAX_REPORTS_PER_SITE
// different reports, so that a check whose text changes each time (a count, a position) cannot
// flood either. When the program ends, one line per counted report says how often it came again.
#include <cstddef>
#include <string_view>

namespace Platform {

constexpr size_t MAX_REPORTS_PER_SITE = 4;

// True when the report is to be printed: its first time, from a site that has not printed its
// share; otherwise counts it. sSite names the check, sReport is the text it would print.
bool FirstReport(std::string_view sSite, std::string_view sReport);

// Prints the counts, one line each, on the debugger output, and starts them again. The
// program's end does it by itself.
void PrintRepeatedReports();

// Forgets every report, so that each prints as new again: every test starts so.
void ForgetReports();

} // namespace Platform
