#pragma once
// The run of the program as the Linux launcher sets it up: when it ends before the game ends it
// (a closed window, an interrupt, a frame cap), a fixed time step that makes runs reproducible,
// a screenshot of the last frame, and whether a game that ends by itself starts again.
#include <cstdint>
#include <string>
#include <vector>

namespace Platform {

enum class SessionEnd {
    NONE,          // running, or the game ended by itself
    WINDOW_CLOSED, // the window was closed
    INTERRUPTED,   // SIGINT
    FRAME_CAP,     // the frame cap was reached
};

// A key pressed by a script at the end of a frame (frames count from 1).
struct ScriptedKey {
    uint32_t nFrame;
    uint32_t nVirtualKey; // Platform/Display/KeyPresses.h
};

struct SessionSettings {
    uint32_t nFrameCap = 0;      // frames the session runs at most; 0: no cap
    double fFixedStep = 0;       // seconds the performance counter moves per frame; 0: real time
    std::string sScreenshotPath; // host path of a PNG of the last frame; empty: none
    bool bRelaunch = true;       // a game that ends by itself starts again
    std::vector<ScriptedKey> keys; // pressed as window keys, for scripts and tests
};

// Applies the settings and catches SIGINT; a second SIGINT ends the process at once. With a
// fixed step the performance counter is the session's, which moves only at frame ends.
void SessionStart(const SessionSettings& settings);
// Lets go of the counter and of SIGINT.
void SessionStop();

// Once per frame, after the frame was shown: presses the frame's scripted keys, handles the
// window's events, moves the fixed-step counter and counts the frame. False when the session
// ends with this frame.
bool SessionFrameEnd();
SessionEnd GetSessionEnd();

// Saves the back buffer as the screenshot when one was asked for; a failure is reported on the
// debugger output.
void SessionSaveScreenshot();
// True when the game ended by itself and the settings allow a relaunch.
bool SessionMayRelaunch();

} // namespace Platform
