/*
 * Runs a bullet from its initialisation to its death as one particle borrowed from the level's
 * bullet pool. Initialize takes and colours the particle, UpdateSelf ages the bullet,
 * CreateCollisionPair filters whom it may meet and OnCollision charges a hit to its Health. Old
 * age, lost Health and a failed initialisation all lead to Kill, which only marks the bullet; the
 * destructor hands the particle back later. Because the pool can die before the bullet, the
 * particle is reached through GetParticle once Initialize is done.
 */
#include "Game/Main/Actors/BulletActor.h"

#include "Game/Engine/ParticleSystem/ParticlePool.h"
#include "Game/Main/Actors/BulletCategory.h"
#include "Game/Main/Actors/EnemyActor.h"
#include "Game/Main/Actors/FighterActor.h"
#include "Game/Main/Actors/GameLevel.h"
#include "Game/SolidSupport/CollisionObject.h"
#include "TAV/Core/Cast.h"
#include "TAV/Core/Garbage.h"
#include "TAV/Design/FieldExchange.h"
#include "TAV/Design/PropertyBlock.h"

#include <type_traits>

namespace {

// Bullets tell the sides apart by the class ids that the other object's owner answers.
bool IsEnemy(ICollisionObserver* pObserver) { return pObserver->QueryInterface(TEnemyActor::GetClassId()) != nullptr; }
bool IsFighter(ICollisionObserver* pObserver) { return pObserver->QueryInterface(TFighterActor::GetClassId()) != nullptr; }

} // namespace

TAV_IMPLEMENT_CLASS(TBulletActor, TPhysicalActor, FACTORY_PRIORITY_ACTOR, 0);
TAV_IMPLEMENT_FIELDS(TBulletActor, TPhysicalActor);

TAV_PROPERTIES(TBulletActor) {
    TAV_PROPERTY(REAL, "CurTime", GetCurTime, SetCurTime);
    TAV_REQUIRED_PROPERTY(POINTER, "BulletCategory", GetBulletCategory, SetBulletCategory);
    TAV_PROPERTY(POINTER, "SpawnSoundSource", GetSpawnSoundSource, SetSpawnSoundSource);
    TAV_PROPERTY(REAL, "DepthBulletSpeedup", GetDepthBulletSpeedup, SetDepthBulletSpeedup);
    TAV_PROPERTY(REAL, "MaxZDistanceBulletSpeedup", GetMaxZDistanceBulletSpeedup, SetMaxZDistanceBulletSpeedup);
}

template <class TArchive>
void TBulletActor::ExchangeProperties(TArchive* pArchive)
{
    // The particle is not among the fields: Initialize takes a fresh one even for a bullet read
    // from a package.
    ExchangeNamedValue(pArchive, "CurTime", m_fCurTime);
    ExchangeNamedValue(pArchive, "BulletCategory", m_pBulletCategory);
    // Exchanged as owned, unlike the category above, to which the bullet only points.
    ExchangeOwnedPointer(pArchive, "SpawnSoundSource", m_pSpawnSoundSource);
    ExchangeNamedValue(pArchive, "DepthBulletSpeedup", m_fDepthBulletSpeedup);
    ExchangeNamedValue(pArchive, "MaxZDistanceBulletSpeedup", m_fMaxZDistanceBulletSpeedup);
}

TBulletActor::~TBulletActor()
{
    // GetParticle answers NULL once the pool has died, so the pool pointer is live whenever the
    // release runs.
    if (TBasicParticle* pParticle = GetParticle())
        m_pParticlePool.GetLivePtr()->ReleaseParticle(pParticle);
    m_pParticle = nullptr;
}

void TBulletActor::Initialize(bool bPropertiesRead)
{
    TPhysicalActor::Initialize(bPropertiesRead);
    TGameLevel* pLevel = TGameLevel::GetCurrent();
    TParticlePool* pPool = pLevel != nullptr ? pLevel->GetBulletPool() : nullptr;
    m_pParticle = pPool != nullptr ? pPool->AllocateParticle() : nullptr;
    // The pool is remembered only together with a particle, so a live pool pointer means that
    // m_pParticle is valid. GetParticle relies on this.
    m_pParticlePool.Assign(m_pParticle != nullptr ? pPool : nullptr);
    TBulletCategory* pCategory = GetBulletCategory();
    TAV_ASSERT(m_pBulletCategory != NULL);
    if (m_pParticle == nullptr || pCategory == nullptr) {
        // A bullet that cannot be drawn or has no rules ends before anything meets or moves it.
        if (TCollisionObject* pCollisionObject = GetCollisionObject())
            pCollisionObject->SetEnabled(false);
        SetDontUpdateThisFrame(true);
        // The early return also leaves the spawn sound unplayed. A particle already taken by a
        // bullet without a category goes back in the destructor.
        Kill();
        return;
    }
    // The colour's alpha reaches the drawn bullet too: the pool multiplies it in.
    const TColor& color = pCategory->GetColor();
    m_pParticle->m_fRed = color.red;
    m_pParticle->m_fGreen = color.green;
    m_pParticle->m_fBlue = color.blue;
    m_pParticle->m_fAlpha = color.alpha;
    // A spawned bullet skips the update of its first frame, so the position is written here and
    // not left to the first move.
    SyncParticle();
    TSoundSource* pSpawnSound = GetSpawnSoundSource();
    if (!bPropertiesRead && pSpawnSound != nullptr) {
        if (const RwMatrix* pWorld = GetWorldTransform())
            pSpawnSound->SetPosition(&pWorld->pos);
        // Played only after the position is set, so that the sound starts at the bullet.
        pSpawnSound->Play();
    }
}

