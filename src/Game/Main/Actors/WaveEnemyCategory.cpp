#include "Game/Main/Actors/WaveEnemyCategory.h"

#include "Game/Main/Actors/WaveEnemyActor.h"
#include "Game/Main/Actors/WaveEnemySpawnArgs.h"
#include "TAV/Core/Cast.h"

TAV_IMPLEMENT_CLASS(TWaveEnemyCategory, TGamePlaneEnemyCategory, FACTORY_PRIORITY_DATA, 1);

TSpawnArgs* TWaveEnemyCategory::CreateSpawnArgs() { return new TWaveEnemySpawnArgs; }

void TWaveEnemyCategory::PrepareInstance(TSpawnArgs& args)
{
    // Without its spawner, speed and index a wave enemy cannot fly: another record gets no enemy.
    if (!TAV_ASSERT_MSG(dynamic_cast<TWaveEnemySpawnArgs*>(&args) != NULL, "not a wave enemy spawn record"))
        return;
    if (args.out_pInstance == nullptr)
        args.out_pInstance = TWaveEnemyActor::GetFactory()->CreateInstance(0);
    TGamePlaneEnemyCategory::PrepareInstance(args);
}

void TWaveEnemyCategory::SetUpInstance(TSpawnArgs& args)
{
    // A record refused while preparing holds no parts; it was reported then.
    auto* pArgs = dynamic_cast<TWaveEnemySpawnArgs*>(&args);
    if (pArgs == nullptr)
        return;
    TGamePlaneEnemyCategory::SetUpInstance(args);
    auto* pEnemy = TypeCast<TWaveEnemyActor>(pArgs->out_pInstance);
    if (pEnemy == nullptr)
        return;
    pEnemy->SetSpawner(pArgs->in_pSpawner);
    pEnemy->SetSplineSpeed(pArgs->in_fSplineSpeed);
    pEnemy->SetSplineIndex(pArgs->in_fSplineIndex);
}
