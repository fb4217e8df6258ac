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

thread_local LibraryLogSubject* t_pSubject = nullptr;
// The library may hand over a line in parts: they wait here for its end, behind the name of the
// object that wrote the first part.
thread_local std::string t_sLine;
thread_local size_t t_nNameLength = 0;
thread_local int t_nLineLevel = AV_LOG_WARNING;

void Emit(const std::string& sLine, int nLevel)
{
    LibraryLogSubject* pSubject = t_pSubject;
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

void OnLibraryMessage(void* pContext, int nLevel, const char* pFormat, va_list args)
{
    nLevel &= 0xff; // the bits above are a colour
    if (nLevel > AV_LOG_WARNING)
        return;
    char aText[1024];
    std::vsnprintf(aText, sizeof(aText), pFormat, args);
    if (t_sLine.empty()) {
        t_nLineLevel = nLevel;
        // Each of the library's objects starts with its class, which names it; some are nameless.
        const AVClass* pClass = pContext != nullptr ? *static_cast<const AVClass* const*>(pContext) : nullptr;
        const char* pName = pClass != nullptr && pClass->item_name != nullptr ? pClass->item_name(pContext) : nullptr;
        if (pName != nullptr && std::strcmp(pName, "NULL") != 0)
            t_sLine = std::string("[") + pName + "] ";
        t_nNameLength = t_sLine.size();
    }
    t_nLineLevel = std::min(t_nLineLevel, nLevel);
    t_sLine += aText;
    if (t_sLine.size() == t_nNameLength || t_sLine.back() != '\n')
        return;
    t_sLine.pop_back();
    if (t_sLine.size() > t_nNameLength)
        Emit(t_sLine, t_nLineLevel);
    t_sLine.clear();
}

} // namespace

LibraryLogScope::LibraryLogScope(LibraryLogSubject& subject) : m_pPrevious(t_pSubject)
{
    static std::once_flag s_Installed;
    std::call_once(s_Installed, [] { av_log_set_callback(OnLibraryMessage); });
    t_pSubject = &subject;
}

LibraryLogScope::~LibraryLogScope() { t_pSubject = m_pPrevious; }

} // namespace Platform
