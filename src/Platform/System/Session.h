#pragma once
// The run of the program as the Linux launcher sets it up: when it ends before the game ends it
// (a closed window, an interrupt, a frame cap), a fixed time step that makes runs reproducible,
// a screenshot of the last frame, and whether a game that ends by itself starts again.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

enum class SessionEnd {
    NONE,          // running, or the game ended by itself
    WINDOW_CLOSED, // the window was closed or destroyed, or its display went away
    INTERRUPTED,   // SIGINT, SIGTERM or SIGHUP (the terminal closed)
    FRAME_CAP,     // the frame cap was reached
};

// A key pressed by a script at the end of a frame (frames count from 1).
struct ScriptedKey {
    uint32_t nFrame;
    uint32_t nVirtualKey; // Platform/Display/KeyPresses.h
};

struct SessionSettings {
    uint32_t nFrameCap = 0;      // frames the program runs at most, over all its courses; 0: no cap
    uint32_t nFramesBefore = 0;  // frames the program's courses before this one ran, which count to the cap
    double fFixedStep = 0;       // seconds the performance counter moves per frame; 0: real time
    std::string sScreenshotPath; // host path of a PNG of the last frame; empty: none
    bool bRelaunch = true;       // a game that ends by itself starts again
    std::vector<ScriptedKey> keys; // pressed as window keys, for scripts and tests
    bool bHoldLastPicture = false; // the window shows the last picture until it is closed
};

// Applies the settings and catches SIGINT, SIGTERM and SIGHUP, each of which ends the session as
// Ctrl-C does; a second one of them ends the process at once. A signal that is ignored when the
// session starts (the program run under nohup) stays ignored. With a fixed step the performance
// counter is the session's, which moves only at frame ends.
void SessionStart(const SessionSettings& settings);
// Lets go of the counter, and gives the signals back what they did before the session.
void SessionStop();

// Once per frame, after the frame was shown: a frame that showed no picture waits for its turn
// at the display as a shown one does, so that frames pass at the display's rate also while a
// movie waits for its next picture; then presses the frame's scripted keys, handles the window's
// events, moves the fixed-step counter and counts the frame and the pictures it showed in the
// frame-rate log. False when the session ends with this frame.
bool SessionFrameEnd();
// Why the session ends; NONE while it goes on. A signal counts from the moment it came, so that
// work which runs long between two frame ends can ask whether to stop.
SessionEnd GetSessionEnd();
// True from the moment one of the signals came, before any frame end has seen it: for work that
// takes long between frames (a package load) and ends early on it.
bool SessionInterrupted();

// The phase of the run that the next frames belong to in the frame-rate log ("game").
void SessionSetPhase(std::string_view sPhase);
// Pictures shown per second over the latest whole second of real time.
double SessionFrameRate();
// Prints the frame-rate log's report on the debugger output (Platform/System/FrameRateLog.h).
void SessionPrintFrameRates();

// Saves the back buffer as the screenshot when one was asked for; a failure is reported on the
// debugger output.
void SessionSaveScreenshot();
// When the settings ask for it and a window shows the game: shows the back buffer, the run's last
// picture, until the window is closed or one of the signals comes, redrawn as the window changes
// size.
void SessionHoldLastPicture();
// True when the game ended by itself and the settings allow a relaunch.
bool SessionMayRelaunch();
// The frames the program has run so far, this course's and those before it: handed to a relaunch,
// so that the cap ends the program, not only the course.
uint32_t SessionFramesRun();

} // namespace Platform
