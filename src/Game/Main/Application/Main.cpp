// The process entry of the game program: the Linux launcher's options, then the game.
#include "Game/Main/Application/GameMain.h"
#include "Game/Main/Linux/LaunchOptions.h"
#include "Game/Main/Linux/LaunchPlaces.h"
#include "Platform/System/CrashReport.h"
#include "Platform/System/DebugOutput.h"
#include "Platform/System/ProgramImage.h"
#include "Platform/System/Session.h"
#include "Platform/System/SizeLimitSignal.h"

#include <cstdio>
#include <span>
#include <string>

namespace {

constexpr int EXIT_USAGE = 2;

} // namespace

int main(int argc, char** argv)
{
    Platform::InstallCrashReport();
    Platform::KeepSizeLimitFromKilling();
    std::span<char* const> arguments(argv, static_cast<size_t>(argc));
    TLaunchOptions options;
    std::string sError;
    if (!ParseLaunchOptions(arguments, options, sError)) {
        std::fputs(LaunchMisuseLine(sError).c_str(), stderr);
        return EXIT_USAGE;
    }
    if (options.bHelp) {
        std::fputs(GetLaunchUsage(), stdout);
        return 0;
    }
    // A wrong place is named before anything loads, in one line.
    if (!SetUpDriveFolder(options, sError) || !CheckScreenshotPlace(options, sError)) {
        std::fputs(LaunchFailureLine(sError).c_str(), stderr);
        return EXIT_USAGE;
    }
    Platform::SetLaunchArguments(arguments);
    ApplyLaunchOptions(options);

    int nStatus = GameMain();
    Platform::DebugOutput("!!!!!!!!!!!!!!!!!!!!! MAIN RETURNED !!!!!!!!!!!!!!!!!!!!!\n");
    // The console idled here for ever; a process ends.
    Platform::SessionStop();
    return nStatus;
}
