#include "TAV/Xml/XmlNameTable.h"

TXmlNameTable::~TXmlNameTable()
{
    for (TMap<const char*, std::string*>::TIterator it(&m_Names); it.Next();)
        delete it.Get()->Value;
}

const std::string* TXmlNameTable::Intern(const char* pName)
{
    if (auto* pEntry = m_Names.Find(pName))
        return pEntry->Value;
    auto* pStored = new std::string(pName);
    m_Names.Set(pStored->c_str(), pStored);
    return pStored;
}
