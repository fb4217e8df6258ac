/*
 * Exercises the functions that walk, find, check and destroy instances across their classes, lists
 * and contexts. Each test fills the object model through the fixture, runs one walk and compares
 * the instances, ids or counts that come back. A context is selected by its bit, so context n
 * answers to mask 1 << n, and g_nCurrentContext or SetContext decides where an instance stands.
 * Walk order matters throughout: visits go from higher classes to lower ones, while destruction
 * goes the other way.
 */
#include "TAV/Core/InstanceWalks.h"

#include "ObjectModelFixture.h"
#include "Platform/System/DebugHeap.h"
#include "Support/AssertionCapture.h"
#include "Support/DebugOutputCapture.h"
#include "TAV/Core/ErrorReporter.h"
#include "TAV/Core/GlobalInstance.h"
#include "TAV/Core/IdMap.h"
#include "TAV/Core/ClientBlock.h"
#include "TestClasses.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using TestSupport::DebugOutputCapture;
using TestSupport::ExpectAssertions;

using InstanceWalksTest = ObjectModelTest;

// The lambda captures nothing and reaches the vector through pUser, so the result keeps the order
// of the calls and would show an instance visited twice.
std::vector<TInstance*> Visit(uint32_t nListMask, TContextMask nContextMask)
{
    std::vector<TInstance*> aVisited;
    ForEachInstance(
        nListMask, nContextMask,
        [](TInstance* pInstance, void* pUser) { static_cast<std::vector<TInstance*>*>(pUser)->push_back(pInstance); },
        &aVisited);
    return aVisited;
}

TEST_F(InstanceWalksTest, ForEachInstanceVisitsHigherClassesFirstEachInCreationOrder)
{
    TTestThing* pThing0 = Create<TTestThing>();
    // Context 1 is bit 1 of the mask, so this app is found with mask 2 and not with mask 1.
    g_nCurrentContext = 1;
    TTestApp* pApp1 = Create<TTestApp>();
    g_nCurrentContext = 0;
    TTestActor* pActor0 = Create<TTestActor>();
    TTestApp* pApp0 = Create<TTestApp>();
    TTestThing* pThing0b = Create<TTestThing>();
    TTestApp* pApp0b = Create<TTestApp>();

    // Mask 1 is context 0. Creation order counts only within a class: pThing0 was created first of
    // all, yet it comes after both apps and the actor.
    EXPECT_EQ(Visit(INSTANCE_LIST_CREATED, 1),
              (std::vector<TInstance*>{pApp0, pApp0b, pActor0, pThing0, pThing0b}));
    EXPECT_EQ(Visit(INSTANCE_LISTS_ALL, 2), (std::vector<TInstance*>{pApp1}));
    // Plain creation puts nothing into the global list, so even the widest context mask finds
    // nothing there.
    EXPECT_EQ(Visit(INSTANCE_LIST_GLOBAL, ALL_CONTEXTS), (std::vector<TInstance*>{}));
    // An empty context mask matches no instance; it does not stand for "all".
    EXPECT_EQ(Visit(INSTANCE_LIST_CREATED, 0), (std::vector<TInstance*>{}));
    EXPECT_EQ(Visit(INSTANCE_LIST_CREATED, ALL_CONTEXTS).size(), 6u);
    // Two of the three apps count, because pApp1 stands in context 1.
    EXPECT_EQ(TTestApp::GetFactory()->CountInstances(INSTANCE_LIST_CREATED, 1), 2);
}

TEST_F(InstanceWalksTest, CallbackMayDestroyTheInstanceItIsGiven)
{
    for (int i = 0; i < 3; ++i)
        Create<TTestThing>();
    // The walk has to know its next instance without reading the current one after the callback
    // returns, since that one may be gone by then.
    ForEachInstance(INSTANCE_LISTS_ALL, ALL_CONTEXTS, [](TInstance* pInstance, void*) { pInstance->Destroy(); }, nullptr);
    EXPECT_EQ(TTestThing::GetFactory()->CountInstances(INSTANCE_LISTS_ALL, ALL_CONTEXTS), 0);
}