void TBulletActor::UpdateSelf(float fFrameTime)
{
    // The time is added before the test: with a LifeTime of 4.0 and a count of 3.99, a frame of
    // 0.02 gives 4.01 and ends the bullet in this same update.
    m_fCurTime += fFrameTime;
    TBulletCategory* pCategory = GetBulletCategory();
    // Without its category the bullet has no life time left.
    if (pCategory == nullptr || m_fCurTime >= pCategory->GetLifeTime())
        Kill();
    // A bullet marked just above still runs the rest of its step, so nothing below may assume that
    // it lives on.
    TSoundSource* pSpawnSound = GetSpawnSoundSource();
    if (pSpawnSound != nullptr && pSpawnSound->IsPlaying())
        if (const RwMatrix* pWorld = GetWorldTransform())
            pSpawnSound->SetPosition(&pWorld->pos);
    TPhysicalActor::UpdateSelf(fFrameTime);
}

void TBulletActor::Kill() { MarkAsGarbage(this); }

// A bullet without its category was reported by its initialisation and its check.
bool TBulletActor::IsFighterBullet() const
{
    const TBulletCategory* pCategory = GetBulletCategory();
    return pCategory != nullptr && pCategory->GetIsFighterBullet();
}

bool TBulletActor::IsEnemyBullet() const
{
    // Not simply the opposite of IsFighterBullet: without a category both answer false, so callers
    // must ask for the side they need.
    const TBulletCategory* pCategory = GetBulletCategory();
    return pCategory != nullptr && !pCategory->GetIsFighterBullet();
}

// The test is on the pool, not on the particle: m_pParticle is a plain pointer into the pool and
// would dangle after the pool's death.
TBasicParticle* TBulletActor::GetParticle() const { return m_pParticlePool.GetLivePtr() != nullptr ? m_pParticle : nullptr; }

void TBulletActor::SyncParticle()
{
    TBasicParticle* pParticle = GetParticle();
    if (!TAV_ASSERT(pParticle != NULL))
        return;
    if (const RwMatrix* pWorld = GetWorldTransform())
        pParticle->m_Position = pWorld->pos;
}

std::unique_ptr<TCollisionPair> TBulletActor::CreateCollisionPair(TCollisionObject* pOther)
{
    ICollisionObserver* pOtherObserver = pOther != nullptr ? pOther->GetObserver() : nullptr;
    if (pOtherObserver == nullptr)
        return nullptr;
    // A bullet without a category fails IsFighterBullet and then IsEnemyBullet, so it pairs with
    // nothing.
    const bool bOtherSide =
        IsFighterBullet() ? IsEnemy(pOtherObserver) : IsEnemyBullet() && IsFighter(pOtherObserver);
    return bOtherSide ? TPhysicalActor::CreateCollisionPair(pOther) : nullptr;
}

void TBulletActor::OnCollision(TCollisionObject* pOther)
{
    if (pOther == nullptr) {
        Kill();
        return;
    }
    ICollisionObserver* pOtherObserver = pOther->GetObserver();
    if (!TAV_ASSERT(pOtherObserver != NULL))
        return;
    const bool bFighter = IsFighter(pOtherObserver);
    if (!bFighter && !IsEnemy(pOtherObserver))
        return;
    // Applies the rule of CreateCollisionPair again at the moment of the hit: a fighter counts
    // only against an enemy bullet, an enemy only against a fighter bullet.
    if (bFighter ? !IsEnemyBullet() : !IsFighterBullet())
        return;
    // Only this bullet's Health changes here. With Health 3.0 and an Impact of 1.0 per hit it
    // outlasts two hits and ends at the third, when exactly 0.0 is left.
    if (const TPhysicalActor* pOtherActor = Cast<TPhysicalActor>(pOtherObserver))
        SetHealth(GetHealth() - pOtherActor->GetImpact());
    if (GetHealth() <= 0.0f)
        Kill();
}
