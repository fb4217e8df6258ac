#pragma once
// A walk over an activity's children in list order, for the walks that call into the children
// (update, message offer, broadcasts, destruction). A child may leave the list while the walk
// runs, the one being visited or any other: the parent moves every walk under way past a child
// that leaves, so a walk never steps onto a node that is no longer in the list. A child added
// during the walk is visited when the walk has not yet passed the end.
//
//     for (TSubActivityWalk walk(pParent); TActivity* pActivity = walk.Next();)
//         pActivity->...
//
// Walks nest; each lives on the stack of the call that walks, and the parent must outlive it.
class TActivity;
class TNode;

class TSubActivityWalk {
public:
    explicit TSubActivityWalk(TActivity* pParent);
    ~TSubActivityWalk();
    TSubActivityWalk(const TSubActivityWalk&) = delete;
    TSubActivityWalk& operator=(const TSubActivityWalk&) = delete;

    // The next child, or NULL at the end of the list.
    TActivity* Next();

private:
    friend class TActivity;

    // The child with this node leaves the parent's list.
    void SkipLeaving(const TNode* pNode);

    TActivity* m_pParent;
    TNode* m_pNext;
    TSubActivityWalk* m_pOuter;
};
