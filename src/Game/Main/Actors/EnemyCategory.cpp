/*
 * Holds the tuning that enemies of one kind share, and builds such enemies in steps.
 * CreateSpawnArgs makes the record that the other steps work on, PrepareInstance fills its empty
 * slots with new parts, SetUpInstance wires the parts together and hands them to the enemy, and
 * InitializeInstance starts them and reports the spawn. The steps pass the parts on only through
 * that record, so they have to run in this order.
 */
#include "Game/Main/Actors/EnemyCategory.h"

#include "Game/Engine/Scene/SceneBody.h"
#include "Game/Graphics/ClumpAsset.h"
#include "Game/Main/Actors/BasicShootingController.h"
#include "Game/Main/Actors/BulletCategory.h"
#include "Game/Main/Actors/EnemyActor.h"
#include "Game/Main/Actors/EnemySpawnArgs.h"
#include "Game/Main/Application/Application.h"
#include "Game/Main/Application/GameEventLog.h"
#include "Game/SolidSupport/SphereCollisionObject.h"
#include "TAV/ActivityFramework/StateMachine.h"
#include "TAV/Core/Cast.h"
#include "TAV/Design/FieldExchange.h"
#include "TAV/Design/PropertyBlock.h"
#include "TAV/Sound/SoundSource.h"

TAV_IMPLEMENT_CLASS(TEnemyCategory, TCategory, FACTORY_PRIORITY_DATA, 1);
TAV_IMPLEMENT_FIELDS(TEnemyCategory, TCategory);

TAV_PROPERTIES(TEnemyCategory) {
    TAV_PROPERTY(REAL, "Health", GetHealth, SetHealth);
    TAV_PROPERTY(REAL, "Impact", GetImpact, SetImpact);
    TAV_RANGED_PROPERTY(REAL, "CollisionRadius", AtLeast(0), GetCollisionRadius, SetCollisionRadius);
    TAV_REQUIRED_PROPERTY(POINTER, "BulletCategory", GetBulletCategory, SetBulletCategory);
    TAV_REQUIRED_PROPERTY(POINTER, "ClumpAsset", GetClumpAsset, SetClumpAsset);
    TAV_REQUIRED_PROPERTY(POINTER, "ExplosionSound", GetExplosionSound, SetExplosionSound);
    TAV_REQUIRED_PROPERTY(POINTER, "HitSound", GetHitSound, SetHitSound);
    // Must be above 0 because OnPropertiesChanged divides by it.
    TAV_RANGED_PROPERTY(LENGTH, "GamePlaneActivationDistance", Above(0), GetGamePlaneActivationDistance,
                        SetGamePlaneActivationDistance);
    TAV_PROPERTY(TIME, "HitDisplayTime", GetHitDisplayTime, SetHitDisplayTime);
    TAV_PROPERTY(TIME, "BlinkTime", GetBlinkTime, SetBlinkTime);
    TAV_PROPERTY(REAL, "MinShootingDistanceToFighter", GetMinShootingDistanceToFighter, SetMinShootingDistanceToFighter);
    // Has no setter: the value follows from the activation distance.
    TAV_PROPERTY(REAL, "InverseGamePlaneActivationDistance", GetInverseGamePlaneActivationDistance);
    TAV_PROPERTY(REAL, "FirstShotDelay", GetFirstShotDelay, SetFirstShotDelay);
    TAV_PROPERTY(REAL, "FirstShotDelayRand", GetFirstShotDelayRand, SetFirstShotDelayRand);
    // An enemy fires at most once a frame: an interval of none has every enemy fire every frame.
    TAV_RANGED_PROPERTY(REAL, "ShotInterval", Above(0), GetShotInterval, SetShotInterval);
    TAV_RANGED_PROPERTY(REAL, "ShotIntervalRand", AtLeast(0), GetShotIntervalRand, SetShotIntervalRand);
}

TEnemyCategory::TEnemyCategory() = default;
TEnemyCategory::~TEnemyCategory() = default;

