/*
 * Stores an element's children by position and, beside them, an index of its child elements by
 * name address. AddChild feeds both and notes when the index falls out of order; GetElementIndex
 * sorts it on demand, and FindChildren then searches it by bisection. Attributes sit in a map
 * under the same kind of name pointer, so lookups compare addresses, not text.
 */
#include "TAV/Xml/XmlElement.h"

#include "TAV/Core/Assert.h"

#include <algorithm>
#include <climits>
#include <functional>
#include <utility>
#include <vector>

namespace {

using TEntry = TXmlElement::TElementIndex::value_type;

// By name, as std::less orders addresses, then by position.
bool IndexOrder(const TEntry& a, const TEntry& b)
{
    if (a.first != b.first)
        return std::less<const std::string*>()(a.first, b.first);
    return a.second < b.second;
}

} // namespace

TXmlElement::TXmlElement(const std::string* pName, uint32_t nLine, std::pmr::memory_resource* pMemory)
    : TXmlNode(EXmlNodeType::XML_NODE_ELEMENT, nLine), m_pName(pName), m_ElementIndex(pMemory), m_Entities(pMemory),
      m_AttributeMap(pMemory)
{
}

std::string TXmlElement::GetText() const
{
    // Deeply nested files must not exhaust the stack: the subtree is walked with a stack of its
    // own rather than by recursion.
    std::string sText;
    std::vector<std::pair<const TXmlElement*, int>> path{{this, 0}};
    while (!path.empty()) {
        auto& [pElement, iChild] = path.back();
        if (iChild == pElement->GetChildCount()) {
            path.pop_back();
            continue;
        }
        // iChild must advance before the push below: emplace_back may move the pairs and leave
        // both references dangling.
        const TXmlNode* pChild = pElement->GetChild(iChild++);
        if (pChild->GetNodeType() == EXmlNodeType::XML_NODE_ELEMENT)
            path.emplace_back(static_cast<const TXmlElement*>(pChild), 0);
        else
            sText += pChild->GetText();
    }
    return sText;
}

TXmlNode* TXmlElement::GetChild(int iChild) const
{
    if (!TAV_ASSERT(iChild >= 0 && iChild < GetChildCount()))
        return nullptr;
    return m_Entities[static_cast<size_t>(iChild)];
}

void TXmlElement::AddChild(TXmlNode* pNode)
{
    if (pNode->GetNodeType() == EXmlNodeType::XML_NODE_ELEMENT) {
        // The count before the append is the position pNode is about to get.
        const TEntry entry(static_cast<TXmlElement*>(pNode)->GetName(), GetChildCount());
        // With name A at a lower address than B, children A, B, A give (A,0), (B,1), (A,2): the
        // last belongs before (B,1), so the flag clears and the next lookup sorts to (A,0), (A,2),
        // (B,1).
        if (!m_ElementIndex.empty() && IndexOrder(entry, m_ElementIndex.back()))
            m_bIndexSorted = false;
        m_ElementIndex.push_back(entry);
    }
    m_Entities.push_back(pNode);
}

const TXmlElement::TElementIndex& TXmlElement::GetElementIndex() const
{
    if (!m_bIndexSorted) {
        std::sort(m_ElementIndex.begin(), m_ElementIndex.end(), IndexOrder);
        m_bIndexSorted = true;
    }
    return m_ElementIndex;
}

TXmlElement::TIndexRange TXmlElement::FindChildren(const std::string* pName) const
{
    // The iterators returned point into the index itself, so a later AddChild can invalidate them.
    const TElementIndex& index = GetElementIndex();
    // Positions are never negative: the entries of the name run from its position 0 to its last.
    return {std::lower_bound(index.begin(), index.end(), TEntry(pName, 0), IndexOrder),
            std::upper_bound(index.begin(), index.end(), TEntry(pName, INT_MAX), IndexOrder)};
}

void TXmlElement::AddAttribute(TXmlAttribute* pAttribute)
{
    // Indexing the map makes a null slot for a new name, so null means free; on a duplicate the
    // first attribute stays.
    TXmlAttribute*& pSlot = m_AttributeMap[pAttribute->GetName()];
    if (!TAV_ASSERT(m_AttributeMap[pAttribute->GetName()] == NULL))
        return;
    pSlot = pAttribute;
}

TXmlAttribute* TXmlElement::FindAttribute(const std::string* pName) const
{
    auto found = m_AttributeMap.find(pName);
    return found != m_AttributeMap.end() ? found->second : nullptr;
}
