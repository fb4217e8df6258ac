// The clock and its timers in snapshots: the timer list with its order, the values, and the
// subscriptions to a timer's event, which names the event as a member of the timer.
#include "Game/Engine/General/Clock.h"

#include "ClockHelpers.h"
#include "SnapshotRoundTrip.h"
#include "Support/AssertionCapture.h"
#include "Support/ScopedCounter.h"
#include "TAV/Core/ObjectModelFixture.h"
#include "TimerListener.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using TestSupport::CONTEXT_SNAPSHOT;
using TestSupport::Restored;

class ClockSnapshotTest : public ObjectModelTest {
protected:
    void SetUp() override
    {
        ObjectModelTest::SetUp();
        TTimerListener::s_aHeard.clear();
        g_nCurrentContext = CONTEXT_SNAPSHOT;
    }

    template <class T>
    T* Make(const char* pName)
    {
        T* pInstance = CreateNamed<T>(pName);
        pInstance->Initialize(false);
        return pInstance;
    }

    TestSupport::ScopedCounter m_Counter{1000, 0};
};

TEST_F(ClockSnapshotTest, AClockComesBackWithItsTimersInOrderAndTheirSubscribers)
{
    TClock* pClock = Make<TClock>("Clock");
    TTimer* pLate = Make<TTimer>("Late");
    TTimer* pEarly = Make<TTimer>("Early");
    TestSupport::StartOn(pClock, pLate, 2.0f);
    TestSupport::StartOn(pClock, pEarly, 1.0f);
    pEarly->SetElapsedCount(4);
    Make<TTimerListener>("Listener")->m_OnTimerElapsed.Subscribe(&pEarly->m_ElapsedEvent);
    m_Counter->AdvanceSeconds(0.5);
    pClock->Update();

    ASSERT_TRUE(TestSupport::SaveAndRestoreContext());
    pClock = Restored<TClock>("Clock");
    pEarly = Restored<TTimer>("Early");
    pLate = Restored<TTimer>("Late");
    ASSERT_NE(nullptr, pClock);
    EXPECT_EQ((std::vector<TTimer*>{pEarly, pLate}), TestSupport::TimersOf(pClock));
    EXPECT_FLOAT_EQ(0.5f, pClock->GetTotalTime());
    EXPECT_EQ(1, pClock->GetFrameCount());
    EXPECT_EQ(pClock, pEarly->GetClock());
    EXPECT_FLOAT_EQ(1.0f, pEarly->GetInterval());
    EXPECT_FLOAT_EQ(1.0f, pEarly->GetSchedule());
    EXPECT_EQ(4, pEarly->GetElapsedCount());

    // The counters are no part of a snapshot: the restored clock counts from its creation.
    m_Counter->AdvanceSeconds(1.5);
    pClock->Update();
    pClock->FireDueTimers();
    EXPECT_EQ((std::vector<TTimer*>{pEarly}), TTimerListener::s_aHeard);
}

TEST_F(ClockSnapshotTest, ATimerCountBeyondTheSnapshotEndsWithIt)
{
    TClock* pClock = Make<TClock>("Clock");
    TestSupport::ExpectAssertions expected;
    TestSupport::ReadBytes(pClock, {0xFF, 0xFF, 0xFF, 0xFF});
    EXPECT_EQ("nSize <= nLeft", expected.Expressions());
    EXPECT_TRUE(pClock->GetTimers().IsEmpty());
}

} // namespace
