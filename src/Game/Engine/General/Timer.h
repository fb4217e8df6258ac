#pragma once
// TTimer: a one-shot timer on a clock. Started, it is due an interval after the clock's current
// time; the clock fires it at the first update that reaches that time, which takes it off the
// clock, counts the firing and fires "ElapsedEvent" with the timer to its subscribers, the most
// recent first. A subscriber may start it again: so runs a repeating timer.
#include "TAV/Core/ClassMacros.h"
#include "TAV/Core/Event.h"
#include "TAV/Core/Instance.h"
#include "TAV/Core/RawPtr.h"

#include <cstdint>

class TClock;

class TTimer : public TInstance {
    TAV_DECLARE_CLASS(TTimer);
    TAV_DECLARE_FIELDS();

public:
    // A timer that dies waiting leaves its clock as a stopped one does.
    ~TTimer() override;

    // NULL when the timer has no clock or its clock died.
    TClock* GetClock() const { return m_pClock.GetLivePtr(); }
    void SetClock(TClock* pClock);
    float GetInterval() const { return m_fInterval; }
    void SetInterval(float fInterval) { m_fInterval = fInterval; }
    int32_t GetElapsedCount() const { return m_nElapsedCount; }
    void SetElapsedCount(int32_t nElapsedCount) { m_nElapsedCount = nElapsedCount; }
    // The clock time at which the timer is due, in the clock's TotalTime.
    float GetSchedule() const { return m_fSchedule; }
    // True while the timer waits on its clock.
    bool GetIsRunning() const { return m_ClockNode.IsLinked(); }

    // Puts the timer on its clock, due an interval from the clock's time, behind the timers due
    // earlier and before those due at the same time or later. A running timer keeps its due time.
    void Start();
    // Takes a waiting timer off its clock without firing it; a timer that is not waiting stays as
    // it is. A handler of another timer may stop it while its clock fires due timers.
    void Stop();
    // Called by the clock once the timer is due: the timer leaves the clock, counts the firing and
    // then tells the subscribers, who see the new count.
    void Fire();

    void CollectCookies(TCookieList* pCookies) override;

    // Its handlers take the timer that elapsed (signature "MTimerElapsed").
    TEvent<TTimer*> m_ElapsedEvent;

    // Links the timer into its clock's timers.
    TNode m_ClockNode;

private:
    friend class TClock;

    // A clock's walk over its due timers holds the timer it meets next; a walk that runs inside a
    // handler of another stands in front of it.
    struct TWalk {
        TNode* m_pNext;
        TWalk* m_pOuter;
    };
    static TWalk* s_pWalks;

    // Unlinks the timer from its clock's timers, first moving every walk that holds it on past it.
    void LeaveClock();

    TRawPtr<TClock> m_pClock;
    float m_fInterval = 0.1f;
    int32_t m_nElapsedCount = 0;
    float m_fSchedule = 0;

public:
    // Walks a clock's timers in due order.
    using TClockIterator = TNodeList::TIterator<TTimer, &TTimer::m_ClockNode>;
    // The timer that a clock's list node links.
    static TTimer* OfClockNode(TNode* pNode);
};