TEST_F(InstanceWalksTest, DestroyInstancesStartsWithTheLowestClassesAndSparesOwnedOnes)
{
    TTestApp* pApp = CreateNamed<TTestApp>("App");
    TTestActor* pActor = CreateNamed<TTestActor>("Actor");
    TTestThing* pThing = CreateNamed<TTestThing>("Thing");
    TTestThing* pOwner = CreateNamed<TTestThing>("Owner");
    TTestActor* pOwnedActor = CreateNamed<TTestActor>("OwnedActor");
    // Ownership is what takes this actor out of its class's turn; the otherwise equal pActor is
    // destroyed with the actors.
    pOwner->m_pOwned.Assign(pOwnedActor);
    TTestThing* pOther = CreateNamed<TTestThing>("OtherContext");
    pOther->SetContext(4);
    (void)pApp, (void)pActor, (void)pThing;

    TDestroyLog log;
    // All context bits but bit 4 are set, so only the instance moved to context 4 survives.
    DestroyInstances(ALL_CONTEXTS & ~(1u << 4));
    // The owned actor dies with its owner, not in its class's turn.
    EXPECT_EQ(log.m_aIds, (std::vector<uint32_t>{NameIdOf("Thing"), NameIdOf("Owner"), NameIdOf("OwnedActor"),
                                                 NameIdOf("Actor"), NameIdOf("App")}));
    EXPECT_EQ(TInstance::FindInstance(NameIdOf("OtherContext")), pOther);
}

// Marked ahead, one package dies before the others but in the same garbage run: the reference
// that the staying package's thing holds into it is not reported as dangling.
TEST_F(InstanceWalksTest, DestroyInstancesEndsWhatWasMarkedAheadFirstInTheSameRun)
{
    TTestApp* pApp = CreateNamed<TTestApp>("App");
    TTestThing* pReferrer = CreateNamed<TTestThing>("Referrer");
    g_nCurrentContext = 2;
    TTestActor* pEarly = CreateNamed<TTestActor>("Early");
    TTestThing* pEarlyThing = CreateNamed<TTestThing>("EarlyThing");
    g_nCurrentContext = 0;
    // This reference crosses from context 0 into context 2, whose instances are destroyed first,
    // so it points at a dead actor for part of the run.
    pReferrer->m_pOther.Assign(pEarly);
    (void)pApp, (void)pEarlyThing;

    TDestroyLog log;
    DebugOutputCapture capture;
    // Marking alone destroys nothing, as the empty log shows; the marked instances wait for the
    // DestroyInstances call below.
    MarkInstancesAsGarbage(1u << 2);
    EXPECT_TRUE(log.m_aIds.empty());
    DestroyInstances(ALL_CONTEXTS);
    // Within the marked context the thing still goes before the actor. Without the marking,
    // Referrer would go before Early, because things are destroyed ahead of actors.
    const std::vector<uint32_t> aOrder{NameIdOf("EarlyThing"), NameIdOf("Early"), NameIdOf("Referrer"), NameIdOf("App")};
    EXPECT_EQ(log.m_aIds, aOrder);
    EXPECT_EQ(capture.Text(), "");
}

TEST_F(InstanceWalksTest, CollectInstancesMapsIdsToInstances)
{
    TTestThing* pThing = CreateNamed<TTestThing>("One");
    TTestActor* pActor = CreateNamed<TTestActor>("Two");
    TTestThing* pOther = CreateNamed<TTestThing>("Three");
    pOther->SetContext(1);

    TInstanceMap map(257);
    CollectInstances(INSTANCE_LIST_CREATED, 1, map);
    // An assertion that ends the test, since the next line dereferences the entry.
    ASSERT_NE(map.Find(NameIdOf("One")), nullptr);
    EXPECT_EQ(map.Find(NameIdOf("One"))->Value, pThing);
    EXPECT_EQ(map.Find(NameIdOf("Two"))->Value, pActor);
    // "Three" was moved to context 1, which mask 1 leaves out.
    EXPECT_EQ(map.Find(NameIdOf("Three")), nullptr);
}

