/*
 * Converts ids to text and back through the id map, and explains names that do not read. Parsing
 * and both name checks skip the same prefixes first, so they judge the same name. FormatId takes
 * its form from its argument, not from the global flag, and touches the shared instance map only
 * when it writes a name.
 */
#include "TAV/Design/IdProperty.h"

#include "TAV/Core/Assert.h"
#include "TAV/Core/IdMap.h"
#include "TAV/Core/Text.h"

#include <algorithm>
#include <cstring>

bool g_bWriteIdsAsNumbers = true;
TInstanceMap* g_pInstanceMap = nullptr;

bool GetNumericIdMode() { return g_bWriteIdsAsNumbers; }

char* FormatId(uint32_t nId, std::span<char> buffer, bool bNumeric)
{
    const char* pName = bNumeric ? nullptr : GetIdMap().GetName(nId);
    if (pName == nullptr)
        return PrintInto(buffer, "$%08X", nId);
    // An entry already in the map is kept; ids that left above as numbers are not recorded.
    if (g_pInstanceMap != nullptr && g_pInstanceMap->Find(nId) == nullptr)
        g_pInstanceMap->Set(nId, GetIdMap().GetInstance(nId));
    return PrintInto(buffer, "%s", pName);
}

namespace {

// Where the id itself begins, after the prefixes that the text may hold.
const char* SkipIdPrefixes(const char* pText)
{
    const char* pChar = pText;
    // One pass in this order: "REF:ID:x" gives "x", but "ID:REF:x" stops at "REF:x".
    for (const char* pPrefix : {"REF:", "DEF:", "ID:"})
        MatchPrefix(pChar, pPrefix, &pChar);
    return pChar;
}

// How much of a name a message quotes.
constexpr size_t QUOTED_NAME_LENGTH = 40;

} // namespace

bool ParseId(const char* pText, uint32_t& rId, const char** ppEnd)
{
    if (!TAV_ASSERT(ppEnd != NULL))
        return false;
    const char* pChar = SkipIdPrefixes(pText);

    uint32_t nId = 0;
    const char* pEnd = nullptr;
    if (*pChar == '$') {
        if (!ScanUnsigned(pChar + 1, nId, &pEnd, 16))
            return false;
    } else {
        // A name cut to the buffer fails rather than finding another name.
        char sName[MAX_ID_NAME_LENGTH + 1];
        if (!ScanItem(pChar, sName, &pEnd) || !GetIdMap().FindId(sName, nId))
            return false;
    }
    rId = nId;
    *ppEnd = pEnd;
    return true;
}

std::string_view FindOverlongName(const char* pText)
{
    const char* pName = SkipIdPrefixes(pText);
    if (*pName == '$')
        return {};
    // The name ends at ';', so a field part behind it does not count towards the length.
    const std::string_view sName = TrimBlanks(std::string_view(pName, std::strcspn(pName, ";")));
    return sName.size() > MAX_ID_NAME_LENGTH ? sName : std::string_view();
}

std::string_view FindUnboundName(const char* pText)
{
    const std::string_view sName = TrimBlanks(SkipIdPrefixes(pText));
    uint32_t nId = 0;
    // The size test leaves overlong names to FindOverlongName.
    const bool bName = !sName.empty() && sName[0] != '$' && sName.size() <= MAX_ID_NAME_LENGTH &&
                       sName.find(';') == std::string_view::npos;
    return bName && !GetIdMap().FindId(std::string(sName).c_str(), nId) ? sName : std::string_view();
}

std::string DescribeOverlongName(std::string_view sName)
{
    char sText[128];
    // The precision of "%.*s" must be an int; quoting at most 40 characters keeps the whole
    // message within sText, even with a 20-digit size.
    const int nQuoted = static_cast<int>(std::min(sName.size(), QUOTED_NAME_LENGTH));
    PrintInto(sText, "the name \"%.*s...\" has %zu characters; a name has at most %zu", nQuoted, sName.data(), sName.size(),
              MAX_ID_NAME_LENGTH);
    return sText;
}
