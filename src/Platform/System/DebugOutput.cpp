/*
 * Sends each message to stderr or a hook, and also to a log file when one is open. The public
 * functions differ only in the folding they ask for and meet in OutputMessage, which holds the one
 * mutex from placing the text to writing it. Console and log each have a LineFolder, because what
 * is still open or held back differs between them. Whatever switches or ends a destination first
 * writes out what its folder still owes.
 */
#include "Platform/System/DebugOutput.h"

#include "Platform/System/LineFolder.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>

namespace Platform {

namespace {

// Any thread may write: one message at a time keeps the lines whole and the folders' state sound.
struct Output {
    std::mutex mutex;
    FILE* pLogFile = nullptr;
    DebugOutputHook pHook = nullptr;
    DebugOutputPlacer pPlacer = nullptr;
    LineFolder console{true};
    LineFolder log{false};
};

void EndAtExit();

// Never destroyed: the destructors of statics may still print after the end was written.
Output& TheOutput()
{
    static Output* s_pOutput = [] {
        // Registered on first use. Exit handlers run in reverse order, so statics completed before
        // that first use are destroyed after EndAtExit and can still print.
        std::atexit(EndAtExit);
        return new Output;
    }();
    return *s_pOutput;
}

void Write(FILE* pFile, const std::string& sText)
{
    if (pFile != nullptr && !sText.empty())
        std::fputs(sText.c_str(), pFile);
}

void WriteLog(FILE* pLogFile, const std::string& sText)
{
    Write(pLogFile, sText);
    // Flushed after each message, so the log holds the text up to the last one even if the process
    // dies abruptly.
    if (pLogFile != nullptr)
        std::fflush(pLogFile);
}

void EndAtExit()
{
    Output& output = TheOutput();
    std::lock_guard lock(output.mutex);
    // The console stops folding here, since a copy counted after this point would have no later
    // moment to be reported.
    Write(stderr, output.console.StopFolding());
    WriteLog(output.pLogFile, output.log.End());
}

// The message with each of its lines that begins a message laid where the placer answers.
std::string PlacedMessage(DebugOutputPlacer pPlacer, std::string_view sText)
{
    std::string sPlaced;
    while (!sText.empty()) {
        const size_t nEnd = sText.find('\n');
        const std::string_view sLine = sText.substr(0, nEnd);
        // Blank and indented lines pass unchanged: in "Failed\n  at x\n" the placer sees only
        // "Failed".
        if (sLine.empty() || sLine.starts_with(' ') || sLine.starts_with('\t'))
            sPlaced += sLine;
        else
            sPlaced += pPlacer(sLine);
        if (nEnd == std::string_view::npos)
            break;
        sPlaced += '\n';
        // Steps past the line end too. A text that ends in '\n' is then empty and the loop stops
        // without adding another line.
        sText.remove_prefix(nEnd + 1);
    }
    return sPlaced;
}

void OutputMessage(const char* pText, LineFolder::Folding eFolding)
{
    if (pText == nullptr)
        return;
    Output& output = TheOutput();
    std::lock_guard lock(output.mutex);
    std::string sPlaced;
    if (output.pPlacer != nullptr && eFolding == LineFolder::Folding::MAY_FOLD) {
        sPlaced = PlacedMessage(output.pPlacer, pText);
        // pText now points into sPlaced, which is declared outside this block so that it lives
        // until hook and log have used it.
        pText = sPlaced.c_str();
    }
    if (output.pHook != nullptr)
        output.pHook(pText);
    else
        Write(stderr, output.console.Take(pText, eFolding));
    // The log's folder is built not to fold, so it needs no folding mode; it only keeps messages
    // on lines of their own.
    if (output.pLogFile != nullptr)
        WriteLog(output.pLogFile, output.log.Take(pText));
}

} // namespace

void DebugOutput(const char* pText) { OutputMessage(pText, LineFolder::Folding::MAY_FOLD); }

void DebugOutputAnswer(const char* pText) { OutputMessage(pText, LineFolder::Folding::NEVER); }

void DebugOutputReport(const char* pText) { OutputMessage(pText, LineFolder::Folding::AS_ONE_REPORT); }

void DebugOutputFlush()
{
    Output& output = TheOutput();
    std::lock_guard lock(output.mutex);
    Write(stderr, output.console.End());
    WriteLog(output.pLogFile, output.log.End());
}

bool DebugOutputOpenLog(const char* pHostPath)
{
    // Called before the lock is taken: it locks the same mutex, which is not recursive.
    DebugOutputCloseLog();
    Output& output = TheOutput();
    std::lock_guard lock(output.mutex);
    output.pLogFile = std::fopen(pHostPath, "w");
    return output.pLogFile != nullptr;
}

void DebugOutputCloseLog()
{
    Output& output = TheOutput();
    std::lock_guard lock(output.mutex);
    if (output.pLogFile != nullptr) {
        // End comes before fclose, so a line left open is finished in this file and not at the
        // start of the next one.
        WriteLog(output.pLogFile, output.log.End());
        std::fclose(output.pLogFile);
        output.pLogFile = nullptr;
    }
}

DebugOutputHook SetDebugOutputHook(DebugOutputHook pHook)
{
    Output& output = TheOutput();
    std::lock_guard lock(output.mutex);
    // The hook bypasses the console folder, so counts held back would otherwise appear only after
    // stderr is used again.
    Write(stderr, output.console.End());
    DebugOutputHook pPrevious = output.pHook;
    output.pHook = pHook;
    return pPrevious;
}

DebugOutputPlacer SetDebugOutputPlacer(DebugOutputPlacer pPlacer)
{
    Output& output = TheOutput();
    std::lock_guard lock(output.mutex);
    DebugOutputPlacer pPrevious = output.pPlacer;
    output.pPlacer = pPlacer;
    return pPrevious;
}

} // namespace Platform
