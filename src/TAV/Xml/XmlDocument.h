#pragma once
// A parsed XML document: the tree of elements and texts under one root, and the table in which
// every element and attribute name of the document is stored once. Every node, attribute and
// text lives in the document's own block memory and goes with it at once: a file of many small
// nodes costs a few large blocks, not one heap block per node.
#include "TAV/Core/BlockMemory.h"
#include "TAV/Xml/XmlAttribute.h"
#include "TAV/Xml/XmlElement.h"
#include "TAV/Xml/XmlNameTable.h"
#include "TAV/Xml/XmlText.h"

#include <cstdint>
#include <string>
#include <string_view>

class IInputStream;

class TXmlDocument {
public:
    TXmlDocument() = default;
    virtual ~TXmlDocument() = default;
    TXmlDocument(const TXmlDocument&) = delete;
    TXmlDocument& operator=(const TXmlDocument&) = delete;

    // New nodes in the document's memory; they live as long as the document.
    virtual TXmlElement* CreateElement(const std::string* pName, uint32_t nLine);
    virtual TXmlAttribute* CreateNode(const std::string* pName, uint32_t nLine);
    // The node holds a copy of the text.
    virtual TXmlText* CreateTextNode(std::string_view sText, uint32_t nLine);

    // Parses a data file; a file that cannot be opened has been reported by its stream.
    void LoadFromFile(const char* pFileName);
    // Builds the tree from the stream. Errors go to the stream's Error; what was built before
    // an error stays in the document. True when the whole stream parsed.
    bool Parse(IInputStream* pReader);

    TXmlNameTable& GetNameTable() { return m_NameTable; }
    TXmlElement* GetRootElement() const { return m_pRootElement; }

private:
    friend class TXmlDocumentBuilder;

    // First, so that it is released last.
    TBlockMemory m_Memory;
    TXmlNameTable m_NameTable;
    TXmlElement* m_pRootElement = nullptr;
};
