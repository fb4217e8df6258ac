#pragma once
// The static description of an enumeration: its name and its values' texts, e.g. OWNERSHIP with
// "None" 0, "Root" 1, "Shared" 0x80 and "Owned" 0x81. The entries end with one whose name is NULL.
#include <cstdint>

struct TEnumEntry {
    const char* m_pName;
    int32_t m_nValue;
};

struct TEnumTable {
    const char* m_pName;
    int32_t m_nCount;
    const TEnumEntry* m_pEntries;
};
