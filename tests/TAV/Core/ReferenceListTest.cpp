#include "TAV/Core/ReferenceList.h"

#include "ObjectModelFixture.h"
#include "Support/DebugOutputCapture.h"
#include "Support/ReferenceEntries.h"
#include "TestClasses.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using ReferenceListTest = ObjectModelTest;

// An entry whose instance dies reads as NULL in its place, by index and in a walk, the list
// keeping its length and order; the entries around it still name theirs.
TEST_F(ReferenceListTest, AnEntryWhoseInstanceDiesReadsAsNullInItsPlace)
{
    TTestThing* pFirst = Create<TTestThing>();
    TTestThing* pDying = Create<TTestThing>();
    TTestThing* pLast = Create<TTestThing>();
    TReferenceList<TTestThing> list{pFirst, pDying, nullptr, pDying, pLast};

    TestSupport::DebugOutputCapture capture;
    pDying->Destroy();
    EXPECT_EQ(5u, list.size());
    EXPECT_EQ(nullptr, list[1]);
    EXPECT_EQ(nullptr, list[3]);
    EXPECT_EQ(pFirst, list.front());
    EXPECT_EQ((std::vector<TTestThing*>{pFirst, nullptr, nullptr, nullptr, pLast}), TestSupport::Entries(list));

    // An emptied entry takes a new instance as any other.
    list.Set(1, pLast);
    EXPECT_EQ(pLast, list[1]);
}

// The list's storage grows and its entries move down as others are taken out: each entry stays
// registered with its own instance, so the death of one instance empties exactly its entries.
TEST_F(ReferenceListTest, EntriesStayRegisteredAsTheListGrowsAndShrinks)
{
    std::vector<TTestThing*> aThings;
    TReferenceList<TTestThing> list;
    for (int i = 0; i < 20; ++i) {
        aThings.push_back(Create<TTestThing>());
        list.push_back(aThings.back()); // reallocates on the way
    }
    list.Remove(aThings[0]); // the others move down by one
    ASSERT_EQ(19u, list.size());

    TestSupport::DebugOutputCapture capture;
    aThings[0]->Destroy(); // no entry names it any more
    EXPECT_EQ("", capture.Text());
    aThings[7]->Destroy();
    EXPECT_EQ(nullptr, list[6]);
    EXPECT_EQ(aThings[8], list[7]);

    // Moving the whole list keeps the registrations too.
    TReferenceList<TTestThing> moved = std::move(list);
    aThings[9]->Destroy();
    EXPECT_EQ(nullptr, moved[8]);
    EXPECT_EQ(aThings[10], moved[9]);
}

// Taking out NULL takes out the empty entries and those whose instance died; the rest keep
// their order.
TEST_F(ReferenceListTest, RemovingNullTakesOutTheEmptyAndTheDeadEntries)
{
    TTestThing* pFirst = Create<TTestThing>();
    TTestThing* pDying = Create<TTestThing>();
    TTestThing* pLast = Create<TTestThing>();
    TReferenceList<TTestThing> list{nullptr, pFirst, pDying, pLast, nullptr};
    TestSupport::DebugOutputCapture capture;
    pDying->Destroy();
    list.Remove(nullptr);
    EXPECT_EQ((std::vector<TTestThing*>{pFirst, pLast}), TestSupport::Entries(list));
}

} // namespace
