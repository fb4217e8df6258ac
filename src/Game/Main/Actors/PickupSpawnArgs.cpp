/*
 * Starts the record with an identity transform and empties its part slots for reuse.
 */
#include "Game/Main/Actors/PickupSpawnArgs.h"

TPickupSpawnArgs::TPickupSpawnArgs() { RwMatrixSetIdentity(&in_Transform); }

void TPickupSpawnArgs::Reset()
{
    TSpawnArgs::Reset();
    out_pBody = nullptr;
    out_pCollisionObject = nullptr;
    out_pParticleSystem = nullptr;
}
