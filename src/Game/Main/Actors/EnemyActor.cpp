/*
 * Takes an enemy from its first hit to its end. OnCollision sorts out what may hurt it and passes
 * that to OnHit, which lowers the health, restarts the timer that UpdateSelf runs the blink on,
 * and calls Explode and then DropPickup once the health is used up. The exploded flag makes all
 * this happen once per enemy, while a static count shared by all enemies keeps a frame's later
 * explosions silent. The distance questions at the end are computed afresh from the world
 * transforms on each call.
 */
#include "Game/Main/Actors/EnemyActor.h"

#include "Game/Engine/Scene/SceneBody.h"
#include "Game/Main/Actors/BulletActor.h"
#include "Game/Main/Actors/EnemyCategory.h"
#include "Game/Main/Actors/GameLevel.h"
#include "Game/Main/Actors/GamePlaneActor.h"
#include "Game/Main/Actors/PickupSpawner.h"
#include "Game/Main/Actors/RocketActor.h"
#include "Game/Main/Actors/ShootingController.h"
#include "Game/Main/Application/GameEventLog.h"
#include "Game/SolidSupport/CollisionObject.h"
#include "Platform/System/Random.h"
#include "TAV/ActivityFramework/SubActivityWalk.h"
#include "TAV/Core/Cast.h"
#include "TAV/Core/Garbage.h"
#include "TAV/Design/FieldExchange.h"
#include "TAV/Design/PropertyBlock.h"
#include "TAV/Sound/SoundSource.h"

#include <cfloat>
#include <cmath>

// The hit sound that the demo's enemy kinds name.
TAV_REGISTER_NAMED_ID(StaticNameId("SS_Hit01.sound"), "SS_Hit01.sound");

TAV_IMPLEMENT_CLASS(TEnemyActor, TPhysicalActor, FACTORY_PRIORITY_ACTOR, 1);
TAV_IMPLEMENT_FIELDS(TEnemyActor, TPhysicalActor);

// The entries with a getter alone cannot be set as properties: the category and both sound sources
// are handed over in code by the spawn, and the two game plane values are computed.
TAV_PROPERTIES(TEnemyActor) {
    TAV_PROPERTY(POINTER, "EnemyCategory", GetEnemyCategory);
    TAV_PROPERTY(POINTER, "ShootingController", GetShootingController, SetShootingController);
    TAV_PROPERTY(POINTER, "ExplosionSoundSource", GetExplosionSoundSource);
    TAV_PROPERTY(POINTER, "HitSoundSource", GetHitSoundSource);
    TAV_PROPERTY(REAL, "CurHitTime", GetCurHitTime, SetCurHitTime);
    TAV_PROPERTY(REAL, "CurBlinkTime", GetCurBlinkTime, SetCurBlinkTime);
    TAV_PROPERTY(BOOLEAN, "VisibilityToggle", GetVisibilityToggle, SetVisibilityToggle);
    TAV_PROPERTY(REAL, "DistanceToGamePlane", GetDistanceToGamePlane);
    TAV_PROPERTY(BOOLEAN, "IsOnGamePlane", GetIsOnGamePlane);
    TAV_PROPERTY(POINTER, "PickupSpawner", GetPickupSpawner, SetPickupSpawner);
}

int TEnemyActor::s_nExplosionsThisFrame = 0;

TEnemyActor::TEnemyActor() = default;
TEnemyActor::~TEnemyActor()
{
    // The state machine that the spawn made for the controller is nobody's: it leaves with the
    // controller, as a container's sub-activities leave with it.
    if (TShootingController* pController = GetShootingController()) {
        // The owned pointers are destroyed only after this body has run, so the controller is
        // still there to be walked.
        TSubActivityWalk walk(pController);
        while (TActivity* pActivity = walk.Next())
            MarkAsGarbage(pActivity);
    }
}

template <class TArchive>
void TEnemyActor::ExchangeProperties(TArchive* pArchive)
{
    // The category and the pickup spawner are shared with others and go as plain references; the
    // three parts that the enemy owns go through the owning exchange.
    ExchangeNamedValue(pArchive, "EnemyCategory", m_pEnemyCategory);
    ExchangeOwnedPointer(pArchive, "ShootingController", m_pShootingController);
    ExchangeOwnedPointer(pArchive, "ExplosionSoundSource", m_pExplosionSoundSource);
    ExchangeOwnedPointer(pArchive, "HitSoundSource", m_pHitSoundSource);
    ExchangeNamedValue(pArchive, "CurHitTime", m_fCurHitTime);
    ExchangeNamedValue(pArchive, "CurBlinkTime", m_fCurBlinkTime);
    ExchangeNamedValue(pArchive, "VisibilityToggle", m_bVisibilityToggle);
    ExchangeNamedValue(pArchive, "PickupSpawner", m_pPickupSpawner);
}

