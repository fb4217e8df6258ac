#pragma once
// TGamePlaneEnemyCategory: an enemy kind that flies on or near the game plane. Its enemies are
// spawned as every enemy is, but with a body on the plane (TSceneBodyOnPlane) whose collision
// sphere radius is the category's collision radius.
#include "Game/Main/Actors/EnemyCategory.h"

class TGamePlaneEnemyCategory : public TEnemyCategory {
    TAV_DECLARE_CLASS(TGamePlaneEnemyCategory);

public:
    // A body on the plane unless one is there, then the enemy category's parts.
    void PrepareInstance(TSpawnArgs& args) override;
    // The enemy category's wiring, then the body's collision sphere radius.
    void SetUpInstance(TSpawnArgs& args) override;
};
