#pragma once
// TFighterActor: the player's ship. One flies for each player, carried by the game plane in its
// fighter list: its local transform is its position in the plane's frame, inside the plane's
// camera zone. A fighter that is not enabled sits out the game: its body is hidden, its collision
// object off, and the plane neither moves nor updates it.
//
// An enabled fighter lives through phases: after a revive it is protected for "HitDisplayTime"
// seconds, blinking every "BlinkTime" seconds, not hit by anything and not firing; then it is
// active, visible, hit and firing; once dead it stays down for "DeadTime" seconds and revives
// into the protected phase. Its shooting behaviour reads its flags, the head-up display its
// health, lives, mutation and enabled flag.
//
// Its scene element is the body that shows it, a TSceneBody.
#include "Game/Engine/ActorSystem/PhysicalActor.h"
#include "Game/Main/Actors/MutationLevel.h"
#include "TAV/Core/Event.h"
#include "TAV/Core/OwnedPtr.h"
#include "TAV/Core/RawPtr.h"
#include "TAV/Core/StaticId.h"
#include "TAV/Sound/SoundSource.h"

#include <cstdint>

class TInputControllerFighter;
class TPickupActor;
class TSceneBody;

class TFighterActor : public TPhysicalActor {
    TAV_DECLARE_CLASS(TFighterActor);
    // The physical actor's part, then "InputController", "PlayerIndex", "EngineSound",
    // "ExplosionSound", "HitDisplayTime", "BlinkTime", "DeadTime", "IsEnabled", "IsGodMode",
    // "HasUnlimitedLives", "NumLivesLeft", "PickupSound" and "MutationLevel". The other properties
    // are the phase state of a running game, which neither packages nor snapshots carry.
    TAV_DECLARE_FIELDS();

public:
    // A life pickup adds no life beyond this count.
    static constexpr int32_t MAX_LIVES = 4;

    // The fighter starts with a mutation level of its own, unnamed, which dies with it.
    TFighterActor();

    // Joins the debug menu, takes the sound source "SS_Explosion01.sound" as its explosion sound,
    // asserts its input controller, shows its body as it is enabled and, enabled, revives into
    // the protected phase.
    void Initialize(bool bPropertiesRead) override;
    void CollectCookies(TCookieList* pCookies) override;
    // The controller's movement while input-controlled, the dead timer while not alive, the hit
    // timers, then the physical actor's step.
    void UpdateSelf(float fFrameTime) override;

    // Switches the collision object and the body's visibility with the flag.
    void SetIsEnabled(bool bEnabled);
    bool GetIsEnabled() const { return m_bIsEnabled; }

    // Into the protected phase: alive, moved by its controller, full health, not yet hit or firing.
    void Revive();
    // While enabled: counts the time since death and revives once it exceeds DeadTime.
    void UpdateDeadTimer(float fFrameTime);
    // Counts the time since the revive: blinks during the protected phase, at most one toggle per
    // frame, and afterwards shows the body and lets hits and fire follow being alive.
    void UpdateHitTimers(float fFrameTime);
    // While alive and hit-able: an enemy bullet, an enemy on the game plane or a contact without
    // another object kills the fighter; a pickup is collected and ends.
    void OnCollision(TCollisionObject* pOther) override;
    // Unless in god mode: down with its explosion sound and event, the shooting behaviour's
    // explosion to come, every enemy below the level exploded and, unless lives are unlimited, a
    // life less; the last life disables the fighter. pOther, what hit it, plays no part.
    void Die(TCollisionObject* pOther);
    // The pickup's sound, then by the pickup's category: a mechanic or organic mutation or a life
    // (never more than MAX_LIVES); the pickup is marked as garbage.
    void CollectPickup(TPickupActor* pPickup);

    // Hands the frame's movement to an enabled collision object for the frame's collision pass;
    // the game plane calls it once it has moved.
    void SetupCollisionForSimulation();
    // The outline of the collision sphere in the game plane, while enabled.
    void DrawCollisionCircle();

    // The body that shows the fighter; NULL when the scene element is no body.
    TSceneBody* GetBody() const;

