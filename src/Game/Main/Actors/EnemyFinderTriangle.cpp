#include "Game/Main/Actors/EnemyFinderTriangle.h"

#include "Game/Main/Actors/EnemyActor.h"
#include "Game/Main/Actors/GameLevel.h"
#include "Game/SolidSupport/CollisionObserver.h"
#include "Game/SolidSupport/CollisionSoup.h"
#include "TAV/Core/Cast.h"

namespace EnemyFinderTriangle {

TTriangleCollisionObject* Create()
{
    auto* pTriangle = static_cast<TTriangleCollisionObject*>(TTriangleCollisionObject::GetFactory()->CreateInstance());
    if (pTriangle != nullptr)
        pTriangle->Initialize(false);
    return pTriangle;
}

void Register(TTriangleCollisionObject* pTriangle, ICollisionObserver* pWeapon)
{
    pTriangle->SetObserver(pWeapon);
    // A weapon read back over itself (a saved object loaded again) registers again: its triangle
    // is in the soup already and keeps its pairs.
    TCollisionSoup* pSoup = TGameLevel::GetCurrentCollisionSoup();
    if (pSoup != nullptr && pTriangle->GetSoup() != pSoup)
        pSoup->AddObject(pTriangle);
}

void Unregister(TTriangleCollisionObject* pTriangle, const ICollisionObserver* pWeapon)
{
    if (TCollisionSoup* pSoup = TGameLevel::GetCurrentCollisionSoup())
        pSoup->RemoveObject(pTriangle);
    if (pTriangle->GetObserver() == pWeapon)
        pTriangle->SetObserver(nullptr);
}

void Place(TTriangleCollisionObject* pTriangle, const TVector3 (&aCorners)[3])
{
    for (int i = 0; i < 3; ++i)
        *pTriangle->GetVertex(i) = {aCorners[i].x, aCorners[i].y, aCorners[i].z};
    // The corners are world coordinates as they stand: no transform, no sweep.
    const TMatrix identity;
    pTriangle->SetupForSimulation(identity, identity);
}

TEnemyActor* EnemyOf(const TCollisionObject* pObject)
{
    return pObject != nullptr ? Cast<TEnemyActor>(pObject->GetObserver()) : nullptr;
}

std::unique_ptr<TCollisionPair> PairWithEnemy(TCollisionObject* pOther, TCollisionObject* pOwn)
{
    if (EnemyOf(pOther) == nullptr)
        return nullptr;
    auto pPair = std::make_unique<TCollisionPair>(pOther, pOwn);
    pPair->bSwept1 = false;
    pPair->bSwept2 = false;
    return pPair;
}

} // namespace EnemyFinderTriangle
