#pragma once
// An element of a parsed XML tree. It holds its children (elements and texts, in document order)
// and its attributes, and finds child elements and attributes by interned name. The nodes and the
// element's own lists live in the memory of the document that made them and die with it.
#include "TAV/Xml/XmlAttribute.h"
#include "TAV/Xml/XmlNode.h"

#include <map>
#include <memory_resource>
#include <string>
#include <vector>

class TXmlElement : public TXmlNode {
public:
    // Child positions by interned name; children of one name keep their document order.
    using TElementIndex = std::pmr::multimap<const std::string*, int>;

    // The element's lists grow in pMemory, which must outlive the element.
    TXmlElement(const std::string* pName, uint32_t nLine, std::pmr::memory_resource* pMemory);

    // The text of all children, in order, at any depth.
    std::string GetText() const override;

    const std::string* GetName() const { return m_pName; }

    void AddChild(TXmlNode* pNode);
    int GetChildCount() const { return static_cast<int>(m_Entities.size()); }
    // NULL, after an assertion, for a position outside the children.
    TXmlNode* GetChild(int iChild) const;
    const TElementIndex& GetElementIndex() const { return m_ElementIndex; }

    // Attribute names of one element must differ in more than letter case: a second attribute
    // whose name interns to one already present is refused.
    void AddAttribute(TXmlAttribute* pAttribute);
    TXmlAttribute* FindAttribute(const std::string* pName) const;

private:
    const std::string* m_pName;
    TElementIndex m_ElementIndex;
    std::pmr::vector<TXmlNode*> m_Entities;
    std::pmr::map<const std::string*, TXmlAttribute*> m_AttributeMap;
};
