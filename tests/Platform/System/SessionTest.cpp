#include "Platform/System/Session.h"

#include "Platform/Display/Display.h"
#include "Platform/System/PerformanceCounter.h"
#include "Support/DebugOutputCapture.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <string>

namespace {

using Platform::SessionEnd;

class SessionTest : public testing::Test {
protected:
    static Platform::SessionSettings Cap(uint32_t nFrameCap)
    {
        Platform::SessionSettings settings;
        settings.nFrameCap = nFrameCap;
        return settings;
    }
    static Platform::SessionSettings FixedStep(double fStep)
    {
        Platform::SessionSettings settings;
        settings.fFixedStep = fStep;
        return settings;
    }

    // The cases catch the signals as a program started from a terminal does, also when the tests
    // themselves run under nohup or in a background job, which start them ignored.
    void SetUp() override
    {
        for (size_t i = 0; i < std::size(ENDING_SIGNALS); ++i)
            sigaction(ENDING_SIGNALS[i], nullptr, &m_aOutsideActions[i]);
        for (int nSignal : ENDING_SIGNALS)
            std::signal(nSignal, SIG_DFL);
    }
    void TearDown() override
    {
        Platform::SessionStop();
        for (size_t i = 0; i < std::size(ENDING_SIGNALS); ++i)
            sigaction(ENDING_SIGNALS[i], &m_aOutsideActions[i], nullptr);
    }

    static constexpr int ENDING_SIGNALS[] = {SIGINT, SIGTERM, SIGHUP};
    struct sigaction m_aOutsideActions[std::size(ENDING_SIGNALS)] = {};

