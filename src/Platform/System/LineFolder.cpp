/*
 * Turns messages into the text to print, replacing repeated lines and reports by counts. Take
 * first settles a repeated report and a line left open by the message before, then passes each
 * line to TakeLine, which prints it or adds it to a fold. A fold outlives its printed count, so a
 * line that returns soon is counted again and not printed. The state carries over from message to
 * message, so the calls must come in output order, and End must be called to get the last counts.
 */
#include "Platform/System/LineFolder.h"

#include <algorithm>

namespace Platform {

namespace {

std::string MoreTimes(uint64_t nCount) { return nCount == 1 ? "once more" : std::to_string(nCount) + " more times"; }

} // namespace

std::string RepeatCountLine(uint64_t nCount, size_t nLines)
{
    const std::string sAbove = nLines == 1 ? "the line above" : "the " + std::to_string(nLines) + " lines above";
    return "(" + sAbove + " repeated " + MoreTimes(nCount) + ")\n";
}

std::string RepeatCountLine(std::string_view sText, uint64_t nCount, bool bOtherNumbers)
{
    return "(\"" + std::string(sText) + "\" repeated " + MoreTimes(nCount) + " among the lines above" +
           (bOtherNumbers ? ", with other numbers" : "") + ")\n";
}

std::string LineFolder::Take(std::string_view sMessage, Folding eFolding)
{
    std::string sOut;
    if (sMessage.empty())
        return sOut;
    const bool bReport = m_bFolds && eFolding == Folding::AS_ONE_REPORT;
    // Only a report that directly follows its equal is counted; any other message clears
    // m_bReportAbove through EndReportRun.
    if (bReport && m_bReportAbove && sMessage == m_sReport) {
        ++m_nReportCount;
        return sOut;
    }
    EndReportRun(sOut);
    if (bReport) {
        m_sReport.assign(sMessage);
        // A last line without '\n' counts too: "a\nb" has one line end but two lines.
        m_nReportLines = static_cast<size_t>(std::count(sMessage.begin(), sMessage.end(), '\n')) +
                         (sMessage.back() == '\n' ? 0 : 1);
    }
    if (m_bMessageOpen) {
        m_bMessageOpen = false;
        // An open line that was folded printed nothing, so there is no line on the output to end.
        if (m_bPrintedOpen) {
            sOut += '\n';
            m_bPrintedOpen = false;
        }
        // The message's own line end has just closed the open line; keeping it would add a blank
        // one.
        if (sMessage.front() == '\n')
            sMessage.remove_prefix(1);
    }
    while (!sMessage.empty()) {
        const size_t nEnd = sMessage.find('\n');
        if (nEnd == std::string_view::npos) {
            TakeLine(sOut, sMessage, false, eFolding);
            m_bMessageOpen = true;
            break;
        }
        TakeLine(sOut, sMessage.substr(0, nEnd), true, eFolding);
        sMessage.remove_prefix(nEnd + 1);
    }
    m_bReportAbove = bReport;
    return sOut;
}

void LineFolder::EndReportRun(std::string& sOut)
{
    if (m_nReportCount != 0) {
        sOut += RepeatCountLine(m_nReportCount, m_nReportLines);
        m_nReportCount = 0;
        m_bLastAbove = false;
    }
    m_bReportAbove = false;
}

void LineFolder::TakeLine(std::string& sOut, std::string_view sLine, bool bEnded, Folding eFolding)
{
    if (m_bFolds) {
        ++m_nLines;
        // Runs before the search for a match, so a line that returns too late finds its fold gone.
        EndStaleFolds(sOut);
        if (!sLine.empty() && eFolding == Folding::MAY_FOLD) {
            for (Folded& folded : m_aFolded)
                if (folded.sLine == sLine) {
                    ++folded.nCount;
                    folded.nLastSeen = m_nLines;
                    return;
                }
            // The second copy in a row starts the fold with a count of 1. For A, A, A, B the first
            // A is printed, the next two make the count 2, and B brings out "(the line above
            // repeated 2 more times)" before itself. A's fold stays with count 0, so an A soon
            // after B is counted, not printed.
            if (IsAbove(sLine)) {
                // Folds are appended as they begin, so the front one is the oldest; its count is
                // printed before it is dropped.
                if (m_aFolded.size() == MAX_FOLDED) {
                    PrintCount(sOut, m_aFolded.front());
                    m_aFolded.erase(m_aFolded.begin());
                }
                m_aFolded.push_back({std::string(sLine), 1, m_nLines});
                return;
            }
        }
        // A line that is printed ends the run of the line above it.
        for (Folded& folded : m_aFolded)
            if (IsAbove(folded.sLine))
                PrintCount(sOut, folded);
    }
    sOut += sLine;
    if (bEnded)
        sOut += '\n';
    else
        m_bPrintedOpen = true;
    m_sLast.assign(sLine);
    m_bLastAbove = true;
}

void LineFolder::PrintCount(std::string& sOut, Folded& folded)
{
    if (folded.nCount == 0)
        return;
    // Once any count is printed, m_bLastAbove is false, so a further count quotes its line instead
    // of saying "the line above".
    sOut += IsAbove(folded.sLine) ? RepeatCountLine(folded.nCount) : RepeatCountLine(folded.sLine, folded.nCount);
    folded.nCount = 0;
    m_bLastAbove = false;
}

void LineFolder::EndStaleFolds(std::string& sOut)
{
    for (auto it = m_aFolded.begin(); it != m_aFolded.end();) {
        if (m_nLines - it->nLastSeen > FOLD_WINDOW) {
            PrintCount(sOut, *it);
            it = m_aFolded.erase(it);
        } else {
            ++it;
        }
    }
}

std::string LineFolder::End()
{
    std::string sOut;
    EndReportRun(sOut);
    if (m_bPrintedOpen)
        sOut += '\n';
    for (Folded& folded : m_aFolded)
        PrintCount(sOut, folded);
    m_aFolded.clear();
    m_bMessageOpen = false;
    m_bPrintedOpen = false;
    m_sLast.clear();
    m_bLastAbove = false;
    return sOut;
}

std::string LineFolder::StopFolding()
{
    std::string sOut = End();
    m_bFolds = false;
    return sOut;
}

} // namespace Platform
