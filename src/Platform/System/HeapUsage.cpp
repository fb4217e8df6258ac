#include "Platform/System/HeapUsage.h"

#include <malloc.h>

namespace Platform {

uint64_t HeapBytesInUse()
{
    const struct mallinfo2 info = mallinfo2();
    // Blocks served from the arenas plus those large enough to be mapped apart.
    return static_cast<uint64_t>(info.uordblks) + static_cast<uint64_t>(info.hblkhd);
}

} // namespace Platform
