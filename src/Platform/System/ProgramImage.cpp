#include "Platform/System/ProgramImage.h"

#include "Platform/System/DebugOutput.h"

#include <fcntl.h>
#include <linux/close_range.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

namespace {

// The running image, whatever name it was started by.
constexpr const char* SELF_IMAGE = "/proc/self/exe";
// How the kernel marks the link of an image whose file was replaced or removed since it started.
constexpr std::string_view REMOVED_IMAGE_MARK = " (deleted)";

std::vector<std::string> g_Arguments;

// Descriptors survive execv unless marked close-on-exec. The display connection, the sound
// device and open files of the old run must end with it: the new run opens its own, and a kept
// display connection would leave the old window on the screen.
void CloseDescriptorsOnExec()
{
    if (close_range(STDERR_FILENO + 1, ~0U, CLOSE_RANGE_CLOEXEC) == 0)
        return;
    // Kernels before 5.11 lack the flag: mark each open descriptor.
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd", error)) {
        int nDescriptor = std::atoi(entry.path().filename().c_str());
        if (nDescriptor > STDERR_FILENO)
            fcntl(nDescriptor, F_SETFD, fcntl(nDescriptor, F_GETFD) | FD_CLOEXEC);
    }
}

// The path the running image is run again by. The process takes the name of the file run, so the
// image's own path keeps it "dravelin" for ps and pkill, where the link would make it "exe"; the
// link stays for an image whose file was rebuilt or removed while it ran.
std::string ImageToRun()
{
    std::error_code error;
    const std::string sImage = std::filesystem::read_symlink(SELF_IMAGE, error).string();
    if (error || sImage.ends_with(REMOVED_IMAGE_MARK))
        return SELF_IMAGE;
    return sImage;
}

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
    std::string sImage = ImageToRun();
    if (argv.empty())
        argv.push_back(sImage.data());
    argv.push_back(nullptr);
    // Nothing buffered or held back may be lost with the old process.
    DebugOutputFlush();
    std::fflush(nullptr);
    CloseDescriptorsOnExec();
    execv(sImage.c_str(), argv.data());
    std::string sError = "Relaunch failed: ";
    sError += std::strerror(errno);
    sError += "\n";
    DebugOutput(sError.c_str());
}

} // namespace Platform
