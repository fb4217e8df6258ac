#pragma once
// Fills a document from expat's callbacks while it parses a stream in chunks.
#include "TAV/Xml/ExpatImpl.h"

#include <string>
#include <vector>

class IInputStream;
class TXmlDocument;
class TXmlElement;

class TXmlDocumentBuilder : public ExpatImpl {
public:
    explicit TXmlDocumentBuilder(TXmlDocument* pDocument) : m_pDocument(pDocument) {}

    // Parses the whole stream. The first error is reported through the stream as
    // "<expat's text> at line <n>" and ends the parse; the tree built so far stays. Where the
    // cause lies elsewhere than expat's line, a second line of the message says what it is: the
    // element whose end tag is missing, a file that ends inside an element, a byte that is not
    // UTF-8, a file in UTF-16 whose encoding expat refused. True when the whole stream parsed.
    bool Build(IInputStream& stream);

protected:
    void OnStartElement(const XML_Char* pszName, const XML_Char** ppAttributes) override;
    void OnEndElement(const XML_Char* pszName) override;
    void OnCharacterData(const XML_Char* pText, int nLength) override;

private:
    // Turns the character data collected since the last tag, which has no leading white space,
    // into a text node; white space alone has collected nothing and makes no node.
    void FlushData();
    void ReportError(IInputStream& stream);
    // What a designer looks for behind expat's error; empty when expat's line says it all.
    std::string ExplainError(XML_Error eCode) const;

    // Set from the first bytes: a file in UTF-16, which the game's files never are.
    bool m_bUtf16 = false;
    std::string m_sData;
    std::vector<TXmlElement*> m_ElementStack;
    TXmlDocument* m_pDocument;
};
