#pragma once
// TSmallEnemy01Actor: small enemy 01 in flight. It flies its wave's splines exactly as every wave
// enemy does; its own class is what lets its shooting controller and its category know it for a
// small enemy 01, whose turrets fire volleys along its flight (TSmallEnemy01ShootingController).
#include "Game/Main/Actors/WaveEnemyActor.h"

class TSmallEnemy01Actor : public TWaveEnemyActor {
    TAV_DECLARE_CLASS(TSmallEnemy01Actor);
};
