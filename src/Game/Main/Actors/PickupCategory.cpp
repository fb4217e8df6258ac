/*
 * Turns the data of one kind of pickup into live pickups and keeps the HUD texture for that kind.
 * A spawn passes one TPickupSpawnArgs through four steps: CreateSpawnArgs makes the record,
 * PrepareInstance fills its empty slots with new parts, SetUpInstance wires them to the level, the
 * game plane and each other, and InitializeInstance starts them. The order matters, since each
 * step uses what the one before left in the record.
 */
#include "Game/Main/Actors/PickupCategory.h"

#include "Game/Engine/ParticleSystem/ParticleEmitter.h"
#include "Game/Engine/ParticleSystem/ParticlePool.h"
#include "Game/Engine/ParticleSystem/ParticleSystem.h"
#include "Game/Main/Actors/GameLevel.h"
#include "Game/Main/Actors/GamePlaneActor.h"
#include "Game/Main/Actors/PickupActor.h"
#include "Game/Main/Actors/PickupSpawnArgs.h"
#include "Game/Main/SceneElements/SceneBodyOnPlane.h"
#include "Game/SolidSupport/SphereCollisionObject.h"
#include "Kits/RenderWare/RwTexture.h"
#include "Kits/RenderWare/RwXboxDDSTexture.h"
#include "TAV/Core/Cast.h"
#include "TAV/Core/ErrorReporter.h"
#include "TAV/Core/PathResolver.h"
#include "TAV/Design/FieldExchange.h"
#include "TAV/Design/PropertyBlock.h"

namespace {

// The names by which the fighter knows the categories whose pickups do something.
TAV_REGISTER_NAMED_ID(StaticNameId("CAT_OrganicMutatorPickup"), "CAT_OrganicMutatorPickup");
TAV_REGISTER_NAMED_ID(StaticNameId("CAT_MechanicMutatorPickup"), "CAT_MechanicMutatorPickup");
TAV_REGISTER_NAMED_ID(StaticNameId("CAT_LifePickup"), "CAT_LifePickup");

// The cloud every pickup trails: one looping emitter in the body's space.
constexpr int32_t CLOUD_POOL_SIZE = 100;
constexpr float CLOUD_PARTICLE_SIZE = 0.04f;
constexpr const char* CLOUD_TEXTURE_PATH = "data\\prt_expl_center";
constexpr float CLOUD_CYCLE = 20.0f;
constexpr float CLOUD_PARTICLE_LIFE = 1.0f;
constexpr float CLOUD_VELOCITY = 0.1f;
constexpr float CLOUD_RATE = 100.0f;
constexpr float CLOUD_RATE_VARIATION = 0.1f;

// A new scene node under the parent, initialised at once.
TSceneNode* MakeCloudNode(TSceneRoot* pRoot, TSceneNode* pParent)
{
    auto* pNode = static_cast<TSceneNode*>(TSceneNode::GetFactory()->CreateInstance(0));
    if (pNode == nullptr)
        return nullptr;
    // Root and parent go in before Initialize, so the node already has its place in the scene when
    // it is initialised.
    pNode->SetRoot(pRoot);
    pNode->SetParent(pParent);
    pNode->Initialize(false);
    return pNode;
}

} // namespace

TAV_IMPLEMENT_CLASS(TPickupCategory, TCategory, FACTORY_PRIORITY_DATA, 1);
TAV_IMPLEMENT_FIELDS(TPickupCategory, TCategory);

