/*
 * Forgets the timer without deleting it, then resets the base's part.
 */
#include "Game/Main/Actors/SmallEnemy01SpawnArgs.h"

void TSmallEnemy01SpawnArgs::Reset()
{
    out_pTimer = nullptr;
    TWaveEnemySpawnArgs::Reset();
}
