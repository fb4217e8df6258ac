/*
 * Checks how the two array types grow, hold their storage and treat bad indices. Capacity is read
 * apart from length, heap use is measured as the number of live blocks of the framework's block
 * type, and bad accesses run under ExpectAssertions, so that a test can count the reports and then
 * look at the elements.
 */
#include "TAV/Core/Array.h"
#include "TAV/Core/FixedArray.h"

#include "Platform/System/DebugHeap.h"
#include "Support/AssertionCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using TestSupport::ExpectAssertions;

TEST(Array, GrowsByDoublingUpToStepsOf4096)
{
    TArray<int> array;
    EXPECT_EQ(0, array.GetAllocated());
    std::vector<int> allocations;
    for (int i = 0; i < 20000; ++i) {
        EXPECT_EQ(i, array.Add(i * 3));
        // Records a capacity only when it changes, which leaves one entry for each growth.
        if (allocations.empty() || allocations.back() != array.GetAllocated())
            allocations.push_back(array.GetAllocated());
    }
    // Capacity doubles from 8 up to 4096 and then rises by 4096. The step to 8192 fits both rules;
    // 12288 is the first that only the fixed step gives, and 20480 is the first to hold 20000
    // elements.
    const std::vector<int> expected = {8, 16, 32, 64, 128, 256, 512, 1024, 2048, 4096, 8192, 12288, 16384, 20480};
    EXPECT_EQ(expected, allocations);
    EXPECT_EQ(20000, array.GetLength());
    EXPECT_EQ(3 * 19999, array[19999]);
}

TEST(Array, KeepsItsElementsInOneFrameworkBlock)
{
    size_t nBefore = Platform::DebugHeapLiveBlocks(TAV_CLIENT_BLOCK_TYPE);
    {
        TArray<double> array;
        EXPECT_EQ(nBefore, Platform::DebugHeapLiveBlocks(TAV_CLIENT_BLOCK_TYPE));
        for (int i = 0; i < 100; ++i)
            array.Add(i);
        EXPECT_EQ(nBefore + 1, Platform::DebugHeapLiveBlocks(TAV_CLIENT_BLOCK_TYPE));
        array.Clear();
        EXPECT_EQ(0, array.GetLength());
        EXPECT_EQ(nBefore, Platform::DebugHeapLiveBlocks(TAV_CLIENT_BLOCK_TYPE));
        // Gives the array a block again, so that the count after the scope shows the destructor
        // releasing it.
        array.Add(1.0);
    }
    EXPECT_EQ(nBefore, Platform::DebugHeapLiveBlocks(TAV_CLIENT_BLOCK_TYPE));
}

TEST(Array, ReserveAndSetLengthGiveZeroedElements)
{
    TArray<int> array;
    array.Reserve(5);
    EXPECT_EQ(5, array.GetAllocated());
    EXPECT_EQ(0, array.GetLength());
    // A smaller reserve must not shrink the storage.
    array.Reserve(3);
    EXPECT_EQ(5, array.GetAllocated());

    // Growth through SetLength is exact: 7, not the next doubled size.
    array.SetLength(7);
    EXPECT_EQ(7, array.GetAllocated());
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(0, array[i]) << i;

    array.Set(2, 42);
    EXPECT_EQ(42, array[2]);
    // Shortens the array but keeps its storage, so the slot that held 42 is the one AddNew hands
    // out next.
    array.SetLength(2);
    EXPECT_EQ(0, array.AddNew()); // a new element starts from the default, not from what was there
    array.Add(5);
    EXPECT_EQ(5, array[3]);
    EXPECT_EQ(7, array.GetAllocated());
}

TEST(Array, IndexOutOfRangeTouchesNoElement)
{
    TArray<int> array;
    array.SetLength(4);
    // Leaves index 3 outside the length but inside the storage, where a stray write would go
    // unnoticed without the later check.
    array.SetLength(3);
    const int outside[] = {3, -1, 1000};
    for (int iObject : outside) {
        SCOPED_TRACE(iObject);
        ExpectAssertions expected;
        array[iObject] = 99;
        array.Set(iObject, 98);
        // Reads 0 although 99 was just assigned through the same index, so the write has not
        // reached what a later bad read returns.
        EXPECT_EQ(0, array[iObject]);
        EXPECT_EQ(3u, expected.Count());
        EXPECT_TRUE(expected.Saw("iObject >= 0 && iObject < m_nObjects"));
    }
    EXPECT_EQ(3, array.GetLength());
    array.SetLength(4);
    EXPECT_EQ(0, array[3]); // the element beyond the length was not written

    ExpectAssertions expected;
    array.SetLength(-1);
    EXPECT_EQ("nLength >= 0", expected.Expressions());
    EXPECT_EQ(4, array.GetLength());
}

TEST(Array, ElementsWithResourcesSurviveGrowthAndMoves)
{
    TArray<std::string> array;
    for (int i = 0; i < 50; ++i)
        array.Add(std::string(40, static_cast<char>('a' + i % 26)));
    array.Add(array[0]); // a value taken from the array itself, across a growth
    EXPECT_EQ(std::string(40, 'a'), array[50]);

    TArray<std::string> moved(std::move(array));
    EXPECT_EQ(0, array.GetLength());
    EXPECT_EQ(51, moved.GetLength());
    // Index 25 was filled with 'a' + 25, which is 'z'.
    EXPECT_EQ(std::string(40, 'z'), moved[25]);
    array = std::move(moved);
    EXPECT_EQ(std::string(40, 'b'), array[1]);
}

TEST(FixedArray, IndexOutOfRangeTouchesNoElement)
{
    TFixedArray<int, 4> array;
    for (int i = 0; i < 4; ++i)
        array[i] = i + 10;
    for (int iObject : {4, -1}) {
        SCOPED_TRACE(iObject);
        ExpectAssertions expected;
        array[iObject] = 99;
        EXPECT_EQ("iObject >= 0 && iObject < N", expected.Expressions());
    }
    // Reads through the const operator and expects 10 to 13, so neither write of 99 reached an
    // element.
    const TFixedArray<int, 4>& constant = array;
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(i + 10, constant[i]);
}

} // namespace
