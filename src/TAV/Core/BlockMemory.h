#pragma once
// Memory for many small objects that die together, such as the nodes of a parsed document. It
// is handed out from blocks of BLOCK_SIZE bytes and given back only as a whole, when the object
// dies; what the objects in it hold elsewhere is theirs to release. Given-back blocks wait in a
// list shared by every such memory, up to MAX_SPARE_BLOCKS of them, so that loading one large
// document after another reuses the same blocks instead of asking the system for fresh pages
// each time. A request larger than a quarter block gets a block of its own.
#include <cstddef>
#include <memory_resource>

class TBlockMemory final : public std::pmr::memory_resource {
public:
    static constexpr size_t BLOCK_SIZE = size_t{64} * 1024;
    static constexpr size_t MAX_SPARE_BLOCKS = 256;

    TBlockMemory() = default;
    ~TBlockMemory() override;
    TBlockMemory(const TBlockMemory&) = delete;
    TBlockMemory& operator=(const TBlockMemory&) = delete;

    // The number of given-back blocks waiting for reuse.
    static size_t CountSpareBlocks();

private:
    // The start of every block: the link to the block taken before it.
    struct TBlock {
        TBlock* pNext;
    };

    void* do_allocate(size_t nBytes, size_t nAlignment) override;
    void do_deallocate(void* pMemory, size_t nBytes, size_t nAlignment) override;
    bool do_is_equal(const std::pmr::memory_resource& other) const noexcept override { return this == &other; }

    void* AllocateLarge(size_t nBytes, size_t nAlignment);

    TBlock* m_pBlocks = nullptr;      // full-size blocks, newest first
    TBlock* m_pLargeBlocks = nullptr; // blocks of one request each
    size_t m_nUsed = BLOCK_SIZE;      // bytes taken from the newest block
};
