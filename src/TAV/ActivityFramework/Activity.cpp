#include "TAV/ActivityFramework/Activity.h"

#include "TAV/ActivityFramework/SubActivityWalk.h"
#include "TAV/Core/Assert.h"
#include "TAV/Core/DescribeInstance.h"
#include "TAV/Core/ErrorReporter.h"
#include "TAV/Core/FastCast.h"
#include "TAV/Design/FieldExchange.h"
#include "TAV/Design/PropertyBlock.h"

#include <algorithm>
#include <set>
#include <string>
#include <utility>
#include <vector>

TAV_IMPLEMENT_CLASS_WITH_INTERFACE(TActivity, TInstance, FACTORY_PRIORITY_ACTIVITY, 8, IMessageReceiver);
TAV_IMPLEMENT_FIELDS(TActivity, TInstance);
TAV_REGISTER_STATIC_ID(IMessageReceiver);

TAV_PROPERTIES(TActivity) {
    TAV_PROPERTY(BOOLEAN, "IsFinished", GetIsFinished);
    TAV_PROPERTY(BOOLEAN, "IsActive", GetIsActive, SetIsActive);
    DeclareNodeList<TActivity, TActivity::ACTIVITY_NODE>("SubActivities", &TActivity::GetSubActivities);
    TAV_PROPERTY(POINTER, "ParentActivity", GetParentActivity);
    TAV_PROPERTY(POINTER, "MessageReceiver", GetMessageReceiver, SetMessageReceiver);
}

void TActivity::Initialize(bool bPropertiesRead)
{
    TInstance::Initialize(bPropertiesRead);
    // Lists read from packages link children as they are; a tree that the data got wrong would
    // update and search itself without end.
    if (m_ActivityNode.IsLinked() &&
        !TAV_ASSERT_MSG(IsListedByParent(),
                        FormatAssertMessage("Activity %s is listed by an activity that is not its parent, or by one below it",
                                            DescribeInstance(this))))
        m_ActivityNode.Unlink();
    // The lists read link a whole tree before any of it initialises: each activity listed too
    // deep leaves it, and those below it go with it.
    if (m_ActivityNode.IsLinked()) {
        if (CountLevelsFromTop() > MAX_TREE_LEVELS)
            RefuseAsTooDeep();
        return;
    }
    if (m_pParentActivity == 0)
        return;
    TActivity* pParent = m_pParentActivity.Get();
    if (pParent != nullptr && !pParent->FitsBelow(this)) {
        RefuseAsTooDeep();
        return;
    }
    // A parent that would make the tree run in a circle is refused and forgotten.
    if (pParent != nullptr && !pParent->AttachSubActivity(this))
        m_pParentActivity.Reset();
}

void TActivity::Check(IErrorReporter* pReporter)
{
    TInstance::Check(pReporter);
    static const std::string s_sTooDeep = "would place the activity more than " + std::to_string(MAX_TREE_LEVELS) +
                                          " levels deep in its activity tree: it stays out of the tree, idle";
    TPropertyCheck(pReporter, this).That("ParentActivity", !m_bPlacedTooDeep, s_sTooDeep.c_str());
}

TActivity::~TActivity()
{
    m_SubActivities.Clear();
    m_ActivityNode.UnlinkIfLinked();
}

void TActivity::Destroy()
{
    FinishQuietly();
    TInstance::Destroy();
}

template <class TArchive>
void TActivity::ExchangeProperties(TArchive* pArchive)
{
    ExchangeNamedValue(pArchive, "IsFinished", m_bIsFinished);
    ExchangeNamedValue(pArchive, "IsActive", m_bIsActive);
    ExchangeReferences<TActivity>(pArchive, "SubActivities", "Item", GetSubActivityList(),
                                  [this](auto* pReader, std::span<TActivity* const> aItems) {
                                      for (TActivity* pItem : aItems)
                                          TakeReadSubActivity(pReader, pItem);
                                  });
    ExchangeNamedValue(pArchive, "ParentActivity", m_pParentActivity);
    ExchangeNamedValue(pArchive, "MessageReceiver", m_pMessageReceiver);
}

