/*
 * Checks a switcher that pairs activities with memos and updates just the selected one. The
 * fixture fills a switcher with three logging activities, and Updated() turns one update into the
 * name of the activity it reached. The tests change the selection by index, memo, activity or
 * removal, then compare the index, the shown memo and that name. Failed searches and the death of
 * a listed activity are observed through captured assertions and debug output.
 */
#include "TAV/ActivityFramework/ActivitySwitcher.h"

#include "ActivityFixture.h"
#include "Support/AssertionCapture.h"
#include "Support/DebugOutputCapture.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

using TestSupport::DebugOutputCapture;
using TestSupport::ExpectAssertions;

// A switcher "S" over the activities X, Y and Z with the memos "x", "y" and "z".
class ActivitySwitcherTest : public ActivityTest {
public:
    void SetUp() override
    {
        ActivityTest::SetUp();
        m_pSwitcher = Make<TActivitySwitcher>("S");
        m_pX = Make("X");
        m_pY = Make("Y");
        m_pZ = Make("Z");
        // The order of adding fixes the indices that the tests rely on: X is 0, Y is 1 and Z is 2.
        m_pSwitcher->AddActivity(m_pX, "x");
        m_pSwitcher->AddActivity(m_pY, "y");
        m_pSwitcher->AddActivity(m_pZ, "z");
    }

    // The switcher goes first, so that no entry outlives its activity.
    void TearDown() override
    {
        m_pSwitcher->Destroy();
        ActivityTest::TearDown();
    }

    // The name of the activity that an update reaches, "" for none.
    std::string Updated()
    {
        // Drops what was logged before, so that the first entry read below stems from this update.
        TakeLog();
        m_pSwitcher->Update(0.5f);
        std::string sLog = TakeLog();
        // Cuts the entry at its first space: "Y update" gives "Y". If the update reached several
        // activities, the first one is answered.
        return sLog.empty() ? "" : sLog.substr(0, sLog.find(' '));
    }

    TActivitySwitcher* m_pSwitcher;
    TTestActivity* m_pX;
    TTestActivity* m_pY;
    TTestActivity* m_pZ;
};

TEST_F(ActivitySwitcherTest, AddingSelectsNothingUntilAnIndexIsSet)
{
    TActivitySwitcher* pEmpty = Make<TActivitySwitcher>("E");
    // A switcher that never had an entry answers 0, unlike one whose entries were all removed,
    // which answers -1.
    EXPECT_EQ(pEmpty->GetSelectedActivity(), 0);
    EXPECT_STREQ(pEmpty->GetSelectedMemo(), "");
    pEmpty->Update(0.5f); // nothing to update

    // The index reads 0 from the start, yet no activity is current, so the update reaches nothing.
    // After SelectActivity() the same index 0 reaches X.
    EXPECT_EQ(m_pSwitcher->GetSelectedActivity(), 0);
    EXPECT_EQ(Updated(), "");
    m_pSwitcher->SelectActivity();
    EXPECT_EQ(Updated(), "X");
}

TEST_F(ActivitySwitcherTest, IndexIsClampedIntoTheEntries)
{
    struct Case {
        int32_t nIndex;
        int32_t nSelected;
        const char* pUpdated;
    };
    // With three entries the range is 0 to 2: 7 and 3 both become 2, and -5 becomes 0. The value
    // 3, one past the end, is the closest case above the range.
    const Case aCases[] = {{7, 2, "Z"}, {3, 2, "Z"}, {2, 2, "Z"}, {1, 1, "Y"}, {0, 0, "X"}, {-5, 0, "X"}};
    for (const Case& test : aCases) {
        SCOPED_TRACE(test.nIndex);
        m_pSwitcher->SetSelectedActivity(test.nIndex);
        EXPECT_EQ(m_pSwitcher->GetSelectedActivity(), test.nSelected);
        EXPECT_EQ(Updated(), test.pUpdated);
    }
}

