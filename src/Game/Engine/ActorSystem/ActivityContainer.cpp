#include "Game/Engine/ActorSystem/ActivityContainer.h"

#include "TAV/ActivityFramework/SubActivityWalk.h"
#include "TAV/Core/Assert.h"
#include "TAV/Core/Cast.h"
#include "TAV/Core/Garbage.h"
#include "TAV/Design/FieldExchange.h"
#include "TAV/Design/PropertyBlock.h"

#include <algorithm>

TAV_IMPLEMENT_CLASS(TActivityContainer, TActivity, FACTORY_PRIORITY_ACTIVITY, 1);
TAV_IMPLEMENT_FIELDS(TActivityContainer, TActivity);

TAV_PROPERTIES(TActivityContainer) {
    TAV_PROPERTY(BOOLEAN, "IsUpdatedThisFrame", GetIsUpdatedThisFrame, SetIsUpdatedThisFrame);
    TAV_PROPERTY(BOOLEAN, "DontUpdateThisFrame", GetDontUpdateThisFrame, SetDontUpdateThisFrame);
    TAV_PROPERTY(BOOLEAN, "BeingUpdated", GetBeingUpdated, SetBeingUpdated);
    TAV_LIST_PROPERTY(POINTER, "DependencyList", GetDependencyList);
}

template <class TArchive>
void TActivityContainer::ExchangeProperties(TArchive* pArchive)
{
    ExchangeNamedValue(pArchive, "IsUpdatedThisFrame", m_bIsUpdatedThisFrame);
    ExchangeNamedValue(pArchive, "DontUpdateThisFrame", m_bDontUpdateThisFrame);
    ExchangeNamedValue(pArchive, "BeingUpdated", m_bBeingUpdated);
    // A list read replaces the dependencies.
    ExchangeReferences<TActivityContainer>(pArchive, "DependencyList", "Item", m_DependencyList,
                                           [this](auto*, std::span<TActivityContainer* const> aItems) {
                                               m_DependencyList.clear();
                                               for (TActivityContainer* pItem : aItems)
                                                   if (pItem != nullptr)
                                                       AddDependency(pItem);
                                           });
}

template <class FOperation>
void TActivityContainer::Broadcast(FOperation fnOperation)
{
    for (TSubActivityWalk walk(this); TActivity* pActivity = walk.Next();)
        if (TActivityContainer* pContainer = Cast<TActivityContainer>(pActivity))
            fnOperation(pContainer);
}

void TActivityContainer::Destroy()
{
    SetMessageReceiver(nullptr);
    {
        TSubActivityWalk walk(this);
        while (TActivity* pActivity = walk.Next())
            MarkAsGarbage(pActivity);
    }
    TActivity::Destroy();
}

void TActivityContainer::Update(float fFrameTime)
{
    if (!TAV_ASSERT_MSG(!m_bBeingUpdated, "Cyclic update detected!"))
        return;
    m_bBeingUpdated = true;
    if (!m_bDontUpdateThisFrame && !m_bIsUpdatedThisFrame) {
        // By index: a dependency's update may add or remove dependencies of this container.
        for (size_t i = 0; i < m_DependencyList.size(); ++i)
            if (TActivityContainer* pDependency = m_DependencyList[i].GetLivePtr())
                pDependency->Update(fFrameTime);
        UpdateSelf(fFrameTime);
        TActivity::Update(fFrameTime);
    }
    m_bIsUpdatedThisFrame = true;
    m_bBeingUpdated = false;
}

void TActivityContainer::OnSubActivityAdded(TActivity* pActivity) { NotifyDescendantAdded(this, pActivity); }

void TActivityContainer::OnSubActivityRemoved(TActivity* pActivity) { NotifyDescendantRemoved(this, pActivity); }

void TActivityContainer::BeginFrame(float fFrameTime)
{
    m_bIsUpdatedThisFrame = false;
    Broadcast([fFrameTime](TActivityContainer* pContainer) { pContainer->BeginFrame(fFrameTime); });
}

