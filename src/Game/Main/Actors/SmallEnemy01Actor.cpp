/*
 * Registers the small enemy class as a wave enemy, adding no behaviour.
 */
#include "Game/Main/Actors/SmallEnemy01Actor.h"

TAV_IMPLEMENT_CLASS(TSmallEnemy01Actor, TWaveEnemyActor, FACTORY_PRIORITY_ACTOR, 1);
