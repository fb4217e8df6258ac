#include "TAV/ActivityFramework/Activity.h"

#include "TAV/ActivityFramework/SubActivityWalk.h"
#include "TAV/Core/Assert.h"

TAV_IMPLEMENT_CLASS_WITH_INTERFACE(TActivity, TInstance, FACTORY_PRIORITY_ACTIVITY, 8, IMessageReceiver);
TAV_REGISTER_STATIC_ID(IMessageReceiver);

void TActivity::Initialize(bool bPropertiesRead)
{
    TInstance::Initialize(bPropertiesRead);
    if (m_pParentActivity == 0 || m_ActivityNode.IsLinked())
        return;
    TActivity* pParent = m_pParentActivity.Get();
    // A parent that would make the tree run in a circle is refused and forgotten.
    if (pParent != nullptr && !pParent->AttachSubActivity(this))
        m_pParentActivity.Reset();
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
    m_SubActivities.PushBack(&pActivity->m_ActivityNode);
    pActivity->m_pParentActivity.Assign(this);
    OnSubActivityAdded(pActivity);
    return true;
}

bool TActivity::IsSelfOrAncestor(const TActivity* pActivity) const
{
    // Only listed children count: a parent pointer that waits for its Initialize is no link yet.
    for (const TActivity* pAncestor = this; pAncestor != nullptr; pAncestor = pAncestor->m_pParentActivity.GetLivePtr()) {
        if (pAncestor == pActivity)
            return true;
        if (!pAncestor->m_ActivityNode.IsLinked())
            return false;
    }
    return false;
}
