#pragma once
// The kit's memory: one block handed over by the caller, carved into allocations that never
// leave it. First fit over the blocks in address order; freed neighbours merge.
#include <cstddef>
#include <cstdint>

namespace AudioKit {

class MemoryPool {
public:
    static constexpr size_t ALIGNMENT = 16;

    MemoryPool() = default;
    MemoryPool(const MemoryPool&) = delete;
    MemoryPool& operator=(const MemoryPool&) = delete;

    // Takes over the memory (NULL or too small: no memory). Every earlier allocation is forgotten.
    void Assign(void* pMemory, size_t nLength);
    bool HasMemory() const { return m_pBegin != nullptr; }

    // A 16-byte aligned block inside the pool, or NULL when no free block is large enough.
    void* Allocate(size_t nBytes);
    // Returns a block; NULL and pointers that the pool did not hand out are ignored.
    void Free(void* pBlock);

private:
    struct BlockHeader;

    BlockHeader* Next(BlockHeader* pBlock) const;
    BlockHeader* Previous(BlockHeader* pBlock) const;
    BlockHeader* FindAllocated(void* pBlock) const;

    uint8_t* m_pBegin = nullptr;
    uint8_t* m_pEnd = nullptr;
};

} // namespace AudioKit