TEST_F(InstanceWalksTest, FindInstanceContainingKnowsEachInstancesBytes)
{
    TTestThing* pFirst = Create<TTestThing>();
    TTestDerivedThing* pSecond = Create<TTestDerivedThing>();
    const char* pStart = reinterpret_cast<const char*>(pFirst);
    EXPECT_EQ(FindInstanceContaining(pFirst), pFirst);
    EXPECT_EQ(FindInstanceContaining(&pFirst->m_pOther), pFirst);
    // The range is half open: the last byte still belongs to the instance, the byte after it does
    // not.
    EXPECT_EQ(FindInstanceContaining(pStart + sizeof(TTestThing) - 1), pFirst);
    // Only "not pFirst" is certain here, as another instance may happen to lie directly behind it
    // in memory.
    EXPECT_NE(FindInstanceContaining(pStart + sizeof(TTestThing)), pFirst);
    // This member lies in the part that the derived class adds, so the search has to use the size
    // of the instance's real class, not that of its base.
    EXPECT_EQ(FindInstanceContaining(&pSecond->m_aExtra[3]), pSecond);
    int nLocal = 0;
    EXPECT_EQ(FindInstanceContaining(&nLocal), nullptr);
}

TEST_F(InstanceWalksTest, FindMemberOwnerNamesTheClassThatHoldsTheOffset)
{
    TTestDerivedThing* pDerived = Create<TTestDerivedThing>();
    // Offsets are counted from the start of the whole instance, not from the part that the owning
    // class adds.
    const auto OffsetOf = [pDerived](const void* p) {
        return static_cast<size_t>(static_cast<const char*>(p) - reinterpret_cast<const char*>(pDerived));
    };

    TMemberOwner owner{};
    ASSERT_TRUE(FindMemberOwner(&pDerived->m_aExtra[1], owner));
    EXPECT_EQ(owner.m_pInstance, pDerived);
    EXPECT_EQ(owner.m_pFactory, TTestDerivedThing::GetFactory());
    EXPECT_EQ(owner.m_nOffset, OffsetOf(&pDerived->m_aExtra[1]));

    // The member is inherited, so the base class is named although the instance is a derived one.
    // The same owner struct is filled again by each call.
    ASSERT_TRUE(FindMemberOwner(&pDerived->m_nValue, owner));
    EXPECT_EQ(owner.m_pFactory, TTestThing::GetFactory());
    EXPECT_EQ(owner.m_nOffset, OffsetOf(&pDerived->m_nValue));

    // The first byte belongs to the root class, which every derived layout begins with.
    ASSERT_TRUE(FindMemberOwner(pDerived, owner));
    EXPECT_EQ(owner.m_pFactory, TInstance::GetClassFactory());
    EXPECT_EQ(owner.m_nOffset, 0u);

    int nLocal = 0;
    EXPECT_FALSE(FindMemberOwner(&nLocal, owner));
}

TEST_F(InstanceWalksTest, FindFirstInstanceOfIncludesDerivedClasses)
{
    EXPECT_EQ(FindFirstInstanceOf(TTestThing::GetFactory()), nullptr);
    TTestThing* pThing = Create<TTestThing>();
    EXPECT_EQ(FindFirstInstanceOf(TTestThing::GetFactory()), pThing);
    TTestDerivedThing* pDerived = Create<TTestDerivedThing>();
    // The derived class stands before its base in the factory list.
    EXPECT_EQ(FindFirstInstanceOf(TTestThing::GetFactory()), pDerived);
    EXPECT_EQ(FindFirstInstanceOf(TTestDerivedThing::GetFactory()), pDerived);
    // Only things exist at this point, and a thing does not count as an actor.
    EXPECT_EQ(FindFirstInstanceOf(TTestActor::GetFactory()), nullptr);
}