    // Frame ends until the session ends; the number of frames that ran.
    static uint32_t RunUntilEnd(uint32_t nMaxFrames)
    {
        for (uint32_t nFrame = 1; nFrame <= nMaxFrames; ++nFrame)
            if (!Platform::SessionFrameEnd())
                return nFrame;
        return 0;
    }
};

TEST_F(SessionTest, FrameCapEndsWithTheCappedFrameAndForbidsTheRelaunch)
{
    struct Case {
        uint32_t nCap;
        uint32_t nFramesRun;
    };
    for (Case c : {Case{1, 1}, Case{3, 3}, Case{120, 120}}) {
        SCOPED_TRACE(c.nCap);
        Platform::SessionStart(Cap(c.nCap));
        EXPECT_EQ(c.nFramesRun, RunUntilEnd(1000));
        EXPECT_EQ(SessionEnd::FRAME_CAP, Platform::GetSessionEnd());
        EXPECT_FALSE(Platform::SessionMayRelaunch());
        Platform::SessionStop();
    }
}

// The cap is the program's: a course after a relaunch counts on from the frames the courses
// before it ran, and ends the program where the cap falls.
TEST_F(SessionTest, FrameCapCountsTheFramesOfTheCoursesBefore)
{
    struct Case {
        uint32_t nBefore;
        uint32_t nFramesRun;
    };
    for (Case c : {Case{0, 10}, Case{7, 3}, Case{9, 1}, Case{10, 1}, Case{UINT32_MAX, 1}}) {
        SCOPED_TRACE(c.nBefore);
        Platform::SessionSettings settings = Cap(10);
        settings.nFramesBefore = c.nBefore;
        Platform::SessionStart(settings);
        EXPECT_EQ(c.nBefore, Platform::SessionFramesRun());
        EXPECT_EQ(c.nFramesRun, RunUntilEnd(1000));
        EXPECT_EQ(SessionEnd::FRAME_CAP, Platform::GetSessionEnd());
        EXPECT_FALSE(Platform::SessionMayRelaunch());
        Platform::SessionStop();
    }
    // Without a cap the frames are counted all the same, for a relaunch to hand on.
    Platform::SessionSettings settings;
    settings.nFramesBefore = 5;
    Platform::SessionStart(settings);
    EXPECT_EQ(0u, RunUntilEnd(3));
    EXPECT_EQ(8u, Platform::SessionFramesRun());
}

TEST_F(SessionTest, WithoutCapTheSessionRunsOnAndMayRelaunchWhenAllowed)
{
    Platform::SessionStart({});
    EXPECT_EQ(0u, RunUntilEnd(500));
    EXPECT_EQ(SessionEnd::NONE, Platform::GetSessionEnd());
    EXPECT_TRUE(Platform::SessionMayRelaunch());

    Platform::SessionSettings noRelaunch;
    noRelaunch.bRelaunch = false;
    Platform::SessionStart(noRelaunch);
    EXPECT_FALSE(Platform::SessionMayRelaunch());
}

// Ctrl-C, a kill and a closed terminal all end the run as Ctrl-C does, with its summary.
TEST_F(SessionTest, EndingSignalsEndTheSessionAtTheNextFrameEndAndTheFirstReasonStands)
{
    for (int nSignal : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(strsignal(nSignal));
        Platform::SessionStart(Cap(5));
        EXPECT_TRUE(Platform::SessionFrameEnd());
        std::raise(nSignal);
        EXPECT_FALSE(Platform::SessionFrameEnd());
        EXPECT_EQ(SessionEnd::INTERRUPTED, Platform::GetSessionEnd());
        // Frames that still end (the loop finishing its frame) do not change the reason.
        RunUntilEnd(10);
        EXPECT_EQ(SessionEnd::INTERRUPTED, Platform::GetSessionEnd());
        EXPECT_FALSE(Platform::SessionMayRelaunch());
        Platform::SessionStop();
    }
}

// Work that runs long between two frame ends (a package loading) sees the signal at once.
TEST_F(SessionTest, ASignalCountsBeforeTheNextFrameEnd)
{
    Platform::SessionStart({});
    EXPECT_EQ(SessionEnd::NONE, Platform::GetSessionEnd());
    std::raise(SIGTERM);
    EXPECT_EQ(SessionEnd::INTERRUPTED, Platform::GetSessionEnd());
    EXPECT_FALSE(Platform::SessionFrameEnd());
}

// A signal that the program was started with ignored (nohup's SIGHUP, a background job's SIGINT)
// stays ignored during the session and after it, also once another signal ended the session.
TEST_F(SessionTest, ASignalIgnoredAtTheStartStaysIgnored)
{
    for (int nIgnored : ENDING_SIGNALS) {
        SCOPED_TRACE(strsignal(nIgnored));
        const int nOther = nIgnored == SIGHUP ? SIGTERM : SIGHUP;
        pid_t nChild = fork();
        if (nChild == 0) {
            std::signal(nIgnored, SIG_IGN);
            Platform::SessionStart({});
            std::raise(nIgnored);
            const bool bRunsOn = !Platform::SessionInterrupted();
            std::raise(nOther);
            const bool bOtherEnds = Platform::SessionInterrupted();
            std::raise(nIgnored);
            Platform::SessionStop();
            std::raise(nIgnored);
            struct sigaction after = {};
            sigaction(nIgnored, nullptr, &after);
            _exit(!bRunsOn ? 3 : !bOtherEnds ? 4 : after.sa_handler != SIG_IGN ? 5 : 0);
        }
        int nStatus = 0;
        waitpid(nChild, &nStatus, 0);
        ASSERT_FALSE(WIFSIGNALED(nStatus)) << "the ignored signal ended the process";
        // 3: the ignored signal ended the session; 4: the other one did not; 5: the stop
        // replaced SIG_IGN.
        EXPECT_EQ(0, WEXITSTATUS(nStatus));
    }
}

// A program that no longer reaches a frame end still ends at the second signal, whichever it is.
TEST_F(SessionTest, ASecondSignalEndsTheProcessAtOnce)
{
    const std::pair<int, int> aCases[] = {{SIGINT, SIGINT}, {SIGHUP, SIGTERM}, {SIGTERM, SIGHUP}};
    for (auto [nFirst, nSecond] : aCases) {
        SCOPED_TRACE(std::string(strsignal(nFirst)) + ", then " + strsignal(nSecond));
        pid_t nChild = fork();
        if (nChild == 0) {
            Platform::SessionStart({});
            std::raise(nFirst);
            std::raise(nSecond);
            _exit(0);
        }
        int nStatus = 0;
        waitpid(nChild, &nStatus, 0);
        ASSERT_TRUE(WIFSIGNALED(nStatus)) << "exit status " << WEXITSTATUS(nStatus);
        EXPECT_EQ(nSecond, WTERMSIG(nStatus));
    }
}

TEST_F(SessionTest, FixedStepMovesTheCounterOncePerFrameEndOnly)
{
    Platform::SessionStart(FixedStep(0.25));
    const uint64_t nFrequency = Platform::QueryPerformanceFrequency();
    const uint64_t nStart = Platform::QueryPerformanceCounter();
    EXPECT_EQ(nStart, Platform::QueryPerformanceCounter());
    Platform::SessionFrameEnd();
    Platform::SessionFrameEnd();
    EXPECT_EQ(nStart + nFrequency / 2, Platform::QueryPerformanceCounter());
}

TEST_F(SessionTest, StopGivesTheCounterBack)
{
    Platform::ManualCounter own(1000, 7);
    Platform::CounterSource* pPrevious = Platform::SetCounterSource(&own);
    Platform::SessionStart(FixedStep(1.0));
    Platform::SessionFrameEnd();
    EXPECT_NE(7u, Platform::QueryPerformanceCounter());
    Platform::SessionStop();
    EXPECT_EQ(7u, Platform::QueryPerformanceCounter());
    Platform::SetCounterSource(pPrevious);
}

TEST_F(SessionTest, ScreenshotWithoutDisplayIsReportedAndNoneAskedIsQuiet)
{
    // Without the display that an earlier test may have left open for the next (TestDisplay.h).
    Platform::DisplayClose();
    TestSupport::DebugOutputCapture output;
    Platform::SessionStart({});
    Platform::SessionSaveScreenshot();
    EXPECT_EQ("", output.Text());
    Platform::SessionSettings screenshot;
    screenshot.sScreenshotPath = "shot.png";
    Platform::SessionStart(screenshot);
    Platform::SessionSaveScreenshot();
    EXPECT_EQ("Screenshot shot.png not saved: the display is not open\n", output.Text());
}

// A frame that shows no picture (a movie between two of its pictures) takes its turn at the
// display as a shown one does, so that a frame cap counts frames at the display's rate.
TEST_F(SessionTest, AFrameWithoutAPictureWaitsForItsTurnAtTheDisplay)
{
    // A paced display of its own; the next test that draws opens the test display again.
    Platform::DisplayClose();
    const Platform::DisplaySettings previous = Platform::GetDisplaySettings();
    Platform::SetDisplaySettings({.bHeadless = true, .bPaceFrames = true});
    std::string sError;
    const bool bOpen = Platform::DisplayOpen(720, 480, 200, sError);
    Platform::SetDisplaySettings(previous);
    ASSERT_TRUE(bOpen) << sError;
    Platform::SessionStart({});
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < 5; ++i)
        Platform::SessionFrameEnd();
    const auto elapsed = std::chrono::steady_clock::now() - start;
    Platform::DisplayClose();
    // The first frame starts the schedule; four more periods of 5 ms follow.
    EXPECT_GE(elapsed, std::chrono::milliseconds(20));
}

TEST_F(SessionTest, HoldingTheLastPictureNeedsAWindowToClose)
{
    // Headless, or without a display, nobody could close the window: the hold returns at once.
    Platform::SessionSettings settings;
    settings.bHoldLastPicture = true;
    Platform::SessionStart(settings);
    TestSupport::DebugOutputCapture output;
    Platform::SessionHoldLastPicture();
    EXPECT_EQ("", output.Text());
    EXPECT_EQ(SessionEnd::NONE, Platform::GetSessionEnd());
}

} // namespace
