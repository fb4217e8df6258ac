#include "Game/Engine/General/Clock.h"

#include "Game/Engine/General/Timer.h"
#include "Support/AssertionCapture.h"
#include "Support/DebugOutputCapture.h"
#include "Support/ScopedCounter.h"
#include "TAV/Core/Garbage.h"
#include "TAV/Core/ObjectModelFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using TestSupport::ExpectAssertions;

class ClockTest : public ObjectModelTest {
protected:
    void SetUp() override
    {
        ObjectModelTest::SetUp();
        m_pClock = Create<TClock>();
    }

    // One level update: the clock advances by the step and fires what is due.
    void Step(double fSeconds)
    {
        m_Counter->AdvanceSeconds(fSeconds);
        m_pClock->Update();
        m_pClock->FireDueTimers();
    }

    TTimer* StartTimer(float fInterval)
    {
        TTimer* pTimer = Create<TTimer>();
        pTimer->SetClock(m_pClock);
        pTimer->SetInterval(fInterval);
        pTimer->Start();
        return pTimer;
    }

    std::vector<TTimer*> Timers()
    {
        std::vector<TTimer*> aTimers;
        for (TTimer::TClockIterator it(m_pClock->GetTimers()); it.Next();)
            aTimers.push_back(it.Get());
        return aTimers;
    }

    TestSupport::ScopedCounter m_Counter{1000000, 7000000};
    TClock* m_pClock = nullptr;
};

TEST_F(ClockTest, CountsTimeAndFramesFromItsReset)
{
    EXPECT_EQ(0.0f, m_pClock->GetTotalTime());
    EXPECT_EQ(0, m_pClock->GetFrameCount());
    Step(0.25);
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
    EXPECT_EQ((std::vector<TTimer*>{pSecond, pFirst, pLater}), Timers());
    Step(0.25);
    EXPECT_EQ(1, pFirst->GetElapsedCount());
    EXPECT_EQ(1, pSecond->GetElapsedCount());
    EXPECT_EQ((std::vector<TTimer*>{pLater}), Timers());
}

TEST_F(ClockTest, StartingAgainSchedulesFromTheClockTimeAndARunningTimerKeepsItsDueTime)
{
    TTimer* pTimer = StartTimer(0.25f);
    Step(0.1);
    pTimer->SetInterval(1.0f);
    pTimer->Start();
    EXPECT_FLOAT_EQ(0.25f, pTimer->GetSchedule());
    Step(0.2);
    EXPECT_EQ(1, pTimer->GetElapsedCount());
    pTimer->Start();
    EXPECT_FLOAT_EQ(1.3f, pTimer->GetSchedule());
    Step(0.5);
    EXPECT_EQ(1, pTimer->GetElapsedCount());
    Step(0.5);
    EXPECT_EQ(2, pTimer->GetElapsedCount());
}

TEST_F(ClockTest, FrameRateIsMeasuredOverEachSixteenUpdates)
{
    for (int i = 0; i < 16; ++i)
        Step(1.0 / 60.0);
    EXPECT_NEAR(60.0f, m_pClock->GetFrameRate(), 0.01f);
    for (int i = 0; i < 15; ++i)
        Step(1.0 / 30.0);
    EXPECT_NEAR(60.0f, m_pClock->GetFrameRate(), 0.01f) << "no measurement between";
    Step(1.0 / 30.0);
    EXPECT_NEAR(30.0f, m_pClock->GetFrameRate(), 0.01f) << "updates 17 to 32 only";
}

TEST_F(ClockTest, ResetKeepsTheFrameRateAndRestartsTheCount)
{
    for (int i = 0; i < 20; ++i)
        Step(1.0 / 60.0);
    m_Counter->AdvanceSeconds(3.0);
    m_pClock->Reset();
    EXPECT_EQ(0.0f, m_pClock->GetTotalTime());
    EXPECT_EQ(0.0f, m_pClock->GetDeltaTime());
    EXPECT_EQ(0, m_pClock->GetFrameCount());
    EXPECT_NEAR(60.0f, m_pClock->GetFrameRate(), 0.01f);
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
    TTimer* pGone = StartTimer(0.5f);
    TTimer* pStays = StartTimer(0.5f);
    MarkAsGarbage(pGone);
    TerminateGarbage();
    EXPECT_EQ((std::vector<TTimer*>{pStays}), Timers());
    Step(0.5);
    EXPECT_EQ(1, pStays->GetElapsedCount());
}

} // namespace
