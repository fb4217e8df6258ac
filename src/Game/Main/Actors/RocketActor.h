#pragma once
// TRocketActor: one homing rocket of a fighter's secondary weapon. The fighter's input controller
// makes it with a body (the model "RocketClumpAsset" under the scene root), a tiny collision
// sphere, its target, the fighter as emitter, a sound, a flight time and the rocket's angle in
// the fan. It flies for exactly TimeToTarget seconds on a curve that leaves the fighter in the
// direction of its fan angle and ends on the target, its nose turned with its velocity in the
// flow's frame; it disappears when it touches its target or when its flight time is over.
//
// The damage is dealt by the enemy: an enemy hit by a rocket whose Target it is loses the
// rocket's Impact. The rocket touches nothing but its own target. When the target dies in
// flight the rocket flies on to where the target was last seen and ends with its flight time.
//
// Angles here are plain reals in degrees (InitialAngle, MaxXAngle, MaxYAngle).
#include "Game/Engine/ActorSystem/PhysicalActor.h"
#include "TAV/Core/EventHandler.h"
#include "TAV/Core/Matrix.h"
#include "TAV/Core/RawPtr.h"
#include "TAV/Core/Vector3.h"
#include "TAV/Sound/SoundSource.h"

class TRocketActor : public TPhysicalActor {
    TAV_DECLARE_CLASS(TRocketActor);
    // The physical actor's part, then "Emitter", "Target", "LifeTime", "InitialAngle",
    // "InitialEmitterLTransform", "Velocity", "SoundSource", "ForwardSpeed", "MaxSideSpeed",
    // "MaxAngleSpeedScale", "MaxXAngle", "MaxYAngle" and the handler "OnTargetDestructed".
    // CurTime, TimeToTarget and SideMovement belong to one flight and are not stored.
    TAV_DECLARE_FIELDS();

public:
    // Binds "OnTargetDestructed".
    TRocketActor();

    // The physical actor's initialisation, then Start.
    void Initialize(bool bPropertiesRead) override;
    // The launch: follows the target (updated before the rocket, its death heard), follows the
    // game plane, takes the emitter's place in the plane turned by the fan angle, measures how
    // far the target lies to the side, places and plays the sound, and starts the clock.
    void Start();
    // Counts the flight time; once it is over the rocket goes to the garbage, otherwise it moves
    // along its curve and turns its nose. Then the physical actor's step.
    void UpdateSelf(float fFrameTime) override;

    // SideMovement from where the target lies seen from the emitter: 0 straight ahead, 1 straight
    // behind, negative to the emitter's left.
    void ComputeSideMovement();
    // The curve point of the current time: the free flight along the fan direction, carried by
    // the game plane, drawn onto the target more and more towards the end; exactly on the target
    // when the flight time is over.
    TVector3 UpdatePosition();
    // The flow's frame turned by the velocity seen in that frame (yaw and pitch up to MaxYAngle
    // and MaxXAngle), placed at vPosition.
    void UpdateOrientation(TMatrix& mRocket, const RwV3d& vPosition);

    // The target died: the rocket stops following it and flies on to where it was last seen.
    void OnTargetDestructed(TActor* pActor);

    // The rocket touches its own target only; touching it, it goes to the garbage.
    void OnCollision(TCollisionObject* pOther) override;
    std::unique_ptr<TCollisionPair> CreateCollisionPair(TCollisionObject* pOther) override;

    // NULL when unset or dead.
    TActor* GetEmitter() const { return m_pEmitter.GetLivePtr(); }
    void SetEmitter(TActor* pEmitter) { m_pEmitter.Assign(pEmitter); }
    TActor* GetTarget() const { return m_pTarget.GetLivePtr(); }
    // Before initialisation: the launch follows the target.
    void SetTarget(TActor* pTarget) { m_pTarget.Assign(pTarget); }
    // Stored only.
    float GetLifeTime() const { return m_fLifeTime; }
    void SetLifeTime(float fLifeTime) { m_fLifeTime = fLifeTime; }
    float GetInitialAngle() const { return m_fInitialAngle; }
    void SetInitialAngle(float fDegrees) { m_fInitialAngle = fDegrees; }
    const TMatrix& GetInitialEmitterLTransform() const { return m_mInitialEmitterLTransform; }
    void SetInitialEmitterLTransform(const RwMatrix& matrix) { m_mInitialEmitterLTransform.Assign(matrix); }
    // Stored only.
    float GetVelocity() const { return m_fVelocity; }
    void SetVelocity(float fVelocity) { m_fVelocity = fVelocity; }
    TSoundSource* GetSoundSource() const { return m_pSoundSource.GetLivePtr(); }
    void SetSoundSource(TSoundSource* pSound) { m_pSoundSource.Assign(pSound); }
    float GetCurTime() const { return m_fCurTime; }
    void SetCurTime(float fTime) { m_fCurTime = fTime; }
    float GetTimeToTarget() const { return m_fTimeToTarget; }
    void SetTimeToTarget(float fTime) { m_fTimeToTarget = fTime; }
    float GetSideMovement() const { return m_fSideMovement; }
    void SetSideMovement(float fSide) { m_fSideMovement = fSide; }
    float GetForwardSpeed() const { return m_fForwardSpeed; }
    void SetForwardSpeed(float fSpeed) { m_fForwardSpeed = fSpeed; }
    float GetMaxSideSpeed() const { return m_fMaxSideSpeed; }
    void SetMaxSideSpeed(float fSpeed) { m_fMaxSideSpeed = fSpeed; }
    float GetMaxAngleSpeedScale() const { return m_fMaxAngleSpeedScale; }
    void SetMaxAngleSpeedScale(float fScale) { m_fMaxAngleSpeedScale = fScale; }
    float GetMaxXAngle() const { return m_fMaxXAngle; }
    void SetMaxXAngle(float fDegrees) { m_fMaxXAngle = fDegrees; }
    float GetMaxYAngle() const { return m_fMaxYAngle; }
    void SetMaxYAngle(float fDegrees) { m_fMaxYAngle = fDegrees; }

    TEventHandler m_OnTargetDestructed;

private:
    TRawPtr<TActor> m_pEmitter;
    TRawPtr<TActor> m_pTarget;
    float m_fLifeTime = 6.0f;
    float m_fInitialAngle = 0.0f;
    TMatrix m_mInitialEmitterLTransform;
    float m_fVelocity = 1.0f;
    TRawPtr<TSoundSource> m_pSoundSource;
    float m_fCurTime = 0.0f;
    float m_fTimeToTarget = 1.5f;
    float m_fSideMovement = 0.0f;
    float m_fForwardSpeed = 1.0f;
    float m_fMaxSideSpeed = 0.4f;
    float m_fMaxAngleSpeedScale = 0.3f;
    float m_fMaxXAngle = 50.0f;
    float m_fMaxYAngle = 50.0f;
    // Where the target stood when it was last seen, in world space: the end of the curve once
    // the target died. A rocket that never saw a target stays where it is.
    TVector3 m_vLastTargetPosition{0.0f, 0.0f, 0.0f};
    bool m_bTargetSeen = false;
};
