#pragma once
// The names of one XML document, each stored once. Looking a name up in any letter case answers
// the one stored text, kept in the letter case of its first occurrence, so that names compare by
// address and without regard to case. Stored names live as long as the table.
#include "TAV/Core/Map.h"

#include <cstdint>
#include <string>

class TXmlNameTable {
public:
    TXmlNameTable() : m_Names(NAME_BUCKETS) {}
    ~TXmlNameTable();
    TXmlNameTable(const TXmlNameTable&) = delete;
    TXmlNameTable& operator=(const TXmlNameTable&) = delete;

    // The stored name; a name not yet stored is added first.
    const std::string* Intern(const char* pName);

private:
    static constexpr int NAME_BUCKETS = 1999;
    static constexpr int RECENT_SLOTS = 64;

    // A text looked up lately, by its address, and the stored name it found.
    struct TRecent {
        const char* pText = nullptr;
        const std::string* pName = nullptr;
    };

    // Keyed by the stored text itself.
    TMap<const char*, std::string*> m_Names;
    TRecent m_Recent[RECENT_SLOTS];
};