TEnemyCategory* TEnemyActor::GetEnemyCategory() const { return m_pEnemyCategory.GetLivePtr(); }
void TEnemyActor::SetEnemyCategory(TEnemyCategory* pCategory) { m_pEnemyCategory.Assign(pCategory); }
TShootingController* TEnemyActor::GetShootingController() const { return m_pShootingController.GetLivePtr(); }
void TEnemyActor::SetShootingController(TShootingController* pController) { m_pShootingController.Assign(pController); }
TSoundSource* TEnemyActor::GetExplosionSoundSource() const { return m_pExplosionSoundSource.GetLivePtr(); }
void TEnemyActor::SetExplosionSoundSource(TSoundSource* pSource) { m_pExplosionSoundSource.Assign(pSource); }
TSoundSource* TEnemyActor::GetHitSoundSource() const { return m_pHitSoundSource.GetLivePtr(); }
void TEnemyActor::SetHitSoundSource(TSoundSource* pSource) { m_pHitSoundSource.Assign(pSource); }
TPickupSpawner* TEnemyActor::GetPickupSpawner() const { return m_pPickupSpawner.GetLivePtr(); }
void TEnemyActor::SetPickupSpawner(TPickupSpawner* pSpawner) { m_pPickupSpawner.Assign(pSpawner); }

void TEnemyActor::UpdateSelf(float fFrameTime)
{
    if (TShootingController* pController = GetShootingController())
        pController->Update(fFrameTime);
    // UpdateHitBlink reads the category without a test of its own, so this one must stay in front
    // of it.
    if (GetEnemyCategory() != nullptr) {
        auto* pBody = Cast<TSceneBody>(GetSceneElement());
        if (TAV_ASSERT(pBody != NULL))
            UpdateHitBlink(fFrameTime, pBody);
    }
    TPhysicalActor::UpdateSelf(fFrameTime);
}

void TEnemyActor::UpdateHitBlink(float fFrameTime, TSceneBody* pBody)
{
    const TEnemyCategory* pCategory = GetEnemyCategory();
    m_fCurHitTime += fFrameTime;
    // A new enemy starts with a hit time of 99999 and so lands here at once, unless the display
    // time is longer still. This branch runs in every frame outside a blink, so a body hidden by
    // other code is shown again at the next update.
    if (m_fCurHitTime >= pCategory->GetHitDisplayTime()) {
        m_fCurBlinkTime = 0.0f;
        pBody->SetVisible(true);
        return;
    }
    m_fCurBlinkTime += fFrameTime;
    if (m_fCurBlinkTime >= pCategory->GetBlinkTime()) {
        m_bVisibilityToggle = !m_bVisibilityToggle;
        pBody->SetVisible(m_bVisibilityToggle);
        // The rest is carried over instead of starting at 0, which keeps the rhythm even: with a
        // blink time of 0.1 and frames of 0.04 the third frame reaches 0.12, toggles, and leaves
        // 0.02 for the next round.
        m_fCurBlinkTime -= pCategory->GetBlinkTime();
    }
}

void TEnemyActor::EndFrame(float fFrameTime)
{
    s_nExplosionsThisFrame = 0;
    TPhysicalActor::EndFrame(fFrameTime);
}

void TEnemyActor::OnCollision(TCollisionObject* pOther)
{
    if (pOther == nullptr)
        return;
    ICollisionObserver* pOtherObserver = pOther->GetObserver();
    if (!TAV_ASSERT(pOtherObserver != NULL))
        return;
    if (TBulletActor* pBullet = Cast<TBulletActor>(pOtherObserver)) {
        if (pBullet->IsFighterBullet())
            OnHit(pBullet);
        // Bullets of either side end here; only a fighter's has counted as a hit.
        return;
    }
    // A rocket hurts only the enemy it was aimed at.
    TRocketActor* pRocket = Cast<TRocketActor>(pOtherObserver);
    if (pRocket != nullptr && pRocket->GetTarget() == this)
        OnHit(pRocket);
}

std::unique_ptr<TCollisionPair> TEnemyActor::CreateCollisionPair(TCollisionObject* pOther)
{
    ICollisionObserver* pOtherObserver = pOther != nullptr ? pOther->GetObserver() : nullptr;
    if (pOtherObserver != nullptr && pOtherObserver->QueryInterface(TEnemyActor::GetClassId()) != nullptr)
        return nullptr;
    const TBulletActor* pBullet = Cast<TBulletActor>(pOtherObserver);
    if (pBullet != nullptr && !pBullet->IsFighterBullet())
        return nullptr;
    // A rocket gets its pair whatever its target is, because the target is compared only in
    // OnCollision.
    return TPhysicalActor::CreateCollisionPair(pOther);
}

