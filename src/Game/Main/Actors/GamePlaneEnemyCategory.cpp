/*
 * Puts a plane body into the enemy spawn record before the base class prepares the spawn, and
 * sizes that body's collision sphere once the base class has set the spawn up.
 */
#include "Game/Main/Actors/GamePlaneEnemyCategory.h"

#include "Game/Main/Actors/EnemySpawnArgs.h"
#include "Game/Main/SceneElements/SceneBodyOnPlane.h"
#include "TAV/Core/Cast.h"

TAV_IMPLEMENT_CLASS(TGamePlaneEnemyCategory, TEnemyCategory, FACTORY_PRIORITY_DATA, 1);

void TGamePlaneEnemyCategory::PrepareInstance(TSpawnArgs& args)
{
    auto& enemyArgs = static_cast<TEnemySpawnArgs&>(args);
    if (enemyArgs.out_pBody == nullptr)
        enemyArgs.out_pBody = TSceneBodyOnPlane::GetFactory()->CreateInstance(0);
    TEnemyCategory::PrepareInstance(args);
}

void TGamePlaneEnemyCategory::SetUpInstance(TSpawnArgs& args)
{
    TEnemyCategory::SetUpInstance(args);
    auto& enemyArgs = static_cast<TEnemySpawnArgs&>(args);
    // A body of another class, put in the record beforehand, keeps its own radius.
    if (auto* pBody = TypeCast<TSceneBodyOnPlane>(enemyArgs.out_pBody))
        pBody->SetCollisionSphereRadius(GetCollisionRadius());
}