TEST_F(ActivitySwitcherTest, SelectedMemoIsRightAlignedInFifteenCharacters)
{
    struct Case {
        const char* pMemo;
        const char* pShown;
    };
    // Short memos are padded on the left, so "walk" gets 11 spaces before its 4 letters. A memo of
    // exactly 15 characters stays whole, and one of 20 keeps its first 15.
    const Case aCases[] = {
        {"", "               "},
        {"walk", "           walk"},
        {"fifteen-letters", "fifteen-letters"},
        {"twenty-letters-long!", "twenty-letters-"},
    };
    for (const Case& test : aCases) {
        SCOPED_TRACE(test.pMemo);
        TTestActivity* pActivity = Make("M");
        m_pSwitcher->AddActivity(pActivity, test.pMemo);
        m_pSwitcher->SelectByActivity(pActivity);
        EXPECT_STREQ(m_pSwitcher->GetSelectedMemo(), test.pShown);
        // The entry goes before its activity is destroyed, so the switcher never lists a dead one
        // and each case again starts with three entries.
        m_pSwitcher->RemoveActivity(pActivity);
        pActivity->Destroy();
    }
}

TEST_F(ActivitySwitcherTest, SelectionByActivityAndByMemo)
{
    m_pSwitcher->SelectByMemo("y");
    EXPECT_EQ(m_pSwitcher->GetSelectedActivity(), 1);
    EXPECT_EQ(Updated(), "Y");
    m_pSwitcher->SelectByActivity(m_pZ);
    EXPECT_EQ(Updated(), "Z");
    EXPECT_EQ(m_pSwitcher->IndexOfMemo("x"), 0);
    EXPECT_EQ(m_pSwitcher->IndexOfActivity(m_pY), 1);
    EXPECT_EQ(m_pSwitcher->FindActivity("z"), m_pZ);
    EXPECT_EQ(m_pSwitcher->FindActivity("w"), nullptr);
    EXPECT_EQ(m_pSwitcher->GetActivity(0), m_pX);
    // Reading outside the range answers null instead of clamping, both one past the end and below
    // zero.
    EXPECT_EQ(m_pSwitcher->GetActivity(3), nullptr);
    EXPECT_EQ(m_pSwitcher->GetActivity(-1), nullptr);
}

TEST_F(ActivitySwitcherTest, FailedSearchesAreReportedAndSelectTheLastEntry)
{
    TTestActivity* pStranger = Make("W");
    m_pSwitcher->SetSelectedActivity(0);
    ExpectAssertions expect;
    // A search that finds nothing yields the number of entries, here 3, as IndexOfMemo shows
    // below. As a selection this ends up at the last entry, 2. The index is set to 0 before each
    // failed selection so that the jump to 2 is visible.
    m_pSwitcher->SelectByMemo("w");
    EXPECT_EQ(m_pSwitcher->GetSelectedActivity(), 2);
    m_pSwitcher->SetSelectedActivity(0);
    m_pSwitcher->SelectByActivity(pStranger);
    EXPECT_EQ(m_pSwitcher->GetSelectedActivity(), 2);
    EXPECT_EQ(m_pSwitcher->IndexOfMemo("w"), 3);
    m_pSwitcher->RemoveActivity(pStranger); // removes nothing
    EXPECT_EQ(m_pSwitcher->GetActivity(2), m_pZ);
    // One expression per failed call, in the order of the calls: SelectByMemo, SelectByActivity,
    // IndexOfMemo and RemoveActivity.
    EXPECT_EQ(expect.Expressions(), "iter != m_MemoVector.end(); iter != m_ActivityVector.end(); "
                                    "iter != m_MemoVector.end(); iter != m_ActivityVector.end()");
}

struct RemoveCase {
    const char* pWhat;
    int32_t nSelect;
    // An index instead of a pointer, because the table is built before a fixture has created its
    // activities.
    int nRemove; // 0 X, 1 Y, 2 Z
    int32_t nSelected;
    const char* pUpdated;
    const char* pMemo;
};

