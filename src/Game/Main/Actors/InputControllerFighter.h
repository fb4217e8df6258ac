#pragma once
// TInputControllerFighter: one player's pad at the controls of that player's fighter. It moves
// the fighter inside the game plane ("Scale" units per second at full stick) and banks it as it
// turns, asks the shooting behaviour for primary fire in the direction of the aim stick every
// "BulletFireDelay" seconds while the stick is pushed beyond "BulletAimTreshold", switches the
// rocket weapon on while its button is held (moving the rocket target marker with the aim stick
// meanwhile) and fires a fan of homing rockets at the locked target, at most one fan every
// "RocketFireInterval" seconds. The fire delay and the rocket interval are blended each update
// from the fighter's mutation level: half of each normalised level shifts the standard values
// towards the organic or the mechanic ones.
//
// It is no activity: the fighter runs UpdateMovement from its own step and the shooting
// behaviour runs Update from its step, both while the fighter is input-controlled. Which pad and
// which controls it reads come from the current player profile of the fighter's player index,
// bound once when the controller is initialised.
#include "Game/Main/Actors/KeyStickRamp.h"
#include "TAV/Core/ClassMacros.h"
#include "TAV/Core/Instance.h"
#include "TAV/Core/RawPtr.h"
#include "TAV/Input/InputAxis.h"
#include "TAV/Input/InputButton.h"

class TActor;
class TFighterActor;
class TFighterShootingBehavior;
class TGamePlaneActor;
class TInputManager;

class TInputControllerFighter : public TInstance {
    TAV_DECLARE_CLASS(TInputControllerFighter);
    // Every property in the order of the property block, but the two timers "RocketIntervalTimer"
    // and "ResetTargetPosTimer", which only a running game has.
    TAV_DECLARE_FIELDS();

public:
    // The instance's initialisation, then Start.
    void Initialize(bool bPropertiesRead) override;
    // Resets the timers and the banking and binds the six channels to the pad and controls of the
    // fighter's player profile. A player index beyond the current profiles (a player who is not
    // in this game) leaves the channels unbound, with a line on the debugger output.
    void Start();

    // Reads the movement stick, moves the fighter in the plane by it and banks it.
    void UpdateMovement(float fFrameTime);
    // Reads the aim stick and the two weapon buttons, then UpdateFireRates, UpdateAim and
    // UpdateRockets.
    void Update(float fFrameTime);

    // The fire delay and the rocket interval of the fighter's current mutation.
    void UpdateFireRates();
    // With the rocket weapon on, the aim stick moves the marker (keys standing in for the stick
    // speed it up gradually, TKeyStickRamp); otherwise it asks for primary fire once the fire
    // delay has passed, keeping the remainder so that the cadence holds.
    void UpdateAim(float fFrameTime);
    // Fires a fan at a fresh press of the rocket button once the interval has passed and a target
    // is locked; returns the marker to the centre a while after the weapon went off; switches the
    // weapon on the press and again on the release of its button.
    void UpdateRockets(float fFrameTime);
    // The charged rockets spread evenly from -90 to +90 degrees; one flies straight on.
    void FireRocketFan(float fFrameTime, TActor* pTarget);
    // One homing rocket from the fighter at the target, turned out by fAngle degrees.
    void FireRocket(float fFrameTime, TActor* pTarget, float fAngle);

    // The angle of rocket i of a fan of n, in degrees.
    static float RocketFanAngle(int nRockets, int i);