void TActivityContainer::UpdateSelf(float) {}

void TActivityContainer::EndFrame(float fFrameTime)
{
    m_bIsUpdatedThisFrame = false;
    m_bDontUpdateThisFrame = false;
    Broadcast([fFrameTime](TActivityContainer* pContainer) { pContainer->EndFrame(fFrameTime); });
}

void TActivityContainer::Render()
{
    Broadcast([](TActivityContainer* pContainer) { pContainer->Render(); });
}

void TActivityContainer::RenderDebug()
{
    Broadcast([](TActivityContainer* pContainer) { pContainer->RenderDebug(); });
}

void TActivityContainer::Reset()
{
    Broadcast([](TActivityContainer* pContainer) { pContainer->Reset(); });
}

void TActivityContainer::OnDescendantAdded(TActivityContainer*, TActivity*) {}

void TActivityContainer::OnDescendantRemoved(TActivityContainer*, TActivity*) {}

void TActivityContainer::AddDependency(TActivityContainer* pContainer) { m_DependencyList.emplace_back(pContainer); }

void TActivityContainer::RemoveDependency(TActivityContainer* pContainer)
{
    const auto iter =
        std::find_if(m_DependencyList.begin(), m_DependencyList.end(),
                     [pContainer](const TRawPtr<TActivityContainer>& pEntry) { return pEntry.GetPtr() == pContainer; });
    if (iter != m_DependencyList.end())
        m_DependencyList.erase(iter);
}

TActivityContainer* TActivityContainer::GetParentContainer() const
{
    // Parent pointers read from a snapshot or a package can run in a circle until the activities
    // on it are initialised and the circle is refused. A second walker at half pace meets the
    // first on a circle that holds no container.
    const TActivity* pSlow = this;
    bool bSlowSteps = false;
    for (TActivity* pAncestor = GetParentActivity(); pAncestor != nullptr; pAncestor = pAncestor->GetParentActivity()) {
        if (TActivityContainer* pContainer = Cast<TActivityContainer>(pAncestor))
            return pContainer;
        if (bSlowSteps)
            pSlow = pSlow->GetParentActivity();
        bSlowSteps = !bSlowSteps;
        if (pAncestor == pSlow)
            return nullptr;
    }
    return nullptr;
}

// The containers that a notification has passed on its way up; on a circle of parent pointers
// the walk ends where it would come round again, so that each container hears once.
struct TActivityContainer::TNotifiedBelow {
    const TActivityContainer* pContainer;
    const TNotifiedBelow* pBelow;

    bool Holds(const TActivityContainer* pSought) const
    {
        for (const TNotifiedBelow* pEntry = this; pEntry != nullptr; pEntry = pEntry->pBelow)
            if (pEntry->pContainer == pSought)
                return true;
        return false;
    }
};

void TActivityContainer::NotifyTopmostFirst(FDescendantHandler fnHandler, const TNotifiedBelow* pBelow,
                                            TActivityContainer* pContainer, TActivity* pActivity)
{
    const TNotifiedBelow notified{this, pBelow};
    if (TActivityContainer* pParent = GetParentContainer(); pParent != nullptr && !notified.Holds(pParent))
        pParent->NotifyTopmostFirst(fnHandler, &notified, pContainer, pActivity);
    (this->*fnHandler)(pContainer, pActivity);
}

void TActivityContainer::NotifyDescendantAdded(TActivityContainer* pContainer, TActivity* pActivity)
{
    NotifyTopmostFirst(&TActivityContainer::OnDescendantAdded, nullptr, pContainer, pActivity);
}

void TActivityContainer::NotifyDescendantRemoved(TActivityContainer* pContainer, TActivity* pActivity)
{
    NotifyTopmostFirst(&TActivityContainer::OnDescendantRemoved, nullptr, pContainer, pActivity);
}
