#include "TAV/Core/BlockMemory.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr size_t BLOCK = TBlockMemory::BLOCK_SIZE;

struct Request {
    size_t nBytes;
    size_t nAlignment;
};

// Small requests that fill blocks unevenly, requests just under and over the quarter block
// that takes a block of its own, and requests larger than a whole block.
const Request REQUESTS[] = {
    {1, 1},         {24, 8},        {3, 1},          {48, 16},          {BLOCK / 4, 8}, {BLOCK / 4 + 1, 8},
    {7, 2},         {BLOCK / 5, 64}, {BLOCK / 5, 16}, {BLOCK / 5, 8},    {BLOCK * 3, 8}, {16, 16},
    {BLOCK / 8, 4}, {1, 1},         {BLOCK / 3, 256}, {BLOCK - 100, 8}, {40, 8},       {0, 8},
};

TEST(BlockMemory, HandsOutAlignedRegionsThatNeverOverlap)
{
    TBlockMemory memory;
    struct Region {
        unsigned char* pBytes;
        size_t nBytes;
    };
    std::vector<Region> regions;
    for (int nRound = 0; nRound < 20; ++nRound) {
        for (const Request& request : REQUESTS) {
            void* pMemory = memory.allocate(request.nBytes, request.nAlignment);
            ASSERT_NE(nullptr, pMemory);
            EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(pMemory) % request.nAlignment)
                << request.nBytes << " bytes aligned to " << request.nAlignment;
            auto* pBytes = static_cast<unsigned char*>(pMemory);
            std::memset(pBytes, static_cast<int>(regions.size() % 251), request.nBytes);
            regions.push_back({pBytes, request.nBytes});
        }
    }
    // A region that overlapped a later one would have lost its own pattern.
    for (size_t i = 0; i < regions.size(); ++i) {
        SCOPED_TRACE(i);
        for (size_t n = 0; n < regions[i].nBytes; ++n)
            ASSERT_EQ(i % 251, regions[i].pBytes[n]);
    }
}

TEST(BlockMemory, ReusesTheBlocksOfDeadMemoriesUpToItsLimit)
{
    // Fills memories of nBlocks full blocks each; large requests never wait for reuse.
    auto fill = [](TBlockMemory& memory, size_t nBlocks) {
        for (size_t i = 0; i < nBlocks * 4; ++i)
            EXPECT_NE(nullptr, memory.allocate(BLOCK / 4 - 64, 8));
        EXPECT_NE(nullptr, memory.allocate(BLOCK * 2, 8));
    };
    // Memories that died before the test left spare blocks; one that holds them all while the
    // test runs lets it count from an empty list.
    TBlockMemory holder;
    fill(holder, TBlockMemory::CountSpareBlocks());
    const size_t nBefore = TBlockMemory::CountSpareBlocks();
    ASSERT_EQ(0u, nBefore);
    {
        TBlockMemory memory;
        fill(memory, 10);
    }
    const size_t nGiven = TBlockMemory::CountSpareBlocks() - nBefore;
    EXPECT_GE(nGiven, 10u);
    EXPECT_LE(nGiven, 11u);
    {
        TBlockMemory memory;
        fill(memory, 4);
        EXPECT_EQ(nBefore + nGiven - 4, TBlockMemory::CountSpareBlocks());
    }
    {
        auto pBig = std::make_unique<TBlockMemory>();
        fill(*pBig, TBlockMemory::MAX_SPARE_BLOCKS + 20);
    }
    EXPECT_EQ(TBlockMemory::MAX_SPARE_BLOCKS, TBlockMemory::CountSpareBlocks());
}

} // namespace