void PrintTo(const RemoveCase& test, std::ostream* pStream) { *pStream << test.pWhat; }

class SwitcherRemoveTest : public ActivitySwitcherTest, public testing::WithParamInterface<RemoveCase> {};

// The selection follows the activity where it can: with Z selected at 2, removing X shifts Z to
// index 1 and the index goes along. If the selected Y at 1 goes, the index stays 1 and now means
// Z. If the selected Z at 2 goes, the index falls back to 1, which is Y.
TEST_P(SwitcherRemoveTest, PassesTheSelectionOn)
{
    m_pSwitcher->SetSelectedActivity(GetParam().nSelect);
    m_pSwitcher->RemoveActivity(std::vector<TActivity*>{m_pX, m_pY, m_pZ}[GetParam().nRemove]);
    EXPECT_EQ(m_pSwitcher->GetSelectedActivity(), GetParam().nSelected);
    EXPECT_STREQ(m_pSwitcher->GetSelectedMemo(), GetParam().pMemo);
    EXPECT_EQ(Updated(), GetParam().pUpdated);
}

const RemoveCase s_aRemoveCases[] = {
    {"the selected entry: the next one", 1, 1, 1, "Z", "              z"},
    {"the selected last entry: the new last", 2, 2, 1, "Y", "              y"},
    {"an entry before the selected one", 2, 0, 1, "Z", "              z"},
    {"an entry after the selected one", 0, 2, 0, "X", "              x"},
};

INSTANTIATE_TEST_SUITE_P(Entries, SwitcherRemoveTest, testing::ValuesIn(s_aRemoveCases));

TEST_F(ActivitySwitcherTest, RemovingTheOnlyEntryLeavesNoSelection)
{
    for (TTestActivity* pActivity : {m_pX, m_pY, m_pZ})
        m_pSwitcher->RemoveActivity(pActivity);
    EXPECT_EQ(m_pSwitcher->GetSelectedActivity(), -1);
    EXPECT_STREQ(m_pSwitcher->GetSelectedMemo(), "");
    EXPECT_EQ(Updated(), "");
    // With no entries there is nothing to clamp to, so setting an index leaves the selection at
    // -1.
    m_pSwitcher->SetSelectedActivity(4);
    EXPECT_EQ(m_pSwitcher->GetSelectedActivity(), -1);
}

TEST_F(ActivitySwitcherTest, UpdatesOnlyTheCurrentActivityNotItsOwnChildren)
{
    TTestActivity* pChild = Make("C");
    // C is a child of the switcher in the tree but not one of its entries, so the update passes it
    // by. The selected entry Y is reached even though the switcher is set inactive.
    m_pSwitcher->AddSubActivity(pChild);
    m_pSwitcher->SetIsActive(false);
    m_pSwitcher->SetSelectedActivity(1);
    EXPECT_EQ(Updated(), "Y");
}

// An entry is a registered pointer: the activity dying while listed leaves an entry that
// answers NULL and is never updated.
TEST_F(ActivitySwitcherTest, EntryWhoseActivityDiedIsNeverUpdated)
{
    m_pSwitcher->SetSelectedActivity(1);
    {
        // Destroying an activity that an entry still points to writes a notice to the debug
        // output; the capture is limited to this one call.
        DebugOutputCapture capture;
        m_pY->Destroy();
        EXPECT_NE(capture.Text().find("is still referenced"), std::string::npos);
    }
    EXPECT_EQ(Updated(), "");
    // The dead activity's entry keeps its place, so Z is still found at index 2 below.
    EXPECT_EQ(m_pSwitcher->GetActivity(1), nullptr);
    m_pSwitcher->SetSelectedActivity(2);
    EXPECT_EQ(Updated(), "Z");
    m_pSwitcher->SetSelectedActivity(1);
    EXPECT_EQ(Updated(), "");
}

} // namespace
