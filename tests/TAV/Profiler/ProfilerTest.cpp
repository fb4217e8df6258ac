/*
 * Plays scripted frames into the profiler on a counter that moves when told to, so that tick
 * counts and percentages can be checked exactly. RunFrame opens the root, carries out the steps
 * and closes the root; the finished tree is then searched by a path of names or by a single name.
 * Scopes found this way belong to the latest frame, so they have to be looked up again after
 * another one. Paths match names by address, while shares by name compare text. The last tests
 * leave the normal course: a cut path, a full heap, and calls without an open frame or scope.
 */
#include "TAV/Profiler/Profiler.h"

#include "Support/AssertionCapture.h"
#include "Support/ScopedCounter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Named arrays give each name one address for the whole file. FindScope compares addresses, and
// equal literals written in different places need not share one.
constexpr char SCOPE_A[] = "A";
constexpr char SCOPE_B[] = "B";
constexpr char SCOPE_C[] = "C";
// The profiler's own pointer, since a path that starts with another copy of the text finds
// nothing.
const char* const ROOT = TProfiler::s_sRootName;

// One step of a frame: open a scope, close the innermost, or let ticks pass.
struct ProfileStep {
    // BEGIN is the kind that uses pName, WAIT the one that uses nTicks; the helpers below leave
    // the other fields at their defaults.
    enum class EKind { BEGIN, END, WAIT } eKind;
    const char* pName = nullptr;
    uint64_t nTicks = 0;
};
ProfileStep Begin(const char* pName) { return {ProfileStep::EKind::BEGIN, pName}; }
ProfileStep End() { return {ProfileStep::EKind::END}; }
ProfileStep Wait(uint64_t nTicks) { return {ProfileStep::EKind::WAIT, nullptr, nTicks}; }

class Profiler : public testing::Test {
protected:
    // A whole frame: the root opens at the counter's present value and closes after the steps.
    void RunFrame(TProfiler& profiler, const std::vector<ProfileStep>& steps)
    {
        // The steps need not balance: a surplus BEGIN is still open when EndFrame runs, which the
        // misuse test makes use of.
        profiler.BeginFrame();
        for (const ProfileStep& step : steps) {
            switch (step.eKind) {
            case ProfileStep::EKind::BEGIN: profiler.BeginScope(step.pName); break;
            case ProfileStep::EKind::END: profiler.EndScope(); break;
            case ProfileStep::EKind::WAIT: m_Counter->Advance(step.nTicks); break;
            }
        }
        profiler.EndFrame();
    }

    // 1000 ticks a second, starting at 5000. Start ticks are therefore 5000 plus the offset in the
    // frame, and ticks / 1000 are seconds.
    TestSupport::ScopedCounter m_Counter{1000, 5000};
};

// Root 0..100: A 10..70 holding B 30..60, which holds another A 40..50; then C 75..90.
const std::vector<ProfileStep> NESTED_FRAME = {
    Wait(10), Begin(SCOPE_A), Wait(20), Begin(SCOPE_B), Wait(10), Begin(SCOPE_A), Wait(10), End(), Wait(10), End(),
    Wait(10), End(),          Wait(5),  Begin(SCOPE_C), Wait(15), End(),          Wait(10),
};

TEST_F(Profiler, NestedScopesSplitTheirTicksBetweenThemselvesAndTheirChildren)
{
    TProfiler profiler(1024);
    RunFrame(profiler, NESTED_FRAME);
    struct ScopeCase {
        std::vector<const char*> path;
        uint64_t nStart, nInclusive, nSelf;
        int nDepth, nPercentOfParent, nSelfPercent;
    };
    // Self ticks are the inclusive ticks less those of the direct children: the root has 100 - 60
    // - 15 = 25, the outer A 60 - 30 = 30. Percentages are cut, not rounded: B keeps 20 of its 30
    // ticks, which gives 66, and the inner A takes 10 of B's 30, which gives 33.
    const ScopeCase aCases[] = {
        {{ROOT}, 0, 100, 25, 0, 100, 25},
        {{ROOT, SCOPE_A}, 10, 60, 30, 1, 60, 50},
        {{ROOT, SCOPE_A, SCOPE_B}, 30, 30, 20, 2, 50, 66},
        {{ROOT, SCOPE_A, SCOPE_B, SCOPE_A}, 40, 10, 10, 3, 33, 100},
        {{ROOT, SCOPE_C}, 75, 15, 15, 1, 15, 100},
    };
    for (const ScopeCase& test : aCases) {
        SCOPED_TRACE(testing::Message() << "depth " << test.nDepth << " start " << test.nStart);
        std::vector<const char*> path = test.path;
        // A path ends with a null entry, which the table leaves out to stay readable.
        path.push_back(nullptr);
        TProfilerScope* pScope = profiler.FindScope(path.data());
        ASSERT_NE(nullptr, pScope);
        EXPECT_EQ(5000 + test.nStart, pScope->GetTicksAtStart());
        EXPECT_EQ(test.nInclusive, pScope->GetInclusiveTicks());
        EXPECT_EQ(test.nSelf, pScope->GetSelfTicks());
        EXPECT_EQ(test.nDepth, pScope->GetDepth());
        EXPECT_EQ(test.nPercentOfParent, pScope->GetPercentOfParent());
        EXPECT_EQ(test.nSelfPercent, pScope->GetSelfPercent());
        TProfilerTiming timing;
        // The overloads with a timing hand out the ticks behind the percentage: the scope's own
        // ticks here, its inclusive ticks for the share of the parent below.
        pScope->GetSelfPercent(timing);
        EXPECT_EQ(test.nSelf, timing.m_nTicks);
        pScope->GetPercentOfParent(timing);
        EXPECT_EQ(test.nInclusive, timing.m_nTicks);
        EXPECT_DOUBLE_EQ(test.nInclusive / 1000.0, timing.GetSeconds());
    }
    profiler.GetRoot()->Validate();
}

