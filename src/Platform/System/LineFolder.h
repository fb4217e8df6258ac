#pragma once
// The debugger output cut into lines, as a system logger shows them. Every message starts a line
// of its own: a message that follows one that left its line open goes on a new line, unless it
// begins with the line end itself, which then ends the open line.
//
// A folder that folds prints a line that comes twice in a row once and counts the copies; the
// count comes as one line before the next different line:
//     Maximum mutation level reached!
//     (the line above repeated 5 more times)
// A message asked for several times a frame comes between the frame's other messages, so a line
// once repeated stays folded while it keeps coming back within FOLD_WINDOW lines: its copies
// among other lines are counted too, and their count comes when it stops coming, when more than
// MAX_FOLDED lines are folded at once, or at the end:
//     ("Maximum mutation level reached!" repeated 732 more times among the lines above)
// The counts of reports that come again (RepeatedReports.h) are worded the same way.
// A report of several lines (a failed assertion) folds as one: its lines are never folded one by
// one, and the whole report, when it comes again right after itself, is counted in one line:
//     (the 3 lines above repeated 2 more times)
// Nothing else is held back: a line that is not folded is in the text that its own message
// answers, and an open line is printed at once and ended when the next message comes. Blank lines
// are never folded.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

// The lines that count the copies of repeated output that were not printed: of the line just
// above, or of a text whose copies came among the lines above. A count of copies whose numbers
// differed from the printed text's says so.
std::string RepeatCountLine(uint64_t nCount, size_t nLines = 1);
std::string RepeatCountLine(std::string_view sText, uint64_t nCount, bool bOtherNumbers = false);

class LineFolder {
public:
    // A folded line that does not come back within this many lines ends its fold.
    static constexpr uint64_t FOLD_WINDOW = 100;
    static constexpr size_t MAX_FOLDED = 8;

    // How a message folds: line by line; never (the answer to a person's own action is printed
    // every time it comes, though it ends the run of the line above it as any printed line does);
    // or as one report.
    enum class Folding { MAY_FOLD, NEVER, AS_ONE_REPORT };

    explicit LineFolder(bool bFolds) : m_bFolds(bFolds) {}

    // The text to print for one message.
    std::string Take(std::string_view sMessage, Folding eFolding = Folding::MAY_FOLD);
    // The text that ends what was printed so far: the end of an open line and the counts of the
    // folded lines. The line after it is printed whatever it is.
    std::string End();
    // Ends what was printed, then prints every line from then on: after the program's end is
    // written, a count would have no later moment to come.
    std::string StopFolding();

private:
    struct Folded {
        std::string sLine;
        // Copies since the line or its last count was printed.
        uint64_t nCount = 0;
        // The number of the line at which it last came.
        uint64_t nLastSeen = 0;
    };

    // Appends one line, without its end, to the text to print.
    void TakeLine(std::string& sOut, std::string_view sLine, bool bEnded, Folding eFolding);
    // Appends the count of the report that came again right after itself, when it did.
    void EndReportRun(std::string& sOut);
    // Appends the fold's count when it has one, and starts it again.
    void PrintCount(std::string& sOut, Folded& folded);
    // Appends the counts of the folds that end before line m_nLines.
    void EndStaleFolds(std::string& sOut);
    // The line printed last is sLine, with nothing printed after it.
    bool IsAbove(std::string_view sLine) const { return m_bLastAbove && sLine == m_sLast; }

    bool m_bFolds;
    // The last message did not end its line.
    bool m_bMessageOpen = false;
    // The last text printed did not end its line.
    bool m_bPrintedOpen = false;
    // The last line printed other than a count, and whether it still stands last.
    std::string m_sLast;
    bool m_bLastAbove = false;
    uint64_t m_nLines = 0;
    std::vector<Folded> m_aFolded;
    // The last report of several lines, whether it was the last message, and its copies since.
    std::string m_sReport;
    size_t m_nReportLines = 0;
    bool m_bReportAbove = false;
    uint64_t m_nReportCount = 0;
};

} // namespace Platform
