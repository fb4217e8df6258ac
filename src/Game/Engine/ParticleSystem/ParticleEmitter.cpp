/*
 * Ties an emitter to its parent system and its pool, and advances its particles frame by frame.
 * Initialize has to assign the system before Restart or UpdateSelf runs, since both reach it
 * through FollowParticleSystem. Emission is kept as a time debt in m_fTimeElapsedSinceEmittance,
 * which UpdateSelf pays off one interval per particle. A list entry pairs the emitter's own record
 * with a particle borrowed from the pool: the update works on the record, copies colour and
 * position across, and hands the borrowed particle back, while the pool lives, when the record
 * goes.
 */
#include "Game/Engine/ParticleSystem/ParticleEmitter.h"

#include "Game/Engine/ParticleSystem/ParticleSystem.h"
#include "Kits/RenderWare/RwMatrix.h"
#include "Platform/System/Random.h"
#include "TAV/Core/Cast.h"
#include "TAV/Core/ErrorReporter.h"
#include "TAV/Design/FieldExchange.h"
#include "TAV/Design/PropertyBlock.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

TAV_IMPLEMENT_CLASS(TParticleEmitter, TActor, FACTORY_PRIORITY_ACTOR, 1);
TAV_IMPLEMENT_FIELDS(TParticleEmitter, TActor);

namespace {

// What a negative random life, speed or rate becomes.
constexpr float SMALLEST_POSITIVE = 1.1920929e-7f;

// A uniform random number in [-1, 1] from the runtime's 15-bit rand.
float RandomSpread() { return 2.0f * static_cast<float>(Platform::Rand()) / 32767.0f - 1.0f; }

// Only values below zero are replaced. A rate of exactly 0 passes through, gives UpdateSelf an
// infinite interval, and so nothing falls due.
float AtLeastSmallest(float fValue) { return fValue < 0.0f ? SMALLEST_POSITIVE : fValue; }

} // namespace

TAV_PROPERTIES(TParticleEmitter) {
    TAV_PROPERTY(REAL, "Life", GetLife, SetLife);
    TAV_PROPERTY(REAL, "LifeVariation", GetLifeVariation, SetLifeVariation);
    TAV_PROPERTY(BOOLEAN, "StartAtOnce", GetStartAtOnce, SetStartAtOnce);
    TAV_PROPERTY(REAL, "Velocity", GetVelocity, SetVelocity);
    TAV_PROPERTY(REAL, "VelocityVariation", GetVelocityVariation, SetVelocityVariation);
    TAV_PROPERTY(BOOLEAN, "Loop", GetLoop, SetLoop);
    TAV_PROPERTY(BOOLEAN, "LocalSpace", GetLocalSpace, SetLocalSpace);
    TAV_PROPERTY(REAL, "ParticleRateVariation", GetParticleRateVariation, SetParticleRateVariation);
    TAV_REQUIRED_PROPERTY(POINTER, "Pool", GetPool);
    // An emitter works only inside its particle system, its parent.
    TAV_REQUIRED_PROPERTY(POINTER, "ParentActivity", GetParentActivity);
    TAV_PROPERTY(REAL, "EndMarker", GetEndMarker);
    TAV_PROPERTY(BOOLEAN, "Working", GetWorking);
    TAV_PROPERTY(REAL, "TotalElapsedTime", GetTotalElapsedTime);
    TAV_PROPERTY(REAL, "TimeElapsedSinceEmittance", GetTimeElapsedSinceEmittance);
}

