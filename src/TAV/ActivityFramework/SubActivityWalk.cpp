/*
 * Chains the walks under way on one parent into a stack through m_pOuter, the parent holding the
 * innermost, so that all of them can be reached when a child leaves.
 */
#include "TAV/ActivityFramework/SubActivityWalk.h"

#include "TAV/ActivityFramework/Activity.h"
#include "TAV/Core/FastCast.h"

TSubActivityWalk::TSubActivityWalk(TActivity* pParent)
    : m_pParent(pParent), m_pNext(pParent->m_SubActivities.GetFirst()), m_pOuter(pParent->m_pInnermostWalk)
{
    pParent->m_pInnermostWalk = this;
}

TSubActivityWalk::~TSubActivityWalk() { m_pParent->m_pInnermostWalk = m_pOuter; }

TActivity* TSubActivityWalk::Next()
{
    if (m_pNext == m_pParent->m_SubActivities.GetEnd())
        return nullptr;
    TNode* pNode = m_pNext;
    // Moved on before the child is handed out, so the caller may remove that very child.
    m_pNext = pNode->Next;
    return fast_cast<TActivity>(pNode, -OffsetOfMember(&TActivity::m_ActivityNode));
}

void TSubActivityWalk::SkipLeaving(const TNode* pNode)
{
    if (m_pNext == pNode)
        m_pNext = pNode->Next;
}
