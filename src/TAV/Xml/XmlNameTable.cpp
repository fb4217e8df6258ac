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
    // still has to match it, but that comparison is all: no hashing, no chain to walk.
    const auto nAddress = reinterpret_cast<uintptr_t>(pName);
    TRecent& recent = m_Recent[(nAddress ^ (nAddress >> 6)) % RECENT_SLOTS];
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
