// The debug menu's pages: the window of rows around the selection, the keys, and what closing
// and removing do to items.
#include "TAV/Debugging/DebugMenu.h"

#include "Kits/RenderWare/CharsetEngine.h"
#include "Support/AssertionCapture.h"
#include "TAV/Debugging/DebugMenuStyle.h"
#include "TAV/Debugging/DebugMenuView.h"

#include <string>
#include <vector>

namespace {

// The arguments of one Draw call, kept so that a test can check where and how a row was drawn.
struct TDrawCall {
    int32_t nX;
    int32_t nY;
    bool bHighlighted;
    uint32_t nWidth;
};

// An item that records what reaches it.
class TRecordingItem : public TDebugMenuItem {
public:
    // The log is optional and not owned. It has to outlive the item, because the destructor writes
    // to it as well.
    explicit TRecordingItem(const char* pLabel, std::vector<std::string>* pLog = nullptr) : m_pLog(pLog)
    {
        SetLabel(pLabel);
    }
    ~TRecordingItem() override { Log("deleted"); }

    void Draw(int32_t nX, int32_t nY, bool bHighlighted, uint32_t nWidth) override
    {
        // Kept apart from the log, so drawing does not disturb the checks on the order of keys.
        m_Draws.push_back({nX, nY, bHighlighted, nWidth});
    }
    void OnChar(char) override { Log("char"); }
    void OnBeginEdit() override { Log("edit"); }
    void OnCancel() override { Log("cancel"); }
    void OnUp() override { Log("up"); }
    void OnDown() override { Log("down"); }
    void OnPageUp() override { Log("pageup"); }
    void OnPageDown() override { Log("pagedown"); }
    void OnLeft() override { Log("left"); }
    void OnRight() override { Log("right"); }
    void Open() override {}
    void Close() override { Log("closed"); }
    // A list that is closed then lets go of the item instead of deleting it, which an item on the
    // stack needs.
    void SetNotOwned() { m_bOwned = false; }

    std::vector<TDrawCall> m_Draws;

private:
    void Log(const char* pWhat)
    {
        if (m_pLog != nullptr)
            m_pLog->push_back(std::string(m_sLabel) + " " + pWhat);
    }

    std::vector<std::string>* m_pLog;
};

// Runs the menu on the character set kit, with a root that is opened for each test and a log
// shared by the items added through Add.
class DebugMenuTest : public CharsetEngine {
protected:
    void SetUp() override
    {
        CharsetEngine::SetUp();
        // Saved because the window test changes this global; TearDown puts it back for the tests
        // that follow.
        m_nHalfRows = g_nDebugMenuHalfRows;
        m_Root.Open();
    }

    void TearDown() override
    {
        // Deletes the items that are left while m_Log still exists. The log is declared after the
        // root and so is destroyed before it.
        m_Root.Close();
        g_nDebugMenuHalfRows = m_nHalfRows;
        CharsetEngine::TearDown();
    }

    // Adds to the root unless a list is given. The list owns the item, so the returned pointer is
    // good only until the list is closed.
    TRecordingItem* Add(const char* pLabel, TDebugMenuList* pList = nullptr)
    {
        auto* pItem = new TRecordingItem(pLabel, &m_Log);
        (pList != nullptr ? pList : &m_Root)->AddItem(pItem);
        return pItem;
    }

    std::vector<TRecordingItem*> AddNumbered(int nCount)
    {
        std::vector<TRecordingItem*> items;
        for (int i = 0; i < nCount; ++i)
            items.push_back(Add(("item " + std::to_string(i)).c_str()));
        return items;
    }

    // Starts from the first item and steps down, whatever was selected before. No item may be
    // entered, or it would take the keys.
    void Select(uint32_t nSelection)
    {
        m_Root.OnPageUp();
        for (uint32_t i = 0; i < nSelection; ++i)
            m_Root.OnDown();
    }

