#pragma once
// The framework's intrusive doubly linked list. Its head is a node linked to itself while the
// list is empty and serves as the end marker of every walk.
#include "TAV/Core/FastCast.h"
#include "TAV/Core/Node.h"

#include <type_traits>

class TNodeList {
public:
    TNodeList();
    ~TNodeList() { Clear(); }
    TNodeList(const TNodeList&) = delete;
    TNodeList& operator=(const TNodeList&) = delete;

    bool IsEmpty() const { return m_Head.Next == &m_Head; }
    TNode* GetFirst() { return m_Head.Next; }
    TNode* GetEnd() { return &m_Head; }

    void PushBack(TNode* pNode) { pNode->InsertBefore(&m_Head); }
    void PushFront(TNode* pNode) { pNode->InsertAfter(&m_Head); }

    // Keeps the list in descending priority; a node goes before the nodes of equal priority.
    // 0x7FFFFFFF always goes to the front and 0x80000000 always to the back.
    void InsertByPriority(TPriorityNode* pNode);

    // Unlinks every node.
    void Clear();
    int GetCount() const;
    // 1 for the first node, 0 for a node that is not in this list.
    int IndexOf(const TNode* pNode) const;

    // All nodes of this list move to the front or the back of the other list, in their order;
    // this list becomes empty.
    void MoveAllToFront(TNodeList& other);
    void MoveAllToBack(TNodeList& other);

    // Walkers over the objects of a list, for one kind of object whose node is the member pNode
    // (a TNode or a TPriorityNode, possibly of a base class):
    //     for (TNodeList::TIterator<TFactory, &TFactory::m_Node> it(list); it.Next();)
    //         it.Get()->...
    // Each step fetches the following node at once, so the current object may unlink itself, or
    // die, before the next step.
    template <class T, auto pNode>
    class TIterator;
    template <class T, auto pNode>
    class TReverseIterator;

private:
    template <class T, auto pNode, bool bForward>
    class TWalker;

    // Moves all nodes of this list in between two adjacent nodes of another list.
    void SpliceInto(TNode* pAfter, TNode* pBefore);

    TNode m_Head;
};

template <class T, auto pNode, bool bForward>
class TNodeList::TWalker {
public:
    explicit TWalker(TNodeList& list)
        : m_pNext(bForward ? list.m_Head.Next : list.m_Head.Prev), m_pEnd(&list.m_Head)
    {
    }

    bool Next()
    {
        if (m_pNext == m_pEnd) {
            m_pCurrent = nullptr;
            return false;
        }
        TNode* pCurrentNode = m_pNext;
        m_pNext = bForward ? pCurrentNode->Next : pCurrentNode->Prev;
        m_pCurrent = ObjectOf(pCurrentNode);
        return true;
    }

    T* Get() const { return m_pCurrent; }

private:
    template <class TMember, class TClass>
    static TMember MemberType(TMember TClass::*);
    using TLink = decltype(MemberType(pNode));
    static_assert(std::is_base_of_v<TNode, TLink> || std::is_same_v<TNode, TLink>);

    static T* ObjectOf(TNode* pLink)
    {
        TLink T::*pMember = pNode;
        return fast_cast<T>(static_cast<TLink*>(pLink), -OffsetOfMember(pMember));
    }

    T* m_pCurrent = nullptr;
    TNode* m_pNext;
    TNode* m_pEnd;
};

template <class T, auto pNode>
class TNodeList::TIterator : public TNodeList::TWalker<T, pNode, true> {
public:
    using TNodeList::TWalker<T, pNode, true>::TWalker;
};

// Walks from the last node along Prev.
template <class T, auto pNode>
class TNodeList::TReverseIterator : public TNodeList::TWalker<T, pNode, false> {
public:
    using TNodeList::TWalker<T, pNode, false>::TWalker;
};
