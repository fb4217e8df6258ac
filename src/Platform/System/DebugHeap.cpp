/*
 * Puts a header in front of each block taken from the C heap and keeps the headers on one circular
 * doubly linked list, so that the blocks still allocated can be counted and printed. Allocation
 * links a header and hands out the address just past it. Resizing and freeing step back from that
 * address to reach the header, so they take only pointers that were handed out here. Counting and
 * reporting walk the same list.
 */
#include "Platform/System/DebugHeap.h"

#include "Platform/System/DebugOutput.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace Platform {

namespace {

// Sits in front of every block; the size keeps the client block 16-byte aligned.
struct alignas(16) BlockHeader {
    BlockHeader* pNext;
    BlockHeader* pPrev;
    size_t nSize;
    const char* pFile;
    int nLine;
    uint32_t nBlockType;
};

// Sentinel of the circular list. Pointing at itself means empty, so Link and Unlink need no null
// checks and a walk ends when it comes back here.
BlockHeader g_LiveBlocks{&g_LiveBlocks, &g_LiveBlocks, 0, nullptr, 0, 0};

BlockHeader* HeaderOf(void* pBlock) { return static_cast<BlockHeader*>(pBlock) - 1; }

void Link(BlockHeader* pHeader)
{
    pHeader->pNext = g_LiveBlocks.pNext;
    pHeader->pPrev = &g_LiveBlocks;
    g_LiveBlocks.pNext->pPrev = pHeader;
    g_LiveBlocks.pNext = pHeader;
}

void Unlink(BlockHeader* pHeader)
{
    pHeader->pPrev->pNext = pHeader->pNext;
    pHeader->pNext->pPrev = pHeader->pPrev;
}

} // namespace

void* DebugAlloc(size_t nSize, uint32_t nBlockType, const char* pFile, int nLine)
{
    auto* pHeader = static_cast<BlockHeader*>(std::malloc(sizeof(BlockHeader) + nSize));
    if (pHeader == nullptr)
        return nullptr;
    pHeader->nSize = nSize;
    pHeader->pFile = pFile;
    pHeader->nLine = nLine;
    pHeader->nBlockType = nBlockType;
    Link(pHeader);
    return pHeader + 1;
}

void* DebugRealloc(void* pBlock, size_t nSize, uint32_t nBlockType, const char* pFile, int nLine)
{
    if (pBlock == nullptr)
        return DebugAlloc(nSize, nBlockType, pFile, nLine);
    BlockHeader* pOld = HeaderOf(pBlock);
    // Off the list before realloc: if the block moves, its neighbours would still point at the old
    // header.
    Unlink(pOld);
    auto* pHeader = static_cast<BlockHeader*>(std::realloc(pOld, sizeof(BlockHeader) + nSize));
    if (pHeader == nullptr) {
        // A failed realloc leaves the old block intact, so it is listed again and the caller still
        // owns it.
        Link(pOld);
        return nullptr;
    }
    // realloc carried the rest of the header over, so type, file and line stay those of the first
    // allocation; the arguments matter only for a null pBlock.
    pHeader->nSize = nSize;
    Link(pHeader);
    return pHeader + 1;
}

void DebugFree(void* pBlock)
{
    if (pBlock == nullptr)
        return;
    BlockHeader* pHeader = HeaderOf(pBlock);
    Unlink(pHeader);
    std::free(pHeader);
}

size_t DebugHeapLiveBlocks(uint32_t nBlockType)
{
    size_t nCount = 0;
    for (BlockHeader* p = g_LiveBlocks.pNext; p != &g_LiveBlocks; p = p->pNext)
        nCount += p->nBlockType == nBlockType ? 1 : 0;
    return nCount;
}

size_t DebugHeapLiveBlocks()
{
    size_t nCount = 0;
    for (BlockHeader* p = g_LiveBlocks.pNext; p != &g_LiveBlocks; p = p->pNext)
        ++nCount;
    return nCount;
}

size_t DebugHeapReportLeaks()
{
    size_t nCount = 0;
    char sLine[512];
    // Link inserts at the front, so the block linked last is listed first.
    for (BlockHeader* p = g_LiveBlocks.pNext; p != &g_LiveBlocks; p = p->pNext, ++nCount) {
        std::snprintf(sLine, sizeof(sLine), "%s (%d): %zu bytes, type 0x%08X\n", p->pFile ? p->pFile : "?",
                      p->nLine, p->nSize, static_cast<unsigned>(p->nBlockType));
        DebugOutput(sLine);
    }
    return nCount;
}

} // namespace Platform
