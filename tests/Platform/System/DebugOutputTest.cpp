/*
 * Drives the debug output with sequences of messages and compares what reaches stderr, a hook or
 * the log capture, character for character. The folding state lives in the output itself and
 * outlasts a test, so Console flushes it before capturing, and the table tests flush again after
 * each case to see what was still held back. The table tests therefore check two texts: the one
 * shown while messages arrive and the one the flush adds. The death tests leave the flush out and
 * let the process end in different ways, expecting the held count on stderr all the same.
 */
#include "Platform/System/DebugOutput.h"

#include "Platform/System/FatalExit.h"
#include "Platform/System/LineFolder.h"
#include "Platform/System/Trap.h"
#include "Support/DebugOutputCapture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Collects what Collect receives. It outlives a test, so a test that installs the hook clears it
// first.
std::string s_sHooked;

void Collect(const char* pText) { s_sHooked += pText; }

// The console's output for the test's life. What an earlier test left held back is printed
// before, and what the test leaves is ended after.
class Console {
public:
    // The flush has to come before the capture starts; the other way round, a count left pending
    // by earlier output would land in this test's text.
    Console()
    {
        Platform::DebugOutputFlush();
        testing::internal::CaptureStderr();
    }
    // Ends the capture when the test never asked for the text. GoogleTest allows one stderr
    // capture at a time, so one left open would break the next test that starts its own.
    ~Console()
    {
        if (m_bCapturing)
            Text();
    }
    Console(const Console&) = delete;
    Console& operator=(const Console&) = delete;

    // Ends the capture; what stderr received.
    std::string Text()
    {
        // Cleared so that the destructor does not end the capture a second time. Call Text once
        // per object; after it the test may start a capture of its own, which the destructor then
        // leaves alone.
        m_bCapturing = false;
        return testing::internal::GetCapturedStderr();
    }

private:
    bool m_bCapturing = true;
};

TEST(DebugOutput, HookTakesTheTextInsteadOfStderr)
{
    s_sHooked.clear();
    Console console;
    Platform::DebugOutputHook pPrevious = Platform::SetDebugOutputHook(&Collect);
    Platform::DebugOutput("to the hook\n");
    // The hook must be put back before the next message, which is expected on stderr and not in
    // s_sHooked.
    Platform::SetDebugOutputHook(pPrevious);
    Platform::DebugOutput("to stderr\n");
    EXPECT_EQ("to stderr\n", console.Text());
    EXPECT_EQ("to the hook\n", s_sHooked);
}

// The messages nTimes over, in turn, or each nTimes in a row.
std::vector<std::string> Repeated(const std::vector<std::string>& aMessages, int nTimes, bool bInARow = false)
{
    std::vector<std::string> aAll;
    // For messages a and b and nTimes 2, this branch gives a, a, b, b, which folds; the loop below
    // gives a, b, a, b, in which no line follows itself.
    if (bInARow) {
        for (const std::string& sMessage : aMessages)
            aAll.insert(aAll.end(), static_cast<size_t>(nTimes), sMessage);
        return aAll;
    }
    for (int i = 0; i < nTimes; ++i)
        aAll.insert(aAll.end(), aMessages.begin(), aMessages.end());
    return aAll;
}

// "NAME 1\n" to "NAME n\n".
std::vector<std::string> Numbered(const std::string& sName, size_t nCount)
{
    std::vector<std::string> aLines;
    for (size_t i = 1; i <= nCount; ++i)
        aLines.push_back(sName + " " + std::to_string(i) + "\n");
    return aLines;
}

std::string NumberedText(const std::string& sName, size_t nCount)
{
    std::string sText;
    for (const std::string& sLine : Numbered(sName, nCount))
        sText += sLine;
    return sText;
}

// What the console shows of "flood 1" to "flood n", each twice in a row.
std::string FoldedPairs(size_t nCount)
{
    // Each pair shows its line once and then a count of one, which is worded "once more" rather
    // than "1 more times".
    std::string sText;
    for (const std::string& sLine : Numbered("flood", nCount))
        sText += sLine + "(the line above repeated once more)\n";
    return sText;
}

std::vector<std::string> Joined(std::vector<std::string> aFirst, const std::vector<std::string>& aSecond,
                                const std::vector<std::string>& aThird = {})
{
    // aFirst is a copy, so the caller's list stays as it was.
    aFirst.insert(aFirst.end(), aSecond.begin(), aSecond.end());
    aFirst.insert(aFirst.end(), aThird.begin(), aThird.end());
    return aFirst;
}