template <class TArchive>
void TEnemyCategory::ExchangeProperties(TArchive* pArchive)
{
    // The inverse activation distance is not exchanged, since OnPropertiesChanged works it out
    // again. The distance itself goes through AsLength, in step with its LENGTH property above.
    ExchangeNamedValue(pArchive, "Health", m_fHealth);
    ExchangeNamedValue(pArchive, "Impact", m_fImpact);
    ExchangeNamedValue(pArchive, "CollisionRadius", m_fCollisionRadius);
    ExchangeNamedValue(pArchive, "BulletCategory", m_pBulletCategory);
    ExchangeNamedValue(pArchive, "ClumpAsset", m_pClumpAsset);
    ExchangeNamedValue(pArchive, "ExplosionSound", m_pExplosionSound);
    ExchangeNamedValue(pArchive, "HitSound", m_pHitSound);
    ExchangeNamedValue(pArchive, "GamePlaneActivationDistance", AsLength(m_fGamePlaneActivationDistance));
    ExchangeNamedValue(pArchive, "HitDisplayTime", m_fHitDisplayTime);
    ExchangeNamedValue(pArchive, "BlinkTime", m_fBlinkTime);
    ExchangeNamedValue(pArchive, "MinShootingDistanceToFighter", m_fMinShootingDistanceToFighter);
    ExchangeNamedValue(pArchive, "FirstShotDelay", m_fFirstShotDelay);
    ExchangeNamedValue(pArchive, "FirstShotDelayRand", m_fFirstShotDelayRand);
    ExchangeNamedValue(pArchive, "ShotInterval", m_fShotInterval);
    ExchangeNamedValue(pArchive, "ShotIntervalRand", m_fShotIntervalRand);
}

TBulletCategory* TEnemyCategory::GetBulletCategory() const { return m_pBulletCategory.GetLivePtr(); }
void TEnemyCategory::SetBulletCategory(TBulletCategory* pCategory) { m_pBulletCategory.Assign(pCategory); }
TClumpAsset* TEnemyCategory::GetClumpAsset() const { return m_pClumpAsset.GetLivePtr(); }
void TEnemyCategory::SetClumpAsset(TClumpAsset* pAsset) { m_pClumpAsset.Assign(pAsset); }
TSoundSourceTemplate* TEnemyCategory::GetExplosionSound() const { return m_pExplosionSound.GetLivePtr(); }
void TEnemyCategory::SetExplosionSound(TSoundSourceTemplate* pTemplate) { m_pExplosionSound.Assign(pTemplate); }
TSoundSourceTemplate* TEnemyCategory::GetHitSound() const { return m_pHitSound.GetLivePtr(); }
void TEnemyCategory::SetHitSound(TSoundSourceTemplate* pTemplate) { m_pHitSound.Assign(pTemplate); }

void TEnemyCategory::OnPropertiesChanged()
{
    TCategory::OnPropertiesChanged();
    // A distance of 50 gives 0.02. Code that changes the distance has to come through here
    // afterwards, or the inverse still belongs to the old one.
    m_fInverseGamePlaneActivationDistance = 1.0f / m_fGamePlaneActivationDistance;
}

// The later steps cast the record to TEnemySpawnArgs without a check, so an override in a derived
// category must return that type or one derived from it.
TSpawnArgs* TEnemyCategory::CreateSpawnArgs() { return new TEnemySpawnArgs; }

namespace {

// Fills an empty slot of the record with a new instance of T.
template <class T>
void CreateIfMissing(TInstance*& rpSlot)
{
    // A slot that is already filled is left as it is, so a part of a more special class can be put
    // into the record beforehand and takes the place of the default one.
    if (rpSlot == nullptr)
        rpSlot = T::GetFactory()->CreateInstance(0);
}

} // namespace

void TEnemyCategory::PrepareInstance(TSpawnArgs& args)
{
    auto& enemyArgs = static_cast<TEnemySpawnArgs&>(args);
    CreateIfMissing<TEnemyActor>(enemyArgs.out_pInstance);
    CreateIfMissing<TSoundSource>(enemyArgs.out_pExplosionSoundSource);
    CreateIfMissing<TSoundSource>(enemyArgs.out_pHitSoundSource);
    CreateIfMissing<TSceneBody>(enemyArgs.out_pBody);
    CreateIfMissing<TSphereCollisionObject>(enemyArgs.out_pCollisionObject);
    // Only the default is a basic controller: SetUpInstance asks for no more than a
    // TShootingController in this slot.
    CreateIfMissing<TBasicShootingController>(enemyArgs.out_pShootingController);
    // The enemy has no pointer of its own to this machine. SetUpInstance makes it a sub-activity
    // of the controller, and there the enemy's destructor finds it and marks it as garbage.
    CreateIfMissing<TStateMachine>(enemyArgs.out_pStateMachine);
}

