#pragma once
// Files that this process writes may grow to nBytes and no further, as under "ulimit -f" with the
// signal of an overstep ignored: the write that would pass the limit fails ("File too large")
// in the middle of the file. The limit and the signal's handling are put back when it dies.
#include <sys/resource.h>

#include <csignal>
#include <cstddef>

namespace TestSupport {

class FileSizeLimit {
public:
    explicit FileSizeLimit(size_t nBytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit m_Previous{};
    struct sigaction m_PreviousAction{};
};

} // namespace TestSupport
