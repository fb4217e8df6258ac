#pragma once
// The debugger output of the console: every line goes to stderr and, when asked, to a log file.
// Any thread may write; each text goes out whole.
// Each message starts a line of its own, also after a message that did not end its line. On
// stderr a line that repeats the one before it is counted, not printed again, and the count comes
// as one line when another line comes or the output ends (see LineFolder); the log file keeps
// every line.

#include <string>
#include <string_view>

namespace Platform {

// Safe from any thread.
void DebugOutput(const char* pText);
// The answer to an action a person took (a save they asked for), printed on stderr every time it
// comes, never folded into a count: each action shows that it was done. Safe from any thread.
void DebugOutputAnswer(const char* pText);
// A report of several lines (a failed assertion), which the console folds as one: never line by
// line, and counted in one line when the whole of it comes again right after itself.
void DebugOutputReport(const char* pText);

// Prints what the output holds back: the end of a line left open and the count of a line still
// repeating. The program's end does it by itself (and the next different line prints the count);
// a relaunch, which replaces the process, calls it.
void DebugOutputFlush();

// Copies all further output into the file; false when it cannot be created.
bool DebugOutputOpenLog(const char* pHostPath);
void DebugOutputCloseLog();

// Receives the output in place of stderr, for a tool that keeps stderr for its own lines: each
// message's text as it was written, neither folded nor put on a line of its own. It is called
// with the output held and must not write to the output itself.
using DebugOutputHook = void (*)(const char* pText);

// Installs the hook (nullptr removes it) and answers the previous one; what stderr held back is
// printed first. The log file is written either way.
DebugOutputHook SetDebugOutputHook(DebugOutputHook pHook);

// Gives a line of a message the place that it is about: answers the line led by its place
// ("D:\...\x.xmp (12): line"), or the line as it stands. A program that knows where its data
// files were named (the game) installs one; each line of a message goes out as it answers, on
// stderr, to the hook and into the log alike. Continuation lines (those that begin with white
// space), the answers to actions and the reports of several lines are not placed. It is called
// with the output held and must not write to the output itself.
using DebugOutputPlacer = std::string (*)(std::string_view sLine);

// Installs the placer (nullptr removes it) and answers the previous one.
DebugOutputPlacer SetDebugOutputPlacer(DebugOutputPlacer pPlacer);

} // namespace Platform
