#include "TAV/Xml/XmlNameTable.h"

TXmlNameTable::~TXmlNameTable()
{
    for (TMap<const char*, std::string*>::TIterator it(&m_Names); it.Next();)
        delete it.Get()->Value;
}

const std::string* TXmlNameTable::Intern(const char* pName)
{
    // Most lookups repeat a text at an address seen before (a reader's property names, the
    // parser's name buffers). The text there may have changed since, so the name found then
    // still has to match it, but that comparison is all: no hashing, no chain to walk. The
    // parser hands the names of one depth over in one buffer, so the slot takes the first two
    // characters as well as the address: sibling names seldom share both.
    const auto nAddress = reinterpret_cast<uintptr_t>(pName);
    const auto nFirst = static_cast<unsigned char>(pName[0]);
    const auto nSecond = nFirst != 0 ? static_cast<unsigned char>(pName[1]) : 0u;
    TRecent& recent = m_Recent[(nAddress ^ (nAddress >> 6) ^ (nFirst * 31u) ^ (nSecond * 131u)) % RECENT_SLOTS];
    if (recent.pText == pName && rwstricmp(recent.pName->c_str(), pName) == 0)
        return recent.pName;

    const std::string* pFound = nullptr;
    if (auto* pEntry = m_Names.Find(pName)) {
        pFound = pEntry->Value;
    } else {
        auto* pStored = new std::string(pName);
        m_Names.Set(pStored->c_str(), pStored);
        pFound = pStored;
    }
    recent = {pName, pFound};
    return pFound;
}