template <class TArchive>
void TParticleEmitter::ExchangeProperties(TArchive* pArchive)
{
    ExchangeNamedValue(pArchive, "Life", m_fLife);
    ExchangeNamedValue(pArchive, "LifeVariation", m_fLifeVariation);
    ExchangeNamedValue(pArchive, "StartAtOnce", m_bStartAtOnce);
    ExchangeNamedValue(pArchive, "Velocity", m_fVelocity);
    ExchangeNamedValue(pArchive, "VelocityVariation", m_fVelocityVariation);
    ExchangeNamedValue(pArchive, "Loop", m_bLoop);
    ExchangeNamedValue(pArchive, "LocalSpace", m_bLocalSpace);
    ExchangeNamedValue(pArchive, "ParticleRateVariation", m_fParticleRateVariation);
    ExchangeNamedValue(pArchive, "Pool", m_pPool);
    ExchangeNamedValue(pArchive, "EndMarker", m_fEndMarker);
    // The running state is exchanged along with the settings, but the live particles are not. With
    // StartAtOnce set, Initialize restarts the cycle and overwrites what was read here.
    ExchangeNamedValue(pArchive, "Working", m_bWorking);
    ExchangeNamedValue(pArchive, "TotalElapsedTime", m_fTotalElapsedTime);
    ExchangeNamedValue(pArchive, "TimeElapsedSinceEmittance", m_fTimeElapsedSinceEmittance);
    // The test is made at compile time because ReadKeys takes an IArchiveReader and would not
    // accept another archive type.
    if constexpr (std::is_same_v<TArchive, IArchiveReader>)
        ReadKeys(pArchive);
}

// Evaluate steps back from the end of its map and so needs a key to be there; the defaults make
// the curves readable before a package or code adds its own.
TParticleEmitter::TParticleEmitter() { SetDefaultKeys(); }

TParticleEmitter::~TParticleEmitter()
{
    // Asks the pointer directly instead of through FollowParticleSystem, which would assert for an
    // emitter that was never initialised.
    if (TParticleSystem* pSystem = m_pParticleSystem.GetLivePtr())
        pSystem->RemoveEmitter(this);
    m_pPool.Reset();
}

void TParticleEmitter::Destroy()
{
    m_pPool.Reset();
    TActor::Destroy();
}

void TParticleEmitter::Initialize(bool bPropertiesRead)
{
    TActor::Initialize(bPropertiesRead);
    // A system or node that the package left unset was named at load, and the emitter stands idle;
    // only code that made the emitter without them has no other report.
    auto* pSystem = Cast<TParticleSystem>(GetParentActivity());
    if (pSystem == nullptr) {
        if (!bPropertiesRead)
            TAV_ASSERT(pSystem != NULL);
        return;
    }
    // Done before the node and pool are looked at, so an emitter that lacks them is still
    // registered, and the destructor takes it off the system again.
    m_pParticleSystem.Assign(pSystem);
    pSystem->AddEmitter(this);
    TSceneElement* pElement = GetSceneElement();
    if (pElement == nullptr) {
        if (!bPropertiesRead)
            TAV_ASSERT(pElement != NULL);
        return;
    }
    if (!TAV_ASSERT(pElement->GetType() == ESceneElementType_Node))
        return;
    TParticlePool* pPool = m_pPool.GetLivePtr();
    // Without its pool (the package's load named it) the emitter emits nothing.
    if (pPool == nullptr)
        return;
    // A package saved with the emitter names it as the pool's parent already; any other parent
    // is refused by AddSubActivity.
    if (pPool->GetParentActivity() != this)
        AddSubActivity(pPool);
    // Comes last because Start needs the system assigned above. The early returns mean that
    // StartAtOnce has no effect without a node or a pool.
    if (m_bStartAtOnce)
        Restart();
}

void TParticleEmitter::Check(IErrorReporter* pReporter)
{
    TActor::Check(pReporter);
    TActivity* pParent = GetParentActivity();
    TPropertyCheck(pReporter, this)
        .That("ParentActivity", pParent == nullptr || Cast<TParticleSystem>(pParent) != nullptr,
              "is not a particle system");
}

TParticleSystem* TParticleEmitter::FollowParticleSystem() const
{
    if (!TAV_ASSERT(m_pParticleSystem != NULL))
        return nullptr;
    return m_pParticleSystem.GetLivePtr();
}

void TParticleEmitter::Restart()
{
    Clear();
    Start();
    m_fTotalElapsedTime = 0.0f;
    // The first update emits about one particle at once. A cycle that starts at rate 0 starts
    // with nothing owed instead of an endless debt.
    const float fStartRate = GetParticleRate(0.0f);
    // At a start rate of 20 the debt is 0.05 s, exactly one interval if the rate does not vary. If
    // the variation draws 15 instead, the interval is about 0.067 s and the first update emits
    // nothing yet.
    m_fTimeElapsedSinceEmittance = fStartRate > 0.0f ? 1.0f / fStartRate : 0.0f;
}

