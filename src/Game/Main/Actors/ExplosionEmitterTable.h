#pragma once
// The explosion emitter table: the fixed emitters of the two explosions, one row per emitter in
// the order the explosion builds them. An enemy explosion is blue and over within 2 seconds: a
// ripple, a shock wave, a burst of debris and a slow spray of small sparks. The fighter's
// explosion runs from orange to brown for 5 seconds: three ripples of growing size and length, a
// streak, a flame burst, short fast sparks, a cloud and a shower of sparkles.
//
// Every emitter draws additively, emits once (no loop, no rate variation, started by its system)
// and places its particles through its own node. A row holds what differs: its texture and
// budget, its timing and speeds, and the keys of its five curves (colour and speed factor over a
// particle's life, rate, size multiplier and visibility over the emitter's cycle).
#include "Kits/RenderWare/RwColor.h"

#include <cstdint>
#include <span>

struct TExplosionColorKey {
    float fTime;
    RwRGBAReal color;
};

struct TExplosionKey {
    float fTime;
    float fValue;
};

struct TExplosionEmitterRow {
    const char* pName; // for messages and tests
    const char* pTexturePath;
    int32_t nMaxPoolSize;
    float fSize;
    float fEndMarker;
    float fLife;
    float fLifeVariation;
    float fVelocity;
    float fVelocityVariation;
    std::span<const TExplosionColorKey> colorKeys;
    std::span<const TExplosionKey> velocityKeys;
    std::span<const TExplosionKey> particleRateKeys;
    std::span<const TExplosionKey> sizeMultiplierKeys;
    std::span<const TExplosionKey> visibilityKeys;
};

// The four emitters of an enemy's explosion.
std::span<const TExplosionEmitterRow> GetEnemyExplosionEmitters();
// The eight emitters of the fighter's explosion.
std::span<const TExplosionEmitterRow> GetFighterExplosionEmitters();
