/*
 * Carves allocations out of one caller-owned range by keeping a header in front of each block. The
 * blocks lie end to end: a block's size leads to the next one and its stored previous size leads
 * back. Allocate splits a free block and Free merges it with free neighbours, and both must keep
 * the previous size of the following block in step.
 */
#include "Kits/Audio/MemoryPool.h"

namespace AudioKit {

// Every block starts with its header; sizes include the header and are multiples of the
// alignment, so the low bit of m_nSize is free to mark the block as allocated.
struct MemoryPool::BlockHeader {
    size_t m_nSize;
    size_t m_nPreviousSize; // 0 for the first block

    // An allocated block of 48 bytes stores 49; masking the low bit gives 48 again.
    size_t Size() const { return m_nSize & ~size_t{1}; }
    bool IsAllocated() const { return (m_nSize & 1) != 0; }
};

// The header's two words must fit in the HEADER_SIZE bytes before the data, or they would overlap
// it.
static_assert(sizeof(size_t) * 2 <= MemoryPool::ALIGNMENT);

namespace {
constexpr size_t HEADER_SIZE = MemoryPool::ALIGNMENT;
constexpr size_t MIN_BLOCK = HEADER_SIZE + MemoryPool::ALIGNMENT;
} // namespace

void MemoryPool::Assign(void* pMemory, size_t nLength)
{
    m_pBegin = m_pEnd = nullptr;
    if (pMemory == nullptr)
        return;
    auto nAddress = reinterpret_cast<uintptr_t>(pMemory);
    // Skips to the next aligned address. For an address ending in 8 and a length of 100, 8 bytes
    // are skipped and the other 92 are cut to 80, which become one free block.
    size_t nSkip = (ALIGNMENT - nAddress % ALIGNMENT) % ALIGNMENT;
    if (nLength < nSkip + MIN_BLOCK)
        return;
    size_t nUsable = (nLength - nSkip) & ~(ALIGNMENT - 1);
    m_pBegin = static_cast<uint8_t*>(pMemory) + nSkip;
    m_pEnd = m_pBegin + nUsable;
    auto* pFirst = reinterpret_cast<BlockHeader*>(m_pBegin);
    pFirst->m_nSize = nUsable;
    pFirst->m_nPreviousSize = 0;
}

MemoryPool::BlockHeader* MemoryPool::Next(BlockHeader* pBlock) const
{
    uint8_t* pNext = reinterpret_cast<uint8_t*>(pBlock) + pBlock->Size();
    return pNext < m_pEnd ? reinterpret_cast<BlockHeader*>(pNext) : nullptr;
}

MemoryPool::BlockHeader* MemoryPool::Previous(BlockHeader* pBlock) const
{
    if (pBlock->m_nPreviousSize == 0)
        return nullptr;
    return reinterpret_cast<BlockHeader*>(reinterpret_cast<uint8_t*>(pBlock) - pBlock->m_nPreviousSize);
}

void* MemoryPool::Allocate(size_t nBytes)
{
    // Refusing requests larger than the pool also keeps the rounding below from overflowing.
    if (m_pBegin == nullptr || nBytes > static_cast<size_t>(m_pEnd - m_pBegin))
        return nullptr;
    // 20 bytes round up to 32 and need 48 with the header.
    size_t nNeeded = HEADER_SIZE + ((nBytes + ALIGNMENT - 1) & ~(ALIGNMENT - 1));
    // A request for 0 bytes would need the header alone; raised to MIN_BLOCK, it still gets a data
    // address of its own.
    if (nNeeded < MIN_BLOCK)
        nNeeded = MIN_BLOCK;

    for (auto* pBlock = reinterpret_cast<BlockHeader*>(m_pBegin); pBlock != nullptr; pBlock = Next(pBlock)) {
        if (pBlock->IsAllocated() || pBlock->Size() < nNeeded)
            continue;
        size_t nRest = pBlock->Size() - nNeeded;
        // A rest too small for a header and 16 bytes of data stays with the allocation: needing
        // 48, a block of 80 is split, one of 64 is handed out whole.
        if (nRest >= MIN_BLOCK) {
            auto* pRest = reinterpret_cast<BlockHeader*>(reinterpret_cast<uint8_t*>(pBlock) + nNeeded);
            pRest->m_nSize = nRest;
            pRest->m_nPreviousSize = nNeeded;
            // The block after the rest now follows a smaller one; with the old size, Previous
            // would step to a wrong header.
            if (BlockHeader* pAfter = Next(pRest))
                pAfter->m_nPreviousSize = nRest;
            pBlock->m_nSize = nNeeded;
        }
        pBlock->m_nSize |= 1;
        return reinterpret_cast<uint8_t*>(pBlock) + HEADER_SIZE;
    }
    return nullptr;
}

MemoryPool::BlockHeader* MemoryPool::FindAllocated(void* pBlock) const
{
    auto* pByte = static_cast<uint8_t*>(pBlock);
    if (pByte < m_pBegin + HEADER_SIZE || pByte >= m_pEnd)
        return nullptr;
    // Walk the blocks so that a stray pointer can never be taken for a header.
    for (auto* pHeader = reinterpret_cast<BlockHeader*>(m_pBegin); pHeader != nullptr; pHeader = Next(pHeader)) {
        uint8_t* pData = reinterpret_cast<uint8_t*>(pHeader) + HEADER_SIZE;
        if (pData == pByte)
            return pHeader->IsAllocated() ? pHeader : nullptr;
        // Data addresses rise along the walk, so once past the pointer it cannot be found any
        // more.
        if (pData > pByte)
            return nullptr;
    }
    return nullptr;
}

void MemoryPool::Free(void* pBlock)
{
    BlockHeader* pHeader = FindAllocated(pBlock);
    if (pHeader == nullptr)
        return;
    pHeader->m_nSize = pHeader->Size();

    // Since each Free merges both ways, two free blocks are never left side by side, and looking
    // one block each way is enough. A 48-byte block between free ones of 32 and 64 becomes one of
    // 144.
    BlockHeader* pNext = Next(pHeader);
    if (pNext != nullptr && !pNext->IsAllocated()) {
        pHeader->m_nSize += pNext->Size();
        pNext = Next(pHeader);
    }
    BlockHeader* pPrevious = Previous(pHeader);
    if (pPrevious != nullptr && !pPrevious->IsAllocated()) {
        pPrevious->m_nSize += pHeader->Size();
        pHeader = pPrevious;
    }
    if (pNext != nullptr)
        pNext->m_nPreviousSize = pHeader->Size();
}

} // namespace AudioKit
