#include "TAV/Design/IdProperty.h"

#include "TAV/Core/Assert.h"
#include "TAV/Core/IdMap.h"
#include "TAV/Core/Text.h"

bool g_bWriteIdsAsNumbers = true;
TInstanceMap* g_pInstanceMap = nullptr;

bool GetNumericIdMode() { return g_bWriteIdsAsNumbers; }

char* FormatId(uint32_t nId, std::span<char> buffer, bool bNumeric)
{
    const char* pName = bNumeric ? nullptr : GetIdMap().GetName(nId);
    if (pName == nullptr)
        return PrintInto(buffer, "$%08X", nId);
    if (g_pInstanceMap != nullptr && g_pInstanceMap->Find(nId) == nullptr)
        g_pInstanceMap->Set(nId, GetIdMap().GetInstance(nId));
    return PrintInto(buffer, "%s", pName);
}

bool ParseId(const char* pText, uint32_t& rId, const char** ppEnd)
{
    if (!TAV_ASSERT(ppEnd != NULL))
        return false;
    const char* pChar = pText;
    for (const char* pPrefix : {"REF:", "DEF:", "ID:"})
        MatchPrefix(pChar, pPrefix, &pChar);

    uint32_t nId = 0;
    const char* pEnd = nullptr;
    if (*pChar == '$') {
        if (!ScanUnsigned(pChar + 1, nId, &pEnd, 16))
            return false;
    } else {
        // A name cut to the buffer fails rather than finding another name.
        char sName[256];
        if (!ScanItem(pChar, sName, &pEnd) || !GetIdMap().FindId(sName, nId))
            return false;
    }
    rId = nId;
    *ppEnd = pEnd;
    return true;
}