void TActivity::Update(float fFrameTime)
{
    if (!m_bIsActive)
        return;
    TAV_ASSERT(!m_bIsFinished);
    for (TSubActivityWalk walk(this); TActivity* pActivity = walk.Next();)
        if (TAV_ASSERT(!pActivity->GetIsFinished()))
            pActivity->Update(fFrameTime);
}

void TActivity::OnSubActivityAdded(TActivity*) {}

void TActivity::OnSubActivityRemoved(TActivity*) {}

bool TActivity::HandleMessage(const TMessage& message)
{
    for (TSubActivityWalk walk(this); TActivity* pActivity = walk.Next();)
        if (pActivity->GetReceiverInterface()->HandleMessage(message))
            return true;
    return false;
}

void TActivity::SendMessage(uint32_t nId, void* pParam, uint32_t nParam)
{
    if (m_pMessageReceiver == 0)
        return;
    DeliverMessage(nId, GetReceiverInterface(), m_pMessageReceiver.Get(), pParam, nParam);
}

void TActivity::AddSubActivity(TActivity* pActivity)
{
    if (!TAV_ASSERT(pActivity != NULL))
        return;
    if (pActivity->m_pParentActivity != NULL) {
        AssertFailed(__FILE__, __LINE__, "pActivity->m_pParentActivity == NULL", nullptr);
        return;
    }
    AttachSubActivity(pActivity);
}

void TActivity::RemoveSubActivity(TActivity* pActivity)
{
    if (!TAV_ASSERT(IsSubActivity(pActivity)))
        return;
    for (TSubActivityWalk* pWalk = m_pInnermostWalk; pWalk != nullptr; pWalk = pWalk->m_pOuter)
        pWalk->SkipLeaving(&pActivity->m_ActivityNode);
    pActivity->m_ActivityNode.Unlink();
    OnSubActivityRemoved(pActivity);
    pActivity->m_pParentActivity.Reset();
}

bool TActivity::IsSubActivity(const TActivity* pActivity) const
{
    return pActivity != nullptr && pActivity->m_pParentActivity.GetPtr() == this;
}

void TActivity::Finish(bool bNotify)
{
    if (m_bIsFinished)
        return;
    for (TSubActivityWalk walk(this); TActivity* pActivity = walk.Next();)
        RemoveSubActivity(pActivity);
    m_bIsFinished = true;
    if (m_pParentActivity != NULL) {
        // An activity that was given a parent but never initialised is in no list yet: it only
        // lets go of the parent.
        if (m_ActivityNode.IsLinked()) {
            if (TActivity* pParent = m_pParentActivity.Get())
                pParent->RemoveSubActivity(this);
        } else {
            m_pParentActivity.Reset();
        }
    }
    if (bNotify && m_pMessageReceiver != NULL)
        SendMessage(MSG_Finished);
}

TActivity* TActivity::GetParentActivity() const
{
    return m_pParentActivity != NULL ? m_pParentActivity.Get() : nullptr;
}

IMessageReceiver* TActivity::GetMessageReceiver() const
{
    return m_pMessageReceiver != NULL ? m_pMessageReceiver.Get() : nullptr;
}

bool TActivity::AttachSubActivity(TActivity* pActivity)
{
    // A tree that ran in a circle would update and search itself without end.
    if (!TAV_ASSERT(!IsSelfOrAncestor(pActivity)))
        return false;
    if (!TAV_ASSERT_MSG(FitsBelow(pActivity),
                        FormatAssertMessage("Activity %s would make its tree deeper than %d levels",
                                            DescribeInstance(pActivity), MAX_TREE_LEVELS)))
        return false;
    m_SubActivities.PushBack(&pActivity->m_ActivityNode);
    pActivity->m_pParentActivity.Assign(this);
    OnSubActivityAdded(pActivity);
    return true;
}

bool TActivity::FitsBelow(TActivity* pActivity) const
{
    return CountLevelsFromTop() + pActivity->CountLevelsBelow() <= MAX_TREE_LEVELS;
}

int TActivity::CountLevelsFromTop() const
{
    int nLevels = 1;
    for (const TActivity* pAbove = GetListedParent(); pAbove != nullptr && nLevels <= MAX_TREE_LEVELS;
         pAbove = pAbove->GetListedParent())
        ++nLevels;
    return nLevels;
}

