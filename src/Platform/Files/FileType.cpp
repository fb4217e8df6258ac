/*
 * Puts into words why a file's mode is not that of a regular file, an empty string meaning that it
 * is.
 */
#include "Platform/Files/FileType.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

namespace Platform {

std::string NotARegularFile(mode_t nMode)
{
    if (S_ISREG(nMode))
        return {};
    if (S_ISDIR(nMode))
        return std::strerror(EISDIR);
    if (S_ISFIFO(nMode))
        return "it is a FIFO, not a regular file";
    if (S_ISCHR(nMode) || S_ISBLK(nMode))
        return "it is a device, not a regular file";
    if (S_ISSOCK(nMode))
        return "it is a socket, not a regular file";
    return "it is not a regular file";
}

std::string NotARegularFile(const std::string& sHostPath)
{
    struct stat info{};
    // Any failure of stat gives the empty string too, so an empty answer does not prove that the
    // file exists.
    return stat(sHostPath.c_str(), &info) == 0 ? NotARegularFile(info.st_mode) : std::string();
}

} // namespace Platform
