/*
 * Checks the debug heap through its live-block count for one block type, pointer alignment and the
 * contents a realloc carries over. Each test compares with the count it read first, so blocks of
 * that type already alive do not disturb it.
 */
#include "Platform/System/DebugHeap.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

namespace {

constexpr uint32_t TEST_BLOCK = 0x7E570001;

TEST(DebugHeap, CountsLiveBlocksByTypeAndKeepsThemAligned)
{
    size_t nBefore = Platform::DebugHeapLiveBlocks(TEST_BLOCK);
    void* pA = Platform::DebugAlloc(24, TEST_BLOCK, __FILE__, __LINE__);
    void* pB = Platform::DebugAlloc(1, TEST_BLOCK, __FILE__, __LINE__);
    EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(pA) % 16);
    EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(pB) % 16);
    EXPECT_EQ(nBefore + 2, Platform::DebugHeapLiveBlocks(TEST_BLOCK));

    Platform::DebugFree(pA);
    EXPECT_EQ(nBefore + 1, Platform::DebugHeapLiveBlocks(TEST_BLOCK));
    Platform::DebugFree(pB);
    // Freeing nullptr must not lower the count: the two real frees already bring it back to
    // nBefore.
    Platform::DebugFree(nullptr);
    EXPECT_EQ(nBefore, Platform::DebugHeapLiveBlocks(TEST_BLOCK));
}

TEST(DebugHeap, ReallocKeepsContentsAndCount)
{
    size_t nBefore = Platform::DebugHeapLiveBlocks(TEST_BLOCK);
    auto* pBlock = static_cast<char*>(Platform::DebugRealloc(nullptr, 4, TEST_BLOCK, __FILE__, __LINE__));
    // Four bytes take the three letters and the terminating zero EXPECT_STREQ relies on after the
    // growth.
    std::memcpy(pBlock, "abc", 4);
    pBlock = static_cast<char*>(Platform::DebugRealloc(pBlock, 4096, TEST_BLOCK, __FILE__, __LINE__));
    EXPECT_STREQ("abc", pBlock);
    EXPECT_EQ(nBefore + 1, Platform::DebugHeapLiveBlocks(TEST_BLOCK));
    Platform::DebugFree(pBlock);
    EXPECT_EQ(nBefore, Platform::DebugHeapLiveBlocks(TEST_BLOCK));
}

} // namespace
