// A package may chain dependencies as long as it likes, or in a circle, and a container's update
// takes a call per dependency it enters: at Initialize a chain is cut after
// TActivityContainer::MAX_DEPENDENCY_LEVELS containers and a circle where it closes, each cut named
// by the container's Check; at run time a dependency is entered only while fewer than
// TActivityContainer::MAX_NESTED_UPDATES container updates are under way. Every update runs on a
// small stack, which a call per link of a longer chain would overflow.
#include "Game/Engine/ActorSystem/ActivityContainer.h"

#include "Support/AssertionCapture.h"
#include "Support/RecordingReporter.h"
#include "Support/SmallStack.h"
#include "TAV/ActivityFramework/ActivityFixture.h"
#include "TAV/Core/DescribeInstance.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

namespace {

using TestSupport::ExpectAssertions;

using ContainerDepthTest = ActivityTest;

constexpr int DEPENDENCY_LEVELS = TActivityContainer::MAX_DEPENDENCY_LEVELS;
constexpr int NESTED_UPDATES = TActivityContainer::MAX_NESTED_UPDATES;
// Far longer than a call per link leaves room for on a small stack.
constexpr int DEPENDENCY_CHAIN = 20000;

const std::string CHAIN_TOO_LONG_ERROR =
    ": DependencyList would make a chain of dependencies more than 256 containers long: its entries are left out";
const std::string CIRCLE_ERROR =
    ": DependencyList names a container that depends on this one in turn: the entry is left out";

std::string ContainerName(int i) { return "C" + std::to_string(i); }

// Containers named C0, C1, ... created as a package's reader creates them, in that order; their
// lists are read before any of them initialises.
std::vector<TActivityContainer*> ReadChainContainers(ActivityTest& test, int nCount)
{
    std::vector<TActivityContainer*> aContainers;
    for (int i = 0; i < nCount; ++i)
        aContainers.push_back(test.CreateNamed<TActivityContainer>(ContainerName(i).c_str()));
    return aContainers;
}

void ReadDependencies(TActivityContainer* pContainer, const std::vector<int>& aLinks)
{
    std::vector<std::string> aItems;
    for (int iLink : aLinks)
        aItems.push_back("REF:" + ContainerName(iLink));
    ASSERT_TRUE(ReadProperties(pContainer, {ItemList("DependencyList", aItems)}).empty());
}

// The containers in the order given, each initialised.
void InitializeContainers(const std::vector<TActivityContainer*>& aContainers)
{
    for (TActivityContainer* pContainer : aContainers)
        pContainer->Initialize(true);
}

// Each container's errors, in container order.
std::vector<std::string> CheckContainers(const std::vector<TActivityContainer*>& aContainers)
{
    TestSupport::RecordingReporter reporter;
    for (TActivityContainer* pContainer : aContainers)
        pContainer->Check(&reporter);
    return reporter.m_aErrors;
}

// The containers of a chain, each depending on the next one, from the first.
int LengthOfChainFrom(const TActivityContainer* pContainer)
{
    int nLength = 1;
    while (!pContainer->GetDependencyList().empty()) {
        pContainer = pContainer->GetDependencyList().front().GetLivePtr();
        ++nLength;
    }
    return nLength;
}

// Updates each container in turn, as many containers in one frame, on a small stack.
void UpdateContainersOnSmallStack(const std::vector<TActivityContainer*>& aContainers)
{
    TestSupport::OnSmallStack([&] {
        for (TActivityContainer* pContainer : aContainers)
            pContainer->Update(0.1f);
    });
}

// A chain read from a package, initialised from its first container or from its last.
class ContainerChainTest : public ContainerDepthTest, public testing::WithParamInterface<bool> {};

TEST_P(ContainerChainTest, IsCutWhereItGrowsTooLongAndEachCutIsNamed)
{
    const bool bFromTheFirst = GetParam();
    std::vector<TActivityContainer*> aChain = ReadChainContainers(*this, DEPENDENCY_CHAIN);
    for (int i = 0; i + 1 < DEPENDENCY_CHAIN; ++i)
        ReadDependencies(aChain[i], {i + 1});
    std::vector<TActivityContainer*> aOrder = aChain;
    if (!bFromTheFirst)
        std::reverse(aOrder.begin(), aOrder.end());
    InitializeContainers(aOrder);

    int nCut = 0;
    for (int i = 0; i < DEPENDENCY_CHAIN; ++i) {
        ASSERT_LE(LengthOfChainFrom(aChain[i]), DEPENDENCY_LEVELS) << ContainerName(i);
        if (i + 1 < DEPENDENCY_CHAIN && aChain[i]->GetDependencyList().empty())
            ++nCut;
    }
    const std::vector<std::string> aErrors = CheckContainers(aChain);
    EXPECT_EQ(static_cast<size_t>(nCut), aErrors.size());
    EXPECT_EQ((DEPENDENCY_CHAIN - 1) / DEPENDENCY_LEVELS, nCut);
    if (bFromTheFirst) {
        // The last container each chain may hold lets go of the rest.
        EXPECT_EQ(DEPENDENCY_LEVELS, LengthOfChainFrom(aChain[0]));
        EXPECT_EQ(ContainerName(DEPENDENCY_LEVELS - 1) + CHAIN_TOO_LONG_ERROR, aErrors.front());
    } else {
        // The first container that finds the chain below it as long as allowed lets go of it.
        EXPECT_EQ(DEPENDENCY_LEVELS, LengthOfChainFrom(aChain[DEPENDENCY_CHAIN - DEPENDENCY_LEVELS]));
        EXPECT_EQ(ContainerName(DEPENDENCY_CHAIN - DEPENDENCY_LEVELS - 1) + CHAIN_TOO_LONG_ERROR, aErrors.back());
    }

    ExpectAssertions none;
    UpdateContainersOnSmallStack(aChain);
    EXPECT_EQ(0u, none.Count()) << none.Expressions();
    for (TActivityContainer* pContainer : aChain)
        EXPECT_TRUE(pContainer->GetIsUpdatedThisFrame());
}

INSTANTIATE_TEST_SUITE_P(BothOrders, ContainerChainTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "FromTheFirst" : "FromTheLast");
                         });

