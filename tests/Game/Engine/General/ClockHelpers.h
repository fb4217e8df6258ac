#pragma once
// Small steps of the clock and timer tests.
#include "Game/Engine/General/Clock.h"
#include "Game/Engine/General/Timer.h"

#include <vector>

namespace TestSupport {

// The clock's timers in list order.
inline std::vector<TTimer*> TimersOf(TClock* pClock)
{
    std::vector<TTimer*> aTimers;
    for (TTimer::TClockIterator it(pClock->GetTimers()); it.Next();)
        aTimers.push_back(it.Get());
    return aTimers;
}

// Puts the timer on the clock with the interval and starts it; answers the timer.
inline TTimer* StartOn(TClock* pClock, TTimer* pTimer, float fInterval)
{
    pTimer->SetClock(pClock);
    pTimer->SetInterval(fInterval);
    pTimer->Start();
    return pTimer;
}

} // namespace TestSupport
