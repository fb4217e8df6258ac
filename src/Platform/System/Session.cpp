#include "Platform/System/Session.h"

#include "Platform/Display/Display.h"
#include "Platform/Display/KeyPresses.h"
#include "Platform/System/DebugOutput.h"
#include "Platform/System/FrameRateLog.h"
#include "Platform/System/PerformanceCounter.h"

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <ctime>
#include <iterator>

namespace Platform {

namespace {

// The fixed-step counter ticks in nanoseconds, as the monotonic clock does.
constexpr uint64_t FIXED_STEP_FREQUENCY = 1000000000u;
// A held picture looks at its window's events this often: soon enough for a redraw or Ctrl-C.
constexpr int HOLD_WAKE_MILLISECONDS = 50;

struct SessionState {
    SessionSettings settings;
    SessionEnd eEnd = SessionEnd::NONE;
    uint32_t nFrames = 0;
    ManualCounter fixedStepCounter{FIXED_STEP_FREQUENCY};
    bool bOwnsCounter = false;
    CounterSource* pPreviousCounter = nullptr;
    FrameRateLog frameRates;
    uint64_t nPicturesCounted = 0;
};

SessionState g_Session;
volatile std::sig_atomic_t g_bInterrupted = 0;

// Ctrl-C, a kill, and the terminal that closed: each leaves the run's summary and dumps.
constexpr int ENDING_SIGNALS[] = {SIGINT, SIGTERM, SIGHUP};
constexpr size_t ENDING_SIGNAL_COUNT = std::size(ENDING_SIGNALS);

// The signals the session took, and what each did before. One that the program was started with
// ignored (nohup's SIGHUP, a shell's SIGINT for a job in the background) is not taken: it stays
// ignored, as whoever started the program meant.
volatile std::sig_atomic_t g_abTaken[ENDING_SIGNAL_COUNT] = {};
struct sigaction g_aPreviousActions[ENDING_SIGNAL_COUNT];

void OnInterrupt(int)
{
    g_bInterrupted = 1;
    // The next one takes the default way out, for a program that no longer gets to a frame end.
    for (size_t i = 0; i < ENDING_SIGNAL_COUNT; ++i)
        if (g_abTaken[i] != 0)
            std::signal(ENDING_SIGNALS[i], SIG_DFL);
}

// The real clock, whatever counter the session installed.
uint64_t RealTimeNanoseconds()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<uint64_t>(now.tv_sec) * 1000000000u + static_cast<uint64_t>(now.tv_nsec);
}

// The first reason stands.
void EndSession(SessionEnd eEnd)
{
    if (g_Session.eEnd == SessionEnd::NONE)
        g_Session.eEnd = eEnd;
}

} // namespace

void SessionStart(const SessionSettings& settings)
{
    SessionStop();
    g_Session.settings = settings;
    if (settings.fFixedStep > 0) {
        g_Session.pPreviousCounter = SetCounterSource(&g_Session.fixedStepCounter);
        g_Session.bOwnsCounter = true;
    }
    struct sigaction action {};
    action.sa_handler = OnInterrupt;
    sigemptyset(&action.sa_mask);
    for (int nSignal : ENDING_SIGNALS)
        sigaddset(&action.sa_mask, nSignal);
    for (size_t i = 0; i < ENDING_SIGNAL_COUNT; ++i) {
        sigaction(ENDING_SIGNALS[i], nullptr, &g_aPreviousActions[i]);
        if (g_aPreviousActions[i].sa_handler == SIG_IGN)
            continue;
        g_abTaken[i] = 1;
        sigaction(ENDING_SIGNALS[i], &action, nullptr);
    }
}

void SessionStop()
{
    if (g_Session.bOwnsCounter)
        SetCounterSource(g_Session.pPreviousCounter);
    for (size_t i = 0; i < ENDING_SIGNAL_COUNT; ++i) {
        if (g_abTaken[i] == 0)
            continue;
        sigaction(ENDING_SIGNALS[i], &g_aPreviousActions[i], nullptr);
        g_abTaken[i] = 0;
    }
    g_bInterrupted = 0;
    g_Session.settings = SessionSettings();
    g_Session.eEnd = SessionEnd::NONE;
    g_Session.nFrames = 0;
    g_Session.bOwnsCounter = false;
    g_Session.pPreviousCounter = nullptr;
    g_Session.frameRates = FrameRateLog();
    g_Session.nPicturesCounted = DisplayPresentCount();
}

bool SessionFrameEnd()
{
    if (DisplayPresentCount() == g_Session.nPicturesCounted)
        DisplayWaitFrame();
    for (const ScriptedKey& key : g_Session.settings.keys) {
        if (key.nFrame == g_Session.nFrames + 1)
            QueueKeyPress(key.nVirtualKey);
    }
    if (DisplayIsOpen() && !DisplayPollEvents())
        EndSession(SessionEnd::WINDOW_CLOSED);
    if (g_bInterrupted != 0)
        EndSession(SessionEnd::INTERRUPTED);
    if (g_Session.bOwnsCounter)
        g_Session.fixedStepCounter.AdvanceSeconds(g_Session.settings.fFixedStep);
    const uint64_t nPictures = DisplayPresentCount();
    g_Session.frameRates.FrameEnd(RealTimeNanoseconds(), nPictures - g_Session.nPicturesCounted);
    g_Session.nPicturesCounted = nPictures;
    ++g_Session.nFrames;
    if (g_Session.settings.nFrameCap != 0 && SessionFramesRun() >= g_Session.settings.nFrameCap)
        EndSession(SessionEnd::FRAME_CAP);
    return g_Session.eEnd == SessionEnd::NONE;
}

SessionEnd GetSessionEnd()
{
    if (g_bInterrupted != 0)
        EndSession(SessionEnd::INTERRUPTED);
    return g_Session.eEnd;
}

bool SessionInterrupted() { return g_bInterrupted != 0; }

void SessionSetPhase(std::string_view sPhase) { g_Session.frameRates.SetPhase(sPhase); }

double SessionFrameRate() { return g_Session.frameRates.GetCurrentRate(); }

void SessionPrintFrameRates() { DebugOutput(g_Session.frameRates.Report().c_str()); }

void SessionSaveScreenshot()
{
    const std::string& sPath = g_Session.settings.sScreenshotPath;
    if (sPath.empty())
        return;
    std::string sError;
    if (!DisplaySaveScreenshot(sPath.c_str(), sError))
        DebugOutput(("Screenshot " + sPath + " not saved: " + sError + "\n").c_str());
}

void SessionHoldLastPicture()
{
    if (!g_Session.settings.bHoldLastPicture || !DisplayHasWindow() || g_Session.eEnd == SessionEnd::WINDOW_CLOSED ||
        g_Session.eEnd == SessionEnd::INTERRUPTED)
        return;
    DebugOutput("Holding the last picture until the window is closed\n");
    while (g_bInterrupted == 0) {
        if (!DisplayWaitEvents(HOLD_WAKE_MILLISECONDS)) {
            EndSession(SessionEnd::WINDOW_CLOSED);
            return;
        }
    }
    EndSession(SessionEnd::INTERRUPTED);
}

bool SessionMayRelaunch() { return g_Session.settings.bRelaunch && g_Session.eEnd == SessionEnd::NONE; }

uint32_t SessionFramesRun()
{
    const uint64_t nRun = uint64_t{g_Session.settings.nFramesBefore} + g_Session.nFrames;
    return static_cast<uint32_t>(std::min<uint64_t>(nRun, UINT32_MAX));
}

} // namespace Platform
