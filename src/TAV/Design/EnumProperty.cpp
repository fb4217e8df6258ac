/*
 * Maps enumeration values to entry names, names back to values, and steps a value through its
 * table. The text lookups stop at the entry with the NULL name while Step goes by m_nCount, so
 * both must describe the same entries.
 */
#include "TAV/Design/EnumProperty.h"

#include "TAV/Core/Assert.h"
#include "TAV/Core/Text.h"

#include <algorithm>

char* FormatEnum(int32_t nValue, const TEnumTable& table, std::span<char> buffer)
{
    for (const TEnumEntry* pEntry = table.m_pEntries; pEntry->m_pName != nullptr; ++pEntry)
        if (pEntry->m_nValue == nValue)
            return PrintInto(buffer, "%s", pEntry->m_pName);
    return PrintInto(buffer, "%s", "");
}

bool ParseEnum(const char* pText, int32_t& rValue, const char** ppEnd, const TEnumTable& table)
{
    if (!TAV_ASSERT(ppEnd != NULL))
        return false;
    char sItem[256];
    const char* pEnd = nullptr;
    if (!ScanItem(pText, sItem, &pEnd))
        return false;
    for (const TEnumEntry* pEntry = table.m_pEntries; pEntry->m_pName != nullptr; ++pEntry) {
        if (EqualsIgnoringCase(sItem, pEntry->m_pName)) {
            rValue = pEntry->m_nValue;
            *ppEnd = pEnd;
            return true;
        }
    }
    return false;
}

void TEnumProperty::Step(TVariant& rValue, int nDelta, int) const
{
    const int32_t nCount = m_pTable->m_nCount;
    if (nCount <= 0)
        return;
    // 64 bits keep the sum of index and nDelta from overflowing.
    int64_t nIndex = 0;
    while (nIndex < nCount && m_pTable->m_pEntries[nIndex].m_nValue != rValue.Payload<int32_t>())
        ++nIndex;
    // With entries 0, 1, 0x80 and 0x81, one step up from 1 gives 0x80; an unlisted value has index
    // 4, so one step down gives 0x81.
    nIndex = std::clamp<int64_t>(nIndex + nDelta, 0, nCount - 1);
    rValue.Payload<int32_t>() = m_pTable->m_pEntries[nIndex].m_nValue;
}