TAV_PROPERTIES(TPickupCategory) {
    TAV_RANGED_PROPERTY(REAL, "CollisionRadius", AtLeast(0), GetCollisionRadius, SetCollisionRadius);
    TAV_REQUIRED_PROPERTY(POINTER, "ClumpAsset", GetClumpAsset, SetClumpAsset);
    TAV_REQUIRED_PROPERTY(POINTER, "PickupSound", GetPickupSound, SetPickupSound);
    // Zero is ruled out because OnPropertiesChanged divides by this distance; the collision radius
    // above may be zero.
    TAV_RANGED_PROPERTY(LENGTH, "GamePlaneActivationDistance", Above(0), GetGamePlaneActivationDistance,
                        SetGamePlaneActivationDistance);
    TAV_PROPERTY(REAL, "GamePlaneAttraction", GetGamePlaneAttraction, SetGamePlaneAttraction);
    TAV_PROPERTY(REAL, "CenterAttraction", GetCenterAttraction, SetCenterAttraction);
    TAV_PROPERTY(REAL, "PositionWobbleRadius", GetPositionWobbleRadius, SetPositionWobbleRadius);
    TAV_PROPERTY(REAL, "OrientationWobbleRadius", GetOrientationWobbleRadius, SetOrientationWobbleRadius);
    TAV_PROPERTY(COLOR, "CloudColor", GetCloudColor, SetCloudColor);
    TAV_RANGED_PROPERTY(REAL, "LifeTime", Above(0), GetLifeTime, SetLifeTime);
    TAV_PROPERTY(REAL, "FadeInEndTime", GetFadeInEndTime, SetFadeInEndTime);
    TAV_PROPERTY(REAL, "FadeOutBeginTime", GetFadeOutBeginTime, SetFadeOutBeginTime);
    TAV_REQUIRED_PROPERTY(STRING, "HUDTextureFilename", GetHUDTextureFilename);
    // Has only a getter: the value is derived from GamePlaneActivationDistance, and setting it
    // apart would let the two disagree.
    TAV_PROPERTY(REAL, "InverseGamePlaneActivationDistance", GetInverseGamePlaneActivationDistance);
}

// The inverse distance and the loaded texture are not exchanged: Initialize makes both again from
// the distance and the file name. A new stored property needs a line here as well as in the table
// above.
template <class TArchive>
void TPickupCategory::ExchangeProperties(TArchive* pArchive)
{
    ExchangeNamedValue(pArchive, "CollisionRadius", m_fCollisionRadius);
    ExchangeNamedValue(pArchive, "ClumpAsset", m_pClumpAsset);
    ExchangeNamedValue(pArchive, "PickupSound", m_pPickupSound);
    ExchangeNamedValue(pArchive, "GamePlaneActivationDistance", AsLength(m_fGamePlaneActivationDistance));
    ExchangeNamedValue(pArchive, "GamePlaneAttraction", m_fGamePlaneAttraction);
    ExchangeNamedValue(pArchive, "CenterAttraction", m_fCenterAttraction);
    ExchangeNamedValue(pArchive, "PositionWobbleRadius", m_fPositionWobbleRadius);
    ExchangeNamedValue(pArchive, "OrientationWobbleRadius", m_fOrientationWobbleRadius);
    ExchangeNamedValue(pArchive, "CloudColor", m_CloudColor);
    ExchangeNamedValue(pArchive, "LifeTime", m_fLifeTime);
    ExchangeNamedValue(pArchive, "FadeInEndTime", m_fFadeInEndTime);
    ExchangeNamedValue(pArchive, "FadeOutBeginTime", m_fFadeOutBeginTime);
    ExchangeNamedValue(pArchive, "HUDTextureFilename", AsFilePath(m_sHUDTextureFilename, EDataFileKind::TEXTURE));
}

TPickupCategory::~TPickupCategory()
{
    if (m_pHUDTexture != nullptr)
        RwTextureDestroy(m_pHUDTexture);
}

void TPickupCategory::Initialize(bool bPropertiesRead)
{
    // The category's initialisation derives the inverse distance through OnPropertiesChanged.
    TCategory::Initialize(bPropertiesRead);
    // A category initialised again keeps the texture it has; one without a name (a file of another
    // kind reads as none), named at its package's line, stays without.
    if (m_pHUDTexture != nullptr || m_sHUDTextureFilename.IsEmpty())
        return;
    // A failed read leaves the pointer null, so GetHUDTexture returns null and a later Initialize
    // tries the file again.
    m_pHUDTexture = RwXboxDDSTextureRead(GetDataPath(GetHUDTextureFilename()), nullptr);
    // A file that a package named and that does not load was named at its package line.
    if (!bPropertiesRead)
        TAV_ASSERT_MSG(m_pHUDTexture != NULL, "HUD texture not found");
}

