#pragma once
// The records of a bullet spawn. A shooter asks a bullet category for its record (the category's
// CreateSpawnArgs), fills the inputs, spawns with it and deletes it; the spawn fills the outputs.
//
// Records have a kind, as categories do: a homing category makes and accepts only homing
// records, a straight category only straight ones, and a record of another kind is refused at the
// spawn. A shooter that holds a record of a kind it does not fill (a category of the wrong kind
// in its data) finds that out with dynamic_cast and leaves the fire out.
#include "Game/Engine/General/Category.h"
#include "TAV/Core/Matrix.h"
#include "TAV/Core/Vector3.h"

class TActivity;
class TActor;
class TSceneElement;
class TSceneNode;
class TSoundSource;
class TSphereCollisionObject;

// What every bullet spawn needs.
class TBulletSpawnArgs : public TSpawnArgs {
public:
    // Clears the instance and the three objects made beside it.
    void Reset() override;

    // The element under which the bullet's scene node hangs: the application's scene root for
    // homing fire, the game plane's node for an enemy's straight fire.
    TSceneElement* pParentSceneElement = nullptr;
    // The activity that runs the bullet: the current level.
    TActivity* pParentActivity = nullptr;
    // The bullet's first local transform, in the coordinates of pParentSceneElement.
    TMatrix Transform;

    TSceneNode* out_pSceneNode = nullptr;
    TSphereCollisionObject* out_pCollisionObject = nullptr;
    // NULL when the category has no spawn sound: the bullet is silent.
    TSoundSource* out_pSoundSource = nullptr;
};

// A bullet that flies from SourcePos to its target, or to TargetPos while it has none; both
// points are in the game plane's coordinates.
class THomingBulletSpawnArgs : public TBulletSpawnArgs {
public:
    TVector3 TargetPos{0.0f, 0.0f, 0.0f};
    TVector3 SourcePos{0.0f, 0.0f, 0.0f};
    TActor* pTarget = nullptr;
};

// A bullet that flies at BaseVelocity + Direction x the category's Speed, in its parent's
// coordinates; Direction is taken as it is, not normalised.
class TStraightBulletSpawnArgs : public TBulletSpawnArgs {
public:
    TVector3 BaseVelocity{0.0f, 0.0f, 0.0f};
    TVector3 Direction{0.0f, 0.0f, 0.0f};
};
