#pragma once
// TEnemySpawnArgs: the record of one enemy spawn. The caller fills the three inputs (where the
// body hangs, which activity runs the enemy, which pickup spawner it drops from); the category
// fills the enemy and its six parts. Reset empties the outputs and keeps the inputs, so one
// record serves several spawns in a row. The record owns nothing: the enemy owns its shooting
// controller and sound sources, and the scene, the soup and the controller reclaim the rest.
//
// A derived category may put parts of its own classes into the outputs before the base's
// PrepareInstance, which creates only the parts still missing.
#include "Game/Engine/General/Category.h"

class TActivity;
class TPickupSpawner;
class TSceneElement;

class TEnemySpawnArgs : public TSpawnArgs {
public:
    void Reset() override;

    // Inputs, from the caller.
    TSceneElement* in_pParentElement = nullptr;
    TActivity* in_pParentActivity = nullptr;
    // May be NULL: the enemy then drops nothing.
    TPickupSpawner* in_pPickupSpawner = nullptr;

    // Outputs, from the category, besides out_pInstance (the TEnemyActor).
    TInstance* out_pBody = nullptr;
    TInstance* out_pCollisionObject = nullptr;
    TInstance* out_pShootingController = nullptr;
    TInstance* out_pExplosionSoundSource = nullptr;
    TInstance* out_pHitSoundSource = nullptr;
    TInstance* out_pStateMachine = nullptr;
};
