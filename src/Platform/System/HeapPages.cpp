/*
 * Has glibc's malloc_trim return free heap pages, with no extra padding kept at the top.
 */
#include "Platform/System/HeapPages.h"

#include <malloc.h>

namespace Platform {

void ReleaseFreeHeapPages() { malloc_trim(0); }

} // namespace Platform
