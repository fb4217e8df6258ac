#pragma once
// TSmallEnemy01ShootingController: the turrets of small enemy 01. The enemy aims until the first
// fighter of the game plane is farther away than its category's MinShootingDistanceToFighter and
// lies within FighterConeAngle of its forward or backward axis, while the enemy is on the plane.
// Then it fires a series: one volley at once (in the level's next frame), then one more after each
// delay of its category's ShootingIntervals but the last; after the last volley it waits the last
// delay and aims again. A series once started runs to its end whatever the fighter does.
//
// A volley is four straight bullets, from the turret ends of the category transformed by the
// enemy's local transform: the first two along the enemy's forward axis flattened into the plane,
// the other two the opposite way, all carrying the enemy's own velocity in the plane.
//
// The delays are kept by a timer on the level clock that the category creates and the controller
// owns; its handler "OnTimerElapsed" (signature "MTimerElapsed") marks the elapse, and the state
// that is waiting for it consumes the mark in its next update.
//
// States: Aiming (entry stops the timer), Shooting (entry starts the series), Waiting.
#include "Game/Main/Actors/ShootingController.h"
#include "TAV/ActivityFramework/StateMachineInfo.h"
#include "TAV/Core/OwnedPtr.h"

#include <cstdint>

class TSmallEnemy01Actor;
class TSmallEnemy01Category;
class TTimer;

TAV_STATE_ID(STATE_SmallEnemy01_Waiting, "STATE_SmallEnemy01_Waiting");
TAV_STATE_ID(STATE_SmallEnemy01_Aiming, "STATE_SmallEnemy01_Aiming");
TAV_STATE_ID(STATE_SmallEnemy01_Shooting, "STATE_SmallEnemy01_Shooting");

class TSmallEnemy01ShootingController : public TShootingController {
    TAV_DECLARE_CLASS(TSmallEnemy01ShootingController);
    // The shooting controller's part, then "IntervalIndex", "Timer" and the handler
    // "OnTimerElapsed"; the elapse mark is not stored.
    TAV_DECLARE_FIELDS();

public:
    TSmallEnemy01ShootingController();
    // Ends the handler's subscription, then releases the timer.
    ~TSmallEnemy01ShootingController() override;

    // The shooting controller's initialisation; asserts an emitter that hangs right under the
    // game plane's node (its local transform is read in the plane's frame). A spawned controller
    // (the flag false) subscribes its handler to its timer; one read from a package has the
    // subscription it read.
    void Initialize(bool bPropertiesRead) override;

    bool HandleStateEvent(TStateMachine* pMachine, TStateMachineInfo* pInfo, const TMessage* pMessage) override;

    // Handler "OnTimerElapsed": marks the elapse.
    void OnTimerElapsed(TTimer* pTimer);
    // Answers the elapse mark and clears it.
    bool ConsumeTimerElapsed();

    // The entry of ShootingIntervals that paces the next volley; 0 outside a series.
    int32_t GetIntervalIndex() const { return m_nIntervalIndex; }
    void SetIntervalIndex(int32_t nIndex) { m_nIntervalIndex = nIndex; }
    // NULL when unset. SetTimer takes ownership and releases the previous timer.
    TTimer* GetTimer() const;
    void SetTimer(TTimer* pTimer);
    bool GetIsTimerElapsed() const { return m_bIsTimerElapsed; }

    TEventHandler m_OnTimerElapsed;

private:
    // The emitter and its category as this kind's own; NULL (after the casts' assertions) when
    // either is of another kind or missing.
    bool GetKind(TSmallEnemy01Actor*& rpEnemy, TSmallEnemy01Category*& rpCategory) const;
    // True when the enemy, on the plane, sees the first fighter beyond the minimum distance inside
    // its double cone.
    bool IsFighterInSight() const;
    // Four straight bullets from the turret ends.
    void FireVolley();
    // Starts the timer with the delay of the volley just fired and moves on; after the last one,
    // Waiting.
    void PaceSeries(TStateMachineInfo* pInfo);

    int32_t m_nIntervalIndex = 0;
    TOwnedPtr<TTimer> m_pTimer;
    bool m_bIsTimerElapsed = false;
};
