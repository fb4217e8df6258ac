/*
 * Builds a blast's particle effect in code, then moves and times it until it has played out.
 * Initialize lets the actor set itself up first, because BuildParticleSystem hangs its nodes below
 * the explosion's scene element. One system is made, and BuildEmitter adds an emitter for each row
 * of the table that m_bEnemy selects, so SetEnemy has to come before Initialize. From then on
 * UpdateSelf derives the position from m_vInitialPosition and m_fTotalElapsedTime, and discards
 * the explosion when the system stops working.
 */
#include "Game/Main/Actors/Explosion.h"

#include "Game/Engine/ParticleSystem/ParticleEmitter.h"
#include "Game/Engine/ParticleSystem/ParticlePool.h"
#include "Game/Engine/Scene/SceneNode.h"
#include "Game/Engine/Scene/SceneRoot.h"
#include "Game/Main/Actors/ExplosionEmitterTable.h"
#include "Game/Main/Actors/GameLevel.h"
#include "Game/Main/Actors/GamePlaneActor.h"
#include "Game/Main/SceneElements/FlowMarker.h"
#include "Kits/RenderWare/RwMatrix.h"
#include "TAV/Core/Garbage.h"
#include "TAV/Design/FieldExchange.h"
#include "TAV/Design/PropertyBlock.h"

TAV_IMPLEMENT_CLASS(TExplosion, TActor, FACTORY_PRIORITY_ACTOR, 1);
TAV_IMPLEMENT_FIELDS(TExplosion, TActor);

namespace {

// The drift back along the flow, in units per second of the explosion's time.
constexpr float DRIFT_SPEED = 1.0f / 3.0f;

} // namespace

TAV_PROPERTIES(TExplosion) {
    TAV_PROPERTY(POINTER, "ParticleSystem", GetParticleSystem);
    TAV_PROPERTY(BOOLEAN, "Enemy", GetEnemy);
    TAV_PROPERTY(VECTOR, "InitialPosition", GetInitialPosition);
    TAV_PROPERTY(REAL, "TotalElapsedTime", GetTotalElapsedTime);
}

template <class TArchive>
void TExplosion::ExchangeProperties(TArchive* pArchive)
{
    ExchangeNamedValue(pArchive, "ParticleSystem", m_pParticleSystem);
    ExchangeNamedValue(pArchive, "Enemy", m_bEnemy);
    ExchangeNamedValue(pArchive, "InitialPosition", m_vInitialPosition);
    ExchangeNamedValue(pArchive, "TotalElapsedTime", m_fTotalElapsedTime);
}

void TExplosion::Initialize(bool bPropertiesRead)
{
    TActor::Initialize(bPropertiesRead);
    // Runs whatever bPropertiesRead says, so m_pParticleSystem is assigned a new system even after
    // a value was read into it.
    BuildParticleSystem();
}

void TExplosion::BuildParticleSystem()
{
    TGameLevel* pLevel = TGameLevel::GetCurrent();
    TSceneRoot* pRoot = pLevel != nullptr ? pLevel->GetSceneRoot() : nullptr;
    // Leaving early here builds nothing; a new explosion then has no system, and its first
    // UpdateSelf marks it as garbage.
    if (!TAV_ASSERT(pRoot != NULL))
        return;
    TSceneElement* pElement = GetSceneElement();
    // The type check is what makes the static_cast to TSceneNode below valid.
    if (!TAV_ASSERT(pElement != NULL) || !TAV_ASSERT(pElement->GetType() == ESceneElementType_Node))
        return;

    auto* pSystemNode = static_cast<TSceneNode*>(TSceneNode::GetFactory()->CreateInstance());
    if (!TAV_ASSERT(pSystemNode != NULL))
        return;
    pSystemNode->SetRoot(pRoot);
    pSystemNode->SetParent(static_cast<TSceneNode*>(pElement));
    pSystemNode->Initialize(false);

    m_pParticleSystem.Assign(static_cast<TParticleSystem*>(TParticleSystem::GetFactory()->CreateInstance()));
    TParticleSystem* pSystem = m_pParticleSystem.GetLivePtr();
    if (!TAV_ASSERT(m_pParticleSystem != NULL) || pSystem == nullptr)
        return;
    pSystem->SetSceneElement(pSystemNode);
    pSystem->SetParentActivity(this);
    pSystem->Initialize(false);

    // A row that fails leaves only BuildEmitter, so the remaining rows are still built and the
    // system still starts.
    for (const TExplosionEmitterRow& row : m_bEnemy ? GetEnemyExplosionEmitters() : GetFighterExplosionEmitters())
        BuildEmitter(pSystem, pRoot, pSystemNode, row);
    // No emitter starts on its own: the whole effect starts at once, here.
    pSystem->Restart();
}