TEST_F(ContainerDepthTest, AChainAsLongAsAllowedIsKeptWhole)
{
    std::vector<TActivityContainer*> aChain = ReadChainContainers(*this, DEPENDENCY_LEVELS);
    for (int i = 0; i + 1 < DEPENDENCY_LEVELS; ++i)
        ReadDependencies(aChain[i], {i + 1});
    InitializeContainers(aChain);
    EXPECT_EQ(DEPENDENCY_LEVELS, LengthOfChainFrom(aChain[0]));
    EXPECT_TRUE(CheckContainers(aChain).empty());

    ExpectAssertions none;
    UpdateContainersOnSmallStack({aChain.front()});
    EXPECT_EQ(0u, none.Count()) << none.Expressions();
    for (TActivityContainer* pContainer : aChain)
        EXPECT_TRUE(pContainer->GetIsUpdatedThisFrame());
}

// Dependencies that share containers, each container met by ways of different lengths: the
// longest way counts, and nothing shorter than the limit is cut.
TEST_F(ContainerDepthTest, SharedContainersAreMeasuredByTheirLongestWay)
{
    // C0 depends on C1 (twice) and on the chain's container far down; C1 begins a chain of
    // DEPENDENCY_LEVELS - 1 containers, which reaches that container last.
    const int nLast = DEPENDENCY_LEVELS - 1;
    std::vector<TActivityContainer*> aContainers = ReadChainContainers(*this, DEPENDENCY_LEVELS + 1);
    ReadDependencies(aContainers[0], {nLast, 1, 1});
    for (int i = 1; i < nLast; ++i)
        ReadDependencies(aContainers[i], {i + 1});
    // One more below the last makes the longest way from C0 one container too long.
    ReadDependencies(aContainers[nLast], {DEPENDENCY_LEVELS});
    InitializeContainers(aContainers);

    EXPECT_EQ(std::vector<std::string>{ContainerName(nLast) + CHAIN_TOO_LONG_ERROR}, CheckContainers(aContainers));
    EXPECT_TRUE(aContainers[nLast]->GetDependencyList().empty());
    EXPECT_EQ(3u, aContainers[0]->GetDependencyList().size());
}

// Circles a package makes: each is cut at the entry that closes it, which its container names.
struct DependencyCircleCase {
    const char* pName;
    std::vector<std::vector<int>> aDependencies; // per container
    int iNamed;                                  // the container whose entry closes the circle
    std::vector<int> aLeft;                      // what that container depends on after the cut
};

void PrintTo(const DependencyCircleCase& circle, std::ostream* pStream) { *pStream << circle.pName; }

class ContainerCircleTest : public ContainerDepthTest, public testing::WithParamInterface<DependencyCircleCase> {};

TEST_P(ContainerCircleTest, IsCutWhereItClosesAndNamedThere)
{
    const DependencyCircleCase& circle = GetParam();
    std::vector<TActivityContainer*> aContainers =
        ReadChainContainers(*this, static_cast<int>(circle.aDependencies.size()));
    for (size_t i = 0; i < aContainers.size(); ++i)
        ReadDependencies(aContainers[i], circle.aDependencies[i]);
    InitializeContainers(aContainers);

    EXPECT_EQ(std::vector<std::string>{ContainerName(circle.iNamed) + CIRCLE_ERROR}, CheckContainers(aContainers));
    std::vector<TActivityContainer*> aLeft;
    for (int iLink : circle.aLeft)
        aLeft.push_back(aContainers[static_cast<size_t>(iLink)]);
    std::vector<TActivityContainer*> aNamedDependsOn;
    const TActivityContainer* pNamed = aContainers[static_cast<size_t>(circle.iNamed)];
    for (const TRawPtr<TActivityContainer>& pEntry : pNamed->GetDependencyList())
        aNamedDependsOn.push_back(pEntry.GetLivePtr());
    EXPECT_EQ(aLeft, aNamedDependsOn);

    // Nothing is left to report a cyclic update.
    ExpectAssertions none;
    UpdateContainersOnSmallStack(aContainers);
    EXPECT_EQ(0u, none.Count()) << none.Expressions();
}

