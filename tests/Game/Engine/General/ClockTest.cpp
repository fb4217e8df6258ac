/*
 * Drives a clock by hand and checks when its timers fire, in which order, and what the clock
 * measures. Time passes only through the counter: Step moves it, lets the clock read it and then
 * fires what is due. StartTimer puts timers on the shared clock, and Listen attaches subscribers
 * that log into one static list, which SetUp empties because it outlives each test. Many checks
 * compare that log or the clock's own list, so they cover order as well as number.
 */
#include "Game/Engine/General/Clock.h"

#include "ClockHelpers.h"
#include "Support/AssertionCapture.h"
#include "Support/DebugOutputCapture.h"
#include "Support/ScopedCounter.h"
#include "TAV/Core/Garbage.h"
#include "TAV/Core/ObjectModelFixture.h"
#include "TimerListener.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using TestSupport::ExpectAssertions;

class ClockTest : public ObjectModelTest {
protected:
    void SetUp() override
    {
        ObjectModelTest::SetUp();
        TTimerListener::s_aHeard.clear();
        m_pClock = Create<TClock>();
    }

    // Each call adds one more subscriber to the timer, so a timer listened to twice is logged
    // twice per firing. The answer lets a test set what the listener does when it hears the timer.
    TTimerListener* Listen(TTimer* pTimer)
    {
        TTimerListener* pListener = Create<TTimerListener>();
        pListener->m_OnTimerElapsed.Subscribe(&pTimer->m_ElapsedEvent);
        return pListener;
    }

    // One level update: the clock advances by the step and fires what is due.
    void Step(double fSeconds)
    {
        // The order matters: Update takes the new time from the counter, and FireDueTimers
        // compares the schedules with the time that Update left.
        m_Counter->AdvanceSeconds(fSeconds);
        m_pClock->Update();
        m_pClock->FireDueTimers();
    }

    TTimer* StartTimer(float fInterval) { return TestSupport::StartOn(m_pClock, Create<TTimer>(), fInterval); }

    std::vector<TTimer*> Timers() { return TestSupport::TimersOf(m_pClock); }

    // The counter begins at 7000000 ticks, seven seconds in, so a clock that counted from the
    // counter's origin and not from its own creation would show 7 where 0 is expected.
    TestSupport::ScopedCounter m_Counter{1000000, 7000000};
    TClock* m_pClock = nullptr;
};

TEST_F(ClockTest, CountsTimeAndFramesFromItsReset)
{
    EXPECT_EQ(0.0f, m_pClock->GetTotalTime());
    EXPECT_EQ(0, m_pClock->GetFrameCount());
    Step(0.25);
    // The total is the sum, 0.25 + 0.5 = 0.75, while the delta is the last step alone.
    Step(0.5);
    EXPECT_FLOAT_EQ(0.75f, m_pClock->GetTotalTime());
    EXPECT_FLOAT_EQ(0.5f, m_pClock->GetDeltaTime());
    EXPECT_EQ(2, m_pClock->GetFrameCount());
}

TEST_F(ClockTest, TimersFireInDueOrderAtTheFirstUpdateThatReachesThem)
{
    TTimer* pHalf = StartTimer(0.5f);
    TTimer* pFifth = StartTimer(0.2f);
    TTimer* pThird = StartTimer(0.3f);
    EXPECT_EQ((std::vector<TTimer*>{pFifth, pThird, pHalf}), Timers());

    struct Frame {
        double fStep;
        int nHalf, nFifth, nThird;
    };
    // The clock reads 0.1, 0.2, 0.35, 0.45, 0.55 and 1.55 after these steps, so the half-second
    // timer fires in the fifth frame. The counts are totals since the start, not firings per
    // frame.
    const Frame frames[] = {
        {0.1, 0, 0, 0},
        {0.1, 0, 1, 0},  // 0.2 reached exactly: due means not later than the clock
        {0.15, 0, 1, 1}, // 0.35 passes 0.3
        {0.1, 0, 1, 1},
        {0.1, 1, 1, 1},
        {1.0, 1, 1, 1}, // fired timers are off the clock
    };
    for (size_t i = 0; i < std::size(frames); ++i) {
        SCOPED_TRACE(i);
        Step(frames[i].fStep);
        EXPECT_EQ(frames[i].nHalf, pHalf->GetElapsedCount());
        EXPECT_EQ(frames[i].nFifth, pFifth->GetElapsedCount());
        EXPECT_EQ(frames[i].nThird, pThird->GetElapsedCount());
        EXPECT_EQ(frames[i].nHalf == 0, pHalf->GetIsRunning());
    }
    EXPECT_TRUE(m_pClock->GetTimers().IsEmpty());
}

