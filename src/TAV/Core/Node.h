#pragma once
// The framework's intrusive list link. A node is a member of the object that it links; the object
// is found from the node by its fixed position (fast_cast). Both pointers are NULL while the node
// is in no list.
#include <cstdint>

class TNode {
public:
    TNode() = default;
    ~TNode() { UnlinkIfLinked(); }
    TNode(const TNode&) = delete;
    TNode& operator=(const TNode&) = delete;

    bool IsLinked() const { return Next != nullptr; }
    void Unlink();
    void UnlinkIfLinked();

    // Join this unlinked node into a list next to pNode, which is linked. Either condition
    // failing asserts and links nothing.
    void InsertBefore(TNode* pNode);
    void InsertAfter(TNode* pNode);

    TNode* Next = nullptr;
    TNode* Prev = nullptr;

private:
    // This node is unlinked and pNode is linked; each failed condition asserts.
    bool CanJoinNextTo(const TNode* pNode) const;
};

// A node that keeps its list in descending priority (TNodeList::InsertByPriority).
struct TPriorityNode : TNode {
    explicit TPriorityNode(int32_t nPriority) : m_nPriority(nPriority) {}

    int32_t m_nPriority;
};
