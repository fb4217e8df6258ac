#pragma once
// An element of a parsed XML tree. It holds its children (elements and texts, in document order)
// and its attributes, and finds child elements and attributes by interned name. The nodes and the
// element's own lists live in the memory of the document that made them and die with it.
#include "TAV/Xml/XmlAttribute.h"
#include "TAV/Xml/XmlNode.h"

#include <map>
#include <memory_resource>
#include <string>
#include <utility>
#include <vector>

class TXmlElement : public TXmlNode {
public:
    // Child positions by interned name, ordered by name and, within one name, in document order.
    using TElementIndex = std::pmr::vector<std::pair<const std::string*, int>>;

    // The element's lists grow in pMemory, which must outlive the element.
    TXmlElement(const std::string* pName, uint32_t nLine, std::pmr::memory_resource* pMemory);

    // The text of all children, in order, at any depth.
    std::string GetText() const override;

    const std::string* GetName() const { return m_pName; }

    void AddChild(TXmlNode* pNode);
    int GetChildCount() const { return static_cast<int>(m_Entities.size()); }
    // NULL, after an assertion, for a position outside the children.
    TXmlNode* GetChild(int iChild) const;
    // Put in order at the first look after children were added: an element's children are added
    // once, while its file is parsed, and looked up afterwards.
    const TElementIndex& GetElementIndex() const;
    // The entries of the child elements of one name, in document order.
    using TIndexRange = std::pair<TElementIndex::const_iterator, TElementIndex::const_iterator>;
    TIndexRange FindChildren(const std::string* pName) const;

    // Attribute names of one element must differ in more than letter case: a second attribute
    // whose name interns to one already present is refused.
    void AddAttribute(TXmlAttribute* pAttribute);
    TXmlAttribute* FindAttribute(const std::string* pName) const;

private:
    const std::string* m_pName;
    // Appended to as children come; most files repeat names in order, which keeps it sorted.
    mutable TElementIndex m_ElementIndex;
    mutable bool m_bIndexSorted = true;
    std::pmr::vector<TXmlNode*> m_Entities;
    std::pmr::map<const std::string*, TXmlAttribute*> m_AttributeMap;
};
