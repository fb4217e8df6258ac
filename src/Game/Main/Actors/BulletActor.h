#pragma once
// TBulletActor: a bullet in flight, fired by a fighter or an enemy. It has no model: it is one
// particle of the running level's bullet pool, coloured by its category, which it moves with
// itself each frame, and a small collision sphere. Bullets are made by their category
// (TBulletCategory), which also decides their side; THomingBulletActor and TStraightBulletActor
// move them.
//
// A bullet lives until its category's LifeTime has passed (a CurTime equal to it already ends the
// bullet) or until a hit takes its Health: it meets only the other side (a fighter bullet pairs
// with enemies, an enemy bullet with fighters) and loses the Impact of what it hits. Either way it
// is marked as garbage, and its death gives its particle back and takes its scene node, sphere and
// spawn sound with it.
//
// A bullet takes its particle as it is initialised. When the pool has none left (or there is no
// pool) the bullet ends at once: it stays silent and out of every collision and dies with the
// frame's garbage. One spawned in code plays its spawn sound where it starts; one read from a
// package does not.
#include "Game/Engine/ActorSystem/PhysicalActor.h"
#include "Game/Engine/ParticleSystem/ParticlePool.h"
#include "Game/Main/Actors/BulletCategory.h"
#include "Game/SolidSupport/CollisionObject.h"
#include "TAV/Core/OwnedPtr.h"
#include "TAV/Core/RawPtr.h"
#include "TAV/Sound/SoundSource.h"

class TGamePlaneActor;

class TBulletActor : public TPhysicalActor {
    TAV_DECLARE_CLASS(TBulletActor);
    // The physical actor's part, then "CurTime", "BulletCategory", "SpawnSoundSource",
    // "DepthBulletSpeedup" and "MaxZDistanceBulletSpeedup".
    TAV_DECLARE_FIELDS();

public:
    TBulletActor() = default;
    // Gives the particle back to the pool it came from, while that pool lives.
    ~TBulletActor() override;

    // The physical actor's initialisation, then the particle in the category's colour at the
    // bullet's position and, when made in code, the spawn sound; without a particle the bullet
    // ends at once. Asserts that the category is set.
    void Initialize(bool bPropertiesRead) override;
    // Counts the bullet's time and ends it at its LifeTime, keeps the spawn sound with it, then
    // the physical actor's step. The derived bullets move first and sync the particle.
    void UpdateSelf(float fFrameTime) override;

    // A hit by the other side costs the other's Impact from Health; none left ends the bullet. A
    // contact reported without another object ends it too.
    void OnCollision(TCollisionObject* pOther) override;
    // Pairs a fighter bullet with enemies and an enemy bullet with fighters, nothing else.
    std::unique_ptr<TCollisionPair> CreateCollisionPair(TCollisionObject* pOther) override;

    // Marks the bullet as garbage.
    virtual void Kill();

    // The category's side; a bullet without a category is on neither.
    bool IsFighterBullet() const;
    bool IsEnemyBullet() const;
    // Writes the bullet's world position into its particle; asserts that it holds one.
    void SyncParticle();

    float GetCurTime() const { return m_fCurTime; }
    void SetCurTime(float fSeconds) { m_fCurTime = fSeconds; }
    // NULL when unset or gone.
    TBulletCategory* GetBulletCategory() const { return m_pBulletCategory.GetLivePtr(); }
    void SetBulletCategory(TBulletCategory* pCategory) { m_pBulletCategory.Assign(pCategory); }
    // The bullet owns its spawn sound source: a new one releases the old.
    TSoundSource* GetSpawnSoundSource() const { return m_pSpawnSoundSource.GetLivePtr(); }
    void SetSpawnSoundSource(TSoundSource* pSoundSource) { m_pSpawnSoundSource.Assign(pSoundSource); }
    // Homing bullets fly up to 1 + DepthBulletSpeedup times faster towards a target that lies
    // MaxZDistanceBulletSpeedup or more in front of or behind the game plane.
    float GetDepthBulletSpeedup() const { return m_fDepthBulletSpeedup; }
    void SetDepthBulletSpeedup(float fSpeedup) { m_fDepthBulletSpeedup = fSpeedup; }
    float GetMaxZDistanceBulletSpeedup() const { return m_fMaxZDistanceBulletSpeedup; }
    void SetMaxZDistanceBulletSpeedup(float fDistance) { m_fMaxZDistanceBulletSpeedup = fDistance; }

    // The bullet's record in the pool; NULL before its initialisation, without one, or once the
    // pool died.
    TBasicParticle* GetParticle() const;

private:
    float m_fCurTime = 0.0f;
    TRawPtr<TBulletCategory> m_pBulletCategory;
    TOwnedPtr<TSoundSource> m_pSpawnSoundSource;
    float m_fDepthBulletSpeedup = 2.0f;
    float m_fMaxZDistanceBulletSpeedup = 2.0f;
    // The particle is the pool's: it is valid only while that pool lives.
    TBasicParticle* m_pParticle = nullptr;
    TRawPtr<TParticlePool> m_pParticlePool;
};
