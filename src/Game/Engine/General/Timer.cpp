#include "Game/Engine/General/Timer.h"

#include "Game/Engine/General/Clock.h"

TAV_IMPLEMENT_CLASS(TTimer, TInstance, FACTORY_PRIORITY_DATA, 8);

void TTimer::Start()
{
    if (GetIsRunning())
        return;
    // A clock that died leaves the pointer dangling: it counts as none.
    TClock* pClock = m_pClock.GetPtr() != TAV_INVALID_PTR ? m_pClock.GetPtr() : nullptr;
    if (!TAV_ASSERT(pClock != NULL))
        return;
    m_fSchedule = pClock->GetTotalTime() + m_fInterval;
    for (TClockIterator it(pClock->GetTimers()); it.Next();) {
        if (it.Get()->m_fSchedule >= m_fSchedule) {
            m_ClockNode.InsertBefore(&it.Get()->m_ClockNode);
            return;
        }
    }
    pClock->GetTimers().PushBack(&m_ClockNode);
}

void TTimer::Fire()
{
    m_ClockNode.UnlinkIfLinked();
    ++m_nElapsedCount;
}