int TActivity::CountLevelsBelow()
{
    // By a list of what is left to visit with its level; nothing below the deepest level that
    // counts is visited.
    int nLevels = 0;
    std::vector<std::pair<TActivity*, int>> toVisit{{this, 1}};
    while (!toVisit.empty()) {
        const auto [pVisited, nLevel] = toVisit.back();
        toVisit.pop_back();
        nLevels = std::max(nLevels, nLevel);
        if (nLevel > MAX_TREE_LEVELS)
            continue;
        TNodeList& children = pVisited->m_SubActivities;
        for (TNode* pNode = children.GetFirst(); pNode != children.GetEnd(); pNode = pNode->Next)
            toVisit.emplace_back(fast_cast<TActivity>(pNode, -OffsetOfMember(&TActivity::m_ActivityNode)), nLevel + 1);
    }
    return nLevels;
}

void TActivity::RefuseAsTooDeep()
{
    m_ActivityNode.UnlinkIfLinked();
    m_pParentActivity.Reset();
    m_bPlacedTooDeep = true;
}

bool TActivity::IsSelfOrAncestor(const TActivity* pActivity) const
{
    // Only listed children count: a parent pointer that waits for its Initialize is no link yet.
    // A second walker at double pace meets the first when the parents run in a circle.
    const TActivity* pFast = this;
    for (const TActivity* pSlow = this; pSlow != nullptr;) {
        if (pSlow == pActivity)
            return true;
        pSlow = pSlow->GetListedParent();
        for (int nStep = 0; nStep < 2 && pFast != nullptr; ++nStep)
            pFast = pFast->GetListedParent();
        if (pFast != nullptr && pFast == pSlow)
            return true;
    }
    return false;
}

bool TActivity::IsListedByParent() const
{
    TActivity* pParent = m_pParentActivity.GetLivePtr();
    if (pParent == nullptr || pParent->IsSelfOrAncestor(this))
        return false;
    // A list is a ring through its head: walking on from the node reaches the head of its list.
    for (const TNode* pNode = m_ActivityNode.Next; pNode != &m_ActivityNode; pNode = pNode->Next)
        if (pNode == pParent->m_SubActivities.GetEnd())
            return true;
    return false;
}

std::vector<TActivity*> TActivity::GetSubActivityList()
{
    std::vector<TActivity*> aChildren;
    for (TSubActivityWalk walk(this); TActivity* pActivity = walk.Next();)
        aChildren.push_back(pActivity);
    return aChildren;
}

template <class TReader>
void TActivity::TakeReadSubActivity(TReader* pReader, TActivity* pActivity)
{
    // A package's tree is checked at Initialize, which a failed restore never reaches: a
    // snapshot's list refuses at once what would make the lists run in a circle. Parent pointers
    // may not be read yet, so the lists themselves are searched.
    if constexpr (std::is_same_v<TReader, TSnapshotReading>) {
        if (pActivity != nullptr && pActivity->ListsBelow(this)) {
            RefuseReadData(pReader, "Activity %s lists %s, which is itself or above it", DescribeInstance(this),
                           DescribeInstance(pActivity));
            return;
        }
    }
    AppendReadSubActivity(pActivity);
}

bool TActivity::ListsBelow(const TActivity* pActivity)
{
    // By a list of what is left to visit, each activity once: a tree as deep as a snapshot makes
    // it takes no call per level, and lists that run in a circle already end.
    std::vector<TActivity*> toVisit{this};
    std::set<const TActivity*> visited;
    while (!toVisit.empty()) {
        TActivity* pVisited = toVisit.back();
        toVisit.pop_back();
        if (pVisited == pActivity)
            return true;
        if (!visited.insert(pVisited).second)
            continue;
        for (TSubActivityWalk walk(pVisited); TActivity* pChild = walk.Next();)
            toVisit.push_back(pChild);
    }
    return false;
}

void TActivity::AppendReadSubActivity(TActivity* pActivity)
{
    // An item that names no living activity is passed over; one that this list holds already (a
    // saved activity read back over itself) keeps its place.
    if (pActivity != nullptr && !ListsDirectly(pActivity))
        m_SubActivities.PushBack(&pActivity->m_ActivityNode);
}

bool TActivity::ListsDirectly(const TActivity* pActivity) const
{
    return m_SubActivities.IndexOf(&pActivity->m_ActivityNode) != 0;
}
