#include "Game/Main/Linux/LaunchPlaces.h"

#include "Game/Main/Application/GameMain.h"
#include "Platform/Files/Drive.h"
#include "Platform/Files/WholeFileWriter.h"
#include "Platform/System/ProgramImage.h"

#include <strings.h>

#include <filesystem>
#include <span>
#include <string>

namespace {

// The application package's path as the build lays it in the drive folder; the game finds it in
// any case.
constexpr const char* APPLICATION_PACKAGE_PARTS[] = {"Data", "_packages", "_Application_Xbox.xmp"};
constexpr const char* LACKS_DATA = " lacks the game's data: it holds no ";

// The entry of the folder named so in any case, as it is spelt there; empty when there is none.
std::string EntrySpelt(const std::filesystem::path& folder, const std::string& sName)
{
    std::error_code error;
    for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator(folder, error)) {
        const std::string sEntry = entry.path().filename().string();
        if (strcasecmp(sEntry.c_str(), sName.c_str()) == 0)
            return sEntry;
    }
    return {};
}

// The path of the parts inside the folder, each part spelt as on disk while it is there and as
// the build spells it from the first one missing.
std::string PathSpelt(const std::filesystem::path& folder, std::span<const char* const> parts)
{
    std::filesystem::path inside = folder;
    std::string sPath;
    bool bFound = true;
    for (const char* pPart : parts) {
        const std::string sSpelt = bFound ? EntrySpelt(inside, pPart) : std::string();
        bFound = !sSpelt.empty();
        inside /= sSpelt;
        sPath += (sPath.empty() ? "" : "/") + (bFound ? sSpelt : std::string(pPart));
    }
    return sPath;
}

// True when the folder holds the package as the drive's Data folder does: the drive was given
// one level too deep.
bool IsTheDataFolder(const std::filesystem::path& folder)
{
    std::span<const char* const> parts(APPLICATION_PACKAGE_PARTS);
    const std::string sInside = PathSpelt(folder, parts.subspan(1));
    std::error_code error;
    return std::filesystem::is_regular_file(folder / sInside, error);
}

// The folder as given, without a trailing separator, ".." or "." left at its end.
std::filesystem::path NamedFolder(const std::string& sFolder)
{
    std::filesystem::path folder = std::filesystem::path(sFolder).lexically_normal();
    if (folder.filename() == "." || folder.filename() == "..")
        folder = std::filesystem::absolute(folder).lexically_normal();
    return folder.has_filename() || !folder.has_parent_path() ? folder : folder.parent_path();
}

} // namespace

bool CheckDriveFolder(const std::string& sFolder, std::string& sError)
{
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
    const std::string sPackage = PathSpelt(sFolder, APPLICATION_PACKAGE_PARTS);
    if (IsTheDataFolder(sFolder) && !std::filesystem::is_regular_file(std::filesystem::path(sFolder) / sPackage, error)) {
        const std::filesystem::path given = NamedFolder(sFolder);
        const std::filesystem::path parent = given.has_parent_path() ? given.parent_path() : ".";
        sError = sNamed + LACKS_DATA + sPackage + ", but is the drive's " + given.filename().string() +
                 " folder itself: name its parent, " + parent.string();
        return false;
    }
    return true;
}

bool SetUpDriveFolder(const TLaunchOptions& options, std::string& sError)
{
    const std::string sFolder =
        options.sDriveFolder.empty() ? Platform::GetImageFolder() + "/drive" : options.sDriveFolder;
    if (!CheckDriveFolder(sFolder, sError))
        return false;
    Platform::SetDriveFolder(sFolder);
    if (!Platform::DriveFileExists(APPLICATION_PACKAGE_PATH)) {
        sError = "the drive folder " + sFolder + LACKS_DATA + PathSpelt(sFolder, APPLICATION_PACKAGE_PARTS);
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
