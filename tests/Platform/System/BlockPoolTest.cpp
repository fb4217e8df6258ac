#include "Platform/System/BlockPool.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr uint64_t IDLE_MS = 1000;

size_t PageSize() { return static_cast<size_t>(sysconf(_SC_PAGESIZE)); }

// True when every page of the block is resident.
bool IsResident(void* pBlock, size_t nSize)
{
    std::vector<unsigned char> aPages(nSize / PageSize());
    if (mincore(pBlock, nSize, aPages.data()) != 0)
        return false;
    for (unsigned char nPage : aPages) {
        if ((nPage & 1) == 0)
            return false;
    }
    return true;
}

class BlockPoolTest : public ::testing::Test {
protected:
    static constexpr size_t SLOTS = 8;

    std::vector<void*> TakeAll(uint64_t nNowMs)
    {
        std::vector<void*> blocks;
        for (size_t n = 0; n < SLOTS; ++n) {
            blocks.push_back(m_Pool.Take(nNowMs));
            std::memset(blocks.back(), 0xA5, m_Pool.GetSlotSize());
        }
        return blocks;
    }

    Platform::BlockPool m_Pool{4 * PageSize(), SLOTS, IDLE_MS};
};

// The lowest free slot is taken first, a freed slot is taken again, and a full pool answers
// nullptr rather than a block another holds.
TEST_F(BlockPoolTest, TakesTheLowestFreeSlotAndAnswersNullptrWhenFull)
{
    std::vector<void*> blocks = TakeAll(0);
    for (size_t n = 1; n < SLOTS; ++n)
        EXPECT_EQ(static_cast<unsigned char*>(blocks[0]) + n * m_Pool.GetSlotSize(), blocks[n]);
    EXPECT_EQ(nullptr, m_Pool.Take(0));
    EXPECT_EQ(SLOTS, m_Pool.GetTakenSlots());

    m_Pool.Give(blocks[5], 0);
    m_Pool.Give(blocks[2], 0);
    EXPECT_EQ(blocks[2], m_Pool.Take(0));
    EXPECT_EQ(blocks[5], m_Pool.Take(0));
    EXPECT_EQ(nullptr, m_Pool.Take(0));
}

// Owns answers for the pool's whole stretch and nothing beside it: free tells the pool's blocks
// from the C library's by it.
TEST_F(BlockPoolTest, OwnsItsSlotsAndNothingElse)
{
    int nOnTheStack = 0;
    EXPECT_FALSE(m_Pool.Owns(&nOnTheStack));
    EXPECT_FALSE(m_Pool.Owns(nullptr));

    std::vector<void*> blocks = TakeAll(0);
    auto* pFirst = static_cast<unsigned char*>(blocks.front());
    auto* pLast = static_cast<unsigned char*>(blocks.back());
    EXPECT_TRUE(m_Pool.Owns(pFirst));
    EXPECT_TRUE(m_Pool.Owns(pLast + m_Pool.GetSlotSize() - 1));
    EXPECT_FALSE(m_Pool.Owns(pFirst - 1));
    EXPECT_FALSE(m_Pool.Owns(pLast + m_Pool.GetSlotSize()));
    EXPECT_FALSE(m_Pool.Owns(nullptr));
    EXPECT_FALSE(m_Pool.Owns(&nOnTheStack));
}

// Slots that stood empty a whole idle window are handed back from the top down, one at a time:
// their pages leave the process and read as zeros when taken again. Slots a recent frame used
// stay resident.
TEST_F(BlockPoolTest, HandsBackTheTopSlotsOnceIdleOneAtATime)
{
    std::vector<void*> blocks = TakeAll(0);
    for (size_t n = 2; n < SLOTS; ++n)
        m_Pool.Give(blocks[n], 10);
    EXPECT_EQ(SLOTS, m_Pool.GetResidentSlots());

    // Within the window the busy frame's slots stay: the next busy frame would want them.
    m_Pool.Give(m_Pool.Take(IDLE_MS / 2), IDLE_MS / 2);
    EXPECT_EQ(SLOTS, m_Pool.GetResidentSlots());
    m_Pool.Give(m_Pool.Take(IDLE_MS + 10), IDLE_MS + 10);
    EXPECT_EQ(SLOTS, m_Pool.GetResidentSlots());

    // A window later: one slot a block freed, and one each millisecond at most.
    uint64_t nNowMs = 2 * IDLE_MS + 20;
    m_Pool.Give(m_Pool.Take(nNowMs), nNowMs);
    EXPECT_EQ(SLOTS - 1, m_Pool.GetResidentSlots());
    m_Pool.Give(m_Pool.Take(nNowMs), nNowMs);
    EXPECT_EQ(SLOTS - 1, m_Pool.GetResidentSlots());
    // Two slots are held and each frame takes a third.
    for (int nFrame = 0; nFrame < 20; ++nFrame) {
        ++nNowMs;
        m_Pool.Give(m_Pool.Take(nNowMs), nNowMs);
    }
    EXPECT_EQ(3u, m_Pool.GetResidentSlots());
    EXPECT_TRUE(IsResident(blocks[1], m_Pool.GetSlotSize()));
    EXPECT_TRUE(IsResident(blocks[2], m_Pool.GetSlotSize()));
    EXPECT_FALSE(IsResident(blocks[SLOTS - 1], m_Pool.GetSlotSize()));

    void* pAgain = nullptr;
    for (size_t n = 2; n < SLOTS; ++n)
        pAgain = m_Pool.Take(nNowMs);
    EXPECT_EQ(blocks[SLOTS - 1], pAgain);
    EXPECT_EQ(0, static_cast<unsigned char*>(pAgain)[0]);
    EXPECT_EQ(0xA5, static_cast<unsigned char*>(blocks[1])[0]);
    EXPECT_EQ(SLOTS, m_Pool.GetResidentSlots());
}

// A pool left alone for longer than two windows (a paused game) hands back its empty slots as
// soon as it is used again, without waiting for a window.
TEST_F(BlockPoolTest, AfterALongPauseTheEmptySlotsGoAtOnce)
{
    std::vector<void*> blocks = TakeAll(0);
    for (void* pBlock : blocks)
        m_Pool.Give(pBlock, 0);
    EXPECT_EQ(SLOTS, m_Pool.GetResidentSlots());

    const uint64_t nLater = 10 * IDLE_MS;
    void* pBlock = m_Pool.Take(nLater);
    m_Pool.Give(pBlock, nLater);
    EXPECT_EQ(SLOTS - 1, m_Pool.GetResidentSlots());
    for (uint64_t nMs = 1; nMs < SLOTS; ++nMs)
        m_Pool.Give(m_Pool.Take(nLater + nMs), nLater + nMs);
    EXPECT_EQ(1u, m_Pool.GetResidentSlots()) << "the slot each use takes stays";
}

} // namespace
