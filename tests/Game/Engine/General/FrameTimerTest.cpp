#include "Game/Engine/General/FrameTimer.h"

#include "Support/ScopedCounter.h"

#include <gtest/gtest.h>

namespace {

constexpr uint64_t kFrequency = 1000000;

TEST(FrameTimer, ReportsZeroBeforeTheFirstTick)
{
    TestSupport::ScopedCounter counter(kFrequency, 5 * kFrequency);
    TFrameTimer timer;
    counter->AdvanceSeconds(0.5);
    EXPECT_EQ(0.0f, timer.GetDeltaTime());
    EXPECT_EQ(0.0f, timer.GetFPS());
}

TEST(FrameTimer, TwoTicksInSuccessionLeaveOnlyTheTimeBetweenThem)
{
    // The main loop resets after loading a level: the time spent loading must not reach the
    // first update.
    TestSupport::ScopedCounter counter(kFrequency, 10 * kFrequency);
    TFrameTimer timer;
    counter->AdvanceSeconds(4.0);
    timer.Tick();
    EXPECT_FLOAT_EQ(4.0f, timer.GetDeltaTime());
    counter->Advance(250);
    timer.Tick();
    EXPECT_FLOAT_EQ(0.00025f, timer.GetDeltaTime());
    timer.Tick();
    EXPECT_EQ(0.0f, timer.GetDeltaTime());
}

TEST(FrameTimer, MeasuresOnlyStrictlyMoreThanOneSecondAfterThePreviousMeasurement)
{
    TestSupport::ScopedCounter counter(kFrequency, 0);
    TFrameTimer timer;
    // The first measurement counts from the counter's origin.
    counter->AdvanceSeconds(2.0);
    timer.Tick();
    EXPECT_FLOAT_EQ(0.5f, timer.GetFPS());
    for (int i = 0; i < 4; ++i) {
        counter->AdvanceSeconds(0.25);
        timer.Tick();
    }
    EXPECT_FLOAT_EQ(0.5f, timer.GetFPS()) << "exactly one second is no measurement";
    counter->Advance(1);
    timer.Tick();
    EXPECT_FLOAT_EQ(5.0f / 1.000001f, timer.GetFPS()) << "the next tick measures, itself included";
}

TEST(FrameTimer, FrameRateAtAFixedStep)
{
    struct Case {
        const char* pName;
        uint64_t nFrequency;
        uint64_t nStart;
        uint64_t nStep;
        float fExpected;
    };
    // 60 Hz at the monotonic clock's nanoseconds, with the counter's origin far back (about 300
    // days, beyond a float's whole-second resolution), and at a coarse counter.
    const Case cases[] = {
        {"nanoseconds, near origin", 1000000000, 0, 16666667, 60.0f},
        {"nanoseconds, 300 days up", 1000000000, 300ull * 86400 * 1000000000, 16666667, 60.0f},
        {"milliseconds", 1000, 0, 20, 50.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pName);
        TestSupport::ScopedCounter counter(c.nFrequency, c.nStart);
        TFrameTimer timer;
        timer.Tick();  // the first measurement covers the time since the origin
        for (int i = 0; i < 200; ++i) {
            counter->Advance(c.nStep);
            timer.Tick();
        }
        EXPECT_NEAR(c.fExpected, timer.GetFPS(), 0.01f);
        EXPECT_NEAR(static_cast<float>(c.nStep) / static_cast<float>(c.nFrequency), timer.GetDeltaTime(), 1e-6f);
    }
}

} // namespace
