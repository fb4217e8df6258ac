/*
 * Lowers only the soft limit; the hard one stays, so the destructor may raise the soft limit
 * again.
 */
#include "Support/FileSizeLimit.h"

namespace TestSupport {

FileSizeLimit::FileSizeLimit(size_t nBytes)
{
    getrlimit(RLIMIT_FSIZE, &m_Previous);
    rlimit limit = m_Previous;
    limit.rlim_cur = nBytes;
    setrlimit(RLIMIT_FSIZE, &limit);
}

FileSizeLimit::~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &m_Previous); }

} // namespace TestSupport