    // NULL when unset or dead.
    TGamePlaneActor* GetGamePlaneActor() const { return m_pGamePlaneActor.GetLivePtr(); }
    void SetGamePlaneActor(TGamePlaneActor* pGamePlane);
    TFighterActor* GetFighterActor() const { return m_pFighterActor.GetLivePtr(); }
    void SetFighterActor(TFighterActor* pFighter);
    TFighterShootingBehavior* GetFighterShootingBehavior() const;
    void SetFighterShootingBehavior(TFighterShootingBehavior* pBehavior);
    // Radians; 0 keeps the fighter level.
    float GetMaxTurnAngle() const { return m_fMaxTurnAngle; }
    void SetMaxTurnAngle(float fAngle) { m_fMaxTurnAngle = fAngle; }
    // Stored only.
    float GetMaxTurnThrust() const { return m_fMaxTurnThrust; }
    void SetMaxTurnThrust(float fThrust) { m_fMaxTurnThrust = fThrust; }
    float GetFighterScale() const { return m_fFighterScale; }
    void SetFighterScale(float fScale) { m_fFighterScale = fScale; }
    float GetScale() const { return m_fScale; }
    void SetScale(float fScale) { m_fScale = fScale; }
    float GetBulletFireTime() const { return m_fBulletFireTime; }
    void SetBulletFireTime(float fTime) { m_fBulletFireTime = fTime; }
    float GetBulletFireDelay() const { return m_fBulletFireDelay; }
    void SetBulletFireDelay(float fDelay) { m_fBulletFireDelay = fDelay; }
    float GetBulletAimTreshold() const { return m_fBulletAimTreshold; }
    void SetBulletAimTreshold(float fTreshold) { m_fBulletAimTreshold = fTreshold; }
    float GetRocketFireInterval() const { return m_fRocketFireInterval; }
    void SetRocketFireInterval(float fInterval) { m_fRocketFireInterval = fInterval; }
    float GetRocketIntervalTimer() const { return m_fRocketIntervalTimer; }
    void SetRocketIntervalTimer(float fTime) { m_fRocketIntervalTimer = fTime; }
    float GetStandardBulletFireDelay() const { return m_fStandardBulletFireDelay; }
    void SetStandardBulletFireDelay(float fDelay) { m_fStandardBulletFireDelay = fDelay; }
    float GetStandardRocketFireInterval() const { return m_fStandardRocketFireInterval; }
    void SetStandardRocketFireInterval(float fInterval) { m_fStandardRocketFireInterval = fInterval; }
    float GetOrganicBulletFireDelay() const { return m_fOrganicBulletFireDelay; }
    void SetOrganicBulletFireDelay(float fDelay) { m_fOrganicBulletFireDelay = fDelay; }
    float GetOrganicRocketFireInterval() const { return m_fOrganicRocketFireInterval; }
    void SetOrganicRocketFireInterval(float fInterval) { m_fOrganicRocketFireInterval = fInterval; }
    float GetMechanicBulletFireDelay() const { return m_fMechanicBulletFireDelay; }
    void SetMechanicBulletFireDelay(float fDelay) { m_fMechanicBulletFireDelay = fDelay; }
    float GetMechanicRocketFireInterval() const { return m_fMechanicRocketFireInterval; }
    void SetMechanicRocketFireInterval(float fInterval) { m_fMechanicRocketFireInterval = fInterval; }
    float GetResetTargetPosDelay() const { return m_fResetTargetPosDelay; }
    void SetResetTargetPosDelay(float fDelay) { m_fResetTargetPosDelay = fDelay; }
    // -1 once the marker went back to the centre, until the weapon is switched again.
    float GetResetTargetPosTimer() const { return m_fResetTargetPosTimer; }
    void SetResetTargetPosTimer(float fTime) { m_fResetTargetPosTimer = fTime; }
    float GetBankingAccelerationScale() const { return m_fBankingAccelerationScale; }
    void SetBankingAccelerationScale(float fScale) { m_fBankingAccelerationScale = fScale; }
    float GetBankingGlobalScale() const { return m_fBankingGlobalScale; }
    void SetBankingGlobalScale(float fScale) { m_fBankingGlobalScale = fScale; }

    // The banking angles about the plane's x and y axes, as the last movement left them.
    float GetBankingX() const { return m_fBankingX; }
    float GetBankingY() const { return m_fBankingY; }

private:
    // The application's input manager; asserts when there is none.
    static TInputManager* InputManager();
    // Whether the package that read the controller left its fighter, plane or shooting behaviour
    // unset: its load named each, and the controller stands idle without a further report.
    bool LacksALinkNamedAtLoad() const;

    TRawPtr<TGamePlaneActor> m_pGamePlaneActor;
    TRawPtr<TFighterActor> m_pFighterActor;
    TRawPtr<TFighterShootingBehavior> m_pFighterShootingBehavior;
    float m_fMaxTurnAngle = 0.0f;
    float m_fMaxTurnThrust = 0.0f;
    float m_fFighterScale = 1.6f;
    float m_fScale = 10.0f;
    float m_fBulletFireTime = 0.0f;
    float m_fBulletFireDelay = 0.1f;
    float m_fBulletAimTreshold = 0.15f;
    float m_fRocketFireInterval = 1.0f;
    float m_fRocketIntervalTimer = 0.0f;
    float m_fStandardBulletFireDelay = 0.1f;
    float m_fStandardRocketFireInterval = 1.0f;
    float m_fOrganicBulletFireDelay = 0.05f;
    float m_fOrganicRocketFireInterval = 0.5f;
    float m_fMechanicBulletFireDelay = 0.1f;
    float m_fMechanicRocketFireInterval = 1.0f;
    float m_fResetTargetPosDelay = 5.0f;
    float m_fResetTargetPosTimer = 0.0f;
    float m_fBankingAccelerationScale = 15.0f;
    float m_fBankingGlobalScale = 60.0f;

    TInputAxis m_MoveX;
    TInputAxis m_MoveY;
    TInputAxis m_AimX;
    TInputAxis m_AimY;
    TInputButton m_ActivateSecWeapon;
    TInputButton m_UseSecWeapon;
    // Whether keys stand in for the aim stick, as the last Update found, and the marker's speed
    // while they do.
    bool m_bAimFromKeyboard = false;
    TKeyStickRamp m_MarkerKeysX;
    TKeyStickRamp m_MarkerKeysY;
    float m_fBankingX = 0.0f;
    float m_fBankingY = 0.0f;
    bool m_bReadFromPackage = false;
};