void TEnemyActor::OnHit(TPhysicalActor* pActor)
{
    if (!TAV_ASSERT(pActor != NULL))
        return;
    // Hits that arrive after the one that destroyed the enemy, in the same frame, find it gone.
    if (m_bExploded)
        return;
    if (TSoundSource* pHitSound = GetHitSoundSource()) {
        if (const RwMatrix* pWorld = GetWorldTransform())
            pHitSound->SetPosition(&pWorld->pos);
        pHitSound->Play();
    }
    // The health may fall below 0, and exactly 0 already destroys: with a health of 30 and an
    // impact of 10 the third hit is the last.
    SetHealth(GetHealth() - pActor->GetImpact());
    ReportGameEvent(EGameEvent::EnemyHit, this);
    if (GetHealth() <= 0.0f) {
        Explode();
        // This can follow Explode because Explode only marks the enemy as garbage: its spawner and
        // its world transform can still be read here.
        DropPickup();
    }
    // Restarts the display time even in the middle of a blink, which makes the blink last longer.
    // The blink time is left alone, so the running rhythm goes on.
    m_fCurHitTime = 0.0f;
}

bool TEnemyActor::BeginExplosion()
{
    if (m_bExploded)
        return false;
    // Set before the event is reported, so a second call made during the report would already be
    // refused.
    m_bExploded = true;
    ReportGameEvent(EGameEvent::EnemyExploded, this);
    return true;
}

void TEnemyActor::Explode()
{
    // However it is asked (a hit, the fighter's death), an enemy explodes once.
    if (!BeginExplosion())
        return;
    const RwMatrix* pWorld = GetWorldTransform();
    TSoundSource* pSound = GetExplosionSoundSource();
    if (s_nExplosionsThisFrame == 0 && pSound != nullptr) {
        if (pWorld != nullptr)
            pSound->SetPosition(&pWorld->pos);
        // For a Rand of 0 or more the pitch runs from 0.75 to 2.73 in steps of 0.02; a remainder
        // of 50 gives 1.75. Dividing by 100.0 rather than 100 keeps the fraction.
        pSound->SetPitch(static_cast<float>(0.75 + 2.0 * ((Platform::Rand() % 100) / 100.0)));
        pSound->Play();
    }
    // Silent explosions count as well, so an enemy without a sound source also uses up the frame's
    // one sound.
    ++s_nExplosionsThisFrame;
    TGameLevel* pLevel = TGameLevel::GetCurrent();
    if (pLevel != nullptr && pWorld != nullptr)
        pLevel->SpawnExplosion(*pWorld, true);
    MarkAsGarbage(this);
}

void TEnemyActor::DropPickup()
{
    TPickupSpawner* pSpawner = GetPickupSpawner();
    const RwMatrix* pWorld = GetWorldTransform();
    if (pSpawner != nullptr && pWorld != nullptr)
        pSpawner->TrySpawn(pWorld->pos, 1.0f);
}

float TEnemyActor::GetDistanceToGamePlane()
{
    TGamePlaneActor* pPlane = TGameLevel::GetCurrentGamePlane();
    const RwMatrix* pPlaneWorld = pPlane != nullptr ? pPlane->GetWorldTransform() : nullptr;
    const RwMatrix* pWorld = GetWorldTransform();
    // The 0 also passes the test in IsOnGamePlane for an activation distance of 0 or more: without
    // a game plane such an enemy counts as on it.
    if (pPlaneWorld == nullptr || pWorld == nullptr)
        return 0.0f;
    RwV3d vToPlane;
    RwV3dSub(&vToPlane, &pPlaneWorld->pos, &pWorld->pos);
    // Only the part along the at-vector counts, not the sideways offset. With the plane at z 100
    // looking along +z, an enemy at x 5, z 130 gets -30. The at-vector must have length 1 for this
    // to be a distance.
    return RwV3dDotProduct(&vToPlane, &pPlaneWorld->at);
}

float TEnemyActor::GetDistanceTo(TActor* pActor)
{
    // FLT_MAX stands for an unknown distance, so that IsTooCloseTo does not take a missing actor
    // or transform for a near one.
    if (!TAV_ASSERT(pActor != NULL))
        return FLT_MAX;
    const RwMatrix* pOther = pActor->GetWorldTransform();
    const RwMatrix* pWorld = GetWorldTransform();
    if (pOther == nullptr || pWorld == nullptr)
        return FLT_MAX;
    RwV3d vBetween;
    RwV3dSub(&vBetween, &pOther->pos, &pWorld->pos);
    return RwV3dLength(&vBetween);
}

bool TEnemyActor::IsOnGamePlane()
{
    const TEnemyCategory* pCategory = GetEnemyCategory();
    return pCategory != nullptr && pCategory->GetGamePlaneActivationDistance() >= std::fabs(GetDistanceToGamePlane());
}

bool TEnemyActor::IsTooCloseTo(TActor* pActor)
{
    const TEnemyCategory* pCategory = GetEnemyCategory();
    // The limit itself is still too close. A category distance below 0 turns the test off, since
    // no distance is negative.
    return pCategory != nullptr && pCategory->GetMinShootingDistanceToFighter() >= GetDistanceTo(pActor);
}