TEST_F(Profiler, SharesByNameCountOnlyTheOutermostScopeOfEachBranch)
{
    TProfiler profiler(1024);
    RunFrame(profiler, NESTED_FRAME);
    struct NameCase {
        std::string sName;
        int nPercent;
    };
    // Names compare as text here: copies of the names find the same scopes.
    const NameCase aCases[] = {{"A", 60}, {"B", 30}, {"C", 15}, {"Root", 100}, {"D", 0}, {"", 0}};
    // A gives 60 and not 70, because the inner A's 10 ticks are already part of the outer one's
    // 60. A name that no scope has gives 0.
    for (const NameCase& test : aCases) {
        SCOPED_TRACE(test.sName);
        EXPECT_EQ(test.nPercent, profiler.GetPercentByName(test.sName.c_str()));
    }
    const char* const aBranch[] = {ROOT, SCOPE_A, SCOPE_B, nullptr};
    // The share is taken of the scope asked, not of the frame: 10 of B's 30 ticks.
    EXPECT_EQ(33, profiler.FindScope(aBranch)->GetPercentByName("A")) << "below B the inner A is the outermost";
}

TEST_F(Profiler, AFrameOfTheRootAloneSpendsAllItsTicksInTheRoot)
{
    TProfiler profiler(1024);
    RunFrame(profiler, {Wait(40)});
    TProfilerScope* pRoot = profiler.GetRoot();
    ASSERT_NE(nullptr, pRoot);
    EXPECT_EQ(40u, pRoot->GetSelfTicks());
    EXPECT_EQ(100, pRoot->GetSelfPercent());
    EXPECT_EQ(0, pRoot->GetDepth());

    // A frame without ticks: every share is 0, none is a division by zero.
    RunFrame(profiler, {Begin(SCOPE_A), End()});
    // Fetched again because the second frame has built a new tree.
    pRoot = profiler.GetRoot();
    EXPECT_EQ(0, pRoot->GetSelfPercent());
    EXPECT_EQ(0, profiler.GetPercentByName("A"));
    const char* const aPath[] = {ROOT, SCOPE_A, nullptr};
    EXPECT_EQ(0, profiler.FindScope(aPath)->GetPercentOfParent());
}

TEST_F(Profiler, ANewFrameForgetsTheTreeOfThePreviousOne)
{
    TProfiler profiler(1024);
    RunFrame(profiler, NESTED_FRAME);
    // C runs from 0 to 20 and B from 10 to 20, so C fills the frame and B has 10 ticks.
    RunFrame(profiler, {Begin(SCOPE_C), Wait(10), Begin(SCOPE_B), Wait(10), End(), End()});
    const char* const aOldPath[] = {ROOT, SCOPE_A, nullptr};
    const char* const aNewPath[] = {ROOT, SCOPE_C, SCOPE_B, nullptr};
    EXPECT_EQ(nullptr, profiler.FindScope(aOldPath));
    TProfilerScope* pB = profiler.FindScope(aNewPath);
    ASSERT_NE(nullptr, pB);
    EXPECT_EQ(10u, pB->GetInclusiveTicks());
    EXPECT_EQ(100, profiler.GetPercentByName("C")) << "C spans the whole frame";
    EXPECT_EQ(0, profiler.GetPercentByName("A"));
    profiler.GetRoot()->Validate();
}

TEST_F(Profiler, FindScopeComparesNamesAsPointers)
{
    TProfiler profiler(1024);
    RunFrame(profiler, NESTED_FRAME);
    // The same texts at other addresses, so a path that uses either of them must find nothing.
    std::string sA = "A";
    std::string sRoot = "Root";
    struct PathCase {
        std::vector<const char*> path;
        bool bFound;
    };
    // Each entry must be a direct child of the one before: B exists, but below A, so the root
    // followed by B fails. The empty path becomes a lone null and finds nothing.
    const PathCase aCases[] = {
        {{ROOT, SCOPE_A}, true},         {{ROOT, sA.c_str()}, false}, {{sRoot.c_str(), SCOPE_A}, false},
        {{ROOT, SCOPE_B}, false},        {{ROOT, SCOPE_C, SCOPE_A}, false},       {{ROOT}, true},
        {{}, false},
    };
    for (const PathCase& test : aCases) {
        SCOPED_TRACE(test.path.size());
        std::vector<const char*> path = test.path;
        path.push_back(nullptr);
        EXPECT_EQ(test.bFound, profiler.FindScope(path.data()) != nullptr);
    }
    // Here the path pointer itself is null, unlike the empty path above.
    EXPECT_EQ(nullptr, profiler.FindScope(nullptr));
}

