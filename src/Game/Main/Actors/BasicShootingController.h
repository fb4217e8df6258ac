#pragma once
// TBasicShootingController: the shooting AI that every enemy gets from its category unless the
// category supplies another. It aims at the game plane's first fighter, waits a first-shot delay
// and then fires one bullet every shot interval, both drawn per enemy from its category ("FirstShotDelay"
// plus up to "FirstShotDelayRand", "ShotInterval" plus up to "ShotIntervalRand"). Time counts only
// while the enemy is on the game plane and not too close to the fighter: close by, the count
// pauses; off the plane, the first-shot delay starts again. It fires at most once per frame,
// carrying the surplus time over. Once its target dies it waits until it is given a new one.
//
// States: WaitForFighter (until there is a target), WaitForFirstShot (entry clears the count),
// ShootingInterval.
#include "Game/Main/Actors/ShootingController.h"
#include "TAV/ActivityFramework/StateMachineInfo.h"

TAV_STATE_ID(BasicShootingController_StateWaitForFighter, "BasicShootingController_StateWaitForFighter");
TAV_STATE_ID(BasicShootingController_StateWaitForFirstShot, "BasicShootingController_StateWaitForFirstShot");
TAV_STATE_ID(BasicShootingController_StateShootingInterval, "BasicShootingController_StateShootingInterval");

class TBasicShootingController : public TShootingController {
    TAV_DECLARE_CLASS(TBasicShootingController);
    // The shooting controller's part, then "CurTime", "RandomizedShotInterval",
    // "RandomizedFirstShotDelay".
    TAV_DECLARE_FIELDS();

public:
    // The shooting controller's initialisation, then Start.
    void Initialize(bool bPropertiesRead) override;
    // For a spawned enemy (the flag false): clears the count, draws the enemy's interval and
    // first-shot delay (in that order) and aims at the game plane's first fighter. A controller
    // read from a package (the flag true) keeps what it read and draws nothing.
    void Start(bool bPropertiesRead);

    bool HandleStateEvent(TStateMachine* pMachine, TStateMachineInfo* pInfo, const TMessage* pMessage) override;

    // Seconds counted towards the next shot.
    float GetCurTime() const { return m_fCurTime; }
    void SetCurTime(float fCurTime) { m_fCurTime = fCurTime; }
    float GetRandomizedShotInterval() const { return m_fRandomizedShotInterval; }
    void SetRandomizedShotInterval(float fInterval) { m_fRandomizedShotInterval = fInterval; }
    float GetRandomizedFirstShotDelay() const { return m_fRandomizedFirstShotDelay; }
    void SetRandomizedFirstShotDelay(float fDelay) { m_fRandomizedFirstShotDelay = fDelay; }

private:
    // One update of WaitForFirstShot and of ShootingInterval, with the frame time.
    void UpdateWaitForFirstShot(TStateMachineInfo* pInfo, float fFrameTime);
    void UpdateShootingInterval(TStateMachineInfo* pInfo, float fFrameTime);

    float m_fCurTime = 0.0f;
    float m_fRandomizedShotInterval = 0.5f;
    float m_fRandomizedFirstShotDelay = 0.5f;
};
