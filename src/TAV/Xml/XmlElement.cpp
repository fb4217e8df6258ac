#include "TAV/Xml/XmlElement.h"

#include "TAV/Core/Assert.h"

#include <utility>
#include <vector>

TXmlElement::TXmlElement(const std::string* pName, uint32_t nLine)
    : TXmlNode(EXmlNodeType::XML_NODE_ELEMENT, nLine), m_pName(pName)
{
}

TXmlElement::~TXmlElement()
{
    // Deeply nested files must not exhaust the stack: descendants are taken over into one work
    // list and die childless, so no destructor recurses.
    std::vector<std::unique_ptr<TXmlNode>> pending;
    TakeChildren(pending);
    while (!pending.empty()) {
        std::unique_ptr<TXmlNode> pNode = std::move(pending.back());
        pending.pop_back();
        if (pNode->GetNodeType() == EXmlNodeType::XML_NODE_ELEMENT)
            static_cast<TXmlElement*>(pNode.get())->TakeChildren(pending);
    }
}

void TXmlElement::TakeChildren(std::vector<std::unique_ptr<TXmlNode>>& nodes)
{
    for (int i = 0; i < m_Entities.GetLength(); ++i)
        nodes.push_back(std::move(m_Entities[i]));
    m_Entities.Clear();
    m_ElementIndex.clear();
}

std::string TXmlElement::GetText() const
{
    // Walks the subtree with a stack of its own rather than recursing, for the same reason.
    std::string sText;
    std::vector<std::pair<const TXmlElement*, int>> path{{this, 0}};
    while (!path.empty()) {
        auto& [pElement, iChild] = path.back();
        if (iChild == pElement->GetChildCount()) {
            path.pop_back();
            continue;
        }
        const TXmlNode* pChild = pElement->GetChild(iChild++);
        if (pChild->GetNodeType() == EXmlNodeType::XML_NODE_ELEMENT)
            path.emplace_back(static_cast<const TXmlElement*>(pChild), 0);
        else
            sText += pChild->GetText();
    }
    return sText;
}

void TXmlElement::AddChild(std::unique_ptr<TXmlNode> pNode)
{
    if (pNode->GetNodeType() == EXmlNodeType::XML_NODE_ELEMENT)
        m_ElementIndex.emplace(static_cast<TXmlElement*>(pNode.get())->GetName(), m_Entities.GetLength());
    m_Entities.Add(std::move(pNode));
}

void TXmlElement::AddAttribute(std::unique_ptr<TXmlAttribute> pAttribute)
{
    std::unique_ptr<TXmlAttribute>& pSlot = m_AttributeMap[pAttribute->GetName()];
    if (!TAV_ASSERT(m_AttributeMap[pAttribute->GetName()] == NULL))
        return;
    pSlot = std::move(pAttribute);
}

TXmlAttribute* TXmlElement::FindAttribute(const std::string* pName) const
{
    auto found = m_AttributeMap.find(pName);
    return found != m_AttributeMap.end() ? found->second.get() : nullptr;
}
