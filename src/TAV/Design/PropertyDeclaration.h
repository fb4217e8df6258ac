#pragma once
// Declarations of properties that cannot be edited component by component: instance pointers,
// matrices and lists.
#include "TAV/Design/FactoryNode.h"

#include <cstdint>

class TPropertyDeclaration : public TFactoryNode {
public:
    // A value read through a getter and, unless the setter is NULL, written through a setter.
    TPropertyDeclaration(TMemberList* pList, const char* pName, EPropertyType eType,
                         std::unique_ptr<TPropertyGetter> pGetter, std::unique_ptr<TPropertySetter> pSetter);
    // A list, walked through its list accessor; the type is that of its items.
    TPropertyDeclaration(TMemberList* pList, const char* pName, EPropertyType eItemType,
                         std::unique_ptr<IPropertyContainer> pContainer);

    EPropertyType GetType() const override { return m_nType; }
    IPropertyDesigner* GetDesigner() override { return nullptr; }

private:
    EPropertyType m_nType;
};

// An instance pointer that accepts instances of one class (and of the classes derived from it).
class TPointerDeclaration final : public TPropertyDeclaration {
public:
    TPointerDeclaration(TMemberList* pList, const char* pName, uint32_t nClassId,
                        std::unique_ptr<TPropertyGetter> pGetter, std::unique_ptr<TPropertySetter> pSetter);

    uint32_t GetAcceptedClassId() const { return m_nClassId; }

private:
    uint32_t m_nClassId;
};