    TDebugMenu m_Root;
    std::vector<std::string> m_Log;
    int m_nHalfRows = 0;
};

TEST_F(DebugMenuTest, RootIsAnEnteredPageLabelledRootThatCannotBeLeft)
{
    EXPECT_STREQ("Root", m_Root.GetLabel());
    EXPECT_TRUE(m_Root.IsExpanded());
    EXPECT_TRUE(m_Root.IsSelected());
    TRecordingItem* pItem = Add("only");
    m_Root.OnLeft();
    m_Root.SetExpanded(false);
    EXPECT_TRUE(m_Root.IsExpanded()) << "Left on the root with no entered item does nothing";
    EXPECT_FALSE(pItem->IsExpanded());
    // An item that is only selected and not entered gets none of the keys.
    EXPECT_TRUE(m_Log.empty());
}

struct TWindowCase {
    uint32_t nSelection;
    uint32_t nFirst;
    uint32_t nLast;
};

// 30 items and a half window of 11 show 23 rows: the selection's neighbourhood, or the ends.
TEST_F(DebugMenuTest, PageShowsTwentyThreeRowsAroundTheSelection)
{
    // A half window of 11 gives 2 * 11 + 1 = 23 rows.
    g_nDebugMenuHalfRows = 11;
    std::vector<TRecordingItem*> items = AddNumbered(30);
    const int32_t nCellWidth = DebugMenuCellWidth();
    const int32_t nCellHeight = DebugMenuCellHeight();
    ASSERT_GT(nCellHeight, 0);
    // The window starts 12 rows above the selection, so 15 gives 3 to 25. For 5 it is held at the
    // start, 0 to 22, and for 25 at the end, 7 to 29.
    for (const TWindowCase& test : {TWindowCase{15, 3, 25}, TWindowCase{5, 0, 22}, TWindowCase{25, 7, 29}}) {
        SCOPED_TRACE(test.nSelection);
        Select(test.nSelection);
        for (TRecordingItem* pItem : items)
            pItem->m_Draws.clear();
        m_Root.Draw(54, 10, true, UINT32_MAX);
        for (uint32_t i = 0; i < items.size(); ++i) {
            SCOPED_TRACE(i);
            bool bShown = i >= test.nFirst && i <= test.nLast;
            // Has to be an ASSERT, because the first draw call is read below.
            ASSERT_EQ(bShown ? 1u : 0u, items[i]->m_Draws.size());
            if (!bShown)
                continue;
            const TDrawCall& call = items[i]->m_Draws[0];
            EXPECT_EQ(54 + nCellWidth * 5, call.nX) << "one cell after \"Root\"";
            EXPECT_EQ(10 + nCellHeight * static_cast<int32_t>(i - test.nFirst), call.nY);
            EXPECT_EQ(i == test.nSelection, call.bHighlighted);
            EXPECT_EQ(7u, call.nWidth) << "the longest label";
        }
    }
}

TEST_F(DebugMenuTest, WindowOfFewItemsShowsThemAll)
{
    // Values that no window here could have, so an output left unwritten would show.
    uint32_t nFirst = 99;
    uint32_t nLast = 99;
    // 23 items fill the window exactly, so it stays put even with the last one selected.
    TDebugMenuPage::GetWindow(23, 22, 11, nFirst, nLast);
    EXPECT_EQ(0u, nFirst);
    EXPECT_EQ(22u, nLast);
    TDebugMenuPage::GetWindow(24, 12, 11, nFirst, nLast);
    EXPECT_EQ(0u, nFirst);
    EXPECT_EQ(22u, nLast) << "the selection on row N + 2 of the window is not reached before N + 1";
    TDebugMenuPage::GetWindow(24, 13, 11, nFirst, nLast);
    // With 13 selected the start is 13 - 12 = 1, the first selection that moves the window.
    EXPECT_EQ(1u, nFirst);
    EXPECT_EQ(23u, nLast);
}

TEST_F(DebugMenuTest, UpAndDownWrapAndMoveTheSelectedFlag)
{
    std::vector<TRecordingItem*> items = AddNumbered(3);
    m_Root.OnUp();
    EXPECT_EQ(2u, m_Root.GetSelection()) << "Up on the first selects the last";
    EXPECT_TRUE(items[2]->IsSelected());
    EXPECT_FALSE(items[0]->IsSelected());
    m_Root.OnDown();
    EXPECT_EQ(0u, m_Root.GetSelection()) << "Down on the last selects the first";
    EXPECT_TRUE(items[0]->IsSelected());
    EXPECT_FALSE(items[2]->IsSelected());
    m_Root.OnPageDown();
    EXPECT_EQ(2u, m_Root.GetSelection());
    m_Root.OnPageUp();
    EXPECT_EQ(0u, m_Root.GetSelection());
}

TEST_F(DebugMenuTest, EnteredItemTakesTheKeysAndTheDrawingUntilLeft)
{
    std::vector<TRecordingItem*> items = AddNumbered(2);
    m_Root.OnDown();
    m_Root.OnRight();
    ASSERT_TRUE(items[1]->IsExpanded());
    // Drops whatever entering the item logged, so that only the five keys below are compared.
    m_Log.clear();
    m_Root.OnUp();
    m_Root.OnDown();
    m_Root.OnRight();
    m_Root.OnChar('x');
    // The recording item only logs Left and does not leave, so it is still entered for the drawing
    // below.
    m_Root.OnLeft();
    EXPECT_EQ((std::vector<std::string>{"item 1 up", "item 1 down", "item 1 right", "item 1 char", "item 1 left"}),
              m_Log);
    EXPECT_EQ(1u, m_Root.GetSelection());

    m_Root.Draw(54, 10, true, UINT32_MAX);
    ASSERT_EQ(1u, items[1]->m_Draws.size());
    EXPECT_EQ(54, items[1]->m_Draws[0].nX) << "in the page's place";
    EXPECT_TRUE(items[1]->m_Draws[0].bHighlighted);
    EXPECT_TRUE(items[0]->m_Draws.empty());
}

TEST_F(DebugMenuTest, NestedPageIsEnteredWithRightAndLeftOneLevelAtATime)
{
    auto* pPage = new TDebugMenuPage();
    pPage->SetLabel("page");
    pPage->Open();
    m_Root.AddItem(pPage);
    TRecordingItem* pInner = Add("inner", pPage);
    m_Root.OnRight();
    ASSERT_TRUE(pPage->IsExpanded());
    m_Root.OnRight();
    ASSERT_TRUE(pInner->IsExpanded());
    m_Root.OnLeft();
    EXPECT_EQ("inner left", m_Log.back()) << "the deepest entered item gets Left";
    // The recording item does not leave on Left by itself, so it is closed by hand before the next
    // Left can reach the page.
    pInner->SetExpanded(false);
    m_Root.OnLeft();
    EXPECT_FALSE(pPage->IsExpanded()) << "then the page leaves itself";
    EXPECT_TRUE(m_Root.IsExpanded());

    // An entered page without items is left too.
    auto* pEmpty = new TDebugMenuPage();
    pEmpty->Open();
    m_Root.AddItem(pEmpty);
    m_Root.OnDown();
    m_Root.OnRight();
    ASSERT_TRUE(pEmpty->IsExpanded());
    m_Root.OnLeft();
    EXPECT_FALSE(pEmpty->IsExpanded());
}

TEST_F(DebugMenuTest, RemovingTheEnteredItemEntersTheNewFirst)
{
    std::vector<TRecordingItem*> items = AddNumbered(3);
    m_Root.OnDown();
    m_Root.OnRight();
    // Removing detaches the item without deleting it, so the test deletes it afterwards.
    m_Root.RemoveItem(items[1]);
    EXPECT_FALSE(items[1]->IsExpanded());
    EXPECT_EQ(nullptr, items[1]->GetParent());
    EXPECT_TRUE(items[0]->IsExpanded());
    EXPECT_EQ(0u, m_Root.GetSelection());
    delete items[1];

    m_Root.RemoveItem(items[2]);
    EXPECT_TRUE(items[0]->IsExpanded()) << "removing an item that is not entered changes nothing else";
    delete items[2];
    m_Root.RemoveItem(items[0]);
    EXPECT_EQ(0u, m_Root.GetItemCount()) << "removing the last leaves no entered item";
    delete items[0];
}

TEST_F(DebugMenuTest, ClosingDeletesOwnedItemsAndLetsGoOfOthers)
{
    TRecordingItem* pOwned = Add("owned");
    TRecordingItem notOwned("kept", &m_Log);
    notOwned.SetNotOwned();
    m_Root.AddItem(&notOwned);
    m_Root.Close();
    // An owned item is closed before it is deleted. The other one is missing from the log, so it
    // was neither closed nor deleted.
    EXPECT_EQ((std::vector<std::string>{"owned closed", "owned deleted"}), m_Log);
    EXPECT_EQ(nullptr, notOwned.GetParent());
    EXPECT_EQ(0u, m_Root.GetItemCount());
    (void)pOwned;
    // Opened again because TearDown closes the root once more.
    m_Root.Open();
}

TEST_F(DebugMenuTest, LabelsAreCutToTheirBuffer)
{
    std::string sLong(150, 'x');
    TRecordingItem item(sLong.c_str());
    EXPECT_EQ(99u, item.GetLabelLength());
    m_Root.AddItem(&item);
    EXPECT_EQ(99u, m_Root.GetLabelWidth());
    // The item is on the stack but still counts as owned, so it must be off the list before
    // TearDown closes the root and deletes what is left.
    m_Root.RemoveItem(&item);
}

// A model with three texts that remembers the last choice; -1 means that nothing has been chosen
// yet.
class TTestChoices : public IDebugSelectionModel {
public:
    // The index is not checked, so the view has to keep its cursor between 0 and 2.
    const char* GetText(int nIndex) override { return m_aTexts[nIndex]; }
    int GetCount() override { return 3; }
    void Select(int nIndex) override { m_nSelected = nIndex; }
    int GetSelected() override { return m_nSelected; }

