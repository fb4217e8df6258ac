#pragma once
// A parsed XML document: the tree of elements and texts under one root, and the table in which
// every element and attribute name of the document is stored once.
#include "TAV/Xml/XmlAttribute.h"
#include "TAV/Xml/XmlElement.h"
#include "TAV/Xml/XmlNameTable.h"
#include "TAV/Xml/XmlText.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

class IInputStream;

class TXmlDocument {
public:
    TXmlDocument() = default;
    virtual ~TXmlDocument() = default;
    TXmlDocument(const TXmlDocument&) = delete;
    TXmlDocument& operator=(const TXmlDocument&) = delete;

    virtual std::unique_ptr<TXmlElement> CreateElement(const std::string* pName, uint32_t nLine);
    virtual std::unique_ptr<TXmlAttribute> CreateNode(const std::string* pName, uint32_t nLine);
    virtual std::unique_ptr<TXmlText> CreateTextNode(std::string_view sText, uint32_t nLine);

    // Parses a data file; a file that cannot be opened has been reported by its stream.
    void LoadFromFile(const char* pFileName);
    // Builds the tree from the stream. Errors go to the stream's Error; what was built before
    // an error stays in the document.
    void Parse(IInputStream* pReader);

    TXmlNameTable& GetNameTable() { return m_NameTable; }
    TXmlElement* GetRootElement() const { return m_pRootElement.get(); }

private:
    friend class TXmlDocumentBuilder;

    TXmlNameTable m_NameTable;
    std::unique_ptr<TXmlElement> m_pRootElement;
};
