/*
 * Links and unlinks nodes by rewriting the pointers of both neighbours, after asserting that the
 * nodes are in the state the step needs.
 */
#include "TAV/Core/Node.h"

#include "TAV/Core/Assert.h"

void TNode::Unlink()
{
    if (!TAV_ASSERT(IsLinked()))
        return;
    Prev->Next = Next;
    Next->Prev = Prev;
    Next = nullptr;
    Prev = nullptr;
}

void TNode::UnlinkIfLinked()
{
    if (IsLinked())
        Unlink();
}

bool TNode::CanJoinNextTo(const TNode* pNode) const
{
    return TAV_ASSERT(Prev==NULL && Next==NULL) && TAV_ASSERT(pNode->Prev != NULL || pNode->Next != NULL);
}

void TNode::InsertBefore(TNode* pNode)
{
    if (!CanJoinNextTo(pNode))
        return;
    Next = pNode;
    // The old neighbour must be read from pNode->Prev before the last line overwrites it.
    Prev = pNode->Prev;
    Prev->Next = this;
    pNode->Prev = this;
}

void TNode::InsertAfter(TNode* pNode)
{
    if (!CanJoinNextTo(pNode))
        return;
    Prev = pNode;
    Next = pNode->Next;
    Next->Prev = this;
    pNode->Next = this;
}
