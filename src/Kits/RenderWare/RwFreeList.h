#pragma once
// The kit's free lists: pools of fixed-size entries, allocated in blocks of a given number of
// entries and aligned as asked. Allocating and freeing an entry take constant time; purging gives
// back every block whose entries are all free, across all free lists.
#include <cstddef>
#include <cstdint>

struct RwFreeList;

// Answers NULL for an entry size or block count below 1 or an alignment that is not a power of
// two (0 takes the natural alignment of a pointer). The flags choose memory strategies of the
// console's kit that make no difference here; they are accepted as given.
RwFreeList* RwFreeListCreate(int32_t nEntrySize, int32_t nEntriesPerBlock, int32_t nAlignment, uint32_t nFlags);
// Releases the blocks; entries still allocated die with them.
bool RwFreeListDestroy(RwFreeList* pFreeList);

void* RwFreeListAlloc(RwFreeList* pFreeList);
RwFreeList* RwFreeListFree(RwFreeList* pFreeList, void* pEntry);

// Answers the number of bytes given back.
size_t RwFreeListPurgeAllFreeLists();
