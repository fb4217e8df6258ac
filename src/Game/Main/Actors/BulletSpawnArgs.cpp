/*
 * Clears the bullet record's three output pointers without deleting their objects.
 */
#include "Game/Main/Actors/BulletSpawnArgs.h"

void TBulletSpawnArgs::Reset()
{
    TSpawnArgs::Reset();
    out_pSceneNode = nullptr;
    out_pCollisionObject = nullptr;
    out_pSoundSource = nullptr;
}