// Keeps each instance reported as an error, in report order and with repeats. Warnings are
// dropped, so they cannot disturb the comparison. The list is not cleared between checks, so
// results of successive calls add up.
class TWalkRecordingReporter final : public IErrorReporter {
public:
    void Error(TInstance* pInstance, const char*, va_list) override { m_aFailed.push_back(pInstance); }
    void Warning(TInstance*, const char*, va_list) override {}

    std::vector<TInstance*> m_aFailed;
};

TEST_F(InstanceWalksTest, NotifyAndCheckReachEveryInstanceInTheMask)
{
    TTestThing* pBad = Create<TTestThing>();
    TTestThing* pGood = Create<TTestThing>();
    TTestDerivedThing* pBadElsewhere = Create<TTestDerivedThing>();
    // A negative value is what makes a test thing fail its check; the value 1 passes.
    pBad->m_nValue = -1;
    pGood->m_nValue = 1;
    pBadElsewhere->m_nValue = -1;
    pBadElsewhere->SetContext(3);

    NotifyAllPropertiesChanged(1);
    EXPECT_EQ(pBad->m_nChanges, 1);
    EXPECT_EQ(pGood->m_nChanges, 1);
    // Context 3 is outside mask 1, so this instance gets no notification.
    EXPECT_EQ(pBadElsewhere->m_nChanges, 0);

    TWalkRecordingReporter reporter;
    CheckAllInstances(&reporter, 1);
    EXPECT_EQ(reporter.m_aFailed, std::vector<TInstance*>{pBad});
    CheckAllInstances(&reporter, ALL_CONTEXTS);
    // The first entry is left from the check before. The second check adds the derived instance
    // ahead of pBad, because its class stands earlier in the walk, although pBad was created
    // first.
    EXPECT_EQ(reporter.m_aFailed, (std::vector<TInstance*>{pBad, pBadElsewhere, pBad}));
}

TEST_F(InstanceWalksTest, GlobalInstancesLiveInTheGlobalListAndKeepTheirMemory)
{
    TFactory* pFactory = TTestGlobal::GetFactory();
    CreateGlobalInstances(1u << 1, 0); // the declaration is in context 2
    EXPECT_EQ(pFactory->CountInstances(INSTANCE_LISTS_ALL, ALL_CONTEXTS), 0);

    CreateGlobalInstances(1u << 2, 0);
    ASSERT_EQ(pFactory->CountInstances(INSTANCE_LIST_GLOBAL, ALL_CONTEXTS), 1);
    EXPECT_EQ(pFactory->CountInstances(INSTANCE_LIST_CREATED, ALL_CONTEXTS), 0);
    TInstance* pGlobal = FindFirstInstanceOf(pFactory);
    ASSERT_NE(pGlobal, nullptr);
    // Creation leaves the id at 0; the global gets its id only from InitializeGlobalInstances, so
    // the two calls must come in this order.
    EXPECT_EQ(pGlobal->GetId(), 0u);

    InitializeGlobalInstances(ALL_CONTEXTS, true);
    EXPECT_EQ(pGlobal->GetId(), 0x80000001u);
    EXPECT_EQ(pFactory->FindInstance(0x80000001u), pGlobal);

    // Counted while the global is alive: if destroying it gave its block back to the heap, the
    // later count would be lower.
    const size_t nBlocks = Platform::DebugHeapLiveBlocks();
    DestroyInstances(1u << 2);
    EXPECT_EQ(pFactory->CountInstances(INSTANCE_LISTS_ALL, ALL_CONTEXTS), 0);
    // The id must stop resolving even though the memory stays, or a lookup would return a
    // destroyed instance.
    EXPECT_EQ(GetIdMap().GetInstance(0x80000001u), nullptr);
    EXPECT_EQ(Platform::DebugHeapLiveBlocks(), nBlocks);
}

} // namespace
