#pragma once
// TParticleEmitter: the actor that makes particles at a rate, moves and colours them over their
// lives and hands them to its own particle pool, which draws them. One emission cycle lasts
// EndMarker seconds; five keyed curves over normalised time shape it: the emission rate, the
// pool's size multiplier and opacity over the cycle, and each particle's speed factor and colour
// over its own life. Every emitter is a sub-activity of a particle system, which knows whether
// it works, and makes its pool its own sub-activity.
//
// Emitters come from packages (properties, then the curves as lists of keys) or are built in code:
// the node, then the initialised pool, then the emitter with its scene element, parent system,
// pool, values and keys, initialised last. Random numbers come from the platform's 15-bit rand,
// one per formula term, so a seeded run repeats.
//
// While it works an emitter emits and drives the pool's multipliers; idle, its particles still
// age, move and die, and its cycle time still runs and wraps at EndMarker. Without Loop it stops
// working at the end of its cycle.
#include "Game/Engine/ActorSystem/Actor.h"
#include "Game/Engine/ParticleSystem/EmitterParticle.h"
#include "Game/Engine/ParticleSystem/KeyedCurve.h"
#include "Game/Engine/ParticleSystem/ParticlePool.h"
#include "TAV/Core/RawPtr.h"

#include <list>

class TParticleSystem;

class TParticleEmitter : public TActor {
    TAV_DECLARE_CLASS(TParticleEmitter);
    TAV_DECLARE_FIELDS();

public:
    TParticleEmitter();
    // Leaves its system; the pool, its sub-activity, dies with it and frees the particles.
    ~TParticleEmitter() override;
    // Lets go of the pool before the container sends it, as a sub-activity, to its death.
    void Destroy() override;

    // Registers with the parent particle system and takes the pool as sub-activity (a pool read
    // with the emitter as its parent is one already). Asserts
    // "pSystem != NULL", "pElement != NULL", "pElement->GetType() == ESceneElementType_Node" and
    // "m_pPool != NULL". With StartAtOnce it restarts at once.
    void Initialize(bool bPropertiesRead) override;
    void Check(IErrorReporter* pReporter) override;
    // One frame of the cycle: emission, aging, the pool's multipliers and particle positions.
    void UpdateSelf(float fFrameTime) override;

    // Gives every particle back and starts a new cycle from time 0, working.
    void Restart();

    float GetLife() const { return m_fLife; }
    void SetLife(float fLife) { m_fLife = fLife; }
    float GetLifeVariation() const { return m_fLifeVariation; }
    void SetLifeVariation(float fVariation) { m_fLifeVariation = fVariation; }
    bool GetStartAtOnce() const { return m_bStartAtOnce; }
    void SetStartAtOnce(bool bStart) { m_bStartAtOnce = bStart; }
    float GetVelocity() const { return m_fVelocity; }
    void SetVelocity(float fVelocity) { m_fVelocity = fVelocity; }
    float GetVelocityVariation() const { return m_fVelocityVariation; }
    void SetVelocityVariation(float fVariation) { m_fVelocityVariation = fVariation; }
    bool GetLoop() const { return m_bLoop; }
    void SetLoop(bool bLoop) { m_bLoop = bLoop; }
    bool GetLocalSpace() const { return m_bLocalSpace; }
    void SetLocalSpace(bool bLocalSpace) { m_bLocalSpace = bLocalSpace; }
    float GetParticleRateVariation() const { return m_fParticleRateVariation; }
    void SetParticleRateVariation(float fVariation) { m_fParticleRateVariation = fVariation; }
    // NULL when unset or dead.
    TParticlePool* GetPool() const { return m_pPool.GetLivePtr(); }
    void SetPool(TParticlePool* pPool) { m_pPool.Assign(pPool); }
    float GetEndMarker() const { return m_fEndMarker; }
    void SetEndMarker(float fEndMarker) { m_fEndMarker = fEndMarker; }
    bool GetWorking() const { return m_bWorking; }
    float GetTotalElapsedTime() const { return m_fTotalElapsedTime; }
    float GetTimeElapsedSinceEmittance() const { return m_fTimeElapsedSinceEmittance; }

    // Add a key, or replace the key at that time, at any time (only packages keep to 0..1).
    void AddColorKey(float fTime, const RwRGBAReal& color) { m_ColorOverTime.AddKey(fTime, color); }
    void AddVelocityKey(float fTime, float fValue) { m_VelocityOverTime.AddKey(fTime, fValue); }
    void AddParticleRateKey(float fTime, float fValue) { m_ParticleRate.AddKey(fTime, fValue); }
    void AddSizeMultiplierKey(float fTime, float fValue) { m_SizeMultiplier.AddKey(fTime, fValue); }
    void AddVisibilityKey(float fTime, float fValue) { m_Visibility.AddKey(fTime, fValue); }

    const std::list<TEmitterParticle>& GetParticles() const { return m_lParticles; }
    const TKeyedCurve<RwRGBAReal>& GetColorOverTime() const { return m_ColorOverTime; }
    const TKeyedCurve<float>& GetVelocityOverTime() const { return m_VelocityOverTime; }
    const TKeyedCurve<float>& GetParticleRateCurve() const { return m_ParticleRate; }
    const TKeyedCurve<float>& GetSizeMultiplierCurve() const { return m_SizeMultiplier; }
    const TKeyedCurve<float>& GetVisibilityCurve() const { return m_Visibility; }

private:
    void Start();
    void Stop();
    // Gives every particle back, then stops.
    void Clear();
    void ReleaseAllParticles();
    // Takes a pool particle and sets it off; nothing while the list is as long as the pool.
    void EmitParticle();
    void InitParticle(TEmitterParticle& particle);
    void UpdateParticle(TEmitterParticle& particle, float fFrameTime);
    float GetParticleRate(float fTime) const { return m_ParticleRate.Evaluate(fTime); }
    float GetSizeMultiplier(float fTime) const { return m_SizeMultiplier.Evaluate(fTime); }
    float GetVisibility(float fTime) const { return m_Visibility.Evaluate(fTime); }
    void SetDefaultKeys();
    // The curves of a package, after the properties.
    void ReadKeys(IArchiveReader* pReader);
    // The system, asserting "m_pParticleSystem != NULL" before Initialize; NULL once it died.
    TParticleSystem* FollowParticleSystem() const;

    float m_fLife = 1.0f;
    float m_fLifeVariation = 0.5f;
    bool m_bStartAtOnce = false;
    float m_fVelocity = 1.0f;
    float m_fVelocityVariation = 0.0f;
    bool m_bLoop = false;
    bool m_bLocalSpace = false;
    float m_fParticleRateVariation = 0.0f;
    TRawPtr<TParticlePool> m_pPool;
    float m_fEndMarker = 1.0f;
    bool m_bWorking = false;
    float m_fTotalElapsedTime = 0.0f;
    float m_fTimeElapsedSinceEmittance = 0.0f;

    TRawPtr<TParticleSystem> m_pParticleSystem;
    std::list<TEmitterParticle> m_lParticles; // newest first
    TKeyedCurve<RwRGBAReal> m_ColorOverTime;
    TKeyedCurve<float> m_VelocityOverTime;
    TKeyedCurve<float> m_ParticleRate;
    TKeyedCurve<float> m_SizeMultiplier;
    TKeyedCurve<float> m_Visibility;
};
