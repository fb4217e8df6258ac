#include "TAV/Xml/XmlDocument.h"

#include "TAV/Core/Assert.h"
#include "TAV/Core/FileStream.h"
#include "TAV/Xml/XmlDocumentBuilder.h"

std::unique_ptr<TXmlElement> TXmlDocument::CreateElement(const std::string* pName, uint32_t nLine)
{
    return std::make_unique<TXmlElement>(pName, nLine);
}

std::unique_ptr<TXmlAttribute> TXmlDocument::CreateNode(const std::string* pName, uint32_t /*nLine*/)
{
    return std::make_unique<TXmlAttribute>(pName);
}

std::unique_ptr<TXmlText> TXmlDocument::CreateTextNode(std::string_view sText, uint32_t nLine)
{
    return std::make_unique<TXmlText>(sText, nLine);
}

void TXmlDocument::LoadFromFile(const char* pFileName)
{
    TFileStream stream(pFileName, "rb");
    // The stream has reported a failed open already; parsing nothing would report it again.
    if (stream.IsOpen())
        Parse(&stream);
}

void TXmlDocument::Parse(IInputStream* pReader)
{
    if (!TAV_ASSERT(pReader != NULL))
        return;
    TXmlDocumentBuilder builder(this);
    builder.Build(*pReader);
}
