#include "Game/Main/Linux/LaunchPlaces.h"

#include "Game/Main/Application/GameMain.h"
#include "Platform/Files/Drive.h"
#include "Platform/Files/WholeFileWriter.h"
#include "Platform/System/ProgramImage.h"

#include <algorithm>
#include <filesystem>

namespace {

std::string HostForm(std::string sDrivePath)
{
    std::replace(sDrivePath.begin(), sDrivePath.end(), '\\', '/');
    return sDrivePath;
}

} // namespace

bool SetUpDriveFolder(const TLaunchOptions& options, std::string& sError)
{
    const std::string sFolder =
        options.sDriveFolder.empty() ? Platform::GetImageFolder() + "/drive" : options.sDriveFolder;
    const std::string sNamed = "the drive folder " + sFolder;
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(sFolder, error);
    if (status.type() == std::filesystem::file_type::not_found) {
        sError = sNamed + " does not exist";
        return false;
    }
    if (error) {
        sError = sNamed + " cannot be read: " + error.message();
        return false;
    }
    if (status.type() != std::filesystem::file_type::directory) {
        sError = sNamed + " is not a folder";
        return false;
    }
    Platform::SetDriveFolder(sFolder);
    if (!Platform::DriveFileExists(APPLICATION_PACKAGE_PATH)) {
        sError = sNamed + " lacks the game's data: it holds no " + HostForm(APPLICATION_PACKAGE_PATH);
        return false;
    }
    return true;
}

bool CheckScreenshotPlace(const TLaunchOptions& options, std::string& sError)
{
    const std::string& sPath = options.session.sScreenshotPath;
    if (sPath.empty())
        return true;
    const std::filesystem::path folder = std::filesystem::path(sPath).parent_path();
    std::error_code error;
    if (!folder.empty() && !std::filesystem::is_directory(folder, error)) {
        sError = "the screenshot's folder " + folder.string() +
                 (std::filesystem::exists(folder, error) ? " is not a folder" : " does not exist");
        return false;
    }
    if (std::filesystem::is_directory(sPath, error)) {
        sError = "the screenshot " + sPath + " is a folder";
        return false;
    }
    // Only making a file tells (permissions, a read-only file system, what root may do): one is
    // made beside the screenshot, as it will be written, and removed. The screenshot's own place is
    // neither opened nor changed: a link stays a link, and a FIFO is named, not waited on.
    std::string sCause;
    if (!Platform::CanWriteWholeFile(sPath, sCause)) {
        sError = "the screenshot " + sPath + " cannot be written: " + sCause;
        return false;
    }
    return true;
}
