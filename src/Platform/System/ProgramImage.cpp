#include "Platform/System/ProgramImage.h"

#include "Platform/System/DebugOutput.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace Platform {

namespace {

// The running image, whatever name it was started by.
constexpr const char* SELF_IMAGE = "/proc/self/exe";

std::vector<std::string> g_Arguments;

} // namespace

std::string GetImageFolder()
{
    std::error_code error;
    std::filesystem::path image = std::filesystem::read_symlink(SELF_IMAGE, error);
    if (error)
        return {};
    return image.parent_path().string();
}

void SetLaunchArguments(std::span<char* const> arguments)
{
    g_Arguments.assign(arguments.begin(), arguments.end());
}

void RelaunchImage()
{
    std::vector<char*> argv;
    for (std::string& sArgument : g_Arguments)
        argv.push_back(sArgument.data());
    std::string sName = SELF_IMAGE;
    if (argv.empty())
        argv.push_back(sName.data());
    argv.push_back(nullptr);
    // Nothing buffered may be lost with the old process.
    std::fflush(nullptr);
    execv(SELF_IMAGE, argv.data());
    std::string sError = "Relaunch failed: ";
    sError += std::strerror(errno);
    sError += "\n";
    DebugOutput(sError.c_str());
}

} // namespace Platform
