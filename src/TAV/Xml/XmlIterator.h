#pragma once
// A cursor over a parsed document in nested scopes: it enters an element, moves among that
// element's children by kind or by name, and leaves again. It must not outlive the document.
#include "TAV/Xml/XmlElement.h"

#include <cstdint>
#include <string>
#include <vector>

class TXmlAttribute;
class TXmlDocument;
class TXmlNameTable;
class TXmlNode;
class TXmlText;

class TXmlIterator {
public:
    explicit TXmlIterator(TXmlDocument* pDocument);
    TXmlIterator(TXmlNameTable* pNameMap, TXmlElement* pRoot);
    TXmlIterator(const TXmlIterator&) = default;
    TXmlIterator& operator=(const TXmlIterator&) = default;

    // False when there is no scope: the document had no root, or every scope was left.
    bool HasScope() const { return !m_Scopes.empty(); }
    // The element of the innermost scope; the root right after construction.
    TXmlElement* GetElement() const;
    TXmlNameTable* GetNameMap() const { return m_pNameMap; }

    void Enter(TXmlElement* pElement);
    void Leave();
    // The line of the node the cursor last moved to; 0 outside every scope.
    uint32_t GetCurrentLine() const;

    TXmlAttribute* GetAttribute(const std::string* pName) const;
    TXmlAttribute* GetAttribute(const char* pName) const;
    // A copy of the attribute's value; empty when there is no such attribute.
    std::string GetAttributeValue(const std::string* pName) const;
    std::string GetAttributeValue(const char* pName) const;

    // Children of the innermost element. First and Next move the cursor to what they answer
    // (to the end when they find nothing) and set the line; Current moves nothing.
    TXmlNode* FirstNode();
    TXmlNode* CurrentNode() const;
    TXmlNode* NextNode();
    TXmlElement* FirstElement();
    TXmlElement* CurrentElement() const;
    TXmlElement* NextElement();
    TXmlText* FirstText();
    TXmlText* CurrentText() const;
    TXmlText* NextText();

    // Child elements of one name, letter case ignored. FirstChild selects all of that name as
    // the named range; CurrentChild and NextChild walk it and move the cursor along, so that
    // NextElement goes on after the child found last.
    TXmlElement* FirstChild(const std::string* pName);
    TXmlElement* FirstChild(const char* pName);
    TXmlElement* CurrentChild();
    TXmlElement* NextChild();

private:
    struct TScope {
        TXmlElement* m_pElement;
        int m_nCursor;
        TXmlElement::TElementIndex::const_iterator m_RangeBegin;
        TXmlElement::TElementIndex::const_iterator m_RangeEnd;
        uint32_t m_nLine;
    };

    TScope* Top();
    const TScope* Top() const;
    // Moves the cursor to the first child at or after nFrom of the given kind (any kind when
    // eType is absent), or to the end.
    TXmlNode* Seek(int nFrom, const EXmlNodeType* pType);
    TXmlNode* SeekAfterCursor(const EXmlNodeType* pType);
    TXmlNode* AtCursor(const EXmlNodeType* pType) const;
    TXmlElement* MoveToRangeBegin(TScope& scope);

    TXmlNameTable* m_pNameMap;
    std::vector<TScope> m_Scopes;
};
