#pragma once
// TSmallEnemy01SpawnArgs: the record of one small enemy 01 spawn: a wave enemy's record with the
// timer that paces the enemy's volleys. The category fills the timer with the other parts; Reset
// empties it with them and keeps the inputs. The record owns nothing: the timer belongs to the
// enemy's shooting controller.
#include "Game/Main/Actors/WaveEnemySpawnArgs.h"

class TTimer;

class TSmallEnemy01SpawnArgs : public TWaveEnemySpawnArgs {
public:
    void Reset() override;

    TTimer* out_pTimer = nullptr;
};
