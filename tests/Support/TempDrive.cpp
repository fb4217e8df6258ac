/*
 * Makes a unique temporary folder the drive for the object's life. The old folder is read before
 * the new one is set, so drives that nest must die in reverse order.
 */
#include "Support/TempDrive.h"

#include "Platform/Files/Drive.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace TestSupport {

TempDrive::TempDrive() : m_sPreviousFolder(Platform::GetDriveFolder())
{
    std::string sTemplate = (std::filesystem::temp_directory_path() / "dravelin-drive-XXXXXX").string();
    // mkdtemp creates the folder and writes its final name over the X's in place.
    if (mkdtemp(sTemplate.data()) == nullptr)
        throw std::runtime_error("cannot create a temporary drive folder");
    m_sFolder = sTemplate;
    Platform::SetDriveFolder(m_sFolder);
}

TempDrive::~TempDrive()
{
    Platform::SetDriveFolder(m_sPreviousFolder);
    // The error code keeps a failed removal from throwing out of the destructor.
    std::error_code error;
    std::filesystem::remove_all(m_sFolder, error);
}

std::string TempDrive::WriteFile(std::string_view sRelativePath, std::string_view sContents) const
{
    std::filesystem::path path = std::filesystem::path(m_sFolder) / sRelativePath;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream file(path, std::ios::binary);
    file.write(sContents.data(), static_cast<std::streamsize>(sContents.size()));
    return path.string();
}

// A file that cannot be opened reads as an empty string.
std::string TempDrive::ReadFile(std::string_view sRelativePath) const
{
    std::ifstream file(std::filesystem::path(m_sFolder) / sRelativePath, std::ios::binary);
    std::ostringstream contents;
    contents << file.rdbuf();
    return contents.str();
}

} // namespace TestSupport
