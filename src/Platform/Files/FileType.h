#pragma once
// What a path names when it is no regular file, told the same way by the readers and the writers:
// a FIFO would wait for ever for the other side and a device would read without end, so neither
// is read or written as a file.
#include <sys/types.h>

#include <string>

namespace Platform {

// "Is a directory", "it is a FIFO, not a regular file", "it is a device, not a regular file" ...;
// empty for a regular file.
std::string NotARegularFile(mode_t nMode);

// The same of what the host path names once its links are followed; empty when that is a regular
// file or nothing is there.
std::string NotARegularFile(const std::string& sHostPath);

} // namespace Platform
