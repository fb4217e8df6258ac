/*
 * Carries a bullet along a straight line whose two ends are taken anew in world space each frame,
 * while the time for the trip is fixed once. The target and both points have to be set before
 * Initialize, which subscribes to the target's end and derives the flight time from them.
 * UpdateSelf then turns the elapsed time into a share of the line. Once OnTargetDestructed has
 * cleared the target, the same step falls back to the stored target point.
 */
#include "Game/Main/Actors/HomingBulletActor.h"

#include "Game/Main/Actors/BulletCategory.h"
#include "Game/Main/Actors/GameLevel.h"
#include "Game/Main/Actors/GamePlaneActor.h"
#include "TAV/Core/EventKind.h"
#include "TAV/Design/EventHandlerValue.h"
#include "TAV/Design/FieldExchange.h"
#include "TAV/Design/PropertyBlock.h"

#include <algorithm>
#include <cmath>

namespace {

// The constructor takes entry 0 by its index, so OnTargetDestructed has to stay first.
const TMethodEntry s_aHomingBulletMethods[] = {
    MethodEntry("OnTargetDestructed", "MActorDestructed", &THomingBulletActor::OnTargetDestructed),
    {nullptr, nullptr, nullptr, nullptr},
};

// The flight time of a bullet that cannot move.
constexpr float NO_FLIGHT_TIME = 99999.0f;

// The game plane's world matrix; the world's frame without a plane.
TMatrix PlaneTransform(TGamePlaneActor* pGamePlane)
{
    TMatrix mPlane;
    if (const RwMatrix* pWorld = pGamePlane != nullptr ? pGamePlane->GetWorldTransform() : nullptr)
        mPlane.Assign(*pWorld);
    return mPlane;
}

} // namespace

TAV_IMPLEMENT_CLASS_WITH_TABLES(THomingBulletActor, TBulletActor, FACTORY_PRIORITY_ACTOR, 1, s_aHomingBulletMethods,
                                nullptr);
TAV_IMPLEMENT_FIELDS(THomingBulletActor, TBulletActor);

TAV_PROPERTIES(THomingBulletActor) {
    TAV_PROPERTY(POINTER, "Target", GetTarget, SetTarget);
    TAV_PROPERTY(VECTOR, "SourcePos", GetSourcePos, SetSourcePos);
    TAV_PROPERTY(VECTOR, "TargetPos", GetTargetPos, SetTargetPos);
    TAV_PROPERTY(REAL, "BulletTimeToTarget", GetBulletTimeToTarget, SetBulletTimeToTarget);
}

THomingBulletActor::THomingBulletActor() : m_OnTargetDestructed(this, s_aHomingBulletMethods[0].m_pMethod) {}

THomingBulletActor::~THomingBulletActor()
{
    // The target can outlive the bullet, so the handler leaves its event before the bullet is
    // gone.
    m_OnTargetDestructed.UnsubscribeAll();
    m_pTarget.Reset();
}

template <class TArchive>
void THomingBulletActor::ExchangeProperties(TArchive* pArchive)
{
    ExchangeNamedValue(pArchive, "Target", m_pTarget);
    ExchangeNamedValue(pArchive, "SourcePos", m_vSourcePos);
    ExchangeNamedValue(pArchive, "TargetPos", m_vTargetPos);
    ExchangeNamedValue(pArchive, "OnTargetDestructed", m_OnTargetDestructed);
}

void THomingBulletActor::Initialize(bool bPropertiesRead)
{
    TBulletActor::Initialize(bPropertiesRead);
    if (TActor* pTarget = GetTarget()) {
        AddDependency(pTarget);
        // The handler is itself an exchanged field and may already hold this event, hence find
        // before subscribe.
        m_OnTargetDestructed.FindOrSubscribe(&pTarget->m_DestructedEvent);
    }
    // Overwrites a BulletTimeToTarget that was set before the initialisation.
    UpdateTimeToTarget();
    if (TGamePlaneActor* pGamePlane = TGameLevel::GetCurrentGamePlane())
        AddDependency(pGamePlane);
}

