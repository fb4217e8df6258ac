/*
 * Flies a rocket from its emitter to its target on a curve computed afresh each frame from the
 * elapsed share of the flight time, not by adding up steps. Start records the launch frame, the
 * sideways factor and the zero of the clock, and UpdateSelf feeds these to UpdatePosition and then
 * UpdateOrientation. The target's last position is kept as state, so the curve still has an end
 * after the target dies. The flight ends in the garbage, either by time or by a collision with the
 * target.
 */
#include "Game/Main/Actors/RocketActor.h"

#include "Game/Main/Actors/EnemyFinderTriangle.h"
#include "Game/Main/Actors/GameLevel.h"
#include "Game/Main/Actors/GamePlaneActor.h"
#include "Game/Main/SceneElements/FlowMarker.h"
#include "Game/SolidSupport/CollisionObject.h"
#include "TAV/Core/Cast.h"
#include "TAV/Core/EventKind.h"
#include "TAV/Core/Garbage.h"
#include "TAV/Design/EventHandlerValue.h"
#include "TAV/Design/FieldExchange.h"
#include "TAV/Design/PropertyBlock.h"

#include <algorithm>
#include <cmath>

namespace {

// The constructor binds its handler to entry 0, so that entry must stay first; the null entry
// closes the table.
const TMethodEntry s_aRocketMethods[] = {
    MethodEntry("OnTargetDestructed", "MActorDestructed", &TRocketActor::OnTargetDestructed),
    {nullptr, nullptr, nullptr, nullptr},
};

constexpr float HALF_PI = 1.5707964f;

} // namespace

TAV_IMPLEMENT_CLASS_WITH_TABLES(TRocketActor, TPhysicalActor, FACTORY_PRIORITY_ACTOR, 1, s_aRocketMethods, nullptr);
TAV_IMPLEMENT_FIELDS(TRocketActor, TPhysicalActor);

TAV_PROPERTIES(TRocketActor) {
    TAV_PROPERTY(POINTER, "Emitter", GetEmitter, SetEmitter);
    TAV_PROPERTY(POINTER, "Target", GetTarget, SetTarget);
    TAV_PROPERTY(REAL, "LifeTime", GetLifeTime, SetLifeTime);
    TAV_PROPERTY(REAL, "InitialAngle", GetInitialAngle, SetInitialAngle);
    TAV_PROPERTY(MATRIX, "InitialEmitterLTransform", GetInitialEmitterLTransform, SetInitialEmitterLTransform);
    TAV_PROPERTY(REAL, "Velocity", GetVelocity, SetVelocity);
    TAV_PROPERTY(POINTER, "SoundSource", GetSoundSource, SetSoundSource);
    TAV_PROPERTY(REAL, "CurTime", GetCurTime, SetCurTime);
    TAV_PROPERTY(REAL, "TimeToTarget", GetTimeToTarget, SetTimeToTarget);
    TAV_PROPERTY(REAL, "SideMovement", GetSideMovement, SetSideMovement);
    TAV_PROPERTY(REAL, "ForwardSpeed", GetForwardSpeed, SetForwardSpeed);
    TAV_PROPERTY(REAL, "MaxSideSpeed", GetMaxSideSpeed, SetMaxSideSpeed);
    TAV_PROPERTY(REAL, "MaxAngleSpeedScale", GetMaxAngleSpeedScale, SetMaxAngleSpeedScale);
    TAV_PROPERTY(REAL, "MaxXAngle", GetMaxXAngle, SetMaxXAngle);
    TAV_PROPERTY(REAL, "MaxYAngle", GetMaxYAngle, SetMaxYAngle);
}

TRocketActor::TRocketActor() : m_OnTargetDestructed(this, s_aRocketMethods[0].m_pMethod) {}

// The clock, the flight time and the sideways factor are left out; Start zeroes the clock and
// measures the factor again after reading.
template <class TArchive>
void TRocketActor::ExchangeProperties(TArchive* pArchive)
{
    ExchangeNamedValue(pArchive, "Emitter", m_pEmitter);
    ExchangeNamedValue(pArchive, "Target", m_pTarget);
    ExchangeNamedValue(pArchive, "LifeTime", m_fLifeTime);
    ExchangeNamedValue(pArchive, "InitialAngle", m_fInitialAngle);
    ExchangeNamedValue(pArchive, "InitialEmitterLTransform", m_mInitialEmitterLTransform);
    ExchangeNamedValue(pArchive, "Velocity", m_fVelocity);
    ExchangeNamedValue(pArchive, "SoundSource", m_pSoundSource);
    ExchangeNamedValue(pArchive, "ForwardSpeed", m_fForwardSpeed);
    ExchangeNamedValue(pArchive, "MaxSideSpeed", m_fMaxSideSpeed);
    ExchangeNamedValue(pArchive, "MaxAngleSpeedScale", m_fMaxAngleSpeedScale);
    ExchangeNamedValue(pArchive, "MaxXAngle", m_fMaxXAngle);
    ExchangeNamedValue(pArchive, "MaxYAngle", m_fMaxYAngle);
    ExchangeNamedValue(pArchive, "OnTargetDestructed", m_OnTargetDestructed);
}

