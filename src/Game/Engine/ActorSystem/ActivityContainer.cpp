#include "Game/Engine/ActorSystem/ActivityContainer.h"

#include "TAV/ActivityFramework/SubActivityWalk.h"
#include "TAV/Core/Assert.h"
#include "TAV/Core/Cast.h"
#include "TAV/Core/DescribeInstance.h"
#include "TAV/Core/ErrorReporter.h"
#include "TAV/Core/Garbage.h"
#include "TAV/Design/FieldExchange.h"
#include "TAV/Design/PropertyBlock.h"

#include <algorithm>
#include <string>
#include <unordered_map>
#include <unordered_set>

TAV_IMPLEMENT_CLASS(TActivityContainer, TActivity, FACTORY_PRIORITY_ACTIVITY, 1);
TAV_IMPLEMENT_FIELDS(TActivityContainer, TActivity);

int TActivityContainer::s_nNestedUpdates = 0;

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

void TActivityContainer::Initialize(bool bPropertiesRead)
{
    TActivity::Initialize(bPropertiesRead);
    CutDependencyChains();
}

void TActivityContainer::Check(IErrorReporter* pReporter)
{
    TActivity::Check(pReporter);
    static const std::string s_sTooLong = "would make a chain of dependencies more than " +
                                          std::to_string(MAX_DEPENDENCY_LEVELS) +
                                          " containers long: its entries are left out";
    TPropertyCheck check(pReporter, this);
    check.That("DependencyList", !m_bDependedInCircle,
               "names a container that depends on this one in turn: the entry is left out");
    check.That("DependencyList", !m_bDependencyChainTooLong, s_sTooLong.c_str());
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
    ++s_nNestedUpdates;
    if (!m_bDontUpdateThisFrame && !m_bIsUpdatedThisFrame) {
        // By index: a dependency's update may add or remove dependencies of this container.
        for (size_t i = 0; i < m_DependencyList.size();) {
            TActivityContainer* pDependency = m_DependencyList[i].GetLivePtr();
            // An entry left out takes its index with it: the next entry moves up to it.
            if (pDependency != nullptr && !MayEnterDependency(i, pDependency))
                continue;
            if (pDependency != nullptr)
                pDependency->Update(fFrameTime);
            ++i;
        }
        UpdateSelf(fFrameTime);
        TActivity::Update(fFrameTime);
    }
    --s_nNestedUpdates;
    m_bIsUpdatedThisFrame = true;
    m_bBeingUpdated = false;
}

bool TActivityContainer::MayEnterDependency(size_t iEntry, TActivityContainer* pDependency)
{
    // One that is done for this frame returns at once.
    if (pDependency->m_bIsUpdatedThisFrame || pDependency->m_bDontUpdateThisFrame)
        return true;
    if (TAV_ASSERT_MSG(s_nNestedUpdates < MAX_NESTED_UPDATES,
                       FormatAssertMessage("Container %s cannot update its dependency %s: %d container updates are "
                                           "under way, as many as allowed; the dependency is left out",
                                           DescribeInstance(this), DescribeInstance(pDependency), MAX_NESTED_UPDATES)))
        return true;
    m_DependencyList.erase(m_DependencyList.begin() + static_cast<std::ptrdiff_t>(iEntry));
    return false;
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

void TActivityContainer::CutDependencyChains()
{
    // Depth first along a path of its own. A container met again further down than before is
    // walked again, so that each chain is measured by its longest way; the depth a container is
    // met at only grows, which bounds how often. A chain that grows too long is cut at its top
    // when the rest of it was measured before, else at the end of what is allowed: either way a
    // package's chain is cut once per MAX_DEPENDENCY_LEVELS containers, in whichever order its
    // containers initialise.
    struct TStep {
        TActivityContainer* pContainer;
        size_t iNextEntry;
    };
    std::vector<TStep> path;
    path.reserve(MAX_DEPENDENCY_LEVELS);
    path.push_back({this, 0});
    std::unordered_set<const TActivityContainer*> onPath{this};
    std::unordered_map<const TActivityContainer*, size_t> deepestMet{{this, 1}};
    while (!path.empty()) {
        TStep& step = path.back();
        std::vector<TRawPtr<TActivityContainer>>& entries = step.pContainer->m_DependencyList;
        if (step.iNextEntry == entries.size()) {
            onPath.erase(step.pContainer);
            path.pop_back();
            continue;
        }
        TActivityContainer* pDependency = entries[step.iNextEntry].GetLivePtr();
        if (pDependency == nullptr) {
            ++step.iNextEntry;
            continue;
        }
        if (onPath.contains(pDependency)) {
            entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(step.iNextEntry));
            step.pContainer->m_bDependedInCircle = true;
            continue;
        }
        if (path.size() == static_cast<size_t>(MAX_DEPENDENCY_LEVELS)) {
            if (path[1].pContainer->m_bChainsMeasured) {
                // The chain below this container's own entry was held short when its first
                // container initialised: the entry is what makes it too long.
                for (size_t iStep = 1; iStep < path.size(); ++iStep) {
                    onPath.erase(path[iStep].pContainer);
                    deepestMet.erase(path[iStep].pContainer);
                }
                path.erase(path.begin() + 1, path.end());
                m_DependencyList.erase(m_DependencyList.begin() + static_cast<std::ptrdiff_t>(--path[0].iNextEntry));
                m_bDependencyChainTooLong = true;
                continue;
            }
            // Every entry of the last container allowed would reach past the end of the chain.
            entries.clear();
            step.iNextEntry = 0;
            step.pContainer->m_bDependencyChainTooLong = true;
            continue;
        }
        ++step.iNextEntry;
        const size_t nDepth = path.size() + 1;
        if (const auto [it, bFirstMet] = deepestMet.try_emplace(pDependency, nDepth); !bFirstMet) {
            if (it->second >= nDepth)
                continue;
            it->second = nDepth;
        }
        onPath.insert(pDependency);
        path.push_back({pDependency, 0});
    }
    m_bChainsMeasured = true;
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
