/*
 * Builds the member-list entries for declared properties: each constructor hands the list, the
 * name and its owned accessors on to TFactoryNode and itself keeps only the value type and, for a
 * pointer, the accepted class id.
 */
#include "TAV/Design/PropertyDeclaration.h"

TPropertyDeclaration::TPropertyDeclaration(TMemberList* pList, const char* pName, EPropertyType eType,
                                           std::unique_ptr<TPropertyGetter> pGetter,
                                           std::unique_ptr<TPropertySetter> pSetter)
    : TFactoryNode(pList, pName, std::move(pGetter), std::move(pSetter)), m_nType(eType)
{
}

// The container takes the place of getter and setter, which stay null; a list of references
// carries the same PROPERTY_POINTER as a single reference.
TPropertyDeclaration::TPropertyDeclaration(TMemberList* pList, const char* pName, EPropertyType eItemType,
                                           std::unique_ptr<IPropertyContainer> pContainer)
    : TFactoryNode(pList, pName, nullptr, nullptr, std::move(pContainer)), m_nType(eItemType)
{
}

TPointerDeclaration::TPointerDeclaration(TMemberList* pList, const char* pName, uint32_t nClassId,
                                         std::unique_ptr<TPropertyGetter> pGetter,
                                         std::unique_ptr<TPropertySetter> pSetter)
    : TPropertyDeclaration(pList, pName, PROPERTY_POINTER, std::move(pGetter), std::move(pSetter)),
      m_nClassId(nClassId)
{
}
