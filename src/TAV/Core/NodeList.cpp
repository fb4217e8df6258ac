/*
 * Keeps nodes in a ring closed by the head, so inserting, unlinking and splicing need no special
 * case at either end.
 */
#include "TAV/Core/NodeList.h"

namespace {
constexpr int32_t PRIORITY_FIRST = 0x7FFFFFFF;
constexpr int32_t PRIORITY_LAST = INT32_MIN; // 0x80000000
} // namespace

TNodeList::TNodeList()
{
    m_Head.Next = &m_Head;
    m_Head.Prev = &m_Head;
}

void TNodeList::InsertByPriority(TPriorityNode* pNode)
{
    // The loop below would stop before an equal node, so a later node of this priority needs
    // PushBack to end up last.
    if (pNode->m_nPriority == PRIORITY_LAST) {
        PushBack(pNode);
        return;
    }
    if (pNode->m_nPriority == PRIORITY_FIRST) {
        PushFront(pNode);
        return;
    }
    TNode* pAt = m_Head.Next;
    // The cast requires a list of TPriorityNode only. Adding 3 to 5, 3, 1 stops at the old 3; if
    // all are higher, pAt is the head and the node goes last.
    while (pAt != &m_Head && static_cast<TPriorityNode*>(pAt)->m_nPriority > pNode->m_nPriority)
        pAt = pAt->Next;
    pNode->InsertBefore(pAt);
}

void TNodeList::Clear()
{
    while (!IsEmpty())
        m_Head.Next->Unlink();
}

int TNodeList::GetCount() const
{
    int nCount = 0;
    for (const TNode* p = m_Head.Next; p != &m_Head; p = p->Next)
        ++nCount;
    return nCount;
}

int TNodeList::IndexOf(const TNode* pNode) const
{
    int nIndex = 1;
    for (const TNode* p = m_Head.Next; p != &m_Head; p = p->Next, ++nIndex)
        if (p == pNode)
            return nIndex;
    return 0;
}

void TNodeList::MoveAllToFront(TNodeList& other)
{
    // Splicing an empty list would link its own head into the other list.
    if (&other != this && !IsEmpty())
        SpliceInto(&other.m_Head, other.m_Head.Next);
}

void TNodeList::MoveAllToBack(TNodeList& other)
{
    if (&other != this && !IsEmpty())
        SpliceInto(other.m_Head.Prev, &other.m_Head);
}

void TNodeList::SpliceInto(TNode* pAfter, TNode* pBefore)
{
    TNode* pFirst = m_Head.Next;
    TNode* pLast = m_Head.Prev;
    pAfter->Next = pFirst;
    pFirst->Prev = pAfter;
    pBefore->Prev = pLast;
    pLast->Next = pBefore;
    m_Head.Next = &m_Head;
    m_Head.Prev = &m_Head;
}
