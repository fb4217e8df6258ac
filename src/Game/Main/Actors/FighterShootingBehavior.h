#pragma once
// TFighterShootingBehavior: the frame step that turns a fighter's intentions into shots. There is
// one per fighter, linked by the package to its fighter, its bullet target handler and its rocket
// targeting controller. Each frame it lets the target handler fire the shot requested in the
// previous frame, runs the fighter's input controller for aiming and the secondary weapon, passes
// a pending primary-fire request to the target handler, charges rockets while the secondary
// weapon is on and a target is held, and spawns the explosion of a fighter's death.
//
// A primary shot takes two frames: the request goes to the target handler in the frame it is
// made (once the fighter may fire), that frame's collision pass finds the enemy under the aim,
// and the bullet leaves at the start of the next frame's step. Requests made while one is
// pending are dropped: the first direction wins.
//
// Rockets charge while the same target stays locked: one at once (with the lock sound), then one
// more each AddRocketDelay seconds, at most one a frame, up to MaxRockets, each with the load
// sound. Losing the target for a frame makes the next lock a new one. The input controller fires
// the charged count as a fan; neither the salvo nor switching the weapon off resets it. The
// target of the previous frame (OldTarget) is let go when it dies, through the handler
// "OnOldTargetDestructed": an enemy destroyed after the frame's charge is deleted at the frame's
// end, before the next charge could notice.
#include "Game/Engine/ActorSystem/ActivityContainer.h"
#include "Game/Engine/ActorSystem/Actor.h"
#include "Game/Main/Actors/BulletTargetHandler.h"
#include "Game/Main/Actors/FighterActor.h"
#include "Game/Main/Actors/RocketTargetingController.h"
#include "TAV/Core/EventHandler.h"
#include "TAV/Core/RawPtr.h"
#include "TAV/Core/Vector2.h"
#include "TAV/Sound/SoundSource.h"

#include <cstdint>

class TFighterShootingBehavior : public TActivityContainer {
    TAV_DECLARE_CLASS(TFighterShootingBehavior);
    // The container's part, then "Fighter", "BulletTargetHandler", "RocketTargetingController",
    // "SecondaryWeaponActive", "AddRocketTimer", "AddRocketDelay", "NrRocketsToSpawn",
    // "MaxRockets" and "SSLoadRocket". The pending request and OldTarget, with its handler,
    // belong to the running frame and are not stored.
    TAV_DECLARE_FIELDS();

public:
    // Binds "OnOldTargetDestructed".
    TFighterShootingBehavior();

    // The activity's initialisation, then a page in the debug menu and the load sound, the
    // sound source "SS_LoadRocket.sound" (silent when there is none).
    void Initialize(bool bPropertiesRead) override;
    // Names, at its line, a ParentActivity that the package left unset.
    void Check(IErrorReporter* pReporter) override;
    // The frame: the target handler's shot, the input controller, the pending request, the
    // rocket charge, the death's explosion (also while dead), then the container's step.
    void UpdateSelf(float fFrameTime) override;
    // The rocket marker; the children are not drawn.
    void Render() override;

    // The input controller asks for a primary shot along the aim stick (x, y).
    void RequestFire(float fX, float fY);
    // The secondary weapon's switch; shows or hides the rocket marker with it.
    void SetSecondaryWeaponActive(bool bActive);
    bool GetSecondaryWeaponActive() const { return m_bSecondaryWeaponActive; }
    // Draws the target handler's aiming triangle; a debugging aid.
    void DrawTargetDebug();

    // NULL when unset or dead.
    TFighterActor* GetFighter() const { return m_pFighter.GetLivePtr(); }
    void SetFighter(TFighterActor* pFighter) { m_pFighter.Assign(pFighter); }
    TBulletTargetHandler* GetBulletTargetHandler() const { return m_pBulletTargetHandler.GetLivePtr(); }
    void SetBulletTargetHandler(TBulletTargetHandler* pHandler) { m_pBulletTargetHandler.Assign(pHandler); }
    TRocketTargetingController* GetRocketTargetingController() const { return m_pRocketTargetingController.GetLivePtr(); }
    void SetRocketTargetingController(TRocketTargetingController* pController)
    {
        m_pRocketTargetingController.Assign(pController);
    }
    bool GetBulletFireRequest() const { return m_bBulletFireRequest; }
    void SetBulletFireRequest(bool bRequest) { m_bBulletFireRequest = bRequest; }
    // The requested direction, as the stick gave it.
    const TVector2& GetFireDirection() const { return m_vFireDirection; }
    TActor* GetOldTarget() const { return m_pOldTarget.GetLivePtr(); }
    // Moves the handler's subscription from the old target's "DestructedEvent" to the new one's.
    void SetOldTarget(TActor* pTarget);
    // Handler "OnOldTargetDestructed" (signature "MActorDestructed"): OldTarget becomes NULL.
    void OnOldTargetDestructed(TActor* pActor);
    float GetAddRocketTimer() const { return m_fAddRocketTimer; }
    void SetAddRocketTimer(float fTime) { m_fAddRocketTimer = fTime; }
    float GetAddRocketDelay() const { return m_fAddRocketDelay; }
    void SetAddRocketDelay(float fDelay) { m_fAddRocketDelay = fDelay; }
    int32_t GetNrRocketsToSpawn() const { return m_nNrRocketsToSpawn; }
    void SetNrRocketsToSpawn(int32_t nCount) { m_nNrRocketsToSpawn = nCount; }
    int32_t GetMaxRockets() const { return m_nMaxRockets; }
    void SetMaxRockets(int32_t nCount) { m_nMaxRockets = nCount; }
    TSoundSource* GetSSLoadRocket() const { return m_pSSLoadRocket.GetLivePtr(); }
    void SetSSLoadRocket(TSoundSource* pSound) { m_pSSLoadRocket.Assign(pSound); }

private:
    // The handler, asserting when code made the behaviour without one.
    TBulletTargetHandler* FollowBulletTargetHandler() const;
    // One frame of charging rockets on the controller's target of the previous frame, then a new
    // search under the marker.
    void ChargeRockets(float fFrameTime);
    // Plays the sound when there is one.
    static void PlayIfSet(TSoundSource* pSound);

    TRawPtr<TFighterActor> m_pFighter;
    TRawPtr<TBulletTargetHandler> m_pBulletTargetHandler;
    TRawPtr<TRocketTargetingController> m_pRocketTargetingController;
    bool m_bBulletFireRequest = false;
    bool m_bSecondaryWeaponActive = false;
    bool m_bReadFromPackage = false;
    TRawPtr<TActor> m_pOldTarget;
    TEventHandler m_OnOldTargetDestructed;
    float m_fAddRocketTimer = 0.0f;
    float m_fAddRocketDelay = 0.3f;
    int32_t m_nNrRocketsToSpawn = 0;
    int32_t m_nMaxRockets = 5;
    TRawPtr<TSoundSource> m_pSSLoadRocket;
    TVector2 m_vFireDirection{0.0f, 0.0f};
};
