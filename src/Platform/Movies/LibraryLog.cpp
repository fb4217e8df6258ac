#include "Platform/Movies/LibraryLog.h"

#include "Platform/System/DebugOutput.h"

extern "C" {
#include <libavutil/log.h>
}

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <mutex>

namespace Platform {

namespace {

// Beyond these, a damaged file's messages would bury everything else on the output.
constexpr uint32_t MAX_LINES_PER_MOVIE = 20;
// A longer line is ended where it is cut: a line that never ends would hold back all after it.
constexpr size_t MAX_LINE_LENGTH = 1024;

thread_local LibraryLogScope* t_pScope = nullptr;
// The line of a thread that works on no movie.
thread_local LibraryLogLine t_LibraryLine;

void Emit(LibraryLogSubject* pSubject, const std::string& sLine, int nLevel)
{
    if (pSubject == nullptr) {
        DebugOutput(("Movie library: " + sLine + "\n").c_str());
        return;
    }
    if (nLevel <= AV_LOG_ERROR && pSubject->sDamage.empty())
        pSubject->sDamage = sLine;
    ++pSubject->nLines;
    if (pSubject->nLines <= MAX_LINES_PER_MOVIE)
        DebugOutput(("Movie " + pSubject->sName + ": " + sLine + "\n").c_str());
    else if (pSubject->nLines == MAX_LINES_PER_MOVIE + 1)
        DebugOutput(("Movie " + pSubject->sName + ": further messages of the decoding library are left out\n").c_str());
}

// Ends the line: shown when its first part was a warning or worse and it holds more than a name.
void EndLine(LibraryLogSubject* pSubject, LibraryLogLine& line)
{
    while (!line.sText.empty() && line.sText.back() == '\n')
        line.sText.pop_back();
    // A message of two lines is one line here, every line led by its movie.
    std::replace(line.sText.begin(), line.sText.end(), '\n', ' ');
    if (line.nLevel <= AV_LOG_WARNING && line.sText.size() > line.nNameLength)
        Emit(pSubject, line.sText, line.nLevel);
    line = LibraryLogLine{};
}

void OnLibraryMessage(void* pContext, int nLevel, const char* pFormat, va_list args)
{
    nLevel &= 0xff; // the bits above are a colour
    LibraryLogScope* pScope = t_pScope;
    LibraryLogLine& line = pScope != nullptr ? pScope->Pending() : t_LibraryLine;
    char aText[MAX_LINE_LENGTH];
    int nLength = std::vsnprintf(aText, sizeof(aText), pFormat, args);
    if (nLength <= 0)
        return;
    if (!line.bOpen) {
        line.bOpen = true;
        line.nLevel = nLevel;
        // Each of the library's objects starts with its class, which names it; some are nameless.
        const AVClass* pClass = pContext != nullptr ? *static_cast<const AVClass* const*>(pContext) : nullptr;
        const char* pName = pClass != nullptr && pClass->item_name != nullptr ? pClass->item_name(pContext) : nullptr;
        if (pName != nullptr && std::strcmp(pName, "NULL") != 0)
            line.sText = std::string("[") + pName + "] ";
        line.nNameLength = line.sText.size();
    }
    line.sText += aText;
    bool bCut = static_cast<size_t>(nLength) >= sizeof(aText) || line.sText.size() >= MAX_LINE_LENGTH;
    if (bCut)
        line.sText.resize(std::min(line.sText.size(), MAX_LINE_LENGTH));
    if (bCut || line.sText.back() == '\n')
        EndLine(pScope != nullptr ? &pScope->Subject() : nullptr, line);
}

} // namespace

LibraryLogScope::LibraryLogScope(LibraryLogSubject& subject) : m_Subject(subject), m_pPrevious(t_pScope)
{
    static std::once_flag s_Installed;
    std::call_once(s_Installed, [] { av_log_set_callback(OnLibraryMessage); });
    t_pScope = this;
}

LibraryLogScope::~LibraryLogScope()
{
    if (m_Pending.bOpen)
        EndLine(&m_Subject, m_Pending);
    t_pScope = m_pPrevious;
}

} // namespace Platform
