#include "Game/SolidSupport/CollisionSoup.h"

#include "Game/SolidSupport/CollisionObject.h"
#include "Game/SolidSupport/CollisionObserver.h"
#include "Game/SolidSupport/CollisionPair.h"
#include "TAV/Core/ScopedValue.h"

#include <algorithm>
#include <vector>

TAV_IMPLEMENT_CLASS(TCollisionSoup, TInstance, FACTORY_PRIORITY_DATA, 1);

void TCollisionSoup::AddObject(TCollisionObject* pObject)
{
    if (!TAV_ASSERT(pObject != NULL))
        return;
    // An object registered before may have no pair record: the list itself is searched.
    if (!TAV_ASSERT(std::find(m_ObjectList.begin(), m_ObjectList.end(), pObject) == m_ObjectList.end()))
        return;
    for (TCollisionObject* pObject2 : m_ObjectList) {
        if (pObject2 == nullptr)
            continue;
        ICollisionObserver* pIObserver = pObject->GetObserver();
        if (!TAV_ASSERT_MSG(pIObserver != NULL, "Collision observer must be set before registering collision object!"))
            return;
        std::unique_ptr<TCollisionPair> pCollPair = pIObserver->CreateCollisionPair(pObject2);
        if (pCollPair == nullptr)
            continue;
        TCollisionPair* pPair = pCollPair.get();
        m_PairIndex.emplace(pPair, m_PairList.insert(m_PairList.end(), std::move(pCollPair)));
        m_mCache.emplace(pObject, pPair);
        m_mCache.emplace(pObject2, pPair);
    }
    m_ObjectList.push_back(pObject);
}

void TCollisionSoup::RemoveObject(TCollisionObject* pObject)
{
    if (!TAV_ASSERT(pObject != NULL))
        return;
    std::vector<TCollisionPair*> aPairs;
    auto [itFirst, itLast] = m_mCache.equal_range(pObject);
    for (auto it = itFirst; it != itLast; ++it)
        aPairs.push_back(it->second);
    m_mCache.erase(itFirst, itLast);
    for (TCollisionPair* pPair : aPairs)
        DeletePair(pPair, pObject);
    pObject->ForgetHits();
    if (m_bDelivering)
        std::replace(m_ObjectList.begin(), m_ObjectList.end(), pObject, static_cast<TCollisionObject*>(nullptr));
    else
        m_ObjectList.remove(pObject);
}

void TCollisionSoup::DeletePair(TCollisionPair* pPair, TCollisionObject* pLeaving)
{
    auto itIndex = m_PairIndex.find(pPair);
    if (itIndex == m_PairIndex.end())
        return;
    TCollisionObject* pOther = pPair->pObject1 == pLeaving ? pPair->pObject2 : pPair->pObject1;
    auto [itFirst, itLast] = m_mCache.equal_range(pOther);
    auto itOther = std::find_if(itFirst, itLast, [pPair](const auto& entry) { return entry.second == pPair; });
    if (itOther != itLast)
        m_mCache.erase(itOther);
    // A hit recorded this frame must not outlive the record it came from.
    pOther->ForgetHit(pLeaving);
    m_PairList.erase(itIndex->second);
    m_PairIndex.erase(itIndex);
}

void TCollisionSoup::Update()
{
    for (const std::unique_ptr<TCollisionPair>& pPair : m_PairList) {
        TCollisionObject* pObject1 = pPair->pObject1;
        TCollisionObject* pObject2 = pPair->pObject2;
        if (pObject1->GetEnabled() && pObject2->GetEnabled() && pObject1->GetIsSetupForSimulation() &&
            pObject2->GetIsSetupForSimulation())
            TCollisionObject::TestPair(*pPair);
    }
    {
        TScopedValue<bool> delivering(m_bDelivering, true);
        // The list grows while it is walked: objects that handlers register come at its end, and
        // its end stays where it is.
        for (auto it = m_ObjectList.begin(); it != m_ObjectList.end(); ++it) {
            if (*it != nullptr && (*it)->GetEnabled())
                (*it)->DeliverHits();
        }
    }
    m_ObjectList.remove(nullptr);
}
