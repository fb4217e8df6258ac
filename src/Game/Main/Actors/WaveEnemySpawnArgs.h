#pragma once
// TWaveEnemySpawnArgs: the record of one wave enemy's spawn: an enemy's record with the wave
// spawner that releases the enemy, the speed at which the enemy runs along its splines and its
// place in the wave's family of splines. The spawner fills these once per group; Reset keeps
// them with the other inputs, so one record spawns every enemy of the group. A kind of wave
// enemy with inputs of its own derives a longer record from this one.
#include "Game/Main/Actors/EnemySpawnArgs.h"

class TWaveSpawner;

class TWaveEnemySpawnArgs : public TEnemySpawnArgs {
public:
    // Inputs, from the wave spawner.
    TWaveSpawner* in_pSpawner = nullptr;
    // Spline parameter per second.
    float in_fSplineSpeed = 0.0f;
    // 0 to 1 across the wave's splines.
    float in_fSplineIndex = 0.0f;
};