void THomingBulletActor::UpdateTimeToTarget()
{
    const TBulletCategory* pCategory = GetBulletCategory();
    const float fBaseSpeed = pCategory != nullptr ? pCategory->GetSpeed() : 0.0f;
    // Both points share the plane's coordinates, so their difference needs no transform. This
    // distance stands only while no target has a world matrix.
    float fDistance = (m_vTargetPos - m_vSourcePos).Length();
    float fSpeed = fBaseSpeed;
    if (TActor* pTarget = GetTarget(); pTarget != nullptr && pTarget->GetWorldTransform() != nullptr) {
        const TMatrix mPlane = PlaneTransform(TGameLevel::GetCurrentGamePlane());
        // The target's position is in world space, so the source point has to be brought there
        // before the two are subtracted.
        const TVector3 vDelta = TVector3(pTarget->GetWorldTransform()->pos) - mPlane.TransformPoint(m_vSourcePos);
        fDistance = vDelta.Length();
        TMatrix mPlaneInverse;
        mPlaneInverse.Invert(mPlane);
        // The depth difference, along the plane's normal.
        const float fDepth = std::fabs(mPlaneInverse.TransformVector(vDelta).z);
        // A full speed-up reached at no depth at all applies at every depth.
        const float fFullDepth = GetMaxZDistanceBulletSpeedup();
        const float fFactor = fFullDepth > 0.0f ? std::clamp(fDepth / fFullDepth, 0.0f, 1.0f) : 1.0f;
        // With a Speed of 20, a speed-up of 0.5 and a full depth of 40, a target 10 deep gives a
        // factor of 0.25 and a speed of 0.25 * 0.5 * 20 + 20 = 22.5. From a depth of 40 on it is
        // 30.
        fSpeed = fFactor * GetDepthBulletSpeedup() * fBaseSpeed + fBaseSpeed;
    }
    m_fBulletTimeToTarget = fSpeed == 0.0f ? NO_FLIGHT_TIME : fDistance / fSpeed;
}

void THomingBulletActor::UpdateSelf(float fFrameTime)
{
    const TMatrix mPlane = PlaneTransform(TGameLevel::GetCurrentGamePlane());
    const TVector3 vStart = mPlane.TransformPoint(m_vSourcePos);
    TVector3 vEnd = mPlane.TransformPoint(m_vTargetPos);
    if (TActor* pTarget = GetTarget()) {
        // The target moves first, so the bullet aims at where it is in this frame.
        pTarget->Update(fFrameTime);
        if (const RwMatrix* pTargetWorld = pTarget->GetWorldTransform())
            vEnd = pTargetWorld->pos;
    }
    // Time 0 leaves no way to go: the bullet stands at its end.
    const float fWay = m_fBulletTimeToTarget > 0.0f ? GetCurTime() / m_fBulletTimeToTarget : 1.0f;
    if (const RwMatrix* pLocal = GetLocalTransform()) {
        // Starts from a copy of the local matrix so that only the position changes and the
        // rotation and scale stay.
        TMatrix mPlaced;
        mPlaced.Assign(*pLocal);
        // The share is not clamped: 1 second into a 2-second flight is 0.5 of the way, 3 seconds
        // is 1.5 ways, past the end.
        mPlaced.GetPos() = vStart + (vEnd - vStart) * fWay;
        SetLocalTransform(&mPlaced);
        SyncParticle();
    }
    TBulletActor::UpdateSelf(fFrameTime);
}

void THomingBulletActor::OnTargetDestructed(TActor*)
{
    // The dependency is removed while the pointer still names the target; after the reset there
    // would be nothing to pass.
    if (TActor* pTarget = GetTarget())
        RemoveDependency(pTarget);
    m_pTarget.Reset();
}
