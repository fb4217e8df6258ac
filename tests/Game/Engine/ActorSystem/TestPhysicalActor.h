#pragma once
// Doubles of the physical actor tests: a physical actor that logs what its collision object
// reports and the pair questions it is asked ("A hit B", "A asked B", in the activity log), and
// a level that names its collision soup and game plane actor as the game level does.
#include "Game/Engine/ActorSystem/PhysicalActor.h"
#include "Game/SolidSupport/CollisionSoup.h"
#include "TAV/Core/RawPtr.h"

class TTestPhysicalActor : public TPhysicalActor {
    TAV_DECLARE_CLASS(TTestPhysicalActor);

public:
    void OnCollision(TCollisionObject* pOther) override;
    void OnLevelCollision(const TLevelCollisionInfo* pInfo) override;
    std::unique_ptr<TCollisionPair> CreateCollisionPair(TCollisionObject* pOther) override;
};

class TTestSoupLevel : public TInstance {
    TAV_DECLARE_CLASS(TTestSoupLevel);

public:
    TCollisionSoup* GetCollisionSoup() const { return m_pCollisionSoup.GetPtr(); }
    void SetCollisionSoup(TCollisionSoup* pSoup) { m_pCollisionSoup.Assign(pSoup); }
    TActor* GetGamePlaneActor() const { return m_pGamePlaneActor.GetPtr(); }
    void SetGamePlaneActor(TActor* pActor) { m_pGamePlaneActor.Assign(pActor); }

private:
    TRawPtr<TCollisionSoup> m_pCollisionSoup;
    TRawPtr<TActor> m_pGamePlaneActor;
};