// Keeps the inverse in step with the distance: the default 0.1 gives 1 / 0.1 = 10.
// SetGamePlaneActivationDistance stores the distance alone, so the inverse changes when this runs,
// not when the setter does. The distance must not be zero.
void TPickupCategory::OnPropertiesChanged()
{
    TCategory::OnPropertiesChanged();
    m_fInverseGamePlaneActivationDistance = 1.0f / m_fGamePlaneActivationDistance;
}

// Together the three tests demand 0 < FadeInEndTime <= FadeOutBeginTime <= LifeTime. The defaults
// 1, 4 and 5 pass, and the last two comparisons allow equal times, so a pickup may start to shrink
// as soon as it has grown in. Values are reported here, not corrected.
void TPickupCategory::Check(IErrorReporter* pReporter)
{
    TCategory::Check(pReporter);
    TPropertyCheck check(pReporter, this);
    // The fade runs from the spawn through full size to the end of the life, in that order.
    check.That("FadeOutBeginTime", m_fFadeOutBeginTime <= m_fLifeTime, "must not come after LifeTime");
    check.That("FadeInEndTime", m_fFadeInEndTime > 0.0f, "must be later than 0");
    check.That("FadeInEndTime", m_fFadeInEndTime <= m_fFadeOutBeginTime, "must not come after FadeOutBeginTime");
}

// The later steps cast their argument to TPickupSpawnArgs without a check, so a class that
// overrides this must return that type or one derived from it.
TSpawnArgs* TPickupCategory::CreateSpawnArgs() { return new TPickupSpawnArgs; }

// Fills only the slots that are still null, so a part that was put in beforehand is kept. A record
// that still holds the parts of an earlier spawn gets no new ones until Reset clears it.
void TPickupCategory::PrepareInstance(TSpawnArgs& args)
{
    auto& pickupArgs = static_cast<TPickupSpawnArgs&>(args);
    if (pickupArgs.out_pBody == nullptr)
        pickupArgs.out_pBody = TSceneBodyOnPlane::GetFactory()->CreateInstance(0);
    if (pickupArgs.out_pCollisionObject == nullptr)
        pickupArgs.out_pCollisionObject = TSphereCollisionObject::GetFactory()->CreateInstance(0);
    if (pickupArgs.out_pParticleSystem == nullptr)
        pickupArgs.out_pParticleSystem = TParticleSystem::GetFactory()->CreateInstance(0);
    if (pickupArgs.out_pInstance == nullptr)
        pickupArgs.out_pInstance = TPickupActor::GetFactory()->CreateInstance(0);
}

// Nothing is wired unless all four parts are present with the expected types and there is a
// current level with a game plane; otherwise the parts stay as PrepareInstance left them.
void TPickupCategory::SetUpInstance(TSpawnArgs& args)
{
    auto& pickupArgs = static_cast<TPickupSpawnArgs&>(args);
    auto* pBody = TypeCast<TSceneBodyOnPlane>(pickupArgs.out_pBody);
    auto* pSphere = TypeCast<TSphereCollisionObject>(pickupArgs.out_pCollisionObject);
    auto* pSystem = TypeCast<TParticleSystem>(pickupArgs.out_pParticleSystem);
    auto* pPickup = TypeCast<TPickupActor>(pickupArgs.out_pInstance);
    if (pBody == nullptr || pSphere == nullptr || pSystem == nullptr || pPickup == nullptr)
        return;

    TGameLevel* pLevel = TGameLevel::GetCurrent();
    if (!TAV_ASSERT(pLevel != NULL))
        return;
    TGamePlaneActor* pGamePlane = pLevel->GetGamePlaneActor();
    if (!TAV_ASSERT(pGamePlane != NULL))
        return;
    TSceneRoot* pRoot = pLevel->GetSceneRoot();
    auto* pPlaneNode = TypeCast<TSceneNode>(pGamePlane->GetSceneElement());

    // The body hangs under the plane's node, so in_Transform is relative to the plane and the
    // pickup moves along with it.
    pBody->SetRoot(pRoot);
    pBody->SetParent(pPlaneNode);
    pBody->SetClumpAsset(GetClumpAsset());
    pBody->SetLocalMatrix(&pickupArgs.in_Transform);

    pSphere->SetRadius(m_fCollisionRadius);

    pPickup->SetSceneElement(pBody);
    pPickup->SetParentActivity(pLevel);
    pPickup->SetCollisionObject(pSphere);
    pPickup->SetPickupCategory(this);

    BuildCloud(pSystem, pPickup, pRoot, pBody);
}