std::string RepeatedText(const std::string& sText, int nTimes)
{
    std::string sAll;
    for (int i = 0; i < nTimes; ++i)
        sAll += sText;
    return sAll;
}

// One sequence of messages, each passed in its own DebugOutput call, and the two texts expected
// from it. Text in sAtEnd was held back until the flush: a pending count, or the line end of an
// open last line.
struct ConsoleCase {
    const char* pName;
    std::vector<std::string> aMessages;
    // What the console shows once the messages are written, and what the output's end adds.
    std::string sShown;
    std::string sAtEnd;
};

// The console as a system logger shows it: each message on a line of its own, a line repeated
// one after the other printed once and then counted, also where it keeps coming back among other
// lines, every other line printed at once.
TEST(DebugOutput, TheConsoleFoldsRepeatedLinesAndEndsEveryMessagesLine)
{
    // A line starts to fold only after it has come twice in a row, so two lines in turn print all
    // 1000 times. From then on it is counted even between other lines: in "a repeated line among
    // others" the first repeat is reported before event 1, and the three later floods wait for the
    // flush. FOLD_WINDOW other lines in between end this and flood prints again; one fewer and it
    // is still counted. With MAX_FOLDED + 1 folded lines the oldest is dropped, so "flood 1"
    // prints again while "flood 2" is counted.
    const ConsoleCase aCases[] = {
        {"a line printed 1000 times", Repeated({"Maximum mutation level reached!\n"}, 1000),
         "Maximum mutation level reached!\n", "(the line above repeated 999 more times)\n"},
        {"two lines in turn", Repeated({"Live instances: 627 after 5.0 s\n", "Live instances: 628 after 10.0 s\n"}, 500),
         RepeatedText("Live instances: 627 after 5.0 s\nLive instances: 628 after 10.0 s\n", 500), ""},
        {"another line brings the count at once", {"same\n", "same\n", "same\n", "other\n"},
         "same\n(the line above repeated 2 more times)\nother\n", ""},
        {"a line repeated twice", {"same\n", "same\n", "other\n"}, "same\n(the line above repeated once more)\nother\n", ""},
        {"a message without its line end", {"Maximum mutation level reached!", "Live instances: 627 after 3810.0 s\n"},
         "Maximum mutation level reached!\nLive instances: 627 after 3810.0 s\n", ""},
        {"the same message without its line end, repeated", {"open", "open", "open", "next\n"},
         "open\n(the line above repeated 2 more times)\nnext\n", ""},
        {"the last message without its line end", {"first\n", "no end"}, "first\nno end", "\n"},
        {"a line and its end in two messages", {"text", "\n", "text", "\n", "other", "\n"},
         "text\n(the line above repeated once more)\nother\n", ""},
        {"several lines in one message", {"x\nx\ny\n", "y\n"}, "x\n(the line above repeated once more)\ny\n",
         "(the line above repeated once more)\n"},
        {"blank lines", {"a\n", "\n", "\n", "a\n"}, "a\n\n\na\n", ""},
        {"a repeated line among others",
         {"flood\n", "flood\n", "event 1\n", "flood\n", "event 2\n", "flood\n", "flood\n", "event 3\n"},
         "flood\n(the line above repeated once more)\nevent 1\nevent 2\nevent 3\n",
         "(\"flood\" repeated 3 more times among the lines above)\n"},
        {"a repeated line that stops coming",
         Joined({"flood\n", "flood\n"}, Numbered("event", Platform::LineFolder::FOLD_WINDOW), {"flood\n"}),
         "flood\n(the line above repeated once more)\n" + NumberedText("event", Platform::LineFolder::FOLD_WINDOW) +
             "flood\n",
         ""},
        {"a repeated line that comes back in time",
         Joined({"flood\n", "flood\n"}, Numbered("event", Platform::LineFolder::FOLD_WINDOW - 1), {"flood\n"}),
         "flood\n(the line above repeated once more)\n" + NumberedText("event", Platform::LineFolder::FOLD_WINDOW - 1),
         "(\"flood\" repeated once more among the lines above)\n"},
        {"more folded lines than are kept",
         Joined(Repeated(Numbered("flood", Platform::LineFolder::MAX_FOLDED + 1), 2, true), {"flood 1\n", "flood 2\n"}),
         FoldedPairs(Platform::LineFolder::MAX_FOLDED + 1) + "flood 1\n",
         "(\"flood 2\" repeated once more among the lines above)\n"},
    };
    for (const ConsoleCase& test : aCases) {
        SCOPED_TRACE(test.pName);
        // Made anew for each case, so that every case begins after a flush and with an empty
        // capture.
        Console console;
        for (const std::string& sMessage : test.aMessages)
            Platform::DebugOutput(sMessage.c_str());
        EXPECT_EQ(test.sShown, console.Text());
        // Text has ended the first capture. A second one around the flush alone separates what was
        // held back from what was shown at once.
        testing::internal::CaptureStderr();
        Platform::DebugOutputFlush();
        EXPECT_EQ(test.sAtEnd, testing::internal::GetCapturedStderr());
    }
}

