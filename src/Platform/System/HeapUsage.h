#pragma once
// What the program holds of the C library's heap: the bytes of the blocks it has allocated and not
// freed, in every arena and in the blocks mapped on their own. Unlike the resident memory of the
// process, it does not count the freed memory the heap keeps for the next allocations, so it grows
// only with what the program (and the libraries it runs, the GL driver among them) holds. Under the
// address sanitizer, whose heap serves the program's blocks, that heap's count is added.
#include <cstdint>

namespace Platform {

// Walks the heap's arenas under their locks: for a report now and then, not for every frame.
uint64_t HeapBytesInUse();

} // namespace Platform
