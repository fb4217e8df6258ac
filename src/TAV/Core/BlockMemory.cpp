#include "TAV/Core/BlockMemory.h"

#include <sanitizer/asan_interface.h>

#include <cstdint>
#include <mutex>
#include <new>

namespace {

// Blocks given back by dead memories. Documents are made and dropped on the main thread, but
// the list is cheap to guard, so that nothing breaks if one is not.
std::mutex g_SpareMutex;
void* g_pSpareBlocks = nullptr;
size_t g_nSpareBlocks = 0;

// Offset of the first byte at or after nOffset in the block at pBase that has the alignment,
// a power of two as memory resources are asked for.
size_t AlignedOffset(const void* pBase, size_t nOffset, size_t nAlignment)
{
    const uintptr_t nAddress = reinterpret_cast<uintptr_t>(pBase) + nOffset;
    return nOffset + ((0 - nAddress) & (nAlignment - 1));
}

} // namespace

TBlockMemory::~TBlockMemory()
{
    while (TBlock* pLarge = m_pLargeBlocks) {
        m_pLargeBlocks = pLarge->pNext;
        ::operator delete(pLarge);
    }
    std::lock_guard<std::mutex> lock(g_SpareMutex);
    while (TBlock* pBlock = m_pBlocks) {
        m_pBlocks = pBlock->pNext;
        if (g_nSpareBlocks >= MAX_SPARE_BLOCKS) {
            ::operator delete(pBlock);
            continue;
        }
        pBlock->pNext = static_cast<TBlock*>(g_pSpareBlocks);
        g_pSpareBlocks = pBlock;
        ++g_nSpareBlocks;
        // What is left in a spare block belongs to nobody: a stale pointer into it is caught.
        ASAN_POISON_MEMORY_REGION(pBlock + 1, BLOCK_SIZE - sizeof(TBlock));
    }
}

size_t TBlockMemory::CountSpareBlocks()
{
    std::lock_guard<std::mutex> lock(g_SpareMutex);
    return g_nSpareBlocks;
}

void* TBlockMemory::do_allocate(size_t nBytes, size_t nAlignment)
{
    if (nBytes > BLOCK_SIZE / 4 || nAlignment > BLOCK_SIZE / 4)
        return AllocateLarge(nBytes, nAlignment);
    size_t nOffset = m_pBlocks != nullptr ? AlignedOffset(m_pBlocks, m_nUsed, nAlignment) : BLOCK_SIZE;
    if (nOffset + nBytes > BLOCK_SIZE) {
        TBlock* pBlock = nullptr;
        {
            std::lock_guard<std::mutex> lock(g_SpareMutex);
            if (g_pSpareBlocks != nullptr) {
                pBlock = static_cast<TBlock*>(g_pSpareBlocks);
                ASAN_UNPOISON_MEMORY_REGION(pBlock + 1, BLOCK_SIZE - sizeof(TBlock));
                g_pSpareBlocks = pBlock->pNext;
                --g_nSpareBlocks;
            }
        }
        if (pBlock == nullptr)
            pBlock = static_cast<TBlock*>(::operator new(BLOCK_SIZE));
        pBlock->pNext = m_pBlocks;
        m_pBlocks = pBlock;
        nOffset = AlignedOffset(pBlock, sizeof(TBlock), nAlignment);
    }
    m_nUsed = nOffset + nBytes;
    return reinterpret_cast<char*>(m_pBlocks) + nOffset;
}

void* TBlockMemory::AllocateLarge(size_t nBytes, size_t nAlignment)
{
    // Room for the link, and for the alignment wherever operator new puts the block.
    const size_t nRoom = sizeof(TBlock) + nAlignment;
    if (nBytes > SIZE_MAX - nRoom)
        throw std::bad_alloc();
    auto* pBlock = static_cast<TBlock*>(::operator new(nRoom + nBytes));
    pBlock->pNext = m_pLargeBlocks;
    m_pLargeBlocks = pBlock;
    return reinterpret_cast<char*>(pBlock) + AlignedOffset(pBlock, sizeof(TBlock), nAlignment);
}

void TBlockMemory::do_deallocate(void* /*pMemory*/, size_t /*nBytes*/, size_t /*nAlignment*/)
{
    // Single objects are never given back: everything goes with the memory itself.
}