void TEnemyCategory::SetUpInstance(TSpawnArgs& args)
{
    auto& enemyArgs = static_cast<TEnemySpawnArgs&>(args);
    auto* pEnemy = TypeCast<TEnemyActor>(enemyArgs.out_pInstance);
    auto* pBody = TypeCast<TSceneBody>(enemyArgs.out_pBody);
    auto* pCollisionObject = TypeCast<TSphereCollisionObject>(enemyArgs.out_pCollisionObject);
    auto* pController = TypeCast<TShootingController>(enemyArgs.out_pShootingController);
    auto* pExplosionSound = TypeCast<TSoundSource>(enemyArgs.out_pExplosionSoundSource);
    auto* pHitSound = TypeCast<TSoundSource>(enemyArgs.out_pHitSoundSource);
    auto* pStateMachine = TypeCast<TStateMachine>(enemyArgs.out_pStateMachine);
    // A part of the wrong class was reported by the cast; wiring the others would leave a
    // half-made enemy running.
    if (pEnemy == nullptr || pBody == nullptr || pCollisionObject == nullptr || pController == nullptr ||
        pExplosionSound == nullptr || pHitSound == nullptr || pStateMachine == nullptr)
        return;

    TApplication* pApplication = TApplication::GetSingleton();
    // Without an application the body gets no scene root, but the rest of the wiring goes on.
    pBody->SetRoot(pApplication != nullptr ? pApplication->GetSceneRoot() : nullptr);
    pBody->SetParent(Cast<TSceneNode>(enemyArgs.in_pParentElement));
    pBody->SetClumpAsset(GetClumpAsset());

    pCollisionObject->SetRadius(m_fCollisionRadius);

    // The controller handles its machine's states through its own class's handler.
    pStateMachine->SetParentActivity(pController);
    pStateMachine->SetMessageReceiver(pController->GetReceiverInterface());
    pStateMachine->SetInClassProcessStateMachine(pController, &TShootingController::HandleStateEvent);

    // The shots leave in the enemy's name. The controller refers to the enemy here and the enemy
    // takes the controller over below, so each knows the other before either is initialised.
    pController->SetEmitter(pEnemy);
    pController->SetBulletCategory(GetBulletCategory());
    // The test is on the category, not on the controller, which was made or handed in for this
    // spawn: a category that was built in code leaves its controller unmarked.
    if (IsReadFromPackage())
        pController->MarkAsSetUpFromPackage();

    // Sources are heard by the game's one listener, when there is a sound manager at all.
    TSoundMgr* pSoundMgr = pApplication != nullptr ? pApplication->GetSoundMgr() : nullptr;
    // Stays NULL without an application or a sound manager; both sources are then set up all the
    // same, with no listener.
    TSoundListener* pListener = pSoundMgr != nullptr ? pSoundMgr->GetListener() : nullptr;
    pExplosionSound->SetSSTemplate(GetExplosionSound());
    pExplosionSound->SetListener(pListener);
    pHitSound->SetSSTemplate(GetHitSound());
    pHitSound->SetListener(pListener);

    // The enemy refers back to the category for as long as it lives: hit display time, blink time
    // and both distances are read from it at each use, so a change to them reaches enemies that
    // are already flying.
    pEnemy->SetEnemyCategory(this);
    // Health and impact, in contrast, are copied into the enemy. Hits wear down its own health and
    // leave the category's untouched, and a later change to the category reaches only enemies
    // spawned after it.
    pEnemy->SetHealth(m_fHealth);
    pEnemy->SetImpact(m_fImpact);
    pEnemy->SetParentActivity(enemyArgs.in_pParentActivity);
    pEnemy->SetSceneElement(pBody);
    pEnemy->SetCollisionObject(pCollisionObject);
    // This and the two sound sources become the enemy's property and go when it goes; the pickup
    // spawner below is only referred to and may serve other enemies too.
    pEnemy->SetShootingController(pController);
    pEnemy->SetExplosionSoundSource(pExplosionSound);
    pEnemy->SetHitSoundSource(pHitSound);
    pEnemy->SetPickupSpawner(enemyArgs.in_pPickupSpawner);
}

void TEnemyCategory::InitializeInstance(TSpawnArgs& args)
{
    auto& enemyArgs = static_cast<TEnemySpawnArgs&>(args);
    // The enemy comes last, so that its collision object, sounds, body and controller are already
    // initialised when its own turn comes. Keep a new part in front of it in this list.
    for (TInstance* pPart : {enemyArgs.out_pCollisionObject, enemyArgs.out_pExplosionSoundSource,
                             enemyArgs.out_pHitSoundSource, enemyArgs.out_pBody, enemyArgs.out_pShootingController,
                             enemyArgs.out_pStateMachine, enemyArgs.out_pInstance})
        if (pPart != nullptr)
            pPart->Initialize(false);
    // Reported only after the initialisation, so whoever reads the event finds an enemy that has
    // been through every step.
    if (enemyArgs.out_pInstance != nullptr)
        ReportGameEvent(EGameEvent::EnemySpawned, enemyArgs.out_pInstance);
}
