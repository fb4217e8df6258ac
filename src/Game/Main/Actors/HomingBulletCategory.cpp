/*
 * Wraps the common bullet spawn in two stages: the homing actor is put into the record before the
 * common preparation, and its flight data is copied over after the common set-up.
 */
#include "Game/Main/Actors/HomingBulletCategory.h"

#include "Game/Main/Actors/BulletSpawnArgs.h"
#include "Game/Main/Actors/HomingBulletActor.h"
#include "TAV/Core/Cast.h"

TAV_IMPLEMENT_CLASS(THomingBulletCategory, TBulletCategory, FACTORY_PRIORITY_DATA, 1);

TSpawnArgs* THomingBulletCategory::CreateSpawnArgs() { return new THomingBulletSpawnArgs; }

void THomingBulletCategory::PrepareInstance(TSpawnArgs& args)
{
    // Homing fields go only into a homing record: another kind gets no bullet.
    if (!TAV_ASSERT_MSG(dynamic_cast<THomingBulletSpawnArgs*>(&args) != NULL, "not a homing bullet spawn record"))
        return;
    if (args.out_pInstance == nullptr)
        args.out_pInstance = THomingBulletActor::GetFactory()->CreateInstance(0);
    TBulletCategory::PrepareInstance(args);
}

void THomingBulletCategory::SetUpInstance(TSpawnArgs& args)
{
    TBulletCategory::SetUpInstance(args);
    auto* pArgs = dynamic_cast<THomingBulletSpawnArgs*>(&args);
    auto* pBullet = Cast<THomingBulletActor>(args.out_pInstance);
    // A record of another kind, or an instance of another class, leaves the bullet without homing
    // data.
    if (pArgs == nullptr || pBullet == nullptr)
        return;
    // The bullet's Initialize derives the flight time from these three values, so they have to be
    // in place before it runs.
    pBullet->SetTargetPos(pArgs->TargetPos);
    pBullet->SetSourcePos(pArgs->SourcePos);
    pBullet->SetTarget(pArgs->pTarget);
}
