/*
 * Walks an element tree with a stack of scopes, each holding an element, a cursor among its
 * children, a range of same-named children and a line. Enter pushes a scope and Leave returns to
 * the outer one just as it was left. Moves by kind go through Seek and moves by name through
 * MoveToRangeBegin; both write the same cursor, so the two ways of walking can be mixed. Without a
 * scope, moves and lookups answer null.
 */
#include "TAV/Xml/XmlIterator.h"

#include "TAV/Core/Assert.h"
#include "TAV/Xml/XmlAttribute.h"
#include "TAV/Xml/XmlDocument.h"
#include "TAV/Xml/XmlNameTable.h"
#include "TAV/Xml/XmlText.h"

namespace {

// Seek and AtCursor take the kind by address, null standing for any kind, so the kinds need
// objects to point at.
constexpr EXmlNodeType ELEMENT = EXmlNodeType::XML_NODE_ELEMENT;
constexpr EXmlNodeType TEXT = EXmlNodeType::XML_NODE_TEXT;

// An absent attribute and one with an empty value give the same result; only GetAttribute tells
// them apart.
std::string ValueOf(const TXmlAttribute* pAttribute)
{
    return pAttribute != nullptr ? std::string(pAttribute->GetValue()) : std::string();
}

} // namespace

TXmlIterator::TXmlIterator(TXmlDocument* pDocument) : m_pNameMap(nullptr)
{
    if (!TAV_ASSERT(pDocument != NULL))
        return;
    m_pNameMap = &pDocument->GetNameTable();
    TXmlElement* pRoot = pDocument->GetRootElement();
    if (TAV_ASSERT(pRoot != NULL))
        Enter(pRoot);
}

// pNameMap must be the table that interned the names under pRoot, or lookups by text will miss. If
// it is null, the scope is still entered and only those lookups answer null.
TXmlIterator::TXmlIterator(TXmlNameTable* pNameMap, TXmlElement* pRoot) : m_pNameMap(pNameMap)
{
    TAV_ASSERT(pNameMap != NULL);
    if (TAV_ASSERT(pRoot != NULL))
        Enter(pRoot);
}

TXmlIterator::TScope* TXmlIterator::Top()
{
    if (!TAV_ASSERT(!m_Scopes.empty()))
        return nullptr;
    return &m_Scopes.back();
}

const TXmlIterator::TScope* TXmlIterator::Top() const
{
    if (!TAV_ASSERT(!m_Scopes.empty()))
        return nullptr;
    return &m_Scopes.back();
}

TXmlElement* TXmlIterator::GetElement() const
{
    const TScope* pScope = Top();
    return pScope != nullptr ? pScope->m_pElement : nullptr;
}

void TXmlIterator::Enter(TXmlElement* pElement)
{
    // The cursor starts on child 0, so CurrentNode works at once while NextNode would skip to
    // child 1. The two empty iterators compare equal, which makes CurrentChild and NextChild
    // answer null until FirstChild has run.
    m_Scopes.push_back({pElement, 0, {}, {}, pElement->GetLine()});
}

void TXmlIterator::Leave()
{
    if (TAV_ASSERT(!m_Scopes.empty()))
        m_Scopes.pop_back();
}

// Reads the stack directly rather than through Top, so asking outside every scope raises no
// assertion.
uint32_t TXmlIterator::GetCurrentLine() const { return m_Scopes.empty() ? 0 : m_Scopes.back().m_nLine; }

TXmlAttribute* TXmlIterator::GetAttribute(const std::string* pName) const
{
    TXmlElement* pElement = GetElement();
    return pElement != nullptr ? pElement->FindAttribute(pName) : nullptr;
}

TXmlAttribute* TXmlIterator::GetAttribute(const char* pName) const
{
    if (m_pNameMap == nullptr)
        return nullptr;
    // Interning turns the text into the address the attribute map is keyed by; a name the document
    // never used is added to its table.
    return GetAttribute(m_pNameMap->Intern(pName));
}

std::string TXmlIterator::GetAttributeValue(const std::string* pName) const { return ValueOf(GetAttribute(pName)); }

std::string TXmlIterator::GetAttributeValue(const char* pName) const { return ValueOf(GetAttribute(pName)); }

