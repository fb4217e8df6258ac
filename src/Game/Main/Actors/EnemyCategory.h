#pragma once
// TEnemyCategory: one kind of enemy, as a designer describes it in a package: its model, health,
// impact, collision radius, explosion and hit sounds, how it blinks when hit, when it starts and
// keeps firing, how close to its target it holds its fire, and the bullets it fires. It spawns
// enemies of its kind: each spawn makes a new TEnemyActor with its body under the caller's scene
// element, a collision sphere, two sound sources, a shooting controller and the state machine
// that times the controller's shots, wires them together and initialises them, the enemy last.
//
// Derived categories spawn other enemies or other parts by putting them into the record before
// calling the base's PrepareInstance, by adding to SetUpInstance after the base's, and by
// initialising their own extra parts before the base's InitializeInstance.
//
// The category keeps the inverse of its activation distance current whenever its properties
// change (a package load, the debug browser), not when the distance is set in code.
#include "Game/Engine/General/Category.h"
#include "TAV/Core/RawPtr.h"

class TBulletCategory;
class TClumpAsset;
class TEnemySpawnArgs;
class TSoundSourceTemplate;

class TEnemyCategory : public TCategory {
    TAV_DECLARE_CLASS(TEnemyCategory);
    // "Health", "Impact", "CollisionRadius", "BulletCategory", "ClumpAsset", "ExplosionSound",
    // "HitSound", "GamePlaneActivationDistance", "HitDisplayTime", "BlinkTime",
    // "MinShootingDistanceToFighter", "FirstShotDelay", "FirstShotDelayRand", "ShotInterval" and
    // "ShotIntervalRand"; the derived inverse is not stored.
    TAV_DECLARE_FIELDS();

public:
    TEnemyCategory();
    ~TEnemyCategory() override;

    // The inverse activation distance from the current distance (infinite for a distance of 0).
    void OnPropertiesChanged() override;

    // A new TEnemySpawnArgs on the heap; the caller deletes it after its spawns.
    TSpawnArgs* CreateSpawnArgs() override;
    // Creates every part still missing, in the order enemy, explosion sound, hit sound, body,
    // collision sphere, shooting controller (a TBasicShootingController), state machine.
    void PrepareInstance(TSpawnArgs& args) override;
    // Wires the parts to each other and to the category's values.
    void SetUpInstance(TSpawnArgs& args) override;
    // Initialises the collision sphere, the two sound sources, the body, the controller, the
    // state machine and the enemy, in this order: the controller is started before its machine
    // enters its first state, and the enemy joins its parent activity last.
    void InitializeInstance(TSpawnArgs& args) override;

    float GetHealth() const { return m_fHealth; }
    void SetHealth(float fHealth) { m_fHealth = fHealth; }
    float GetImpact() const { return m_fImpact; }
    void SetImpact(float fImpact) { m_fImpact = fImpact; }
    float GetCollisionRadius() const { return m_fCollisionRadius; }
    void SetCollisionRadius(float fRadius) { m_fCollisionRadius = fRadius; }
    // The pointer getters answer NULL when unset or gone.
    TBulletCategory* GetBulletCategory() const;
    void SetBulletCategory(TBulletCategory* pCategory);
    TClumpAsset* GetClumpAsset() const;
    void SetClumpAsset(TClumpAsset* pAsset);
    TSoundSourceTemplate* GetExplosionSound() const;
    void SetExplosionSound(TSoundSourceTemplate* pTemplate);
    TSoundSourceTemplate* GetHitSound() const;
    void SetHitSound(TSoundSourceTemplate* pTemplate);
    // Leaves the inverse as it was until the next OnPropertiesChanged.
    float GetGamePlaneActivationDistance() const { return m_fGamePlaneActivationDistance; }
    void SetGamePlaneActivationDistance(float fDistance) { m_fGamePlaneActivationDistance = fDistance; }
    float GetHitDisplayTime() const { return m_fHitDisplayTime; }
    void SetHitDisplayTime(float fTime) { m_fHitDisplayTime = fTime; }
    float GetBlinkTime() const { return m_fBlinkTime; }
    void SetBlinkTime(float fTime) { m_fBlinkTime = fTime; }
    float GetMinShootingDistanceToFighter() const { return m_fMinShootingDistanceToFighter; }
    void SetMinShootingDistanceToFighter(float fDistance) { m_fMinShootingDistanceToFighter = fDistance; }
    // 0 until the category was first initialised.
    float GetInverseGamePlaneActivationDistance() const { return m_fInverseGamePlaneActivationDistance; }
    float GetFirstShotDelay() const { return m_fFirstShotDelay; }
    void SetFirstShotDelay(float fDelay) { m_fFirstShotDelay = fDelay; }
    float GetFirstShotDelayRand() const { return m_fFirstShotDelayRand; }
    void SetFirstShotDelayRand(float fDelay) { m_fFirstShotDelayRand = fDelay; }
    float GetShotInterval() const { return m_fShotInterval; }
    void SetShotInterval(float fInterval) { m_fShotInterval = fInterval; }
    float GetShotIntervalRand() const { return m_fShotIntervalRand; }
    void SetShotIntervalRand(float fInterval) { m_fShotIntervalRand = fInterval; }

private:
    float m_fHealth = 1.0f;
    float m_fImpact = 1.0f;
    float m_fCollisionRadius = 0.05f;
    TRawPtr<TBulletCategory> m_pBulletCategory;
    TRawPtr<TClumpAsset> m_pClumpAsset;
    TRawPtr<TSoundSourceTemplate> m_pExplosionSound;
    TRawPtr<TSoundSourceTemplate> m_pHitSound;
    float m_fGamePlaneActivationDistance = 0.1f;
    float m_fHitDisplayTime = 0.3f;
    float m_fBlinkTime = 0.02f;
    float m_fMinShootingDistanceToFighter = 0.15f;
    float m_fInverseGamePlaneActivationDistance = 0.0f;
    float m_fFirstShotDelay = 3.0f;
    float m_fFirstShotDelayRand = 0.5f;
    float m_fShotInterval = 1.5f;
    float m_fShotIntervalRand = 0.5f;
};
