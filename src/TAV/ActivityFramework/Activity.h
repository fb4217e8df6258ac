#pragma once
// TActivity: the base of everything that runs frame by frame. An activity sits in a tree of
// activities that owns nothing: a parent holds its children in an intrusive list, in the order
// they were added, and a child refers to its parent through a registered pointer. Every activity
// is a message receiver; what it does not handle itself it offers to its children, depth first.
//
// Invariants: an activity is in at most one sub-activity list, and its activity node is linked
// exactly while it is in one; a listed child names its parent; a finished activity is in no list
// and has no children; a tree runs MAX_TREE_LEVELS levels deep at most.
#include "TAV/ActivityFramework/Message.h"
#include "TAV/ActivityFramework/MessageReceiver.h"
#include "TAV/Core/ClassMacros.h"
#include "TAV/Core/Instance.h"
#include "TAV/Core/Node.h"
#include "TAV/Core/NodeList.h"
#include "TAV/Core/RawPtr.h"

#include <vector>

class TSubActivityWalk;

class TActivity : public TInstance, public IMessageReceiver {
    TAV_DECLARE_CLASS(TActivity);
    // "IsFinished", "IsActive", "SubActivities", "ParentActivity", "MessageReceiver". Reading the
    // children only appends them to the list: their own "ParentActivity" names the parent.
    TAV_DECLARE_FIELDS();

public:
    TActivity() = default;

    // The update and the message search take a call per level of the tree, and a package may
    // nest activities as deep as it likes: a tree is refused any deeper, which keeps their calls
    // well within the smallest stack they run on.
    static constexpr int MAX_TREE_LEVELS = 256;

    // Attaches the activity to the parent set beforehand, unless the parent's list already holds
    // it. A list that holds it without being its parent's, or a parent that would close a
    // circle, is reported and let go. A place that would make the tree deeper than
    // MAX_TREE_LEVELS is let go too: the activity stays out of the tree, idle, and Check names it.
    void Initialize(bool bPropertiesRead) override;
    void Check(IErrorReporter* pReporter) override;
    // Unlinks the children still listed (their parent pointers are left alone) and the activity
    // itself.
    ~TActivity() override;
    // Finishes quietly, then dies.
    void Destroy() override;

    // Updates the children in list order while the activity is active. Derived classes do their
    // own step in their override and call this one for the children.
    virtual void Update(float fFrameTime);
    virtual void OnSubActivityAdded(TActivity* pActivity);
    // Called with the child already out of the list but still naming this activity as its parent.
    virtual void OnSubActivityRemoved(TActivity* pActivity);

    // Offers the message to the children in list order; true at the first that handles it.
    bool HandleMessage(const TMessage& message) override;

    // Sends from this activity to its MessageReceiver; nothing without one.
    void SendMessage(uint32_t nId, void* pParam = nullptr, uint32_t nParam = 0);

    // Makes the activity, which must have no parent, the last child of this one.
    void AddSubActivity(TActivity* pActivity);
    void RemoveSubActivity(TActivity* pActivity);
    bool IsSubActivity(const TActivity* pActivity) const;

    // Ends the activity for good: its children are let go (not finished), it leaves its parent
    // and, with notification, sends MSG_Finished to its receiver. A second call does nothing.
    void Finish(bool bNotify);
    void FinishQuietly() { Finish(false); }

    bool GetIsFinished() const { return m_bIsFinished; }
    bool GetIsActive() const { return m_bIsActive; }
    // While inactive, the base update does nothing; messages still arrive.
    void SetIsActive(bool bActive) { m_bIsActive = bActive; }

    TActivity* GetParentActivity() const;
    // Only stores the parent: Initialize links the activity into the parent's list.
    void SetParentActivity(TActivity* pParent) { m_pParentActivity.Assign(pParent); }
    IMessageReceiver* GetMessageReceiver() const;
    void SetMessageReceiver(IMessageReceiver* pReceiver) { m_pMessageReceiver.Assign(pReceiver); }

    IMessageReceiver* GetReceiverInterface() { return this; }

    // The children's list itself, for the "SubActivities" property.
    TNodeList& GetSubActivities() { return m_SubActivities; }

private:
    friend class TSubActivityWalk;

    // Appends the child, names this activity its parent and tells OnSubActivityAdded. False,
    // after an assertion, for this activity itself or one of its ancestors, or a child whose
    // subtree would make the tree too deep.
    bool AttachSubActivity(TActivity* pActivity);
    // Whether the activity, with its subtree, fits under this one within MAX_TREE_LEVELS.
    bool FitsBelow(TActivity* pActivity) const;
    // The levels from the top of the tree down to this activity, itself included, and the levels
    // of its subtree, itself included. Both walk without a call per level and stop counting past
    // MAX_TREE_LEVELS.
    int CountLevelsFromTop() const;
    int CountLevelsBelow();
    // Leaves the tree and the parent for good, as one placed too deep.
    void RefuseAsTooDeep();
    // True for this activity and each activity above it, and when the parents above run in a
    // circle.
    bool IsSelfOrAncestor(const TActivity* pActivity) const;
    // The parent of an activity that a list holds; NULL for one in no list.
    TActivity* GetListedParent() const { return m_ActivityNode.IsLinked() ? m_pParentActivity.GetLivePtr() : nullptr; }
    // The activity's node is in its parent's list, and the parent is no descendant of it.
    bool IsListedByParent() const;
    std::vector<TActivity*> GetSubActivityList();
    // Appends a child read from a package or snapshot to the list, as it is, unless the list
    // holds it already.
    void AppendReadSubActivity(TActivity* pActivity);
    // Whether this activity's own list holds the activity.
    bool ListsDirectly(const TActivity* pActivity) const;
    // Whether the activity is this one or in its lists, at any depth. Lists that a read fills
    // are checked as they are filled and so never run in a circle.
    bool ListsBelow(const TActivity* pActivity);
    // As AppendReadSubActivity, for a child read from a package or snapshot.
    template <class TReader>
    void TakeReadSubActivity(TReader* pReader, TActivity* pActivity);

    TNode m_ActivityNode;
    bool m_bIsFinished = false;
    bool m_bIsActive = true;
    // Refused a place too deep in its tree at Initialize, for Check to name.
    bool m_bPlacedTooDeep = false;
    TNodeList m_SubActivities;
    TRawPtr<TActivity> m_pParentActivity;
    TRawPtr<IMessageReceiver> m_pMessageReceiver;
    // The innermost walk over the children that is under way (SubActivityWalk.h).
    TSubActivityWalk* m_pInnermostWalk = nullptr;

public:
    // The link of an activity in its parent's list, for the "SubActivities" property.
    static constexpr TNode TActivity::*ACTIVITY_NODE = &TActivity::m_ActivityNode;
};
