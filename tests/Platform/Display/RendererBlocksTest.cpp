// The game's malloc, free, calloc, realloc and malloc_usable_size, as this test program's own: the
// renderer's block size from the block pool, every other size from the C library.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <malloc.h>
#include <thread>
#include <vector>

namespace {

constexpr size_t RENDERER_BLOCK_SIZE = 64 * 1024 + 16;
constexpr size_t RENDERER_SLOT_SIZE = 68 * 1024;
constexpr size_t RENDERER_SLOT_COUNT = 2048;

bool IsPooled(void* pBlock) { return malloc_usable_size(pBlock) == RENDERER_SLOT_SIZE; }

TEST(RendererBlocks, TheBlocksSizesComeFromThePoolAndOthersFromTheLibrary)
{
    const struct {
        size_t nSize;
        bool bPooled;
    } aCases[] = {
        {64 * 1024, true},      {RENDERER_BLOCK_SIZE, true}, {RENDERER_SLOT_SIZE, true},
        {64 * 1024 - 1, false}, {RENDERER_SLOT_SIZE + 1, false}, {100, false}, {1 << 20, false},
    };
    for (const auto& aCase : aCases) {
        SCOPED_TRACE(aCase.nSize);
        void* pBlock = std::malloc(aCase.nSize);
        ASSERT_NE(nullptr, pBlock);
        std::memset(pBlock, 0x5A, aCase.nSize);
        EXPECT_EQ(aCase.bPooled, IsPooled(pBlock));
        EXPECT_GE(malloc_usable_size(pBlock), aCase.nSize);
        std::free(pBlock);
    }
    std::free(nullptr);
}

// The next frame's block stands where the last one stood, and calloc clears what it left.
TEST(RendererBlocks, AFreedBlockIsTakenAgainAndCallocClearsIt)
{
    void* pBlock = std::malloc(RENDERER_BLOCK_SIZE);
    std::memset(pBlock, 0xFF, RENDERER_BLOCK_SIZE);
    std::free(pBlock);
    auto* pCleared = static_cast<unsigned char*>(std::calloc(1, RENDERER_BLOCK_SIZE));
    EXPECT_EQ(pBlock, pCleared);
    for (size_t n = 0; n < RENDERER_BLOCK_SIZE; ++n)
        ASSERT_EQ(0, pCleared[n]) << "at byte " << n;
    std::free(pCleared);

    // A count and size whose product overflows are refused, not served from a slot.
    EXPECT_EQ(nullptr, std::calloc(SIZE_MAX / 2, 4));
}

TEST(RendererBlocks, ReallocKeepsTheContentWhereverTheBlockGoes)
{
    auto* pBlock = static_cast<unsigned char*>(std::malloc(RENDERER_BLOCK_SIZE));
    for (size_t n = 0; n < RENDERER_BLOCK_SIZE; ++n)
        pBlock[n] = static_cast<unsigned char>(n * 7);
    const auto nSlot = reinterpret_cast<uintptr_t>(pBlock);
    pBlock = static_cast<unsigned char*>(std::realloc(pBlock, RENDERER_SLOT_SIZE));
    EXPECT_EQ(nSlot, reinterpret_cast<uintptr_t>(pBlock)) << "the slot holds it already";
    pBlock = static_cast<unsigned char*>(std::realloc(pBlock, 100));
    EXPECT_EQ(nSlot, reinterpret_cast<uintptr_t>(pBlock)) << "a smaller block stays in its slot";

    auto* pLarger = static_cast<unsigned char*>(std::realloc(pBlock, 1 << 20));
    ASSERT_NE(nullptr, pLarger);
    EXPECT_FALSE(IsPooled(pLarger));
    for (size_t n = 0; n < RENDERER_BLOCK_SIZE; ++n)
        ASSERT_EQ(static_cast<unsigned char>(n * 7), pLarger[n]) << "at byte " << n;

    // A library block grown to the blocks' size stays the library's.
    auto* pSmall = static_cast<unsigned char*>(std::malloc(16));
    std::memcpy(pSmall, "renderer blocks", 16);
    auto* pGrown = static_cast<unsigned char*>(std::realloc(pSmall, RENDERER_BLOCK_SIZE));
    EXPECT_FALSE(IsPooled(pGrown));
    EXPECT_STREQ("renderer blocks", reinterpret_cast<char*>(pGrown));
    std::free(pGrown);
    std::free(pLarger);

    void* pFromNothing = std::realloc(nullptr, RENDERER_BLOCK_SIZE);
    EXPECT_TRUE(IsPooled(pFromNothing));
    EXPECT_EQ(nullptr, std::realloc(pFromNothing, 0));
}

// Beyond the pool's last slot the library serves, and every block is the holder's alone.
TEST(RendererBlocks, AFullPoolLeavesTheRestToTheLibrary)
{
    std::vector<void*> blocks;
    for (size_t n = 0; n < RENDERER_SLOT_COUNT + 16; ++n)
        blocks.push_back(std::malloc(RENDERER_BLOCK_SIZE));
    size_t nPooled = 0;
    for (void* pBlock : blocks)
        nPooled += IsPooled(pBlock) ? 1 : 0;
    EXPECT_EQ(RENDERER_SLOT_COUNT, nPooled);
    std::vector<void*> sorted = blocks;
    std::sort(sorted.begin(), sorted.end());
    for (size_t n = 1; n < sorted.size(); ++n)
        ASSERT_GE(static_cast<char*>(sorted[n]) - static_cast<char*>(sorted[n - 1]),
                  static_cast<ptrdiff_t>(RENDERER_BLOCK_SIZE));
    for (void* pBlock : blocks)
        std::free(pBlock);
}

// The renderer's threads take and free blocks at once: no block is handed to two of them.
TEST(RendererBlocks, ThreadsNeverShareABlock)
{
    constexpr int THREADS = 4;
    constexpr int ROUNDS = 20000;
    std::vector<std::thread> threads;
    std::vector<int> aFaults(THREADS, 0);
    for (int nThread = 0; nThread < THREADS; ++nThread) {
        threads.emplace_back([nThread, &aFaults] {
            const auto nMark = static_cast<unsigned char>(nThread + 1);
            std::vector<unsigned char*> held;
            for (int nRound = 0; nRound < ROUNDS; ++nRound) {
                auto* pBlock = static_cast<unsigned char*>(std::malloc(RENDERER_BLOCK_SIZE));
                pBlock[0] = nMark;
                pBlock[RENDERER_BLOCK_SIZE - 1] = nMark;
                held.push_back(pBlock);
                if (held.size() > 8 || nRound % 3 == 0) {
                    unsigned char* pOldest = held.front();
                    held.erase(held.begin());
                    if (pOldest[0] != nMark || pOldest[RENDERER_BLOCK_SIZE - 1] != nMark)
                        ++aFaults[static_cast<size_t>(nThread)];
                    std::free(pOldest);
                }
            }
            for (unsigned char* pBlock : held)
                std::free(pBlock);
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    for (int nFaults : aFaults)
        EXPECT_EQ(0, nFaults);
}

} // namespace