TEST_F(Profiler, GetPathWritesTheNamesFromTheRootAndAlwaysItsNull)
{
    TProfiler profiler(1024);
    RunFrame(profiler, NESTED_FRAME);
    const char* const aInner[] = {ROOT, SCOPE_A, SCOPE_B, SCOPE_A, nullptr};
    const TProfilerScope* pInner = profiler.FindScope(aInner);
    // The path needs five entries, four names and the null. The sixth shows whether anything is
    // written past the given capacity.
    const char* aPath[6];
    const char* const pGuard = "guard";
    std::fill(std::begin(aPath), std::end(aPath), pGuard);

    profiler.GetPath(pInner, aPath, 5);
    // aInner ends with its null, so comparing five entries checks the terminator as well.
    EXPECT_EQ(std::vector<const char*>(aInner, aInner + 5), std::vector<const char*>(aPath, aPath + 5));
    EXPECT_EQ(pGuard, aPath[5]);

    profiler.GetPath(nullptr, aPath, 1);
    // Without a scope the path is empty, and one entry is enough for its null.
    EXPECT_EQ(nullptr, aPath[0]);
    {
        // One entry short: the path is cut, its NULL stays inside the array.
        TestSupport::ExpectAssertions assertions;
        std::fill(std::begin(aPath), std::end(aPath), pGuard);
        // Four entries hold three names and the null. The path is kept from the root down, so the
        // inner A is the name that is lost.
        profiler.GetPath(pInner, aPath, 4);
        ASSERT_EQ(1u, assertions.Count());
        EXPECT_EQ("pPathBuffer < pPathBufferEnd", assertions.Captured()[0].sExpression);
        EXPECT_EQ(ROOT, aPath[0]);
        EXPECT_EQ(SCOPE_B, aPath[2]);
        EXPECT_EQ(nullptr, aPath[3]);
        EXPECT_EQ(pGuard, aPath[4]);
    }
    {
        TestSupport::ExpectAssertions assertions;
        // There is no room even for the null, so this is refused by an assertion of its own.
        profiler.GetPath(pInner, aPath, 0);
        EXPECT_EQ("nCapacity > 0", assertions.Expressions());
    }
}

TEST_F(Profiler, ScopesBeyondTheCapacityAssertAndAreLeftOut)
{
    // The root, A and B use up the three places, so both C scopes are refused.
    TProfiler profiler(3);
    TestSupport::ExpectAssertions assertions;
    // Four scopes are begun and four ended. The ends of the refused ones must be matched with
    // them; if they closed B and A instead, the last two ends would find the wrong scope open.
    RunFrame(profiler,
             {Begin(SCOPE_A), Begin(SCOPE_B), Wait(10), Begin(SCOPE_C), Begin(SCOPE_C), Wait(10), End(), End(), End(), End()});
    EXPECT_EQ("heap.Count < heap.Capacity; heap.Count < heap.Capacity", assertions.Expressions())
        << "and no scope is left open at the end";
    const char* const aPath[] = {ROOT, SCOPE_A, SCOPE_B, nullptr};
    TProfilerScope* pB = profiler.FindScope(aPath);
    ASSERT_NE(nullptr, pB);
    // Both waits of 10 ticks count, the second one although it passes inside the refused scopes.
    EXPECT_EQ(20u, pB->GetSelfTicks()) << "the lost scopes' time counts as B's own";
}

TEST_F(Profiler, MisuseAssertsWithItsConditionAndHarmsNothing)
{
    TProfiler profiler(1024);
    TestSupport::ExpectAssertions assertions;
    EXPECT_EQ(nullptr, profiler.GetRoot()) << "no frame yet";
    EXPECT_EQ(0, profiler.GetPercentByName("Root"));
    profiler.EndScope();
    // The three calls above raise two assertions between them, one for the missing scope index and
    // one for ending a scope when none is open.
    EXPECT_EQ("nIndex>=0 && nIndex<m_Heap.Count; m_pScope != NULL", assertions.Expressions());

    // A is begun and not ended, so EndFrame finds it open.
    RunFrame(profiler, {Begin(SCOPE_A)});
    EXPECT_TRUE(assertions.Saw("m_pScope == NULL")) << "A is still open at the end of the frame";
    // The frame holds the root at index 0 and A at 1, so 2 is the first index past the end.
    EXPECT_EQ(nullptr, profiler.GetScope(2));
    EXPECT_TRUE(assertions.Saw("nIndex>=0 && nIndex<m_Heap.Count"));
}

} // namespace
