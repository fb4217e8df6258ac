#pragma once
// An element of a parsed XML tree. It owns its children (elements and texts, in document order)
// and its attributes, and finds child elements and attributes by interned name.
#include "TAV/Core/Array.h"
#include "TAV/Xml/XmlAttribute.h"
#include "TAV/Xml/XmlNode.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class TXmlElement : public TXmlNode {
public:
    // Child positions by interned name; children of one name keep their document order.
    using TElementIndex = std::multimap<const std::string*, int>;

    TXmlElement(const std::string* pName, uint32_t nLine);
    ~TXmlElement() override;

    // The text of all children, in order, at any depth.
    std::string GetText() const override;

    const std::string* GetName() const { return m_pName; }

    void AddChild(std::unique_ptr<TXmlNode> pNode);
    int GetChildCount() const { return m_Entities.GetLength(); }
    TXmlNode* GetChild(int iChild) const { return m_Entities[iChild].get(); }
    const TElementIndex& GetElementIndex() const { return m_ElementIndex; }

    // Attribute names of one element must differ in more than letter case: a second attribute
    // whose name interns to one already present is refused and freed.
    void AddAttribute(std::unique_ptr<TXmlAttribute> pAttribute);
    TXmlAttribute* FindAttribute(const std::string* pName) const;

private:
    // Moves the children out, leaving the element without any.
    void TakeChildren(std::vector<std::unique_ptr<TXmlNode>>& nodes);

    const std::string* m_pName;
    TElementIndex m_ElementIndex;
    TArray<std::unique_ptr<TXmlNode>> m_Entities;
    std::map<const std::string*, std::unique_ptr<TXmlAttribute>> m_AttributeMap;
};
