/*
 * Links property declarations into their class's member list, forwards value access to their
 * getter or setter, and walks the lists. A new node becomes the head of its list; TMemberWalker
 * follows the nodes and then the parent lists. FindMember and HasMember both run on that walker.
 */
#include "TAV/Design/FactoryNode.h"

#include "TAV/Core/Assert.h"

#include <cstring>

TFactoryNode::TFactoryNode(TMemberList* pList, const char* pName, std::unique_ptr<TPropertyGetter> pGetter,
                           std::unique_ptr<TPropertySetter> pSetter, std::unique_ptr<IPropertyContainer> pContainer)
    : m_pName(pName), m_pNext(pList->m_pFirst), m_pGetter(std::move(pGetter)), m_pSetter(std::move(pSetter)),
      m_pContainer(std::move(pContainer))
{
    // m_pNext took the old head in the initializer list, so the chain stays whole: declaring A and
    // then B gives B, A.
    pList->m_pFirst = this;
}

void TFactoryNode::ToText(TInstance* pInstance, std::span<char> buffer) const
{
    if (TAV_ASSERT(m_pGetter!=NULL))
        m_pGetter->ToText(pInstance, buffer);
}

bool TFactoryNode::FromText(TInstance* pInstance, const char* pText) const
{
    // The && keeps a missing setter from being called.
    return TAV_ASSERT(m_pSetter!=NULL) && m_pSetter->FromText(pInstance, pText);
}

void TFactoryNode::Get(TInstance* pInstance, TVariant& rValue) const
{
    if (TAV_ASSERT(m_pGetter!=NULL))
        m_pGetter->Get(pInstance, rValue);
}

bool TFactoryNode::Set(TInstance* pInstance, const TVariant& value) const
{
    return TAV_ASSERT(m_pSetter!=NULL) && m_pSetter->Set(pInstance, value);
}

TMemberWalker::TMemberWalker(const TMemberList* pList)
    : m_pList(pList), m_pNext(pList != nullptr ? pList->m_pFirst : nullptr)
{
}

TFactoryNode* TMemberWalker::Next()
{
    // A loop, because a base class's list may be empty too. At the chain's end m_pList stays NULL,
    // so further calls keep answering NULL.
    while (m_pNext == nullptr && m_pList != nullptr) {
        m_pList = m_pList->m_pParentList;
        m_pNext = m_pList != nullptr ? m_pList->m_pFirst : nullptr;
    }
    TFactoryNode* pNode = m_pNext;
    if (pNode != nullptr)
        m_pNext = pNode->GetNext();
    return pNode;
}

TFactoryNode* FindMember(const TMemberList* pList, const char* pName)
{
    TMemberWalker walker(pList);
    while (TFactoryNode* pNode = walker.Next())
        if (std::strcmp(pNode->GetName(), pName) == 0)
            return pNode;
    return nullptr;
}

bool HasMember(const TMemberList* pList, const TFactoryNode* pNode)
{
    // Compares addresses, so a base class's member is found even when a derived class declares the
    // same name.
    TMemberWalker walker(pList);
    while (TFactoryNode* pMember = walker.Next())
        if (pMember == pNode)
            return true;
    return false;
}
