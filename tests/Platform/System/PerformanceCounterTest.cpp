/*
 * Checks that the performance counter runs forward at a fixed default frequency, and that an
 * installed manual source supplies both frequency and count until it is removed.
 */
#include "Platform/System/PerformanceCounter.h"

#include <gtest/gtest.h>

namespace {

TEST(PerformanceCounter, MonotonicByDefault)
{
    EXPECT_EQ(1000000000u, Platform::QueryPerformanceFrequency());
    uint64_t nFirst = Platform::QueryPerformanceCounter();
    EXPECT_LE(nFirst, Platform::QueryPerformanceCounter());
}

TEST(PerformanceCounter, ManualSourceReplacesTheClockUntilRemoved)
{
    Platform::ManualCounter counter(1000, 50);
    EXPECT_EQ(nullptr, Platform::SetCounterSource(&counter));
    EXPECT_EQ(1000u, Platform::QueryPerformanceFrequency());
    EXPECT_EQ(50u, Platform::QueryPerformanceCounter());
    // At 1000 counts a second a quarter second adds 250 to the starting 50, giving 300.
    counter.AdvanceSeconds(0.25);
    EXPECT_EQ(300u, Platform::QueryPerformanceCounter());
    counter.Advance(1);
    EXPECT_EQ(301u, Platform::QueryPerformanceCounter());
    EXPECT_EQ(&counter, Platform::SetCounterSource(nullptr));
    EXPECT_EQ(1000000000u, Platform::QueryPerformanceFrequency());
}

} // namespace