    // NULL when unset or dead.
    TInputControllerFighter* GetInputController() const;
    void SetInputController(TInputControllerFighter* pController);
    // Whether a package read the fighter: a controller it left unset was named at its line.
    bool GetReadFromPackage() const { return m_bReadFromPackage; }
    int32_t GetPlayerIndex() const { return m_nPlayerIndex; }
    void SetPlayerIndex(int32_t nIndex) { m_nPlayerIndex = nIndex; }
    TSoundSource* GetEngineSound() const { return m_pEngineSound.GetLivePtr(); }
    void SetEngineSound(TSoundSource* pSound) { m_pEngineSound.Assign(pSound); }
    TSoundSource* GetExplosionSound() const { return m_pExplosionSound.GetLivePtr(); }
    void SetExplosionSound(TSoundSource* pSound) { m_pExplosionSound.Assign(pSound); }
    float GetHitDisplayTime() const { return m_fHitDisplayTime; }
    void SetHitDisplayTime(float fTime) { m_fHitDisplayTime = fTime; }
    float GetBlinkTime() const { return m_fBlinkTime; }
    void SetBlinkTime(float fTime) { m_fBlinkTime = fTime; }
    float GetDeadTime() const { return m_fDeadTime; }
    void SetDeadTime(float fTime) { m_fDeadTime = fTime; }
    float GetCurHitTime() const { return m_fCurHitTime; }
    void SetCurHitTime(float fTime) { m_fCurHitTime = fTime; }
    float GetCurBlinkTime() const { return m_fCurBlinkTime; }
    void SetCurBlinkTime(float fTime) { m_fCurBlinkTime = fTime; }
    float GetCurDeadTime() const { return m_fCurDeadTime; }
    void SetCurDeadTime(float fTime) { m_fCurDeadTime = fTime; }
    bool GetVisibilityToggle() const { return m_bVisibilityToggle; }
    void SetVisibilityToggle(bool bVisible) { m_bVisibilityToggle = bVisible; }
    bool GetIsAlive() const { return m_bIsAlive; }
    void SetIsAlive(bool bAlive) { m_bIsAlive = bAlive; }
    bool GetIsCollision() const { return m_bIsCollision; }
    void SetIsCollision(bool bCollision) { m_bIsCollision = bCollision; }
    bool GetIsFiring() const { return m_bIsFiring; }
    void SetIsFiring(bool bFiring) { m_bIsFiring = bFiring; }
    bool GetIsInputControlled() const { return m_bIsInputControlled; }
    void SetIsInputControlled(bool bControlled) { m_bIsInputControlled = bControlled; }
    bool GetIsGodMode() const { return m_bIsGodMode; }
    void SetIsGodMode(bool bGodMode) { m_bIsGodMode = bGodMode; }
    bool GetHasUnlimitedLives() const { return m_bHasUnlimitedLives; }
    void SetHasUnlimitedLives(bool bUnlimited) { m_bHasUnlimitedLives = bUnlimited; }
    int32_t GetNumLivesLeft() const { return m_nNumLivesLeft; }
    void SetNumLivesLeft(int32_t nLives) { m_nNumLivesLeft = nLives; }
    bool GetStartExplosion() const { return m_bStartExplosion; }
    void SetStartExplosion(bool bStart) { m_bStartExplosion = bStart; }
    TSoundSource* GetPickupSound() const { return m_pPickupSound.GetLivePtr(); }
    void SetPickupSound(TSoundSource* pSound) { m_pPickupSound.Assign(pSound); }
    TMutationLevel* GetMutationLevel() const { return m_pMutationLevel.GetLivePtr(); }
    void SetMutationLevel(TMutationLevel* pMutationLevel) { m_pMutationLevel.Assign(pMutationLevel); }

    // Fired at each death with the fighter.
    TEvent<TFighterActor*> m_FighterDestructedEvent;

private:
    TRawPtr<TInputControllerFighter> m_pInputController;
    int32_t m_nPlayerIndex = -1;
    TRawPtr<TSoundSource> m_pEngineSound;
    TRawPtr<TSoundSource> m_pExplosionSound;
    float m_fHitDisplayTime = 0.5f;
    float m_fBlinkTime = 0.04f;
    float m_fDeadTime = 1.0f;
    float m_fCurHitTime = 99999.0f;
    float m_fCurBlinkTime = 0.0f;
    float m_fCurDeadTime = 0.0f;
    bool m_bVisibilityToggle = true;
    bool m_bIsAlive = false;
    bool m_bIsCollision = false;
    bool m_bIsFiring = false;
    bool m_bIsInputControlled = false;
    bool m_bIsEnabled = false;
    bool m_bIsGodMode = false;
    bool m_bHasUnlimitedLives = false;
    int32_t m_nNumLivesLeft = 3;
    bool m_bStartExplosion = false;
    bool m_bReadFromPackage = false;
    TRawPtr<TSoundSource> m_pPickupSound;
    TRawPtr<TMutationLevel> m_pMutationLevel;
    // The mutation level the fighter made for itself.
    TOwnedPtr<TMutationLevel> m_pOwnMutationLevel;
};
