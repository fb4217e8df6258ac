#pragma once
// TPickupSpawnArgs: the record of one pickup spawn. The caller puts in where the pickup starts:
// its body's transform relative to the game plane's scene element. The category fills in the
// pickup and the parts it made for it. The record owns none of them.
#include "Game/Engine/General/Category.h"
#include "Kits/RenderWare/RwMatrix.h"

class TPickupSpawnArgs : public TSpawnArgs {
public:
    TPickupSpawnArgs();

    // Clears the pickup and its parts; the transform stays.
    void Reset() override;

    // The body's local transform under the game plane's scene element; the identity at first.
    RwMatrix in_Transform;
    // The pickup's body, a TSceneBodyOnPlane.
    TInstance* out_pBody = nullptr;
    // The pickup's TSphereCollisionObject.
    TInstance* out_pCollisionObject = nullptr;
    // The TParticleSystem of the pickup's cloud.
    TInstance* out_pParticleSystem = nullptr;
};
