/*
 * Checks a pool that carves fixed-size entries out of blocks: which shapes it refuses, how entries
 * are aligned and reused, and when memory goes back. Each list is created, used and destroyed
 * inside its own test. The purge call spans all lists at once, so the byte counts expected from it
 * depend on which lists are alive.
 */
#include "Kits/RenderWare/RwFreeList.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <set>
#include <vector>

namespace {

TEST(RwFreeList, RefusesImpossibleShapes)
{
    struct Shape {
        int32_t nEntrySize, nEntriesPerBlock, nAlignment;
    };
    // Sizes and counts must be positive; 24 fails as it is no power of two, while 0 and 1 are
    // accepted below.
    const Shape refused[] = {{0, 4, 16}, {-8, 4, 16}, {16, 0, 16}, {16, -1, 16}, {16, 4, 24}, {16, 4, -16}};
    for (const Shape& shape : refused) {
        SCOPED_TRACE(testing::Message() << shape.nEntrySize << " " << shape.nEntriesPerBlock << " " << shape.nAlignment);
        EXPECT_EQ(nullptr, RwFreeListCreate(shape.nEntrySize, shape.nEntriesPerBlock, shape.nAlignment, 0));
    }
}

TEST(RwFreeList, HandsOutDistinctAlignedEntriesAcrossBlocks)
{
    for (int32_t nAlignment : {0, 1, 16, 64}) {
        SCOPED_TRACE(nAlignment);
        RwFreeList* pList = RwFreeListCreate(20, 3, nAlignment, 0);
        ASSERT_NE(nullptr, pList);
        std::set<void*> entries;
        // Ten entries at three per block need four blocks, leaving two slots unused.
        for (int i = 0; i < 10; ++i) {
            void* pEntry = RwFreeListAlloc(pList);
            ASSERT_NE(nullptr, pEntry);
            if (nAlignment > 1) {
                EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(pEntry) % static_cast<uintptr_t>(nAlignment));
            }
            std::memset(pEntry, i, 20); // the whole entry belongs to the caller
            entries.insert(pEntry);
        }
        EXPECT_EQ(10u, entries.size());

        void* pGiven = *entries.begin();
        RwFreeListFree(pList, pGiven);
        // The entry freed last comes back first, ahead of the unused slots.
        EXPECT_EQ(pGiven, RwFreeListAlloc(pList));
        EXPECT_TRUE(RwFreeListDestroy(pList));
    }
}

TEST(RwFreeList, PurgeGivesBackOnlyBlocksWithoutLiveEntries)
{
    RwFreeList* pList = RwFreeListCreate(16, 4, 16, 0);
    RwFreeList* pOther = RwFreeListCreate(32, 2, 16, 0);
    std::vector<void*> entries;
    for (int i = 0; i < 8; ++i)
        entries.push_back(RwFreeListAlloc(pList));
    void* pOtherEntry = RwFreeListAlloc(pOther);
    // Leaves the other list's single block empty, so one purge must cover both lists.
    RwFreeListFree(pOther, pOtherEntry);

    // The second block's entries go back, one of the first block's too.
    for (int i = 3; i < 8; ++i)
        RwFreeListFree(pList, entries[i]);
    // 64 + 64 = 128 bytes: entry 3 went back too, but entries 0 to 2 still hold the first block.
    EXPECT_EQ(4u * 16u + 2u * 32u, RwFreeListPurgeAllFreeLists());
    EXPECT_EQ(0u, RwFreeListPurgeAllFreeLists());

    // The first block stays usable, its free entry included.
    for (int i = 0; i < 3; ++i)
        std::memset(entries[i], 0xAB, 16);
    EXPECT_EQ(entries[3], RwFreeListAlloc(pList));
    for (int i = 0; i < 4; ++i)
        RwFreeListFree(pList, entries[i]);
    EXPECT_EQ(4u * 16u, RwFreeListPurgeAllFreeLists());

    EXPECT_TRUE(RwFreeListDestroy(pOther));
    EXPECT_TRUE(RwFreeListDestroy(pList));
    EXPECT_FALSE(RwFreeListDestroy(nullptr));
}

} // namespace
