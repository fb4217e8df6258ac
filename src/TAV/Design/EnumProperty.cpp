#include "TAV/Design/EnumProperty.h"

#include "TAV/Core/Assert.h"
#include "TAV/Core/Text.h"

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