void TExplosion::BuildEmitter(TParticleSystem* pSystem, TSceneRoot* pRoot, TSceneNode* pSystemNode,
                              const TExplosionEmitterRow& row)
{
    auto* pEmitterNode = static_cast<TSceneNode*>(TSceneNode::GetFactory()->CreateInstance());
    if (!TAV_ASSERT(pEmitterNode != NULL))
        return;
    pEmitterNode->SetRoot(pRoot);
    pEmitterNode->SetParent(pSystemNode);
    pEmitterNode->Initialize(false);

    auto* pEmitterPool = static_cast<TParticlePool*>(TParticlePool::GetFactory()->CreateInstance());
    if (!TAV_ASSERT(pEmitterPool != NULL))
        return;
    pEmitterPool->SetMaxPoolSize(row.nMaxPoolSize);
    pEmitterPool->SetSize(row.fSize);
    pEmitterPool->SetBlendMode(EBlendMode_Add);
    pEmitterPool->SetTexturePath(row.pTexturePath);
    pEmitterPool->Initialize(false);

    auto* pEmitter = static_cast<TParticleEmitter*>(TParticleEmitter::GetFactory()->CreateInstance());
    if (!TAV_ASSERT(pEmitter != NULL))
        return;
    pEmitter->SetSceneElement(pEmitterNode);
    pEmitter->SetParentActivity(pSystem);
    pEmitter->SetPool(pEmitterPool);
    pEmitter->SetEndMarker(row.fEndMarker);
    pEmitter->SetLife(row.fLife);
    pEmitter->SetLifeVariation(row.fLifeVariation);
    pEmitter->SetParticleRateVariation(0.0f);
    pEmitter->SetVelocity(row.fVelocity);
    pEmitter->SetVelocityVariation(row.fVelocityVariation);
    for (const TExplosionColorKey& key : row.colorKeys)
        pEmitter->AddColorKey(key.fTime, key.color);
    for (const TExplosionKey& key : row.velocityKeys)
        pEmitter->AddVelocityKey(key.fTime, key.fValue);
    for (const TExplosionKey& key : row.particleRateKeys)
        pEmitter->AddParticleRateKey(key.fTime, key.fValue);
    for (const TExplosionKey& key : row.sizeMultiplierKeys)
        pEmitter->AddSizeMultiplierKey(key.fTime, key.fValue);
    for (const TExplosionKey& key : row.visibilityKeys)
        pEmitter->AddVisibilityKey(key.fTime, key.fValue);
    pEmitter->SetStartAtOnce(false);
    // UpdateSelf waits for the system to stop working before it discards the explosion, so the
    // emitters must not repeat.
    pEmitter->SetLoop(false);
    pEmitter->SetLocalSpace(true);
    pEmitter->Initialize(false);
}

void TExplosion::UpdateSelf(float fFrameTime)
{
    if (const RwMatrix* pLocal = GetLocalTransform()) {
        TMatrix mLocal;
        mLocal.Assign(*pLocal);
        // Only the position is replaced; the rest of the matrix is kept. It is worked out afresh
        // from the start point, so rounding errors do not add up over the frames.
        mLocal.GetPos() = GetDriftedPosition();
        SetLocalTransform(&mLocal);
    }
    // The effect is over once the system has stopped: the explosion leaves after this update.
    const TParticleSystem* pSystem = m_pParticleSystem.GetLivePtr();
    // A missing system counts as finished, otherwise an explosion whose effect was not built would
    // stay in the level.
    if (pSystem == nullptr || !pSystem->GetWorking())
        MarkAsGarbage(this);
    // Counted after the placement, so the first update of a new explosion shows it exactly at its
    // initial position; after a first frame of 0.3 seconds, the second update places it 0.1 units
    // back.
    m_fTotalElapsedTime += fFrameTime;
    TActor::UpdateSelf(fFrameTime);
}

TVector3 TExplosion::GetDriftedPosition() const
{
    TVector3 vPosition = m_vInitialPosition;
    TGamePlaneActor* pPlane = TGameLevel::GetCurrentGamePlane();
    const TFlowMarker* pMarker = pPlane != nullptr ? pPlane->GetFlowMarker() : nullptr;
    // Without a plane the marker is null too, so this one test also covers the use of pPlane
    // below.
    if (pMarker == nullptr)
        return vPosition;
    TVector3 vForward;
    // Transforms a direction, so the plane's translation plays no part. The inverse brings the
    // flow's forward axis into the plane's frame, the one m_vInitialPosition is in.
    RwV3dTransformVector(&vForward, &pMarker->GetFlowMatrix().GetAt(), pPlane->GetWorldTransformInverse());
    // Keeps the drift speed independent of any scale in the two matrices.
    vForward.Normalize();
    // The minus sign carries the blast against the forward axis: with forward (0, 0, 1) and 1.5
    // seconds elapsed, it lies 0.5 units towards negative z.
    vPosition.AddScaled(vForward, -m_fTotalElapsedTime * DRIFT_SPEED);
    return vPosition;
}
