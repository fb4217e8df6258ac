#include "Platform/System/HeapUsage.h"

#include <malloc.h>

#include <cstddef>

// The address sanitizer serves the program's blocks from a heap of its own, which the C library's
// count never sees; its runtime keeps that heap's count.
#if defined(__SANITIZE_ADDRESS__)
#define HEAP_USAGE_FROM_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define HEAP_USAGE_FROM_SANITIZER 1
#endif
#endif

#ifdef HEAP_USAGE_FROM_SANITIZER
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace Platform {

uint64_t HeapBytesInUse()
{
    const struct mallinfo2 info = mallinfo2();
    // Blocks served from the arenas plus those large enough to be mapped apart.
    uint64_t nBytes = static_cast<uint64_t>(info.uordblks) + static_cast<uint64_t>(info.hblkhd);
#ifdef HEAP_USAGE_FROM_SANITIZER
    nBytes += __sanitizer_get_current_allocated_bytes();
#endif
    return nBytes;
}

} // namespace Platform
