#pragma once
// TEmitterParticle: one particle as its emitter sees it: the pool particle it drives, how long it
// lives and has lived, and where it is and goes (in world space, or in the emitter's own space
// when the emitter's particles live there).
#include "Game/Engine/ParticleSystem/ParticlePool.h"
#include "TAV/Core/Assert.h"

struct TEmitterParticle {
    explicit TEmitterParticle(TBasicParticle* pBasic) : m_pBasic(pBasic) { TAV_ASSERT(m_pBasic != NULL); }

    TBasicParticle* m_pBasic;
    float m_fLife = 0.0f;
    float m_fAge = 0.0f;
    RwV3d m_Position{0.0f, 0.0f, 0.0f};
    RwV3d m_Velocity{0.0f, 0.0f, 0.0f}; // units per second
};
