/*
 * Copies the demo drive's shader files into another drive folder and registers a global gtest
 * environment that sets the demo drive before the first test runs.
 */
#include "Game/Graphics/ShaderData.h"

#include "Platform/Files/Drive.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace TestSupport {

void CopyShaderData(const std::string& sDriveFolder)
{
    const std::filesystem::path demoData = std::filesystem::path(DEMO_DRIVE_FOLDER) / "Data";
    const std::filesystem::path data = std::filesystem::path(sDriveFolder) / "Data";
    std::error_code error;
    if (std::filesystem::exists(data / "shaders", error))
        return;
    std::filesystem::create_directories(data, error);
    std::filesystem::copy(demoData / "shaders", data / "shaders", std::filesystem::copy_options::recursive, error);
    // Without an overwrite option copy_file leaves an existing normalize.dds as it is and only
    // sets the error code.
    std::filesystem::copy_file(demoData / "normalize.dds", data / "normalize.dds", error);
}

namespace {

// Every game test begins on the demo drive.
class DemoDrive : public testing::Environment {
public:
    void SetUp() override { Platform::SetDriveFolder(DEMO_DRIVE_FOLDER); }
};

// gtest owns the environment and deletes it.
const testing::Environment* const g_pDemoDrive = testing::AddGlobalTestEnvironment(new DemoDrive);

} // namespace

} // namespace TestSupport