// The base comes first because Start already asks for the rocket's world transform.
void TRocketActor::Initialize(bool bPropertiesRead)
{
    TPhysicalActor::Initialize(bPropertiesRead);
    Start();
}

void TRocketActor::Start()
{
    if (TActor* pTarget = GetTarget()) {
        AddDependency(pTarget);
        m_OnTargetDestructed.FindOrSubscribe(&pTarget->m_DestructedEvent);
    }
    if (TGamePlaneActor* pGamePlane = TGameLevel::GetCurrentGamePlane())
        AddDependency(pGamePlane);

    // Without an emitter the launch frame keeps the value it was given or read with.
    if (TActor* pEmitter = m_pEmitter.Get()) {
        if (const RwMatrix* pEmitterLocal = pEmitter->GetLocalTransform()) {
            // Turned about the emitter's up axis through the plane's origin: the start point turns
            // with the direction.
            m_mInitialEmitterLTransform.Assign(*pEmitterLocal);
            // The axis is copied out first, since the rotation rewrites the matrix it comes from.
            const TVector3 vUp = m_mInitialEmitterLTransform.GetUp();
            RwMatrixRotate(&m_mInitialEmitterLTransform, &vUp, m_fInitialAngle, rwCOMBINEPOSTCONCAT);
        }
    }
    // Measured once at launch: a target that later crosses to the other side does not change the
    // sideways drift, only the pull towards it.
    ComputeSideMovement();

    if (TSoundSource* pSound = GetSoundSource()) {
        // The sound is placed before it plays, so that it is heard from the launch point from the
        // start.
        if (const RwMatrix* pWorld = GetWorldTransform())
            pSound->SetPosition(&pWorld->pos);
        pSound->Play();
    }
    m_fCurTime = 0.0f;
}

// When either transform is missing the factor stays as it was; at its default of 0 the free flight
// has no sideways drift.
void TRocketActor::ComputeSideMovement()
{
    TActor* pEmitter = m_pEmitter.Get();
    TActor* pTarget = m_pTarget.Get();
    const RwMatrix* pEmitterWorld = pEmitter != nullptr ? pEmitter->GetWorldTransform() : nullptr;
    const RwMatrix* pTargetWorld = pTarget != nullptr ? pTarget->GetWorldTransform() : nullptr;
    if (pEmitterWorld == nullptr || pTargetWorld == nullptr)
        return;
    TVector3 vDirection;
    vDirection.SetDifference(pTargetWorld->pos, pEmitterWorld->pos);
    vDirection.Normalize();
    // Maps the cosine between the emitter's forward axis and the target direction from 1..-1 to
    // 0..1. Straight ahead gives 1 - 2/2 = 0, square to the side 1 - 1/2 = 0.5, straight behind 1
    // - 0/2 = 1. The sign added below tells the side.
    m_fSideMovement = 1.0f - (RwV3dDotProduct(&pEmitterWorld->at, &vDirection) + 1.0f) / 2.0f;
    if (RwV3dDotProduct(&pEmitterWorld->right, &vDirection) < 0.0f)
        m_fSideMovement = -m_fSideMovement;
}

void TRocketActor::UpdateSelf(float fFrameTime)
{
    m_fCurTime += fFrameTime;
    // This test also guards the division in UpdatePosition: with a flight time of 0 the rocket
    // ends here, and past this point the elapsed share stays below 1.
    if (m_fCurTime >= m_fTimeToTarget) {
        // The base step below still runs in this frame, so marking the rocket must leave it usable
        // until then.
        MarkAsGarbage(this);
    } else if (const RwMatrix* pLocal = GetLocalTransform(); pLocal != nullptr && (m_bTargetSeen || GetTarget() != nullptr)) {
        // The body hangs under the scene root: its local transform is its world transform.
        TMatrix mRocket;
        mRocket.Assign(*pLocal);
        // The position is worked out before the turn, and UpdateOrientation writes both into the
        // matrix.
        UpdateOrientation(mRocket, UpdatePosition());
        SetLocalTransform(&mRocket);
    }
    TPhysicalActor::UpdateSelf(fFrameTime);
}

