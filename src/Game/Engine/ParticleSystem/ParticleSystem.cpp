#include "Game/Engine/ParticleSystem/ParticleSystem.h"

TAV_IMPLEMENT_CLASS(TParticleSystem, TActivityContainer, FACTORY_PRIORITY_ACTOR, 1);
