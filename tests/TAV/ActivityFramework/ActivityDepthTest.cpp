// A package may nest activities as deep as it likes, and the update and the message search take a
// call per level of the tree: a tree is refused deeper than TActivity::MAX_TREE_LEVELS. Each
// activity that a package places deeper stays out of the tree, idle, and its Check names it.
#include "TAV/ActivityFramework/Activity.h"

#include "ActivityFixture.h"
#include "Support/AssertionCapture.h"
#include "Support/RecordingReporter.h"
#include "Support/SmallStack.h"
#include "TAV/Core/DescribeInstance.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using TestSupport::ArchiveNode;

using ActivityDepthTest = ActivityTest;

constexpr int MAX_LEVELS = TActivity::MAX_TREE_LEVELS;
// Far deeper than a call per level leaves room for on a small stack.
constexpr int DEEP_CHAIN = 20000;
constexpr uint32_t MSG_SEARCHED = 77;

// The levels from the top of its tree down to the activity, by the parents it names.
int LevelOf(TActivity* pActivity)
{
    int nLevel = 1;
    for (TActivity* pAbove = pActivity->GetParentActivity(); pAbove != nullptr; pAbove = pAbove->GetParentActivity())
        ++nLevel;
    return nLevel;
}

// Updates the top of the tree and offers it a message that only the chain's last activity takes,
// on a small stack: a walk that took a call per level of a deeper tree would overflow it.
void UpdateAndSearch(TActivity* pTop, TTestActivity* pLast, bool bLastReached)
{
    pLast->m_nHandledId = MSG_SEARCHED;
    bool bHandled = false;
    TestSupport::OnSmallStack([&] {
        pTop->Update(0.1f);
        bHandled = pTop->HandleMessage(TMessage(MSG_SEARCHED, nullptr, pTop->GetReceiverInterface()));
    });
    EXPECT_EQ(bLastReached, bHandled);
}

TEST_F(ActivityDepthTest, ATreeAsDeepAsAllowedIsUpdatedAndSearchedToItsBottomAndNoDeeperOneIsMade)
{
    std::vector<TTestActivity*> aChain{Make("Level1")};
    for (int i = 1; i < MAX_LEVELS; ++i) {
        aChain.push_back(Make(("Level" + std::to_string(i + 1)).c_str()));
        aChain[i - 1]->AddSubActivity(aChain[i]);
    }
    ASSERT_EQ(MAX_LEVELS, LevelOf(aChain.back()));
    UpdateAndSearch(aChain.front(), aChain.back(), true);

    TestSupport::ExpectAssertions traps;
    TTestActivity* pBelow = Make("Below");
    aChain.back()->AddSubActivity(pBelow);
    EXPECT_EQ(nullptr, pBelow->GetParentActivity());
    EXPECT_TRUE(ChildrenOf(aChain.back()).empty());
    EXPECT_EQ("FitsBelow(pActivity)", traps.Expressions());
}

// A chain that a package makes through ParentActivity, initialised in either order: from the top,
// where each activity in turn finds its place, or from the bottom, where each brings the chain
// below it along. Either way no tree runs deeper than allowed.
class ActivityParentChainTest : public ActivityDepthTest, public testing::WithParamInterface<bool> {};

TEST_P(ActivityParentChainTest, EachActivityPlacedTooDeepIsNamedAndLeftOut)
{
    const bool bFromTheTop = GetParam();
    std::vector<TActivity*> aChain;
    for (int i = 0; i < DEEP_CHAIN; ++i) {
        aChain.push_back(i + 1 < DEEP_CHAIN ? Create<TActivity>() : Create<TTestActivity>());
        if (i > 0)
            aChain[i]->SetParentActivity(aChain[i - 1]);
    }
    if (bFromTheTop)
        for (TActivity* pActivity : aChain)
            pActivity->Initialize(true);
    else
        for (auto it = aChain.rbegin(); it != aChain.rend(); ++it)
            (*it)->Initialize(true);

    TestSupport::RecordingReporter reporter;
    int nLeftOut = 0;
    for (TActivity* pActivity : aChain) {
        ASSERT_LE(LevelOf(pActivity), MAX_LEVELS);
        if (pActivity != aChain.front() && pActivity->GetParentActivity() == nullptr)
            ++nLeftOut;
        pActivity->Check(&reporter);
    }
    EXPECT_GE(nLeftOut, (DEEP_CHAIN - 1) / MAX_LEVELS);
    EXPECT_EQ(static_cast<size_t>(nLeftOut), reporter.m_aErrors.size());
    // The first one left out: the first below the deepest level, or the first whose chain below
    // would reach past it.
    TActivity* pFirstLeftOut = aChain[bFromTheTop ? MAX_LEVELS : DEEP_CHAIN - MAX_LEVELS];
    EXPECT_EQ(nullptr, pFirstLeftOut->GetParentActivity());
    TestSupport::RecordingReporter first;
    pFirstLeftOut->Check(&first);
    EXPECT_EQ(std::vector<std::string>{std::string(LabelInstance(pFirstLeftOut)) +
                                       ": ParentActivity would place the activity more than 256 levels deep in its "
                                       "activity tree: it stays out of the tree, idle"},
              first.m_aErrors);

    auto* pLast = static_cast<TTestActivity*>(aChain.back());
    UpdateAndSearch(aChain.front(), pLast, false);
    // The piece that holds the last activity is a tree of its own, which nothing updates.
    TActivity* pTopOfLast = pLast;
    while (pTopOfLast->GetParentActivity() != nullptr)
        pTopOfLast = pTopOfLast->GetParentActivity();
    UpdateAndSearch(pTopOfLast, pLast, true);
}

INSTANTIATE_TEST_SUITE_P(BothOrders, ActivityParentChainTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "FromTheTop" : "FromTheBottom");
                         });

// A chain that a package makes through SubActivities lists is linked whole as it is read, before
// any of it initialises: the first activity too deep leaves it, and the rest with it.
TEST_F(ActivityDepthTest, AChainOfListsIsCutBelowTheDeepestLevelAllowed)
{
    std::vector<TActivity*> aChain;
    for (int i = 0; i < DEEP_CHAIN; ++i) {
        const std::string sName = "L" + std::to_string(i);
        aChain.push_back(i + 1 < DEEP_CHAIN ? CreateNamed<TActivity>(sName.c_str())
                                            : CreateNamed<TTestActivity>(sName.c_str()));
        if (i > 0) {
            ASSERT_TRUE(ReadProperties(aChain[i - 1], {ItemList("SubActivities", {"REF:" + sName})}).empty());
            ASSERT_TRUE(
                ReadProperties(aChain[i], {ArchiveNode::Value("ParentActivity", "REF:L" + std::to_string(i - 1))})
                    .empty());
        }
    }
    for (TActivity* pActivity : aChain)
        pActivity->Initialize(true);

    EXPECT_EQ(MAX_LEVELS, LevelOf(aChain[MAX_LEVELS - 1]));
    EXPECT_EQ(nullptr, aChain[MAX_LEVELS]->GetParentActivity());
    EXPECT_TRUE(ChildrenOf(aChain[MAX_LEVELS - 1]).empty());
    TestSupport::RecordingReporter reporter;
    aChain[MAX_LEVELS]->Check(&reporter);
    aChain[MAX_LEVELS - 1]->Check(&reporter);
    EXPECT_EQ(1u, reporter.m_aErrors.size()) << reporter.Joined();
    UpdateAndSearch(aChain.front(), static_cast<TTestActivity*>(aChain.back()), false);
}

} // namespace
