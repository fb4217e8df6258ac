#pragma once
// The Linux launcher's options. The game itself has none (its configuration is data); the
// launcher takes a few for running it on a desktop, in scripts and in tests. Each option can also
// come from the environment; the command line wins.
//
//   --drive DIR            DRAVELIN_DRIVE        the drive folder, the game's "D:\"
//   --headless             DRAVELIN_HEADLESS     render offscreen, without a window
//   --frames N             DRAVELIN_FRAMES       end after N frames
//   --fixed-step SECONDS   DRAVELIN_FIXED_STEP   time moves by this step every frame
//   --screenshot FILE.png  DRAVELIN_SCREENSHOT   save the last frame
//   --no-relaunch          DRAVELIN_NO_RELAUNCH  end when the game ends instead of starting again
//   --assert=continue|abort DRAVELIN_ASSERT      what a failed assertion does
//   --keys FRAME:KEY,...   DRAVELIN_KEYS         arrow keys pressed at the ends of those frames
//   --autoplay             DRAVELIN_AUTOPLAY     the autopilot holds the pads of players 1 and 2
//   --instance-report SECONDS DRAVELIN_INSTANCE_REPORT  the live instances and heap in use printed that often
//   --hold                 DRAVELIN_HOLD         the window keeps the last picture until it is closed
//                          DRAVELIN_WINDOW       the window's size and place, WxH+X+Y
//                          DRAVELIN_FRAMES_RUN   frames the program's earlier courses ran
//   --help
//
// An option with a value takes it as the next argument or after '='; the next argument is never
// taken when it is an option ("--..."). Switches read "1", "true" or "yes" (and "0", "false",
// "no") from the environment.
#include "Platform/Display/WindowPlace.h"
#include "Platform/System/Session.h"
#include "Platform/System/Trap.h"

#include <span>
#include <string>

struct TLaunchOptions {
    std::string sDriveFolder; // empty: the folder "drive" beside the executable
    bool bHeadless = false;
    Platform::SessionSettings session;
    Platform::TrapPolicy eAssertPolicy = Platform::TrapPolicy::Continue;
    bool bAutoplay = false;
    bool bHelp = false;
    double fInstanceReportPeriod = 0; // seconds of game time between live instance counts; 0: none
    Platform::WindowPlace window;     // empty: the default size, centred
};

// The variables through which a relaunch hands the window's size and place, and the frames run
// so far, to the new run.
inline constexpr const char* WINDOW_PLACE_VARIABLE = "DRAVELIN_WINDOW";
inline constexpr const char* FRAMES_RUN_VARIABLE = "DRAVELIN_FRAMES_RUN";

// Reads the environment, then the arguments (argv[0] first). False, with the reason in sError,
// for an unknown option, a missing value or a value that does not read.
bool ParseLaunchOptions(std::span<char* const> arguments, TLaunchOptions& options, std::string& sError);

// The one line that a misuse of the launcher's command line prints: the reason and where the
// options are told.
std::string LaunchMisuseLine(const std::string& sError);
// The one line that a launch which cannot go on prints for another reason (a place the options
// name that does not serve): the reason alone.
std::string LaunchFailureLine(const std::string& sError);

// The text that --help prints.
const char* GetLaunchUsage();

// Sets the display, the assertion policy, the autopilot and the session up for the run (the drive
// folder: LaunchPlaces.h).
void ApplyLaunchOptions(const TLaunchOptions& options);

// Before the program's image is launched again: the new run opens its window where the player
// left this run's, at the size it had, and counts on from the frames run so far towards the cap.
void PassSessionToRelaunch();
