/*
 * Checks an allocator that carves aligned blocks out of memory the caller lends it through Assign.
 * The fixture owns the buffer, and the tests fill blocks with patterns, use up the space, and free
 * in chosen orders to see whether neighbouring gaps join again.
 */
#include "Kits/Audio/MemoryPool.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

using AudioKit::MemoryPool;

struct PoolFixture : testing::Test {
    // The 16 spare bytes let a start offset by 3 still lend 4096 bytes within the vector: 3 + 4096
    // = 4099 of 4112.
    std::vector<uint8_t> memory = std::vector<uint8_t>(4096 + 16);
    MemoryPool pool;

    bool Inside(const void* p, size_t nBytes) const
    {
        auto* pByte = static_cast<const uint8_t*>(p);
        return pByte >= memory.data() && pByte + nBytes <= memory.data() + memory.size();
    }
};

TEST_F(PoolFixture, AllocationsStayInsideAlignedAndApart)
{
    pool.Assign(memory.data() + 3, 4096); // an unaligned start is rounded up
    std::vector<std::pair<uint8_t*, size_t>> blocks;
    const size_t sizes[] = {1, 15, 16, 17, 100, 256};
    for (size_t nSize : sizes) {
        auto* p = static_cast<uint8_t*>(pool.Allocate(nSize));
        ASSERT_NE(nullptr, p) << nSize;
        EXPECT_TRUE(Inside(p, nSize));
        EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(p) % MemoryPool::ALIGNMENT);
        // Each block gets its own fill value, 1 for the first up to 6 for the last, so a stray
        // write shows up in the comparison afterwards.
        std::memset(p, static_cast<int>(blocks.size() + 1), nSize);
        blocks.emplace_back(p, nSize);
    }
    // No block was overwritten by another one or by the pool's bookkeeping.
    for (size_t i = 0; i < blocks.size(); ++i)
        for (size_t n = 0; n < blocks[i].second; ++n)
            ASSERT_EQ(i + 1, blocks[i].first[n]) << "block " << i;
}

TEST_F(PoolFixture, RunsOutCleanlyAndMergesFreedBlocks)
{
    pool.Assign(memory.data(), 4096);
    EXPECT_EQ(nullptr, pool.Allocate(4096)); // the bookkeeping needs room too
    // Adding a header or rounding up would wrap this size round to a small one, so it has to be
    // refused.
    EXPECT_EQ(nullptr, pool.Allocate(SIZE_MAX));

    std::vector<void*> blocks;
    while (void* p = pool.Allocate(500))
        blocks.push_back(p);
    ASSERT_GE(blocks.size(), 6u);
    EXPECT_EQ(nullptr, pool.Allocate(500));

    // Free in an order that merges with both neighbours.
    for (size_t i = 1; i < blocks.size(); i += 2)
        pool.Free(blocks[i]);
    // The even blocks are still held and keep the freed ones apart, so no gap reaches 1100 bytes.
    EXPECT_EQ(nullptr, pool.Allocate(1100));
    for (size_t i = 0; i < blocks.size(); i += 2)
        pool.Free(blocks[i]);
    // 4000 of the 4096 bytes fit only if all the gaps have merged into one.
    void* pWhole = pool.Allocate(4000);
    EXPECT_NE(nullptr, pWhole);
    EXPECT_TRUE(Inside(pWhole, 4000));
}

TEST_F(PoolFixture, IgnoresPointersItDidNotHandOut)
{
    pool.Assign(memory.data(), 4096);
    auto* pFirst = static_cast<uint8_t*>(pool.Allocate(64));
    auto* pSecond = static_cast<uint8_t*>(pool.Allocate(64));
    ASSERT_NE(nullptr, pSecond);
    int nOutside = 0;
    pool.Free(nullptr);
    pool.Free(&nOutside);
    pool.Free(pFirst + 16); // inside a block
    pool.Free(pSecond);
    pool.Free(pSecond); // twice
    // The first block is still allocated: a new block never overlaps it.
    auto* pThird = static_cast<uint8_t*>(pool.Allocate(64));
    // The second free changed nothing: the slot is handed out once, and the next request goes
    // elsewhere.
    EXPECT_EQ(pSecond, pThird);
    EXPECT_NE(pFirst, static_cast<uint8_t*>(pool.Allocate(64)));
}

TEST(MemoryPool, WithoutUsableMemoryAllocatesNothing)
{
    std::vector<uint8_t> tiny(20);
    MemoryPool pool;
    EXPECT_FALSE(pool.HasMemory());
    EXPECT_EQ(nullptr, pool.Allocate(1));
    pool.Assign(tiny.data(), tiny.size());
    EXPECT_FALSE(pool.HasMemory());
    EXPECT_EQ(nullptr, pool.Allocate(1));
    pool.Assign(nullptr, 4096);
    EXPECT_FALSE(pool.HasMemory());
}

} // namespace
