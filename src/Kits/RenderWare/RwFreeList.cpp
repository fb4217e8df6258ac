/*
 * Serves fixed-size entries out of larger blocks. Each list threads its free entries into a chain
 * stored inside the entries themselves: allocating pops the head, freeing pushes a new one, and a
 * block is added only when the chain is empty. The lists also hang on one global doubly linked
 * list, which the purge walks to give back blocks with no entry in use. There is no locking, so
 * callers on several threads must serialise their calls, even for different lists when creating,
 * destroying or purging.
 */
#include "Kits/RenderWare/RwFreeList.h"

#include <algorithm>
#include <new>
#include <vector>

namespace {

// A free entry holds the link to the next free entry in its first bytes.
struct FreeEntry {
    FreeEntry* pNext;
};

} // namespace

struct RwFreeList {
    size_t nStride;
    size_t nEntriesPerBlock;
    size_t nAlignment;
    std::vector<char*> blocks;
    FreeEntry* pFree = nullptr;
    RwFreeList* pNextList = nullptr;
    RwFreeList* pPrevList = nullptr;

    size_t BlockBytes() const { return nStride * nEntriesPerBlock; }
};

namespace {

RwFreeList* g_pFreeLists = nullptr;

bool AddBlock(RwFreeList* pList)
{
    auto* pBlock = static_cast<char*>(
        ::operator new(pList->BlockBytes(), std::align_val_t(pList->nAlignment), std::nothrow));
    if (pBlock == nullptr)
        return false;
    pList->blocks.push_back(pBlock);
    // Chain the entries so that they come out in address order.
    for (size_t i = pList->nEntriesPerBlock; i-- > 0;) {
        // Working from the last entry back, each entry becomes the head and points to the one
        // after it: 3 entries with a stride of 16 chain as offsets 0, 16, 32.
        pList->pFree = new (pBlock + i * pList->nStride) FreeEntry{pList->pFree};
    }
    return true;
}

void ReleaseBlock(const RwFreeList* pList, char* pBlock)
{
    ::operator delete(pBlock, std::align_val_t(pList->nAlignment));
}

// Searches the blocks' address ranges one by one. The number of blocks stands for "in none of
// them", so a caller must allow for that value before using it as an index.
size_t BlockOf(const RwFreeList* pList, const void* pEntry)
{
    const char* p = static_cast<const char*>(pEntry);
    for (size_t i = 0; i < pList->blocks.size(); ++i)
        if (p >= pList->blocks[i] && p < pList->blocks[i] + pList->BlockBytes())
            return i;
    return pList->blocks.size();
}

size_t Purge(RwFreeList* pList)
{
    // The extra slot takes the count for an entry that lies in no block.
    std::vector<size_t> freeCounts(pList->blocks.size() + 1, 0);
    for (FreeEntry* p = pList->pFree; p != nullptr; p = p->pNext)
        ++freeCounts[BlockOf(pList, p)];

    std::vector<bool> release(pList->blocks.size());
    // With 4 entries per block, a block with 4 free entries is released and one with 3 stays.
    for (size_t i = 0; i < pList->blocks.size(); ++i)
        release[i] = freeCounts[i] == pList->nEntriesPerBlock;
    if (std::find(release.begin(), release.end(), true) == release.end())
        return 0;

    // The links live inside the blocks, so the chain must be cleared of doomed entries before any
    // block is released. ppLink is the link that leads to the current entry, which lets the head
    // be removed like any other; after a removal it stays put to test the entry that moved up.
    FreeEntry** ppLink = &pList->pFree;
    while (*ppLink != nullptr) {
        size_t iBlock = BlockOf(pList, *ppLink);
        if (iBlock < release.size() && release[iBlock])
            *ppLink = (*ppLink)->pNext;
        else
            ppLink = &(*ppLink)->pNext;
    }

    size_t nFreed = 0;
    std::vector<char*> kept;
    for (size_t i = 0; i < pList->blocks.size(); ++i) {
        if (release[i]) {
            ReleaseBlock(pList, pList->blocks[i]);
            nFreed += pList->BlockBytes();
        } else {
            kept.push_back(pList->blocks[i]);
        }
    }
    pList->blocks.swap(kept);
    return nFreed;
}

} // namespace

RwFreeList* RwFreeListCreate(int32_t nEntrySize, int32_t nEntriesPerBlock, int32_t nAlignment, uint32_t /*nFlags*/)
{
    // The bit test is 0 for a power of two and for 0 itself: 16 & 15 is 0, but 12 & 11 is 8.
    if (nEntrySize < 1 || nEntriesPerBlock < 1 || nAlignment < 0 || (nAlignment & (nAlignment - 1)) != 0)
        return nullptr;
    auto* pList = new (std::nothrow) RwFreeList;
    if (pList == nullptr)
        return nullptr;
    pList->nAlignment = std::max(static_cast<size_t>(nAlignment), alignof(FreeEntry));
    // A free entry must have room for the link, however small the size asked for.
    size_t nSize = std::max(static_cast<size_t>(nEntrySize), sizeof(FreeEntry));
    // Rounding the stride up keeps each entry of a block aligned: size 20 at alignment 16 gives
    // (20 + 15) / 16 * 16 = 32.
    pList->nStride = (nSize + pList->nAlignment - 1) / pList->nAlignment * pList->nAlignment;
    pList->nEntriesPerBlock = static_cast<size_t>(nEntriesPerBlock);

    pList->pNextList = g_pFreeLists;
    if (g_pFreeLists != nullptr)
        g_pFreeLists->pPrevList = pList;
    g_pFreeLists = pList;
    return pList;
}

bool RwFreeListDestroy(RwFreeList* pFreeList)
{
    if (pFreeList == nullptr)
        return false;
    for (char* pBlock : pFreeList->blocks)
        ReleaseBlock(pFreeList, pBlock);
    // A list without a predecessor is the head, so the global pointer moves on instead.
    if (pFreeList->pPrevList != nullptr)
        pFreeList->pPrevList->pNextList = pFreeList->pNextList;
    else
        g_pFreeLists = pFreeList->pNextList;
    if (pFreeList->pNextList != nullptr)
        pFreeList->pNextList->pPrevList = pFreeList->pPrevList;
    delete pFreeList;
    return true;
}

void* RwFreeListAlloc(RwFreeList* pFreeList)
{
    // Creating a list allocates no block; the first allocation does.
    if (pFreeList->pFree == nullptr && !AddBlock(pFreeList))
        return nullptr;
    FreeEntry* pEntry = pFreeList->pFree;
    pFreeList->pFree = pEntry->pNext;
    return pEntry;
}

RwFreeList* RwFreeListFree(RwFreeList* pFreeList, void* pEntry)
{
    // The link overwrites the entry's first bytes, and the entry is the next one handed out. It
    // must come from this list and not be free already, or the chain would be corrupted.
    if (pEntry != nullptr)
        pFreeList->pFree = new (pEntry) FreeEntry{pFreeList->pFree};
    return pFreeList;
}

size_t RwFreeListPurgeAllFreeLists()
{
    size_t nFreed = 0;
    for (RwFreeList* pList = g_pFreeLists; pList != nullptr; pList = pList->pNextList)
        nFreed += Purge(pList);
    return nFreed;
}
