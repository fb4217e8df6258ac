#pragma once
// TParticleSystem: the actor that groups the emitters of one particle effect. It is bound to a
// scene node under which its emitters' nodes hang; its emitters are its sub-activities and
// register with it as they initialise. Restart restarts them all, and "Working" tells whether
// any of them still emits: it turns false when the last working emitter stops (or dies), while
// the particles already made live out their lives. The explosion builds one per blast in code;
// the application's debug test restarts the system named "TestPS" when the loaded data has one.
//
// The seven multipliers are data only: they are stored, read, written and carried in snapshots,
// but nothing reads them.
#include "Game/Engine/ActorSystem/Actor.h"
#include "TAV/Core/RawPtr.h"

#include <map>

class TParticleEmitter;

class TParticleSystem : public TActor {
    TAV_DECLARE_CLASS(TParticleSystem);
    TAV_DECLARE_FIELDS();

public:
    // Marks every registered emitter as garbage.
    ~TParticleSystem() override;

    // Asserts "pElement != NULL" and that the element is a scene node (derived kinds included).
    void Initialize(bool bPropertiesRead) override;

    // Restarts every registered emitter, in the order of their addresses.
    void Restart();
    // An emitter registered already stays as it was.
    void AddEmitter(TParticleEmitter* pEmitter);
    // Asserts "it != m_mapEmitters.end()" for one not registered. An emitter that leaves while it
    // works leaves the working ones too.
    void RemoveEmitter(TParticleEmitter* pEmitter);
    // Records whether the emitter works; Working is whether any does.
    void SetEmitterWorking(TParticleEmitter* pEmitter, bool bWorking);

    bool GetWorking() const { return m_bWorking; }
    size_t GetEmitterCount() const { return m_mapEmitters.size(); }

    float GetLifeMultiplier() const { return m_fLifeMultiplier; }
    void SetLifeMultiplier(float f) { m_fLifeMultiplier = f; }
    float GetNumberMultiplier() const { return m_fNumberMultiplier; }
    void SetNumberMultiplier(float f) { m_fNumberMultiplier = f; }
    float GetSizeMultiplier() const { return m_fSizeMultiplier; }
    void SetSizeMultiplier(float f) { m_fSizeMultiplier = f; }
    float GetVelocityMultiplier() const { return m_fVelocityMultiplier; }
    void SetVelocityMultiplier(float f) { m_fVelocityMultiplier = f; }
    float GetWeightMultiplier() const { return m_fWeightMultiplier; }
    void SetWeightMultiplier(float f) { m_fWeightMultiplier = f; }
    float GetOpacityMultiplier() const { return m_fOpacityMultiplier; }
    void SetOpacityMultiplier(float f) { m_fOpacityMultiplier = f; }
    float GetNoiseMultiplier() const { return m_fNoiseMultiplier; }
    void SetNoiseMultiplier(float f) { m_fNoiseMultiplier = f; }

private:
    using TEmitterMap = std::map<TParticleEmitter*, TRawPtr<TParticleEmitter>>;

    float m_fLifeMultiplier = 1.0f;
    float m_fNumberMultiplier = 1.0f;
    float m_fSizeMultiplier = 1.0f;
    float m_fVelocityMultiplier = 1.0f;
    float m_fWeightMultiplier = 1.0f;
    float m_fOpacityMultiplier = 1.0f;
    float m_fNoiseMultiplier = 1.0f;
    bool m_bWorking = false;
    TEmitterMap m_mapEmitters;
    TEmitterMap m_mapWorkingEmitters;
};