// The answer to a person's own action prints every time it comes, and a report of several lines
// (a failed assertion) folds as one, never line by line.
TEST(DebugOutput, AnAnswerIsNeverFoldedAndAReportFoldsAsOne)
{
    // Selects the call that writes the message: DebugOutput, DebugOutputAnswer or
    // DebugOutputReport.
    enum class Kind { LINE, ANSWER, REPORT };
    struct Message {
        Kind eKind;
        std::string sText;
    };
    const std::string sSaved = "Save Object: D:\\HUDCamera.Game.xml written\n";
    // One message of three lines, hence "the 3 lines above" in the expected counts.
    const std::string sAssertion = "src/TAV/Core/Factory.cpp (77): m_pFreeList == NULL failed \"\"\n"
                                   "Assertion (m_pFreeList == NULL) failed!\nFile: src/TAV/Core/Factory.cpp, Line: 77\n";
    struct Case {
        const char* pName;
        std::vector<Message> aMessages;
        std::string sShown;
        std::string sAtEnd;
    };
    // An answer first brings out a count pending from the line before it, but does not stop that
    // line from folding: the flood after the first save is still held and counted at the flush. A
    // report needs to follow itself directly to fold, so the same assertion with "next" in between
    // prints in full twice. Equal lines inside one report are not folded either.
    const Case aCases[] = {
        {"the same save three times", {{Kind::ANSWER, sSaved}, {Kind::ANSWER, sSaved}, {Kind::ANSWER, sSaved}},
         sSaved + sSaved + sSaved, ""},
        {"a save after a repeated line",
         {{Kind::LINE, "same\n"}, {Kind::LINE, "same\n"}, {Kind::ANSWER, sSaved}, {Kind::ANSWER, sSaved}},
         "same\n(the line above repeated once more)\n" + sSaved + sSaved, ""},
        {"a save among lines that fold",
         {{Kind::LINE, "flood\n"}, {Kind::LINE, "flood\n"}, {Kind::ANSWER, sSaved}, {Kind::LINE, "flood\n"},
          {Kind::ANSWER, sSaved}},
         "flood\n(the line above repeated once more)\n" + sSaved + sSaved,
         "(\"flood\" repeated once more among the lines above)\n"},
        {"an assertion four times in a row", {{Kind::REPORT, sAssertion}, {Kind::REPORT, sAssertion},
                                              {Kind::REPORT, sAssertion}, {Kind::REPORT, sAssertion}},
         sAssertion, "(the 3 lines above repeated 3 more times)\n"},
        {"an assertion twice, then a line", {{Kind::REPORT, sAssertion}, {Kind::REPORT, sAssertion}, {Kind::LINE, "next\n"}},
         sAssertion + "(the 3 lines above repeated once more)\nnext\n", ""},
        {"an assertion between others", {{Kind::REPORT, sAssertion}, {Kind::LINE, "next\n"}, {Kind::REPORT, sAssertion}},
         sAssertion + "next\n" + sAssertion, ""},
        {"a report whose lines repeat", {{Kind::REPORT, "x\nx\nx\n"}}, "x\nx\nx\n", ""},
    };
    for (const Case& test : aCases) {
        SCOPED_TRACE(test.pName);
        Console console;
        for (const Message& message : test.aMessages) {
            if (message.eKind == Kind::ANSWER)
                Platform::DebugOutputAnswer(message.sText.c_str());
            else if (message.eKind == Kind::REPORT)
                Platform::DebugOutputReport(message.sText.c_str());
            else
                Platform::DebugOutput(message.sText.c_str());
        }
        EXPECT_EQ(test.sShown, console.Text());
        testing::internal::CaptureStderr();
        Platform::DebugOutputFlush();
        EXPECT_EQ(test.sAtEnd, testing::internal::GetCapturedStderr());
    }
}

