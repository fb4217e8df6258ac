/*
 * Empties the six part pointers after the base's, since PrepareInstance would reuse any part left
 * over from the previous spawn.
 */
#include "Game/Main/Actors/EnemySpawnArgs.h"

void TEnemySpawnArgs::Reset()
{
    TSpawnArgs::Reset();
    out_pBody = nullptr;
    out_pCollisionObject = nullptr;
    out_pShootingController = nullptr;
    out_pExplosionSoundSource = nullptr;
    out_pHitSoundSource = nullptr;
    out_pStateMachine = nullptr;
}