// Builds two matching chains: scene nodes from body to system node to emitter node, and activities
// from pickup to particle system to emitter. The nodes, the pool and the emitter have no slot in
// the spawn record, so they are initialised here, while the particle system waits for
// InitializeInstance. If a part cannot be created, the rest of the cloud is skipped.
void TPickupCategory::BuildCloud(TParticleSystem* pSystem, TPickupActor* pPickup, TSceneRoot* pRoot,
                                 TSceneBodyOnPlane* pBody)
{
    TSceneNode* pSystemNode = MakeCloudNode(pRoot, pBody);
    if (!TAV_ASSERT(pSystemNode != NULL))
        return;
    pSystem->SetSceneElement(pSystemNode);
    pSystem->SetParentActivity(pPickup);

    TSceneNode* pEmitterNode = MakeCloudNode(pRoot, pSystemNode);
    if (!TAV_ASSERT(pEmitterNode != NULL))
        return;

    auto* pEmitterPool = static_cast<TParticlePool*>(TParticlePool::GetFactory()->CreateInstance(0));
    if (!TAV_ASSERT(pEmitterPool != NULL))
        return;
    pEmitterPool->SetMaxPoolSize(CLOUD_POOL_SIZE);
    pEmitterPool->SetSize(CLOUD_PARTICLE_SIZE);
    pEmitterPool->SetBlendMode(EBlendMode_Add);
    pEmitterPool->SetTexturePath(CLOUD_TEXTURE_PATH);
    pEmitterPool->Initialize(false);

    auto* pEmitter = static_cast<TParticleEmitter*>(TParticleEmitter::GetFactory()->CreateInstance(0));
    if (!TAV_ASSERT(pEmitter != NULL))
        return;
    pEmitter->SetSceneElement(pEmitterNode);
    pEmitter->SetParentActivity(pSystem);
    pEmitter->SetPool(pEmitterPool);
    pEmitter->SetEndMarker(CLOUD_CYCLE);
    pEmitter->SetLife(CLOUD_PARTICLE_LIFE);
    pEmitter->SetLifeVariation(0.0f);
    pEmitter->SetVelocity(CLOUD_VELOCITY);
    pEmitter->SetVelocityVariation(0.0f);
    pEmitter->SetParticleRateVariation(CLOUD_RATE_VARIATION);
    pEmitter->SetStartAtOnce(true);
    pEmitter->SetLoop(true);
    pEmitter->SetLocalSpace(true);
    // A particle flares up grey, takes the cloud colour at a tenth of its life and fades out.
    pEmitter->AddColorKey(0.0f, {0.2f, 0.2f, 0.2f, 5.0f});
    pEmitter->AddColorKey(0.1f, m_CloudColor);
    pEmitter->AddColorKey(1.0f, {0.0f, 0.0f, 0.0f, 0.0f});
    pEmitter->AddVelocityKey(0.0f, 1.0f);
    pEmitter->AddVelocityKey(1.0f, 0.0f);
    // Both rate keys hold the same value, so the rate stays at 100 over the whole cycle, apart
    // from the variation set above.
    pEmitter->AddParticleRateKey(0.0f, CLOUD_RATE);
    pEmitter->AddParticleRateKey(1.0f, CLOUD_RATE);
    pEmitter->AddVisibilityKey(0.0f, 1.0f);
    pEmitter->AddVisibilityKey(1.0f, 0.0f);
    pEmitter->Initialize(false);
}

void TPickupCategory::InitializeInstance(TSpawnArgs& args)
{
    auto& pickupArgs = static_cast<TPickupSpawnArgs&>(args);
    // The pickup comes last, so its sphere, body and particle system are already initialised when
    // its own turn comes. Empty slots are skipped, which covers parts that could not be created.
    for (TInstance* pPart : {pickupArgs.out_pCollisionObject, pickupArgs.out_pBody, pickupArgs.out_pParticleSystem,
                             pickupArgs.out_pInstance}) {
        if (pPart != nullptr)
            pPart->Initialize(false);
    }
}
