#include "TAV/Xml/XmlDocument.h"

#include "TAV/Core/Assert.h"
#include "TAV/Core/FileStream.h"
#include "TAV/Xml/XmlDocumentBuilder.h"

#include <new>

// The nodes' destructors never run: everything they hold is in the document's memory, which
// goes as a whole.
TXmlElement* TXmlDocument::CreateElement(const std::string* pName, uint32_t nLine)
{
    return std::pmr::polymorphic_allocator<>(&m_Memory).new_object<TXmlElement>(pName, nLine, &m_Memory);
}

TXmlAttribute* TXmlDocument::CreateNode(const std::string* pName, uint32_t /*nLine*/)
{
    return std::pmr::polymorphic_allocator<>(&m_Memory).new_object<TXmlAttribute>(pName, &m_Memory);
}

TXmlText* TXmlDocument::CreateTextNode(std::string_view sText, uint32_t nLine)
{
    // The copy of the text follows the node in the same piece of memory.
    void* pMemory = m_Memory.allocate(sizeof(TXmlText) + sText.size() + 1, alignof(TXmlText));
    char* pCopy = static_cast<char*>(pMemory) + sizeof(TXmlText);
    sText.copy(pCopy, sText.size());
    pCopy[sText.size()] = '\0';
    return new (pMemory) TXmlText(std::string_view(pCopy, sText.size()), nLine);
}

void TXmlDocument::LoadFromFile(const char* pFileName)
{
    TFileStream stream(pFileName, "rb");
    // The stream has reported a failed open already; parsing nothing would report it again.
    if (stream.IsOpen())
        Parse(&stream);
}

bool TXmlDocument::Parse(IInputStream* pReader)
{
    if (!TAV_ASSERT(pReader != NULL))
        return false;
    TXmlDocumentBuilder builder(this);
    return builder.Build(*pReader);
}
