/*
 * Tracks the emitters of one effect in two maps keyed by emitter address: one of all that
 * registered, one of those now working. The values are handles that are asked for a live pointer
 * before the emitter is touched. Emitters report through AddEmitter, SetEmitterWorking and
 * RemoveEmitter, and the working flag is recomputed from the second map at each such change of
 * state.
 */
#include "Game/Engine/ParticleSystem/ParticleSystem.h"

#include "Game/Engine/ParticleSystem/ParticleEmitter.h"
#include "Game/Engine/Scene/SceneNode.h"
#include "TAV/Core/Garbage.h"
#include "TAV/Design/FieldExchange.h"
#include "TAV/Design/PropertyBlock.h"

TAV_IMPLEMENT_CLASS(TParticleSystem, TActor, FACTORY_PRIORITY_ACTOR, 1);
TAV_IMPLEMENT_FIELDS(TParticleSystem, TActor);

TAV_PROPERTIES(TParticleSystem) {
    TAV_PROPERTY(REAL, "LifeMultiplier", GetLifeMultiplier, SetLifeMultiplier);
    TAV_PROPERTY(REAL, "NumberMultiplier", GetNumberMultiplier, SetNumberMultiplier);
    TAV_PROPERTY(REAL, "SizeMultiplier", GetSizeMultiplier, SetSizeMultiplier);
    TAV_PROPERTY(REAL, "VelocityMultiplier", GetVelocityMultiplier, SetVelocityMultiplier);
    TAV_PROPERTY(REAL, "WeightMultiplier", GetWeightMultiplier, SetWeightMultiplier);
    TAV_PROPERTY(REAL, "OpacityMultiplier", GetOpacityMultiplier, SetOpacityMultiplier);
    TAV_PROPERTY(REAL, "NoiseMultiplier", GetNoiseMultiplier, SetNoiseMultiplier);
    TAV_PROPERTY(BOOLEAN, "Working", GetWorking);
}

// The flag is exchanged but the maps are not, so a value read here stands until the next
// SetEmitterWorking recomputes it.
template <class TArchive>
void TParticleSystem::ExchangeProperties(TArchive* pArchive)
{
    ExchangeNamedValue(pArchive, "LifeMultiplier", m_fLifeMultiplier);
    ExchangeNamedValue(pArchive, "NumberMultiplier", m_fNumberMultiplier);
    ExchangeNamedValue(pArchive, "SizeMultiplier", m_fSizeMultiplier);
    ExchangeNamedValue(pArchive, "VelocityMultiplier", m_fVelocityMultiplier);
    ExchangeNamedValue(pArchive, "WeightMultiplier", m_fWeightMultiplier);
    ExchangeNamedValue(pArchive, "OpacityMultiplier", m_fOpacityMultiplier);
    ExchangeNamedValue(pArchive, "NoiseMultiplier", m_fNoiseMultiplier);
    ExchangeNamedValue(pArchive, "Working", m_bWorking);
}

TParticleSystem::~TParticleSystem()
{
    // Emitters are marked as garbage, not deleted here, and one whose handle yields no live
    // pointer is skipped.
    for (auto& [pKey, pEmitter] : m_mapEmitters)
        if (TAV_ASSERT(pEmitter != NULL))
            if (TParticleEmitter* pLive = pEmitter.GetLivePtr())
                MarkAsGarbage(pLive);
    m_mapEmitters.clear();
    m_mapWorkingEmitters.clear();
}

void TParticleSystem::Initialize(bool bPropertiesRead)
{
    TActor::Initialize(bPropertiesRead);
    TSceneElement* pElement = GetSceneElement();
    // A node the package left unset was named at load; only code that made the system without
    // one has no other report.
    if (pElement == nullptr) {
        if (!bPropertiesRead)
            TAV_ASSERT(pElement != NULL);
        return;
    }
    // The query accepts any element that answers to the scene node class, not just that exact
    // class.
    TAV_ASSERT(pElement->QueryInterface(TSceneNode::GetClassId()) != NULL);
}

void TParticleSystem::Restart()
{
    // Restarting changes only the working map, never the registered emitters.
    for (auto& [pKey, pEmitter] : m_mapEmitters)
        if (TAV_ASSERT(pEmitter != NULL))
            if (TParticleEmitter* pLive = pEmitter.GetLivePtr())
                pLive->Restart();
}

void TParticleSystem::AddEmitter(TParticleEmitter* pEmitter)
{
    // The address serves as both key and handle; try_emplace leaves an existing entry alone, so
    // registering twice is harmless.
    m_mapEmitters.try_emplace(pEmitter, pEmitter);
}

void TParticleSystem::RemoveEmitter(TParticleEmitter* pEmitter)
{
    const auto it = m_mapEmitters.find(pEmitter);
    if (!TAV_ASSERT(it != m_mapEmitters.end()))
        return;
    m_mapEmitters.erase(it);
    // Going through SetEmitterWorking rather than erasing directly also brings the flag up to date
    // when the last working emitter leaves.
    SetEmitterWorking(pEmitter, false);
}

void TParticleSystem::SetEmitterWorking(TParticleEmitter* pEmitter, bool bWorking)
{
    if (bWorking)
        m_mapWorkingEmitters.try_emplace(pEmitter, pEmitter);
    else
        m_mapWorkingEmitters.erase(pEmitter);
    // Derived from the map, not counted: with two emitters working, the first to stop leaves it
    // true and the second turns it false. Repeated reports of the same state change nothing.
    m_bWorking = !m_mapWorkingEmitters.empty();
}
