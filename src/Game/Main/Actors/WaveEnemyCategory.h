#pragma once
// TWaveEnemyCategory: the enemy kind of a wave. Its enemies are game-plane enemies that fly along
// their wave's splines (TWaveEnemyActor): each spawn hands the new enemy the wave spawner that
// released it, its spline speed and its spline index from the record (TWaveEnemySpawnArgs), and
// the enemy then picks its splines as it initialises. Kinds of wave enemy with behaviour of their
// own derive from it and put their own actor into the record before its PrepareInstance.
//
// It spawns only with a wave enemy record: a spawn with any other record asserts and makes
// nothing.
#include "Game/Main/Actors/GamePlaneEnemyCategory.h"

class TWaveEnemyCategory : public TGamePlaneEnemyCategory {
    TAV_DECLARE_CLASS(TWaveEnemyCategory);

public:
    // A new TWaveEnemySpawnArgs on the heap; the caller deletes it after its spawns.
    TSpawnArgs* CreateSpawnArgs() override;
    // A TWaveEnemyActor unless the record holds an enemy already, then the game-plane enemy's
    // parts.
    void PrepareInstance(TSpawnArgs& args) override;
    // The game-plane enemy's wiring, then the enemy's spawner, spline speed and spline index.
    void SetUpInstance(TSpawnArgs& args) override;
};
