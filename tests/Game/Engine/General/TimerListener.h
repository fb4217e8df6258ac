#pragma once
// A subscriber of timers for the tests: its handler "OnTimerElapsed" (signature "MTimerElapsed")
// logs each timer that elapses, across all listeners, may start the timer again, and may stop
// (and start again) another timer.
#include "Game/Engine/General/Timer.h"
#include "TAV/Core/EventHandler.h"

#include <vector>

class TTimerListener : public TInstance {
    TAV_DECLARE_CLASS(TTimerListener);

public:
    TTimerListener();

    void OnTimerElapsed(TTimer* pTimer);

    void WriteSnapshot(TSnapshot* pSnapshot) override;
    void ReadSnapshot(TSnapshot* pSnapshot) override;

    TEventHandler m_OnTimerElapsed;
    // Starts the timer again after so many elapses in all; 0 never.
    int32_t m_nRestartUntil = 0;
    // A timer stopped at every elapse heard, and then started again when so asked; NULL none.
    TTimer* m_pStops = nullptr;
    bool m_bStartsWhatItStops = false;

    // Every elapse heard, in order.
    static std::vector<TTimer*> s_aHeard;
};
