#pragma once
// Files that this process writes may grow to nBytes and no further, as under "ulimit -f": the
// write that would pass the limit fails ("File too large") in the middle of the file, as the
// test programs keep the limit's signal from killing them as every program does
// (Platform/System/SizeLimitSignal.h). The limit is put back when it dies.
#include <sys/resource.h>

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
};

} // namespace TestSupport
