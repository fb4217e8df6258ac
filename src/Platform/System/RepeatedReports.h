#pragma once
// Reports that come again and again. A check that fails every frame prints its report the first
// time; its copies are then counted, not printed, and the count comes as one line in the wording
// of every fold of the output (RepeatCountLine, LineFolder.h), naming the report's text:
//     ("File D:\Data\HUD\Models\radar.dff not found" repeated 41 more times among the lines above)
//
// A report comes again when the same check gives the same text but for the numbers that stand
// alone in it (a count, a time with its unit, a position, an address as "0x1F40" or in the
// program's own format of 16 hex digits, "00005581C3A0B2F0"): a check whose number changes every
// frame prints once, and its count says that the copies had other numbers. A text that differs in
// a word or a name is printed whatever came before it; a name keeps its digits ("Level01",
// "hud_3.dff", "CAT_Wave2", a file "01.png" or "7.dff").
//
// A check keeps its 64 texts seen last: one whose text names something new each time forgets the
// text it saw least recently (its count printed first), so that its table stays small; a text
// forgotten so prints again when it comes back.
//
// The counts print when asked (the end of a course, before a relaunch replaces the process) and
// when the program ends.
#include <cstddef>
#include <string_view>

namespace Platform {

// The texts that one check keeps.
constexpr size_t REPORT_TEXTS_PER_CHECK = 64;

// True when the report is to be printed: the check has not given the text before (numbers aside);
// otherwise counts it. sCheck tells the check apart from others (a source file, line and
// expression; a data file and line) and is never printed; sText is what a reader can act on (a
// message, a data file's line with its fault), and its first line stands for it in the count.
bool FirstReport(std::string_view sCheck, std::string_view sText);

// Prints the counts on the debugger output, one line each in the order the reports first
// printed, and starts them again; the reports stay known. The program's end does it by itself.
void PrintRepeatedReports();

// Forgets every report, so that each prints as new again: every test starts so.
void ForgetReports();

} // namespace Platform
