#pragma once
// TEnemyActor: the common base of every enemy. Its category (TEnemyCategory) gives it its health,
// impact and tuning and spawns it with a body, a collision sphere, a shooting controller and two
// sound sources. Each frame it runs its shooting controller and, for a while after each hit,
// blinks its body. The fighters' bullets hit it, and so do the rockets aimed at it; other enemies,
// enemy bullets, pickups and fighters leave it untouched. A hit plays its hit sound and takes the
// hitter's impact off its health; when nothing is left it explodes (a sound, a level explosion
// where it stands, and its end at the frame's garbage pass) and lets its pickup spawner try a
// drop.
//
// Only the first enemy explosion of a frame plays its sound, whichever enemy it is: a wave blown
// up at once is heard once. Any enemy's end of frame starts the count again.
//
// It answers the shooting controllers and the fighter whether it is on the game plane (within
// its category's activation distance of it, either side) and whether it is too close to an actor
// to fire at it. Without a category it neither blinks nor counts as on the plane or too close.
//
// Derived enemies (wave, world, cannon, mid-boss) replace Explode, IsOnGamePlane and IsTooCloseTo
// as they need; OnHit and DropPickup stay.
#include "Game/Engine/ActorSystem/PhysicalActor.h"
#include "TAV/Core/OwnedPtr.h"
#include "TAV/Core/RawPtr.h"

class TEnemyCategory;
class TPickupSpawner;
class TSceneBody;
class TShootingController;
class TSoundSource;

class TEnemyActor : public TPhysicalActor {
    TAV_DECLARE_CLASS(TEnemyActor);
    // The physical actor's part, then "EnemyCategory", "ShootingController",
    // "ExplosionSoundSource", "HitSoundSource", "CurHitTime", "CurBlinkTime", "VisibilityToggle"
    // and "PickupSpawner"; the distance to the plane and the on-plane answer are computed.
    TAV_DECLARE_FIELDS();

public:
    TEnemyActor();
    // Releases the shooting controller with its state machine, and the sound sources.
    ~TEnemyActor() override;

    // Runs the shooting controller, blinks after a hit, then the physical actor's step.
    void UpdateSelf(float fFrameTime) override;
    // Opens the next frame's explosion sound, then the actor's end of frame.
    void EndFrame(float fFrameTime) override;

    // A hit by a fighter's bullet, or by a rocket aimed at this enemy, counts; nothing else does.
    void OnCollision(TCollisionObject* pOther) override;
    // No pair with another enemy, nor with a bullet not fired by a fighter: neither side reacts
    // to the other, so their tests would only cost time, as much as all enemies squared, or as the
    // enemies times the shots in flight when they appear.
    std::unique_ptr<TCollisionPair> CreateCollisionPair(TCollisionObject* pOther) override;

    // True when the actor stands at most the category's MinShootingDistanceToFighter away.
    virtual bool IsTooCloseTo(TActor* pActor);
    // True when the enemy is at most the category's GamePlaneActivationDistance from the plane.
    virtual bool IsOnGamePlane();
    // Plays the hit sound, takes the hitter's impact off the health, explodes and drops a pickup
    // when the health is used up, and starts the blink.
    virtual void OnHit(TPhysicalActor* pActor);
    // The explosion sound (the frame's first only), a level explosion where the enemy stands,
    // and the enemy marked as garbage.
    virtual void Explode();
    // Lets the pickup spawner try a drop where the enemy stands.
    virtual void DropPickup();

    // Signed distance along the game plane's at-vector from the enemy to the plane: positive
    // behind the plane, negative ahead of it. 0 without a running game plane.
    float GetDistanceToGamePlane();
    // Distance between the two actors' world positions.
    float GetDistanceTo(TActor* pActor);

    // How many enemy explosions this frame has seen so far.
    static int GetExplosionsThisFrame() { return s_nExplosionsThisFrame; }

    // The pointer getters answer NULL when unset or gone. The owned parts are taken over by their
    // setters; the spawn sets them before the enemy is initialised.
    TEnemyCategory* GetEnemyCategory() const;
    void SetEnemyCategory(TEnemyCategory* pCategory);
    TShootingController* GetShootingController() const;
    void SetShootingController(TShootingController* pController);
    TSoundSource* GetExplosionSoundSource() const;
    void SetExplosionSoundSource(TSoundSource* pSource);
    TSoundSource* GetHitSoundSource() const;
    void SetHitSoundSource(TSoundSource* pSource);
    TPickupSpawner* GetPickupSpawner() const;
    void SetPickupSpawner(TPickupSpawner* pSpawner);
    float GetCurHitTime() const { return m_fCurHitTime; }
    void SetCurHitTime(float fTime) { m_fCurHitTime = fTime; }
    float GetCurBlinkTime() const { return m_fCurBlinkTime; }
    void SetCurBlinkTime(float fTime) { m_fCurBlinkTime = fTime; }
    bool GetVisibilityToggle() const { return m_bVisibilityToggle; }
    void SetVisibilityToggle(bool bVisible) { m_bVisibilityToggle = bVisible; }
    // The property form of IsOnGamePlane.
    bool GetIsOnGamePlane() { return IsOnGamePlane(); }

protected:
    // Every explosion starts here, so that an enemy explodes once and the game event log hears of
    // it: false when it has exploded before (a hit after that finds it gone), else the enemy is
    // marked as exploded.
    bool BeginExplosion();
    // For an enemy that stays in the level after an explosion: its next explosion counts again,
    // and so do the hits before it.
    void ForgetExplosion() { m_bExploded = false; }

private:
    // The blink after a hit: at most one toggle per frame, the body shown once it is over.
    void UpdateHitBlink(float fFrameTime, TSceneBody* pBody);

    // Enemy explosions since the last end of frame of any enemy.
    static int s_nExplosionsThisFrame;

    TRawPtr<TEnemyCategory> m_pEnemyCategory;
    TOwnedPtr<TShootingController> m_pShootingController;
    TOwnedPtr<TSoundSource> m_pExplosionSoundSource;
    TOwnedPtr<TSoundSource> m_pHitSoundSource;
    float m_fCurHitTime = 99999.0f;
    float m_fCurBlinkTime = 0.0f;
    bool m_bVisibilityToggle = true;
    TRawPtr<TPickupSpawner> m_pPickupSpawner;
    // Set by the enemy's own explosion; neither packages nor snapshots carry it.
    bool m_bExploded = false;
};