TXmlNode* TXmlIterator::Seek(int nFrom, const EXmlNodeType* pType)
{
    TScope* pScope = Top();
    if (pScope == nullptr)
        return nullptr;
    const int nCount = pScope->m_pElement->GetChildCount();
    int i = nFrom;
    while (i < nCount && pType != nullptr && pScope->m_pElement->GetChild(i)->GetNodeType() != *pType)
        ++i;
    if (i >= nCount) {
        // Set to the count even when nFrom lies beyond it, so repeated Next calls at the end stay
        // there. The line keeps that of the last node found.
        pScope->m_nCursor = nCount;
        return nullptr;
    }
    TXmlNode* pNode = pScope->m_pElement->GetChild(i);
    pScope->m_nCursor = i;
    pScope->m_nLine = pNode->GetLine();
    return pNode;
}

TXmlNode* TXmlIterator::SeekAfterCursor(const EXmlNodeType* pType)
{
    // For children text, a, text, b, FirstElement stops at 1, NextElement seeks from 2 and stops
    // at 3, and the next call seeks from 4 and parks the cursor at the end.
    const TScope* pScope = Top();
    return pScope != nullptr ? Seek(pScope->m_nCursor + 1, pType) : nullptr;
}

TXmlNode* TXmlIterator::AtCursor(const EXmlNodeType* pType) const
{
    const TScope* pScope = Top();
    // The bound is tested first because GetChild asserts on a position outside the children, as in
    // an empty element or at the end.
    if (pScope == nullptr || pScope->m_nCursor >= pScope->m_pElement->GetChildCount())
        return nullptr;
    TXmlNode* pNode = pScope->m_pElement->GetChild(pScope->m_nCursor);
    return pType == nullptr || pNode->GetNodeType() == *pType ? pNode : nullptr;
}

TXmlNode* TXmlIterator::FirstNode() { return Seek(0, nullptr); }
TXmlNode* TXmlIterator::CurrentNode() const { return AtCursor(nullptr); }

TXmlNode* TXmlIterator::NextNode() { return SeekAfterCursor(nullptr); }

TXmlElement* TXmlIterator::FirstElement() { return static_cast<TXmlElement*>(Seek(0, &ELEMENT)); }
TXmlElement* TXmlIterator::CurrentElement() const { return static_cast<TXmlElement*>(AtCursor(&ELEMENT)); }

TXmlElement* TXmlIterator::NextElement() { return static_cast<TXmlElement*>(SeekAfterCursor(&ELEMENT)); }

TXmlText* TXmlIterator::FirstText() { return static_cast<TXmlText*>(Seek(0, &TEXT)); }
TXmlText* TXmlIterator::CurrentText() const { return static_cast<TXmlText*>(AtCursor(&TEXT)); }

TXmlText* TXmlIterator::NextText() { return static_cast<TXmlText*>(SeekAfterCursor(&TEXT)); }

TXmlElement* TXmlIterator::MoveToRangeBegin(TScope& scope)
{
    // An empty range leaves cursor and line where they were. For children a, b, a, the named walk
    // over a visits 0 and 2, then answers null with the cursor still on 2.
    if (scope.m_RangeBegin == scope.m_RangeEnd)
        return nullptr;
    scope.m_nCursor = scope.m_RangeBegin->second;
    TXmlNode* pNode = scope.m_pElement->GetChild(scope.m_nCursor);
    scope.m_nLine = pNode->GetLine();
    return static_cast<TXmlElement*>(pNode);
}

TXmlElement* TXmlIterator::FirstChild(const std::string* pName)
{
    TScope* pScope = Top();
    if (pScope == nullptr)
        return nullptr;
    // The range points into the element's index, so no child may be added to the element while it
    // is walked.
    auto range = pScope->m_pElement->FindChildren(pName);
    pScope->m_RangeBegin = range.first;
    pScope->m_RangeEnd = range.second;
    return MoveToRangeBegin(*pScope);
}

TXmlElement* TXmlIterator::FirstChild(const char* pName)
{
    if (m_pNameMap == nullptr)
        return nullptr;
    return FirstChild(m_pNameMap->Intern(pName));
}

TXmlElement* TXmlIterator::CurrentChild()
{
    TScope* pScope = Top();
    // Not a pure read: it puts the cursor back on the named child if other moves have carried it
    // away.
    return pScope != nullptr ? MoveToRangeBegin(*pScope) : nullptr;
}

TXmlElement* TXmlIterator::NextChild()
{
    TScope* pScope = Top();
    // Testing for an empty range before the increment keeps the iterator from running past its end
    // when called again after the last child.
    if (pScope == nullptr || pScope->m_RangeBegin == pScope->m_RangeEnd)
        return nullptr;
    ++pScope->m_RangeBegin;
    return MoveToRangeBegin(*pScope);
}
