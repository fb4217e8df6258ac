#pragma once
// THomingBulletActor: a bullet that flies from SourcePos to its Target actor, or to TargetPos
// while it has none, so that it arrives BulletTimeToTarget seconds after its start; both points
// are in the game plane's coordinates. The flight time is worked out once, at its
// initialisation: the distance over the category's Speed, raised towards a target that lies
// deep in front of or behind the plane (see TBulletActor's DepthBulletSpeedup).
//
// In every frame the start and end points are taken anew from where the game plane and the
// target are, so the bullet travels with the plane and follows a moving target. It does not stop
// at the end point: it flies on along the same line at the same rate until its LifeTime ends.
// When its target dies it flies on towards TargetPos with the flight time it had. A flight time
// of 0 (start and end in one place) puts the bullet at its end point.
//
// The bullets hang under the scene root: their local position is their world position. The
// target and the game plane are updated before the bullet in each frame.
#include "Game/Main/Actors/BulletActor.h"
#include "TAV/Core/EventHandler.h"
#include "TAV/Core/Vector3.h"

class THomingBulletActor : public TBulletActor {
    TAV_DECLARE_CLASS(THomingBulletActor);
    // The bullet's part, then "Target", "SourcePos", "TargetPos" and the handler
    // "OnTargetDestructed". BulletTimeToTarget is worked out, never stored.
    TAV_DECLARE_FIELDS();

public:
    // Binds "OnTargetDestructed" to the bullet.
    THomingBulletActor();
    ~THomingBulletActor() override;

    // The bullet's initialisation; then the target goes first in each frame and its death is
    // heard, the flight time is worked out, and the game plane goes first too.
    void Initialize(bool bPropertiesRead) override;
    // Places the bullet CurTime / BulletTimeToTarget of the way from the start to the end point,
    // then the bullet's step.
    void UpdateSelf(float fFrameTime) override;

    // BulletTimeToTarget from the distance between start and end and the category's Speed; a
    // Speed of 0 gives 99999 seconds.
    void UpdateTimeToTarget();
    // The target died: it no longer goes first, and the bullet flies towards TargetPos.
    void OnTargetDestructed(TActor* pActor);

    // NULL when unset or gone.
    TActor* GetTarget() const { return m_pTarget.GetLivePtr(); }
    // Before the initialisation; the target is heard from then on.
    void SetTarget(TActor* pTarget) { m_pTarget.Assign(pTarget); }
    const TVector3& GetSourcePos() const { return m_vSourcePos; }
    void SetSourcePos(const RwV3d& vPosition) { m_vSourcePos = vPosition; }
    const TVector3& GetTargetPos() const { return m_vTargetPos; }
    void SetTargetPos(const RwV3d& vPosition) { m_vTargetPos = vPosition; }
    float GetBulletTimeToTarget() const { return m_fBulletTimeToTarget; }
    void SetBulletTimeToTarget(float fSeconds) { m_fBulletTimeToTarget = fSeconds; }

    TEventHandler m_OnTargetDestructed;

private:
    TRawPtr<TActor> m_pTarget;
    TVector3 m_vSourcePos{0.0f, 0.0f, 0.0f};
    TVector3 m_vTargetPos{0.0f, 0.0f, 0.0f};
    float m_fBulletTimeToTarget = 0.5f;
};
