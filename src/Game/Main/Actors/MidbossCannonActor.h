#pragma once
// TMidbossCannonActor: one of the two cannons that the mid-boss carries. The mid-boss shows and
// hides it; it starts hidden. It runs as a world enemy all the time (path, shooting controller,
// hit blink, collisions) and its barrel follows the game plane. Whether it is on the game plane
// and too close to fire are its enemy category's rules, so one without a category never fires.
// Activation by a spawner changes nothing.
//
// "BulletSpawnerAtt", the attachment point at its barrel's end, is required; "AimTime" is stored
// with the cannon and used by nothing.
#include "Game/Main/Actors/CannonAnimation.h"
#include "Game/Main/Actors/WorldEnemyActor.h"
#include "TAV/Core/RawPtr.h"

class TAttachmentPoint;

class TMidbossCannonActor : public TWorldEnemyActor {
    TAV_DECLARE_CLASS(TMidbossCannonActor);
    // The world enemy's part, then "BulletSpawnerAtt" and "AimTime".
    TAV_DECLARE_FIELDS();

public:
    // The world enemy's initialisation; then the cannon's animation (CannonAnimation.h), and
    // the body is hidden. Asserts "pSceneBody != NULL" for a scene element that is no body and
    // "m_pBulletSpawnerAtt != NULL" without the attachment point.
    void Initialize(bool bPropertiesRead) override;
    // The joint assets that the cannon's turn animation finds are loaded.
    void Check(IErrorReporter* pReporter) override;
    // The turn animation goes with the cannon.
    void Destroy() override;

    void Activate() override {}
    void Deactivate() override {}

    // NULL when unset or gone.
    TAttachmentPoint* GetBulletSpawnerAtt() const { return m_pBulletSpawnerAtt.GetLivePtr(); }
    void SetBulletSpawnerAtt(TAttachmentPoint* pAttachmentPoint) { m_pBulletSpawnerAtt.Assign(pAttachmentPoint); }
    float GetAimTime() const { return m_fAimTime; }
    // NULL without actor animations.
    TProcAnimation* GetTurnAnimation() const { return m_Animation.GetTurnAnimation(); }

private:
    TRawPtr<TAttachmentPoint> m_pBulletSpawnerAtt;
    float m_fAimTime = 0.0f;
    TCannonAnimation m_Animation;
};