TEST_F(ClockTest, TimersDueTogetherStandLatestStartedFirstAndFireInOneWalk)
{
    TTimer* pFirst = StartTimer(0.25f);
    TTimer* pLater = StartTimer(0.5f);
    TTimer* pSecond = StartTimer(0.25f);
    for (TTimer* pTimer : {pFirst, pLater, pSecond})
        Listen(pTimer);
    // A new timer goes in front of those with the same due time, so pSecond stands before pFirst
    // although it started later; pLater, due at 0.5, stays behind both.
    EXPECT_EQ((std::vector<TTimer*>{pSecond, pFirst, pLater}), Timers());
    Step(0.25);
    EXPECT_EQ((std::vector<TTimer*>{pSecond, pFirst}), TTimerListener::s_aHeard);
    EXPECT_EQ((std::vector<TTimer*>{pLater}), Timers());
}

TEST_F(ClockTest, StartingAgainSchedulesFromTheClockTimeAndARunningTimerKeepsItsDueTime)
{
    TTimer* pTimer = StartTimer(0.25f);
    Step(0.1);
    // Neither the new interval nor the second Start moves a timer that is already waiting: it
    // stays due at 0.25 and fires at the next step, when the clock reads 0.3.
    pTimer->SetInterval(1.0f);
    pTimer->Start();
    EXPECT_FLOAT_EQ(0.25f, pTimer->GetSchedule());
    Step(0.2);
    EXPECT_EQ(1, pTimer->GetElapsedCount());
    // Off the clock since it fired, the timer now takes the new interval: 0.3 + 1.0 = 1.3. The
    // clock then reads 0.8, too early, and 1.3, which is due.
    pTimer->Start();
    EXPECT_FLOAT_EQ(1.3f, pTimer->GetSchedule());
    Step(0.5);
    EXPECT_EQ(1, pTimer->GetElapsedCount());
    Step(0.5);
    EXPECT_EQ(2, pTimer->GetElapsedCount());
}

TEST_F(ClockTest, AStoppedTimerLeavesItsClockUnfiredAndStartsAfreshFromTheClockTime)
{
    TTimer* pFirst = StartTimer(0.25f);
    TTimer* pSecond = StartTimer(0.5f);
    Listen(pFirst);
    pFirst->Stop();
    EXPECT_FALSE(pFirst->GetIsRunning());
    EXPECT_EQ(std::vector<TTimer*>{pSecond}, Timers());
    pFirst->Stop();
    EXPECT_EQ(std::vector<TTimer*>{pSecond}, Timers()) << "stopping a timer that waits for nothing changes nothing";
    Step(0.3);
    EXPECT_EQ(0, pFirst->GetElapsedCount());
    EXPECT_TRUE(TTimerListener::s_aHeard.empty());
    // The time waited before the stop does not count: the new due time is 0.3 + 0.25 = 0.55.
    pFirst->Start();
    EXPECT_FLOAT_EQ(0.55f, pFirst->GetSchedule());
}

TEST_F(ClockTest, SubscribersHearTheNewCountMostRecentFirstAndMayStartTheTimerAgain)
{
    TTimer* pTimer = StartTimer(0.25f);
    TTimerListener* pOld = Listen(pTimer);
    TTimerListener* pNew = Listen(pTimer);
    // The newer listener hears each firing first. At counts 1 and 2 it starts the timer again, at
    // 3 it does not; the older one would restart only below 1, which no firing reports.
    pNew->m_nRestartUntil = 3;
    pOld->m_nRestartUntil = 1; // hears the count already raised: does not restart
    struct Frame {
        double fStep;
        int nElapsed;
        float fSchedule;
    };
    // The clock reads 0.25, 0.45, 0.55, 0.8 and 1.8. A restart adds the interval to the clock's
    // time and not to the missed due time, so lateness carries over. After the last firing the
    // schedule keeps its old value, 0.8.
    const Frame frames[] = {
        {0.25, 1, 0.5f}, // restarted one interval after the clock's time
        {0.2, 1, 0.5f},
        {0.1, 2, 0.8f}, // at 0.55: due again at 0.8, not at 0.75
        {0.25, 3, 0.8f}, // the third firing is the last
        {1.0, 3, 0.8f},
    };
    for (size_t i = 0; i < std::size(frames); ++i) {
        SCOPED_TRACE(i);
        Step(frames[i].fStep);
        EXPECT_EQ(frames[i].nElapsed, pTimer->GetElapsedCount());
        EXPECT_FLOAT_EQ(frames[i].fSchedule, pTimer->GetSchedule());
    }
    EXPECT_FALSE(pTimer->GetIsRunning());
    EXPECT_EQ(6u, TTimerListener::s_aHeard.size()) << "both listeners, each firing";
}

