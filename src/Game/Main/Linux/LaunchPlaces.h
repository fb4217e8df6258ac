#pragma once
// The places the launcher's options name, checked before anything loads: a wrong path is named
// at once, in one line, instead of by what fails to load from it or by a run that saves nothing.
#include "Game/Main/Linux/LaunchOptions.h"

#include <string>

// False, with the folder and what is wrong in sError, when the folder named as the drive is
// missing, no folder, or the drive's Data folder itself (the drive named one level too deep). The
// package tool checks its drive so too.
bool CheckDriveFolder(const std::string& sFolder, std::string& sError);

// Makes the drive folder that the options name (or the folder "drive" beside the program) the
// game's "D:\". False, with the folder and what it lacks in sError, when it is no folder or holds
// no application package.
bool SetUpDriveFolder(const TLaunchOptions& options, std::string& sError);

// False, with the reason in sError, when a screenshot is asked for and its file cannot be
// written: a missing folder, a folder or anything else that is no regular file in its place (a
// FIFO, a device), or a place that may not be written. Whatever is there is left as it is, and a
// symbolic link is not written through.
bool CheckScreenshotPlace(const TLaunchOptions& options, std::string& sError);