void TParticleEmitter::Start()
{
    if (TParticleSystem* pSystem = FollowParticleSystem())
        pSystem->SetEmitterWorking(this, true);
    m_bWorking = true;
}

void TParticleEmitter::Stop()
{
    if (TParticleSystem* pSystem = FollowParticleSystem())
        pSystem->SetEmitterWorking(this, false);
    m_bWorking = false;
}

void TParticleEmitter::Clear()
{
    ReleaseAllParticles();
    Stop();
}

void TParticleEmitter::ReleaseAllParticles()
{
    TParticlePool* pPool = m_pPool.GetLivePtr();
    if (pPool != nullptr)
        for (TEmitterParticle& particle : m_lParticles)
            pPool->ReleaseParticle(particle.m_pBasic);
    m_lParticles.clear();
}

void TParticleEmitter::UpdateSelf(float fFrameTime)
{
    // Without a live system the whole update is skipped, the base class's included, so particles
    // and cycle time stand still.
    if (FollowParticleSystem() == nullptr)
        return;
    TParticlePool* pPool = m_pPool.GetLivePtr();
    // A cycle without length stays at its start.
    const float fCycleTime = m_fEndMarker > 0.0f ? m_fTotalElapsedTime / m_fEndMarker : 0.0f;
    // The random number is drawn even when the emitter is idle or the variation is 0, so neither
    // shifts the sequence of a seeded run at this point.
    float fRate = GetParticleRate(fCycleTime) + RandomSpread() * m_fParticleRateVariation;
    fRate = AtLeastSmallest(fRate);
    const float fInterval = 1.0f / fRate;
    if (m_bWorking) {
        // Particles due while the pool is full are not made later: their time is spent anyway.
        const float fDue = std::trunc(m_fTimeElapsedSinceEmittance / fInterval);
        // With 0.25 s owed at rate 10 the interval is 0.1 s and 2 particles are due; the remaining
        // 0.05 s carries over. The cap keeps the value within what int64_t can hold, as converting
        // a larger float is undefined.
        const int64_t nDue = fDue > 0.0f ? static_cast<int64_t>(std::min(fDue, 1e9f)) : 0;
        int64_t nEmitted = 0;
        for (; nEmitted < nDue && pPool != nullptr &&
               static_cast<int32_t>(m_lParticles.size()) < pPool->GetMaxPoolSize();
             ++nEmitted) {
            EmitParticle();
            m_fTimeElapsedSinceEmittance -= fInterval;
        }
        // With 5 due and room for 2, the loop has paid 2 intervals and this pays the other 3.
        if (nEmitted < nDue)
            m_fTimeElapsedSinceEmittance -= static_cast<float>(nDue - nEmitted) * fInterval;
        // Added after emission, so this frame's time is paid out by the next update, and the first
        // update after Restart sees only the starting debt.
        m_fTimeElapsedSinceEmittance += fFrameTime;
    }
    // Particles emitted above are included, so a new one is moved and aged in its first frame, and
    // one whose life is no longer than the frame is released at once.
    for (auto it = m_lParticles.begin(); it != m_lParticles.end();) {
        UpdateParticle(*it, fFrameTime);
        if (it->m_fAge >= it->m_fLife) {
            if (pPool != nullptr)
                pPool->ReleaseParticle(it->m_pBasic);
            it = m_lParticles.erase(it);
        } else {
            ++it;
        }
    }
    // An idle emitter leaves the pool's last multipliers in place for the particles still alive.
    if (m_bWorking && pPool != nullptr) {
        pPool->SetSizeMultiplier(GetSizeMultiplier(fCycleTime));
        pPool->SetOpacityMultiplier(GetVisibility(fCycleTime));
    }
    // Local positions go through the current transform each frame, so those particles follow the
    // emitter; world-space ones keep their own course.
    const RwMatrix* pWorld = m_bLocalSpace ? GetWorldTransform() : nullptr;
    for (TEmitterParticle& particle : m_lParticles) {
        if (!TAV_ASSERT(particle.m_pBasic != NULL))
            continue;
        if (pWorld != nullptr)
            RwV3dTransformPoint(&particle.m_pBasic->m_Position, &particle.m_Position, pWorld);
        else
            particle.m_pBasic->m_Position = particle.m_Position;
    }
    m_fTotalElapsedTime += fFrameTime;
    // Must precede the wrap below, which would bring the time back under EndMarker and hide the
    // end of the cycle. The wrap keeps the overshoot: 1.1 s in a 1 s cycle becomes 0.1 s.
    if (m_bWorking && !m_bLoop && m_fTotalElapsedTime >= m_fEndMarker)
        Stop();
    if (m_fTotalElapsedTime >= m_fEndMarker)
        m_fTotalElapsedTime -= m_fEndMarker;
    TActor::UpdateSelf(fFrameTime);
}