TEST_F(ClockTest, ATimerStartedAgainAtOnceFiresAtMostOnceMorePerWalk)
{
    // A timer restarted with no interval is due at the clock's time. The walk holds the timer
    // after the one it fires, so the restarted timer comes round again only when it is placed
    // behind that one, and never endlessly.
    TTimer* pEarly = StartTimer(0.1f);
    TTimer* pMiddle = StartTimer(0.2f);
    TTimer* pLate = StartTimer(1.0f);
    Listen(pEarly)->m_nRestartUntil = 100;
    // Set after the start, so the first due time stays 0.1 and only the restarts use the zero
    // interval.
    pEarly->SetInterval(0.0f);
    Listen(pMiddle);
    // At 0.5 pEarly fires and is placed again at 0.5, behind pMiddle, which the walk already
    // holds. So it is met once more after pMiddle; this time the walk holds pLate, and the
    // restarted timer lands in front of it, out of reach until the next walk.
    Step(0.5);
    EXPECT_EQ((std::vector<TTimer*>{pEarly, pMiddle, pEarly}), TTimerListener::s_aHeard);
    EXPECT_EQ((std::vector<TTimer*>{pEarly, pLate}), Timers());
    TTimerListener::s_aHeard.clear();
    // With only pLate behind it, due at 1.0, the restarted timer lands before the held one at once
    // and is heard a single time.
    Step(0.1);
    EXPECT_EQ((std::vector<TTimer*>{pEarly}), TTimerListener::s_aHeard);
}

TEST_F(ClockTest, AHandlerMayStopOrRestartTheTimerThatTheWalkMeetsNext)
{
    struct Case {
        const char* sName;
        bool bStartsAgain;
        std::vector<int> aHeard; // indexes of the timers heard in the walk
        bool bStoppedRuns;
    };
    const Case cases[] = {
        {"stopped: it does not fire and the walk goes on", false, {0, 2}, false},
        {"stopped and started again: it waits its interval anew", true, {0, 2}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sName);
        TTimerListener::s_aHeard.clear();
        TTimer* aTimers[] = {StartTimer(0.1f), StartTimer(0.2f), StartTimer(0.3f)};
        Listen(aTimers[1]);
        Listen(aTimers[2]);
        TTimerListener* pStopper = Listen(aTimers[0]);
        // When the first timer fires, the walk already holds the second as its next, and the
        // handler takes exactly that one off. Started again in the first walk at 0.5, it would be
        // due at 0.7.
        pStopper->m_pStops = aTimers[1];
        pStopper->m_bStartsWhatItStops = c.bStartsAgain;
        Step(0.5);
        std::vector<TTimer*> aExpected;
        for (int nIndex : c.aHeard)
            aExpected.push_back(aTimers[nIndex]);
        EXPECT_EQ(aExpected, TTimerListener::s_aHeard);
        EXPECT_EQ(0, aTimers[1]->GetElapsedCount());
        EXPECT_EQ(c.bStoppedRuns, aTimers[1]->GetIsRunning());
        // The cases share one clock, so timers still waiting have to leave it before the next case
        // starts its own three.
        pStopper->m_pStops = nullptr;
        for (TTimer* pTimer : aTimers)
            pTimer->Stop();
    }
}

