#pragma once
// A bullet category for the tests of the player's fire: it hands out homing spawn records (or
// straight ones when told) and, instead of spawning a bullet, keeps a copy of each record it is
// given.
#include "Game/Main/Actors/BulletCategory.h"
#include "Game/Main/Actors/BulletSpawnArgs.h"

#include <vector>

class TRecordingBulletCategory : public TBulletCategory {
    TAV_DECLARE_CLASS(TRecordingBulletCategory);

public:
    struct TSpawn {
        TSceneElement* pParentSceneElement;
        TActivity* pParentActivity;
        TMatrix Transform;
        TActor* pTarget;
        TVector3 TargetPos;
        TVector3 SourcePos;
    };

    TSpawnArgs* CreateSpawnArgs() override;
    void PrepareInstance(TSpawnArgs& args) override;
    void SetUpInstance(TSpawnArgs&) override {}
    void InitializeInstance(TSpawnArgs&) override {}

    bool m_bStraight = false;
    std::vector<TSpawn> m_aSpawns;
};
