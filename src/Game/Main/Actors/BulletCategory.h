#pragma once
// TBulletCategory: one kind of bullet, as the application package describes it: whose side its
// bullets are on (IsFighterBullet: they hit enemies; otherwise they hit fighters), their Health
// and the Impact they deal, the radius of their collision sphere, their Speed, how long they live
// (LifeTime, seconds), the Color of their particle and the SpawnSound each plays as it starts.
// Bullets keep a pointer to their category and read these rules from it while they fly, so a
// change reaches the bullets already flying.
//
// This class holds the rules and the steps common to every bullet spawn: the bullet's scene node,
// collision sphere and spawn sound source are made, set up and initialised beside it. It makes no
// bullet itself: THomingBulletCategory and TStraightBulletCategory do, each with its own kind of
// record (BulletSpawnArgs.h), and data names one of those wherever bullets are fired.
//
// A category without SpawnSound is reported by its check; its bullets are silent.
#include "Game/Engine/General/Category.h"
#include "TAV/Core/Color.h"
#include "TAV/Core/RawPtr.h"
#include "TAV/Sound/SoundSourceTemplate.h"

class TBulletActor;
class TBulletSpawnArgs;

class TBulletCategory : public TCategory {
    TAV_DECLARE_CLASS(TBulletCategory);
    // The category's part, then "IsFighterBullet", "Health", "Impact", "CollisionRadius",
    // "Speed", "LifeTime", "Color" and "SpawnSound".
    TAV_DECLARE_FIELDS();

public:
    // A new TBulletSpawnArgs; the caller deletes it.
    TSpawnArgs* CreateSpawnArgs() override;
    // Needs the bullet in out_pInstance (a derived category makes it); makes the scene node, the
    // collision sphere and, with a SpawnSound, the sound source where the record has none.
    void PrepareInstance(TSpawnArgs& args) override;
    // Hangs the node under pParentSceneElement, sizes the sphere, gives the sound source its
    // template and listener 0, and hands the bullet this category's rules, its parent activity,
    // the three objects and the record's Transform; the bullet skips the frame it was spawned in.
    void SetUpInstance(TSpawnArgs& args) override;
    // Initialises sphere, sound source, node and bullet, in this order.
    void InitializeInstance(TSpawnArgs& args) override;

    bool GetIsFighterBullet() const { return m_bIsFighterBullet; }
    void SetIsFighterBullet(bool bIsFighterBullet) { m_bIsFighterBullet = bIsFighterBullet; }
    float GetHealth() const { return m_fHealth; }
    void SetHealth(float fHealth) { m_fHealth = fHealth; }
    float GetImpact() const { return m_fImpact; }
    void SetImpact(float fImpact) { m_fImpact = fImpact; }
    float GetCollisionRadius() const { return m_fCollisionRadius; }
    void SetCollisionRadius(float fRadius) { m_fCollisionRadius = fRadius; }
    // Homing bullets: units per second; straight bullets: the factor of the spawn direction.
    float GetSpeed() const { return m_fSpeed; }
    void SetSpeed(float fSpeed) { m_fSpeed = fSpeed; }
    float GetLifeTime() const { return m_fLifeTime; }
    void SetLifeTime(float fSeconds) { m_fLifeTime = fSeconds; }
    const TColor& GetColor() const { return m_Color; }
    void SetColor(const TColor& color) { m_Color = color; }
    // NULL when unset or gone.
    TSoundSourceTemplate* GetSpawnSound() const { return m_pSpawnSound.GetLivePtr(); }
    void SetSpawnSound(TSoundSourceTemplate* pTemplate) { m_pSpawnSound.Assign(pTemplate); }

protected:
    // The record as a bullet record with its bullet, or NULL: a record of another kind, or one
    // without a bullet, asserts.
    static TBulletSpawnArgs* BulletArgsOf(TSpawnArgs& args);

private:
    bool m_bIsFighterBullet = true;
    float m_fHealth = 1.0f;
    float m_fImpact = 1.0f;
    float m_fCollisionRadius = 0.01f;
    float m_fSpeed = 0.01f;
    float m_fLifeTime = 4.0f;
    TColor m_Color{1.0f, 0.5f, 0.5f, 1.0f};
    TRawPtr<TSoundSourceTemplate> m_pSpawnSound;
};