    const char* m_aTexts[3] = {"low", "mid", "high"};
    int m_nSelected = -1;
};

TEST_F(DebugMenuTest, ViewMovesItsCursorWithoutWrappingAndChoosesWithRight)
{
    TTestChoices choices;
    TDebugMenuView view(&choices);
    view.OnDown();
    view.OnDown();
    // The third Down would go past index 2, and the cursor stays there.
    view.OnDown();
    EXPECT_EQ(2, view.GetCursor()) << "stays on the last entry";
    view.OnRight();
    EXPECT_EQ(2, choices.m_nSelected);
    view.OnUp();
    // Return chooses the entry under the cursor, just as Right does.
    view.OnChar('\r');
    EXPECT_EQ(1, choices.m_nSelected);
    view.OnPageUp();
    view.OnUp();
    EXPECT_EQ(0, view.GetCursor());
    view.SetExpanded(true);
    view.OnLeft();
    EXPECT_FALSE(view.IsExpanded());
}

TEST_F(DebugMenuTest, ViewWithoutModelAsserts)
{
    // Set up before the view, because the assertion comes from the view's constructor.
    TestSupport::ExpectAssertions assertions;
    TDebugMenuView view(nullptr);
    EXPECT_EQ("m_pSelectionModel", assertions.Expressions());
}

} // namespace