INSTANTIATE_TEST_SUITE_P(
    Circles, ContainerCircleTest,
    testing::Values(DependencyCircleCase{"Itself", {{0, 1}, {}}, 0, {1}},
                    DependencyCircleCase{"Two", {{1}, {0}}, 1, {}},
                    DependencyCircleCase{"ThreeReachedFromOutside", {{1}, {2}, {3}, {1, 4}, {}}, 3, {4}}),
    [](const testing::TestParamInfo<DependencyCircleCase>& info) { return std::string(info.param.pName); });

// Chains the reader never sees: built by code, or through the children of containers, which
// Initialize does not follow. The update enters no dependency with the most updates under way.
TEST_F(ContainerDepthTest, AChainBuiltByCodeIsLeftOutWhereTheUpdatesNestTooDeep)
{
    std::vector<TActivityContainer*> aChain;
    for (int i = 0; i < DEPENDENCY_CHAIN; ++i) {
        aChain.push_back(Make<TActivityContainer>(ContainerName(i).c_str()));
        if (i > 0)
            aChain[i - 1]->AddDependency(aChain[i]);
    }

    ExpectAssertions expected;
    TestSupport::OnSmallStack([&] { aChain.front()->Update(0.1f); });
    ASSERT_EQ(1u, expected.Count()) << expected.Expressions();
    EXPECT_EQ(std::string("Container ") + DescribeInstance(aChain[NESTED_UPDATES - 1]) +
                  " cannot update its dependency " + DescribeInstance(aChain[NESTED_UPDATES]) +
                  ": 512 container updates are under way, as many as allowed; the dependency is left out",
              expected.Captured()[0].sMessage);
    EXPECT_TRUE(aChain[NESTED_UPDATES - 1]->GetIsUpdatedThisFrame());
    EXPECT_TRUE(aChain[NESTED_UPDATES - 1]->GetDependencyList().empty());
    EXPECT_FALSE(aChain[NESTED_UPDATES]->GetIsUpdatedThisFrame());
}

// A dependency done for the frame costs no update: it keeps its entry however deep it is met.
TEST_F(ContainerDepthTest, ADependencyDoneForTheFrameIsKeptWhereNoOtherMayBeEntered)
{
    std::vector<TActivityContainer*> aChain;
    for (int i = 0; i < NESTED_UPDATES; ++i) {
        aChain.push_back(Make<TActivityContainer>(ContainerName(i).c_str()));
        if (i > 0)
            aChain[i - 1]->AddDependency(aChain[i]);
    }
    TActivityContainer* pUpdated = Make<TActivityContainer>("Updated");
    TActivityContainer* pSkipped = Make<TActivityContainer>("Skipped");
    pUpdated->Update(0.1f);
    pSkipped->SetDontUpdateThisFrame(true);
    aChain.back()->AddDependency(pUpdated);
    aChain.back()->AddDependency(pSkipped);

    ExpectAssertions none;
    UpdateContainersOnSmallStack({aChain.front()});
    EXPECT_EQ(0u, none.Count()) << none.Expressions();
    EXPECT_EQ(2u, aChain.back()->GetDependencyList().size());
    EXPECT_TRUE(aChain.back()->GetIsUpdatedThisFrame());
}

TEST_F(ContainerDepthTest, DependenciesBetweenDeepTreesNestNoDeeperThanAllowed)
{
    // Trees as deep as allowed, the deepest container of each depending on the top of the next:
    // each tree passes the limit on dependencies, which Initialize measures alone.
    constexpr int TREE_LEVELS = TActivity::MAX_TREE_LEVELS;
    constexpr int TREES = DEPENDENCY_CHAIN / TREE_LEVELS;
    std::vector<TActivityContainer*> aTops;
    TActivityContainer* pDeepestAbove = nullptr;
    for (int iTree = 0; iTree < TREES; ++iTree) {
        TActivityContainer* pAbove = nullptr;
        for (int iLevel = 0; iLevel < TREE_LEVELS; ++iLevel) {
            auto* pContainer = Create<TActivityContainer>();
            pContainer->SetParentActivity(pAbove);
            pContainer->Initialize(true);
            if (pAbove == nullptr) {
                aTops.push_back(pContainer);
                if (pDeepestAbove != nullptr)
                    pDeepestAbove->AddDependency(pContainer);
            }
            pAbove = pContainer;
        }
        pDeepestAbove = pAbove;
    }
    EXPECT_TRUE(CheckContainers(aTops).empty());

    ExpectAssertions expected;
    UpdateContainersOnSmallStack(aTops);
    // Every other tree's top would be entered with two trees' updates under way: the tree above
    // lets go of it, and it is updated when its own turn comes.
    EXPECT_EQ(static_cast<size_t>((TREES - 1) / 2), expected.Count()) << expected.Expressions();
    for (TActivityContainer* pTop : aTops)
        EXPECT_TRUE(pTop->GetIsUpdatedThisFrame());
}

} // namespace