// After the end the next line is printed even if it repeats the last one; a hook takes the
// messages as they are written.
TEST(DebugOutput, AFlushForgetsTheLastLineAndAHookSeesEveryMessage)
{
    Console console;
    Platform::DebugOutput("line\n");
    Platform::DebugOutput("line\n");
    // Writes the count for the second "line" and drops the memory of it; without this the third
    // "line" would be held as another repeat instead of printed.
    Platform::DebugOutputFlush();
    Platform::DebugOutput("line\n");
    s_sHooked.clear();
    Platform::DebugOutputHook pPrevious = Platform::SetDebugOutputHook(&Collect);
    Platform::DebugOutput("line\n");
    Platform::DebugOutput("line\n");
    // The hook gets the text as passed, with no line end added, so s_sHooked ends in "open".
    Platform::DebugOutput("open");
    Platform::SetDebugOutputHook(pPrevious);
    EXPECT_EQ("line\n(the line above repeated once more)\nline\n", console.Text());
    EXPECT_EQ("line\nline\nopen", s_sHooked);
}

// The log file keeps every line; a message after one without its line end starts a new line there
// too.
TEST(DebugOutput, TheLogKeepsEveryLine)
{
    // Keeps the console's copy of these lines apart from the log's. Text is never called here, so
    // the destructor ends this capture.
    Console console;
    TestSupport::DebugOutputCapture output;
    for (int i = 0; i < 3; ++i)
        Platform::DebugOutput("again\n");
    Platform::DebugOutput("Maximum mutation level reached!");
    Platform::DebugOutput("Live instances: 627 after 3810.0 s\n");
    EXPECT_EQ("again\nagain\nagain\nMaximum mutation level reached!\nLive instances: 627 after 3810.0 s\n",
              output.Text());
}

// The program's end prints the count that no later line brought, and ends an open line.
TEST(DebugOutputDeathTest, TheProgramsEndPrintsThePendingCount)
{
    // In this style the child process runs the test binary afresh, so it does not inherit folding
    // state from tests that ran earlier in the parent.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Five messages give one printed line and a count of four. Nothing flushes explicitly: the
    // count has to come out during std::exit. The hook is removed first because the death test
    // matches stderr, and the closing $ lets nothing follow the count.
    EXPECT_EXIT(
        {
            Platform::SetDebugOutputHook(nullptr);
            for (int i = 0; i < 5; ++i)
                Platform::DebugOutput("last words\n");
            std::exit(0);
        },
        testing::ExitedWithCode(0), "last words\n\\(the line above repeated 4 more times\\)\n$");
    // The open text has no count pending, so the end adds just its line end.
    EXPECT_EXIT(
        {
            Platform::SetDebugOutputHook(nullptr);
            Platform::DebugOutput("open at the end");
            std::exit(0);
        },
        testing::ExitedWithCode(0), "open at the end\n$");
}

// The ways out after a failed check print their line, and the count pending before it comes first.
TEST(DebugOutputDeathTest, AStopPrintsThePendingCountFirst)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The trap hook is removed and the policy set inside the child, so the outcome does not depend
    // on what the test program installed. EXPECT_DEATH accepts any signal or nonzero status; the
    // pattern is what fixes the order, with the count directly before the stop line and nothing
    // after it.
    EXPECT_DEATH(
        {
            Platform::SetDebugOutputHook(nullptr);
            Platform::SetTrapHook(nullptr);
            Platform::SetTrapPolicy(Platform::TrapPolicy::Abort);
            for (int i = 0; i < 3; ++i)
                Platform::DebugOutput("failing\n");
            Platform::Trap("x", "stop");
        },
        "failing\n\\(the line above repeated 2 more times\\)\nStopped at a failed assertion\\.\n$");
    // Here the exit status is checked too. The message is passed without a line end, yet must
    // appear on its own line after the count and be ended.
    EXPECT_EXIT(
        {
            Platform::SetDebugOutputHook(nullptr);
            Platform::SetTrapHook(nullptr);
            for (int i = 0; i < 3; ++i)
                Platform::DebugOutput("failing\n");
            Platform::FatalExit("cannot go on");
        },
        testing::ExitedWithCode(Platform::FATAL_EXIT_STATUS),
        "failing\n\\(the line above repeated 2 more times\\)\ncannot go on\n$");
}

} // namespace
