#include "Support/FileSizeLimit.h"

namespace TestSupport {

FileSizeLimit::FileSizeLimit(size_t nBytes)
{
    struct sigaction ignore{};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGXFSZ, &ignore, &m_PreviousAction);
    getrlimit(RLIMIT_FSIZE, &m_Previous);
    rlimit limit = m_Previous;
    limit.rlim_cur = nBytes;
    setrlimit(RLIMIT_FSIZE, &limit);
}

FileSizeLimit::~FileSizeLimit()
{
    setrlimit(RLIMIT_FSIZE, &m_Previous);
    sigaction(SIGXFSZ, &m_PreviousAction, nullptr);
}

} // namespace TestSupport
