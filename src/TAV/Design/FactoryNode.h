#pragma once
// A member of a class's member list: one declared property, with its name, its value type, the
// accessors that read and write it on an instance and, for a list, the list accessor. The
// declaration owns its accessors; it does not own its name.
//
// A class's member list holds its own members, the last declared first, and goes on into the
// member list of its base class; TMemberWalker, FindMember and HasMember follow that order.
#include "TAV/Core/MemberList.h"
#include "TAV/Design/PropertyAccessor.h"
#include "TAV/Design/PropertyContainer.h"
#include "TAV/Design/PropertyType.h"
#include "TAV/Design/Variant.h"

#include <memory>
#include <span>

class IPropertyDesigner;
class TInstance;
struct TValueRange;

class TFactoryNode {
public:
    TFactoryNode(const TFactoryNode&) = delete;
    TFactoryNode& operator=(const TFactoryNode&) = delete;
    // Stays in its member list: declarations die at program exit, after every walk.
    virtual ~TFactoryNode() = default;

    virtual EPropertyType GetType() const = 0;
    // NULL when the value cannot be edited component by component.
    virtual IPropertyDesigner* GetDesigner() = 0;
    // The values the class can use, NULL when it declares no range.
    virtual const TValueRange* GetRange() const { return nullptr; }

    const char* GetName() const { return m_pName; }
    TFactoryNode* GetNext() const { return m_pNext; }
    // NULL except for list-valued properties.
    IPropertyContainer* GetContainer() const { return m_pContainer.get(); }

    // Using the getter or setter of a declaration that has none asserts: ToText then leaves
    // the buffer as it is, Get the variant, and FromText and Set answer false.
    void ToText(TInstance* pInstance, std::span<char> buffer) const;
    bool FromText(TInstance* pInstance, const char* pText) const;
    void Get(TInstance* pInstance, TVariant& rValue) const;
    bool Set(TInstance* pInstance, const TVariant& value) const;
    // True without a setter.
    bool IsReadOnly() const { return m_pSetter == nullptr; }
    // A reference or text the class cannot work without (TAV_REQUIRED_PROPERTY): a package that
    // leaves it unset is named at load (RequiredProperties.h).
    bool IsRequired() const { return m_bRequired; }
    void MarkRequired() { m_bRequired = true; }

protected:
    // Links the node in front of the list's own members.
    TFactoryNode(TMemberList* pList, const char* pName, std::unique_ptr<TPropertyGetter> pGetter,
                 std::unique_ptr<TPropertySetter> pSetter, std::unique_ptr<IPropertyContainer> pContainer = nullptr);

private:
    const char* m_pName;
    TFactoryNode* m_pNext;
    std::unique_ptr<TPropertyGetter> m_pGetter;
    std::unique_ptr<TPropertySetter> m_pSetter;
    std::unique_ptr<IPropertyContainer> m_pContainer;
    bool m_bRequired = false;
};

// Walks a class's members, then its base classes' members.
class TMemberWalker {
public:
    explicit TMemberWalker(const TMemberList* pList);
    // The next member, or NULL at the end.
    TFactoryNode* Next();

private:
    const TMemberList* m_pList;
    TFactoryNode* m_pNext;
};

// The first member of that exact name (case-sensitive) in walking order, so a derived class's
// declaration before a base class's; NULL when no class of the chain declares it.
TFactoryNode* FindMember(const TMemberList* pList, const char* pName);
// True when the walk of the list and its bases meets the node.
bool HasMember(const TMemberList* pList, const TFactoryNode* pNode);