void TParticleEmitter::EmitParticle()
{
    TParticlePool* pPool = m_pPool.GetLivePtr();
    if (pPool == nullptr || static_cast<int32_t>(m_lParticles.size()) >= pPool->GetMaxPoolSize())
        return;
    TBasicParticle* pBasic = pPool->AllocateParticle();
    if (pBasic == nullptr)
        return;
    m_lParticles.emplace_front(pBasic);
    InitParticle(m_lParticles.front());
}

void TParticleEmitter::InitParticle(TEmitterParticle& particle)
{
    // With the default life of 1 and variation of 0.5, lives fall between 0.5 and 1.5 seconds.
    particle.m_fLife = AtLeastSmallest(m_fLife + RandomSpread() * m_fLifeVariation);
    particle.m_fAge = 0.0f;
    particle.m_Position = {0.0f, 0.0f, 0.0f};
    if (!m_bLocalSpace)
        if (const RwMatrix* pWorld = GetWorldTransform())
            particle.m_Position = pWorld->pos;
    // The draw is scaled to unit length so that the speed alone sets how fast the particle goes:
    // (0.3, 0, 0.4) has length 0.5 and becomes (0.6, 0, 0.8), which at speed 5 gives (3, 0, 4).
    // Directions towards the corners of the cube come up more often than those along the axes.
    RwV3d direction;
    direction.x = RandomSpread();
    direction.y = RandomSpread();
    direction.z = RandomSpread();
    const float fLength = std::sqrt(direction.x * direction.x + direction.y * direction.y + direction.z * direction.z);
    // All three draws at 0 give no direction: the particle then stands still.
    const float fScale = fLength > 0.0f ? 1.0f / fLength : 0.0f;
    const float fSpeed = AtLeastSmallest(m_fVelocity + RandomSpread() * m_fVelocityVariation);
    particle.m_Velocity = {direction.x * fScale * fSpeed, direction.y * fScale * fSpeed, direction.z * fScale * fSpeed};
}

void TParticleEmitter::UpdateParticle(TEmitterParticle& particle, float fFrameTime)
{
    // Taken before the age advances, so a particle's first step reads both curves at time 0.
    const float fAge = particle.m_fAge / particle.m_fLife;
    // The curve scales the step and leaves m_Velocity as it was set at birth: a velocity of 2 with
    // a factor of 0.5 over 0.1 s moves the particle 0.1 units.
    const float fStep = m_VelocityOverTime.Evaluate(fAge) * fFrameTime;
    particle.m_Position.x += particle.m_Velocity.x * fStep;
    particle.m_Position.y += particle.m_Velocity.y * fStep;
    particle.m_Position.z += particle.m_Velocity.z * fStep;
    const RwRGBAReal color = m_ColorOverTime.Evaluate(fAge);
    if (TBasicParticle* pBasic = particle.m_pBasic) {
        pBasic->m_fRed = color.red;
        pBasic->m_fGreen = color.green;
        pBasic->m_fBlue = color.blue;
        pBasic->m_fAlpha = color.alpha;
    }
    particle.m_fAge += fFrameTime;
}
