#pragma once
// THomingBulletCategory: a kind of bullet that homes: each spawn makes a THomingBulletActor that
// flies from the record's SourcePos to its target actor, or to its TargetPos without one, and
// arrives after the flight time its Speed gives. The player's fire and the enemies' aimed fire
// spawn these. It accepts only homing records (THomingBulletSpawnArgs): a spawn with another
// record asserts and makes nothing.
#include "Game/Main/Actors/BulletCategory.h"

class THomingBulletCategory : public TBulletCategory {
    TAV_DECLARE_CLASS(THomingBulletCategory);

public:
    // A new THomingBulletSpawnArgs; the caller deletes it.
    TSpawnArgs* CreateSpawnArgs() override;
    // A new homing bullet, then the common objects.
    void PrepareInstance(TSpawnArgs& args) override;
    // The common set-up, then the bullet's TargetPos, SourcePos and Target from the record.
    void SetUpInstance(TSpawnArgs& args) override;
};