TEST_F(ClockTest, FrameRateIsMeasuredOverEachSixteenUpdates)
{
    for (int i = 0; i < 16; ++i)
        Step(1.0 / 60.0);
    EXPECT_NEAR(60.0f, m_pClock->GetFrameRate(), 0.01f);
    // Sixteen steps of a thirtieth after sixteen of a sixtieth give 30 for the second window; an
    // average over all 32 would be 32 / 0.8 = 40.
    for (int i = 0; i < 15; ++i)
        Step(1.0 / 30.0);
    EXPECT_NEAR(60.0f, m_pClock->GetFrameRate(), 0.01f) << "no measurement between";
    Step(1.0 / 30.0);
    EXPECT_NEAR(30.0f, m_pClock->GetFrameRate(), 0.01f) << "updates 17 to 32 only";
}

TEST_F(ClockTest, ResetKeepsTheFrameRateAndRestartsTheCount)
{
    // Update 16 measures 60, and four more updates begin a window that the reset throws away.
    for (int i = 0; i < 20; ++i)
        Step(1.0 / 60.0);
    m_Counter->AdvanceSeconds(3.0);
    m_pClock->Reset();
    EXPECT_EQ(0.0f, m_pClock->GetTotalTime());
    EXPECT_EQ(0.0f, m_pClock->GetDeltaTime());
    EXPECT_EQ(0, m_pClock->GetFrameCount());
    EXPECT_NEAR(60.0f, m_pClock->GetFrameRate(), 0.01f);
    // After the reset sixteen updates make 0.8 seconds, so 16 / 0.8 = 20. Counting from the
    // earlier update 16 would bring in the three idle seconds as well.
    for (int i = 0; i < 15; ++i)
        Step(1.0 / 20.0);
    EXPECT_NEAR(60.0f, m_pClock->GetFrameRate(), 0.01f);
    Step(1.0 / 20.0);
    EXPECT_NEAR(20.0f, m_pClock->GetFrameRate(), 0.01f) << "the reset is the reference, not update 16 before it";
    EXPECT_FLOAT_EQ(0.8f, m_pClock->GetTotalTime());
}

TEST_F(ClockTest, ResetKeepsTheTimeThatRunningTimersStillHaveToWait)
{
    Step(10.0);
    TTimer* pLong = StartTimer(4.0f);
    TTimer* pShort = StartTimer(2.0f);
    Step(1.0);
    // The clock reads 11 and the timers are due at 12 and 14. The reset takes 11 off each, leaving
    // 1 and 3, so their order and remaining waits hold.
    m_pClock->Reset();
    EXPECT_FLOAT_EQ(1.0f, pShort->GetSchedule());
    EXPECT_FLOAT_EQ(3.0f, pLong->GetSchedule());
    EXPECT_EQ((std::vector<TTimer*>{pShort, pLong}), Timers());
    Step(0.5);
    EXPECT_EQ(0, pShort->GetElapsedCount());
    Step(0.5);
    EXPECT_EQ(1, pShort->GetElapsedCount());
    Step(2.0);
    EXPECT_EQ(1, pLong->GetElapsedCount());
}

TEST_F(ClockTest, StartingWithoutALiveClockIsReportedAndSchedulesNothing)
{
    TTimer* pUnbound = Create<TTimer>();
    TTimer* pOrphan = StartTimer(1.0f);
    {
        TestSupport::DebugOutputCapture quiet; // the dying clock reports the pointer still on it
        // From here on m_pClock points at a destroyed clock, so the rest of the test works on the
        // timers alone.
        MarkAsGarbage(m_pClock);
        TerminateGarbage();
    }
    EXPECT_FALSE(pOrphan->GetIsRunning()) << "the clock's death takes its timers off";

    for (TTimer* pTimer : {pUnbound, pOrphan}) {
        ExpectAssertions expected;
        pTimer->Start();
        EXPECT_EQ("pClock != NULL", expected.Expressions());
        EXPECT_FALSE(pTimer->GetIsRunning());
    }
}

TEST_F(ClockTest, ADestroyedTimerLeavesItsClock)
{
    // Both are due at 0.5, so the timer that dies is the second in the list, behind pStays.
    TTimer* pGone = StartTimer(0.5f);
    TTimer* pStays = StartTimer(0.5f);
    MarkAsGarbage(pGone);
    TerminateGarbage();
    EXPECT_EQ((std::vector<TTimer*>{pStays}), Timers());
    Step(0.5);
    EXPECT_EQ(1, pStays->GetElapsedCount());
}

} // namespace
