/*
 * Keeps a registered pointer's stored target in step with its node in that target's referrer list.
 * Raw pointers only link and unlink; owning ones also set the instance's ownership mark, so one
 * owner holds it at a time. Empty and dangling values are stored but not linked.
 */
#include "TAV/Core/SmartPtr.h"

#include "TAV/Core/DescribeInstance.h"
#include "TAV/Core/FastCast.h"
#include "TAV/Core/Garbage.h"

void TSmartPtrBase::LinkRaw(void* pNew, TInstance* pNewInstance)
{
    m_pSubject = pNew;
    if (IsLive(pNewInstance))
        pNewInstance->m_Referrers.PushBack(&m_Node);
}

void TSmartPtrBase::RelinkRaw(void* pNew, TInstance* pNewInstance)
{
    // Without this early return the node would move to the end of the referrer list.
    if (m_pSubject == pNew)
        return;
    m_Node.UnlinkIfLinked();
    LinkRaw(pNew, pNewInstance);
}

void TSmartPtrBase::UnlinkRaw()
{
    m_Node.UnlinkIfLinked();
    m_pSubject = nullptr;
}

void TSmartPtrBase::TakeOverRaw(TSmartPtrBase& other)
{
    // The own node must be free before it can be inserted elsewhere.
    UnlinkRaw();
    m_pSubject = other.m_pSubject;
    if (other.m_Node.IsLinked()) {
        // Inserting beside the other node before unlinking it finds the right list without knowing
        // which one that is.
        m_Node.InsertAfter(&other.m_Node);
        other.m_Node.Unlink();
    }
    other.m_pSubject = nullptr;
}

void TSmartPtrBase::LinkOwned(void* pNew, TInstance* pNewInstance)
{
    m_pSubject = pNew;
    if (!IsLive(pNewInstance))
        return;
    if (!TAV_ASSERT_MSG(pNewInstance->m_nOwnership==OWNERSHIP_None,
                        FormatAssertMessage("Instance %s cannot be shared, as it is already root/owned/shared",
                                            DescribeInstance(pNewInstance)))) {
        m_pSubject = nullptr;
        return;
    }
    pNewInstance->m_nOwnership = OWNERSHIP_Owned;
    pNewInstance->m_Referrers.PushBack(&m_Node);
}

void TSmartPtrBase::UnlinkOwned(TInstance* pCurrentInstance)
{
    if (m_pSubject == nullptr)
        return;
    // A dead target's memory is not touched; only this pointer is emptied.
    if (m_pSubject != TAV_INVALID_PTR && TAV_ASSERT(pCurrentInstance != NULL))
        pCurrentInstance->m_nOwnership = OWNERSHIP_None;
    m_Node.UnlinkIfLinked();
    m_pSubject = nullptr;
}

void TSmartPtrBase::ReleaseOwned(TInstance* pCurrentInstance)
{
    if (!IsLive(m_pSubject)) {
        m_Node.UnlinkIfLinked();
        m_pSubject = nullptr;
        return;
    }
    // Ownership and link go first, so this pointer is no longer a referrer when the instance dies.
    UnlinkOwned(pCurrentInstance);
    if (pCurrentInstance != nullptr)
        MarkAsGarbage(pCurrentInstance);
}

TSmartPtrBase* TSmartPtrBase::FromNode(TNode* pNode)
{
    return fast_cast<TSmartPtrBase>(pNode, -OffsetOfMember(&TSmartPtrBase::m_Node));
}

