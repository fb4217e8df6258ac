#pragma once
// The running program's image: the folder it lies in, and its relaunch. The console's way to
// start over is to launch its own executable image again; here the image is run again with the
// arguments it was given, in place of the running process.
#include <span>
#include <string>

namespace Platform {

// The folder of the running executable, without a trailing '/'; empty when it cannot be read.
std::string GetImageFolder();

// Keeps a copy of the program's arguments (argv[0] first) for the relaunch.
void SetLaunchArguments(std::span<char* const> arguments);

// Replaces the process with a new run of this program's image. Comes back only when that
// failed, with the reason on the debugger output.
void RelaunchImage();

} // namespace Platform
