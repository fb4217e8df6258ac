#include "Platform/System/FrameRateLog.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Platform::FrameRateLog;

constexpr uint64_t MS = 1000000;

// Frames of one picture each, nPeriod apart, from nStart on; answers the time of the last end.
uint64_t Frames(FrameRateLog& log, uint64_t nStart, int nFrames, uint64_t nPeriod)
{
    uint64_t nNow = nStart;
    for (int i = 0; i < nFrames; ++i) {
        nNow += nPeriod;
        log.FrameEnd(nNow, 1);
    }
    return nNow;
}

TEST(FrameRateLog, ReportsTheRunAndEachPhaseInTheOrderTheyCame)
{
    FrameRateLog log;
    log.SetPhase("attract movie");
    log.FrameEnd(0, 1); // starts the clock
    uint64_t nNow = Frames(log, 0, 100, 40 * MS); // 4 s at 25 per second
    log.SetPhase("game");
    // The frame that starts the game loads its level for 2 s: it counts to the phase's time, but
    // the phase's first second, which holds it, is no measure of its pace.
    nNow += 2000 * MS;
    log.FrameEnd(nNow, 1);
    nNow = Frames(log, nNow, 60, 50 * MS);  // 3 s at 20 per second
    nNow = Frames(log, nNow, 20, 100 * MS); // then 2 s at 10 per second
    log.SetPhase("end movie");
    Frames(log, nNow, 10, 40 * MS);

    EXPECT_EQ("Frames presented: 192 in 11.4 s, 16.8 per second\n"
              "Frame rate: attract movie 101 in 4.0 s, 25.2 per second, slowest second 25.0\n"
              "Frame rate: game 81 in 7.0 s, 11.6 per second, slowest second 10.0\n"
              "Frame rate: end movie 10 in 0.4 s, 25.0 per second\n",
              log.Report());
}

TEST(FrameRateLog, CurrentRateIsTheLatestWholeSecond)
{
    FrameRateLog log;
    EXPECT_EQ(0.0, log.GetCurrentRate());
    log.FrameEnd(0, 0);
    uint64_t nNow = Frames(log, 0, 25, 40 * MS);
    EXPECT_DOUBLE_EQ(25.0, log.GetCurrentRate());
    nNow = Frames(log, nNow, 5, 100 * MS);
    EXPECT_DOUBLE_EQ(25.0, log.GetCurrentRate()) << "half a second does not make a new rate";
    Frames(log, nNow, 5, 100 * MS);
    EXPECT_DOUBLE_EQ(10.0, log.GetCurrentRate());
}

TEST(FrameRateLog, FramesWithoutPicturesCountTimeAndAPhaseComingBackGoesOn)
{
    FrameRateLog log;
    log.SetPhase("game");
    log.FrameEnd(0, 1);
    log.FrameEnd(500 * MS, 0);
    log.SetPhase("other");
    log.FrameEnd(600 * MS, 2);
    log.SetPhase("game");
    log.FrameEnd(1000 * MS, 1);
    EXPECT_EQ("Frames presented: 4 in 1.0 s, 4.0 per second\n"
              "Frame rate: game 2 in 0.9 s, 2.2 per second\n"
              "Frame rate: other 2 in 0.1 s, 20.0 per second\n",
              log.Report());
}

} // namespace
