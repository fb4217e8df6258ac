/*
 * Builds a straight bullet in two steps that share one spawn record: PrepareInstance leaves the
 * actor in it, and SetUpInstance takes the actor out again to give it its velocity.
 */
#include "Game/Main/Actors/StraightBulletCategory.h"

#include "Game/Main/Actors/BulletSpawnArgs.h"
#include "Game/Main/Actors/StraightBulletActor.h"
#include "TAV/Core/Cast.h"

TAV_IMPLEMENT_CLASS(TStraightBulletCategory, TBulletCategory, FACTORY_PRIORITY_DATA, 1);

TSpawnArgs* TStraightBulletCategory::CreateSpawnArgs() { return new TStraightBulletSpawnArgs; }

void TStraightBulletCategory::PrepareInstance(TSpawnArgs& args)
{
    // Straight fields go only into a straight record: another kind gets no bullet.
    if (!TAV_ASSERT_MSG(dynamic_cast<TStraightBulletSpawnArgs*>(&args) != NULL, "not a straight bullet spawn record"))
        return;
    // An actor already in the record is kept, so a derived category can put in its own first.
    if (args.out_pInstance == nullptr)
        args.out_pInstance = TStraightBulletActor::GetFactory()->CreateInstance(0);
    TBulletCategory::PrepareInstance(args);
}

void TStraightBulletCategory::SetUpInstance(TSpawnArgs& args)
{
    TBulletCategory::SetUpInstance(args);
    auto* pArgs = dynamic_cast<TStraightBulletSpawnArgs*>(&args);
    auto* pBullet = Cast<TStraightBulletActor>(args.out_pInstance);
    if (pArgs == nullptr || pBullet == nullptr)
        return;
    // Base velocity (0, 0, 5), direction (1, 0, 0) and speed 20 give (20, 0, 5).
    pBullet->SetVelocity(pArgs->BaseVelocity + pArgs->Direction * GetSpeed());
}