TVector3 TRocketActor::UpdatePosition()
{
    if (TActor* pTarget = GetTarget()) {
        if (const RwMatrix* pTargetWorld = pTarget->GetWorldTransform()) {
            m_vLastTargetPosition = pTargetWorld->pos;
            m_bTargetSeen = true;
        }
    }
    const float fU = m_fCurTime / m_fTimeToTarget;
    const float fPhi = fU * HALF_PI;
    const float fRise = std::clamp(std::sin(fPhi), 0.0f, 1.0f);
    const float fPull = std::clamp(1.0f - std::cos(fPhi), 0.0f, 1.0f);

    const TMatrix& mInitial = m_mInitialEmitterLTransform;
    TVector3 vLeg = mInitial.GetAt() * m_fForwardSpeed;
    // The drift grows with time as well as with the rise. With the defaults, a target square to
    // the right (0.5) adds 0.4 * 0.5 * 0.5 = 0.1 along the right axis at half time, before the
    // rise scales the leg.
    vLeg.AddScaled(mInitial.GetRight(), m_fMaxSideSpeed * m_fSideMovement * fU);
    TVector3 vFree = mInitial.GetPos();
    vFree.AddScaled(vLeg, fRise);

    TMatrix mPlane;
    if (TGamePlaneActor* pGamePlane = TGameLevel::GetCurrentGamePlane())
        if (const RwMatrix* pPlaneWorld = pGamePlane->GetWorldTransform())
            mPlane.Assign(*pPlaneWorld);
    // The free flight is reckoned in the plane's space and carried to the world by the plane's
    // present transform, so the rocket travels along with the moving plane. The target position is
    // already in world space and must be blended in after this step.
    TVector3 vPosition = mPlane.TransformPoint(vFree);
    TVector3 vToTarget;
    vToTarget.SetDifference(m_vLastTargetPosition, vPosition);
    vPosition.AddScaled(vToTarget, fPull);
    return vPosition;
}

void TRocketActor::UpdateOrientation(TMatrix& mRocket, const RwV3d& vPosition)
{
    TMatrix mFlow;
    if (TGamePlaneActor* pGamePlane = TGameLevel::GetCurrentGamePlane())
        if (TFlowMarker* pMarker = pGamePlane->GetFlowMarker())
            mFlow.Assign(pMarker->GetFlowMatrix());
    TMatrix mFlowInverse;
    mFlowInverse.Invert(mFlow);
    // Seen in the flow's frame, the velocity gives the same tilt whichever way the flow is
    // heading.
    const TVector3 vVelocity = mFlowInverse.TransformVector(GetWorldVelocity());
    // The tilt grows linearly up to the speed scale and then stays at its limit. With the
    // defaults, a sideways speed of 0.15 gives 0.15 / 0.3 * 50 = 25 degrees, and 0.3 or more gives
    // 50.
    const float fYaw = std::clamp(vVelocity.x / m_fMaxAngleSpeedScale, -1.0f, 1.0f) * m_fMaxYAngle;
    const float fPitch = std::clamp(vVelocity.y / m_fMaxAngleSpeedScale, -1.0f, 1.0f) * m_fMaxXAngle;

    // The turns are about axes through the origin; the position is put back afterwards.
    mRocket.GetRight() = mFlow.GetRight();
    mRocket.GetUp() = mFlow.GetUp();
    mRocket.GetAt() = mFlow.GetAt();
    mRocket.GetPos() = TVector3::Zero;
    RwMatrixRotate(&mRocket, &TVector3::UnitY, fYaw, rwCOMBINEPOSTCONCAT);
    // Taken after the yaw, so the pitch turns about the rocket's own right axis and not the
    // flow's.
    const TVector3 vRight = mRocket.GetRight();
    RwMatrixRotate(&mRocket, &vRight, -fPitch, rwCOMBINEPOSTCONCAT);
    mRocket.GetPos() = vPosition;
}

// The last seen position is left alone, so UpdatePosition goes on aiming at it.
void TRocketActor::OnTargetDestructed(TActor* pActor)
{
    RemoveDependency(pActor);
    m_pTarget.Reset();
}

void TRocketActor::OnCollision(TCollisionObject* pOther)
{
    if (pOther == nullptr)
        return;
    ICollisionObserver* pOtherObserver = pOther->GetObserver();
    if (!TAV_ASSERT(pOtherObserver != NULL))
        return;
    TActor* pActor = Cast<TActor>(pOtherObserver);
    // The null test matters: once the target is dead GetTarget gives NULL, and an observer that is
    // no actor would otherwise count as the target.
    if (pActor != nullptr && pActor == GetTarget())
        MarkAsGarbage(this);
}

// The other object goes first and the rocket's own second, the same order as in the targeting
// controller.
std::unique_ptr<TCollisionPair> TRocketActor::CreateCollisionPair(TCollisionObject* pOther)
{
    return EnemyFinderTriangle::PairWithEnemy(pOther, GetCollisionObject());
}
