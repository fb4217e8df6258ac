#pragma once
// TStraightBulletCategory: a kind of bullet that flies straight: each spawn makes a
// TStraightBulletActor whose Velocity is the record's BaseVelocity plus its Direction times
// Speed, in the coordinates of the element it hangs under. An enemy's turret fire spawns these.
// It accepts only straight records (TStraightBulletSpawnArgs): a spawn with another record
// asserts and makes nothing.
#include "Game/Main/Actors/BulletCategory.h"

class TStraightBulletCategory : public TBulletCategory {
    TAV_DECLARE_CLASS(TStraightBulletCategory);

public:
    // A new TStraightBulletSpawnArgs; the caller deletes it.
    TSpawnArgs* CreateSpawnArgs() override;
    // A new straight bullet, then the common objects.
    void PrepareInstance(TSpawnArgs& args) override;
    // The common set-up, then the bullet's Velocity.
    void SetUpInstance(TSpawnArgs& args) override;
};
