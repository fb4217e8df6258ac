#pragma once
// Doubles of the physical actor tests: a physical actor that logs what its collision object
// reports and the pair questions it is asked ("A hit B", "A asked B", in the activity log).
#include "Game/Engine/ActorSystem/PhysicalActor.h"

class TTestPhysicalActor : public TPhysicalActor {
    TAV_DECLARE_CLASS(TTestPhysicalActor);

public:
    void OnCollision(TCollisionObject* pOther) override;
    void OnLevelCollision(const TLevelCollisionInfo* pInfo) override;
    std::unique_ptr<TCollisionPair> CreateCollisionPair(TCollisionObject* pOther) override;
};
