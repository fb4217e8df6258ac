/*
 * Checks the factories that describe and create the reflected classes: their order in the global
 * list, the creation mode derived from the instance count, lookup by name or id, and the life of
 * pooled memory. Most tests inspect the factories of the linked test classes, while a few build
 * temporary ones on the stack to try particular priorities and counts. Misuse is observed through
 * captured assertion expressions, and memory through the number of live client blocks on the debug
 * heap.
 */
#include "TAV/Core/Factory.h"

#include "ObjectModelFixture.h"
#include "Platform/System/DebugHeap.h"
#include "Support/AssertionCapture.h"
#include "TAV/Core/FactoryOf.h"
#include "TAV/Core/FactoryRegistry.h"
#include "TAV/Core/FastCast.h"
#include "TAV/Core/ClientBlock.h"
#include "TestClasses.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace {

using TestSupport::ExpectAssertions;

using FactoryTest = ObjectModelTest;

// Copies the names in list order, so that tests can compare positions without holding the
// iterator.
std::vector<std::string> FactoryNames()
{
    std::vector<std::string> aNames;
    for (TFactory::TListIterator it(GetFactoryList()); it.Next();)
        aNames.push_back(it.Get()->GetName());
    return aNames;
}

// Position of a factory in the factory list, or -1.
int PositionOf(const char* pName)
{
    // Read afresh on each call, so factories a test has just made are included.
    const std::vector<std::string> aNames = FactoryNames();
    for (size_t i = 0; i < aNames.size(); ++i)
        if (aNames[i] == pName)
            return static_cast<int>(i);
    return -1;
}

// Every class of the linked test program. A class that the linker dropped, or one that was
// added without being listed here, changes the count.
TEST_F(FactoryTest, EveryLinkedClassHasItsFactory)
{
    const char* const aClasses[] = {
        // framework
        "TInstance", "TActivity", "TStateMachine", "TActivitySwitcher", "TAnimationAsset", "TAnimation", "TAnimMixer",
        "TProcAnimation",
        // sound
        "TSoundMgr", "TSoundMgrXBox", "TSoundGroup", "TSoundSample", "TSoundSourceTemplate", "TSoundListener",
        "TSoundSource",
        // test classes
        "TTestThing", "TTestDerivedThing", "TTestActor", "TTestApp", "TTestPooled", "TTestAbstract", "TTestHandlers",
        "TTestGlobal", "TTestEventNode", "TTestEventOther", "TTestVirtualPing", "TTestVirtualPair", "TTestValues",
        "TTestWalkBase", "TTestWalkDerived", "TTestWalkSilent", "TTestActivity", "TTestMachineOwner", "TArchiveRecord",
        "TArchiveOwner", "TTwoListRecord", "TTestDocument", "TRangedRecord", "TReferredRecord", "TDerivedReferredRecord",
        "TUnrelatedRecord", "TReferringRecord", "TDerivedReferringRecord",
        "TEagerReferringRecord",
    };
    for (const char* pName : aClasses)
        EXPECT_NE(FindFactory(pName), nullptr) << pName;
    // The list and the global counter are kept apart, so both are compared with the table. A class
    // missing from the program fails by name above; an extra one fails only here.
    EXPECT_EQ(GetFactoryList().GetCount(), static_cast<int>(std::size(aClasses)));
    EXPECT_EQ(g_nFactoryCount, static_cast<int>(std::size(aClasses)));
}

TEST_F(FactoryTest, ListRunsFromTheHighestPriorityAndDerivedBeforeBase)
{
    EXPECT_EQ(FactoryNames().front(), "TTestApp");
    EXPECT_LT(PositionOf("TTestApp"), PositionOf("TTestPooled"));
    EXPECT_LT(PositionOf("TTestPooled"), PositionOf("TTestActor"));
    EXPECT_LT(PositionOf("TTestActor"), PositionOf("TTestThing"));
    // Equal priority: a factory made later stands earlier, and a base's factory is made first.
    EXPECT_LT(PositionOf("TTestDerivedThing"), PositionOf("TTestThing"));
    EXPECT_LT(PositionOf("TTestThing"), PositionOf("TInstance"));
}

TEST_F(FactoryTest, EqualPrioritiesStandNewestFirstBetweenTheFixedEnds)
{
    // The smallest and largest 32-bit priorities pin the two ends of the list, whatever classes
    // are linked.
    TFactory last("Last", INT32_MIN, 8, 1, nullptr, nullptr, nullptr);
    TFactory a("A", 1000, 8, 1, nullptr, nullptr, nullptr);
    TFactory first("First", 0x7FFFFFFF, 8, 1, nullptr, nullptr, nullptr);
    TFactory b("B", 1000, 8, 1, nullptr, nullptr, nullptr);
    const std::vector<std::string> aNames = FactoryNames();
    EXPECT_EQ(aNames.front(), "First");
    EXPECT_EQ(aNames.back(), "Last");
    // A and B share priority 1000. B was made later, so it stands directly before A, and both come
    // just ahead of TTestActor.
    EXPECT_EQ(PositionOf("B") + 1, PositionOf("A"));
    EXPECT_EQ(PositionOf("A") + 1, PositionOf("TTestActor"));
}

TEST_F(FactoryTest, FindFactoryMatchesTheNameExactly)
{
    EXPECT_EQ(FindFactory("TTestApp"), TTestApp::GetFactory());
    // Near misses must fail: another letter case, a name one letter short and an empty name.
    EXPECT_EQ(FindFactory("ttestapp"), nullptr);
    EXPECT_EQ(FindFactory("TTestAp"), nullptr);
    EXPECT_EQ(FindFactory(""), nullptr);
}

TEST_F(FactoryTest, ModeFollowsTheCount)
{
    struct Case {
        int32_t nCount;
        EFactoryMode nMode;
    };
    // Only the exact count -1 refuses creation. Another negative count such as -2 is pooled, just
    // like 2 or 8, so the mode can't be chosen by testing for a count below zero.
    const Case aCases[] = {
        {-1, FACTORY_MODE_REFUSED}, {0, FACTORY_MODE_ABSTRACT}, {1, FACTORY_MODE_HEAP},
        {2, FACTORY_MODE_POOLED},   {8, FACTORY_MODE_POOLED},   {-2, FACTORY_MODE_POOLED},
    };
    for (const Case& test : aCases) {
        SCOPED_TRACE(test.nCount);
        TFactory factory("Probe", 0, 16, test.nCount, nullptr, nullptr, nullptr);
        EXPECT_EQ(factory.GetMode(), test.nMode);
    }
}

TEST_F(FactoryTest, ClassFactoriesKnowTheirClass)
{
    TFactory* pFactory = TTestDerivedThing::GetFactory();
    EXPECT_STREQ(pFactory->GetName(), "TTestDerivedThing");
    EXPECT_EQ(pFactory->GetParent(), TTestThing::GetFactory());
    EXPECT_EQ(pFactory->GetInstanceSize(), sizeof(TTestDerivedThing));
    EXPECT_EQ(pFactory->GetPriority(), FACTORY_PRIORITY_DATA);
    // Member lists are chained in parallel with the factories: the derived class's list points to
    // its parent's list.
    EXPECT_EQ(pFactory->GetMemberList().m_pParentList, &TTestThing::GetFactory()->GetMemberList());
    EXPECT_EQ(TTestDerivedThing::GetMemberList(), &pFactory->GetMemberList());
    // A class counts as derived from itself. The relation also reaches through TTestThing up to
    // TInstance, but doesn't hold from base to derived.
    EXPECT_TRUE(pFactory->IsDerivedFrom(pFactory));
    EXPECT_TRUE(pFactory->IsDerivedFrom(TInstance::GetClassFactory()));
    EXPECT_FALSE(TTestThing::GetFactory()->IsDerivedFrom(pFactory));
    EXPECT_EQ(TTestDerivedThing::GetClassId(), StaticNameId("TTestDerivedThing"));

    TFactory* pRoot = TInstance::GetClassFactory();
    EXPECT_STREQ(pRoot->GetName(), "TInstance");
    // The root ends both chains: it has no parent factory and no parent member list.
    EXPECT_EQ(pRoot->GetParent(), nullptr);
    EXPECT_EQ(pRoot->GetMode(), FACTORY_MODE_ABSTRACT);
    EXPECT_EQ(pRoot->GetPriority(), 0);
    EXPECT_EQ(TInstance::GetClassMemberList(), &pRoot->GetMemberList());
    EXPECT_EQ(pRoot->GetMemberList().m_pParentList, nullptr);
}

TEST_F(FactoryTest, FactoryIsRefableButNoInstance)
{
    TFactory* pFactory = TTestThing::GetFactory();
    // Both ids must yield the same IGeneric address. The factory doesn't answer to its own class
    // id, so that query returns null just as the one for TInstance does.
    EXPECT_EQ(pFactory->QueryInterface(ID_IRefable), static_cast<IGeneric*>(pFactory));
    EXPECT_EQ(pFactory->QueryInterface(ID_IGeneric), static_cast<IGeneric*>(pFactory));
    EXPECT_EQ(pFactory->QueryInterface(ID_TFactory), nullptr);
    EXPECT_EQ(pFactory->QueryInterface(ID_TInstance), nullptr);
    EXPECT_EQ(pFactory->GetInstance(), nullptr);
}

TEST_F(FactoryTest, CreateInstancePassesTheArgumentAndLinksTheInstance)
{
    TTestApp* pApp = Create<TTestApp>(42);
    ASSERT_NE(pApp, nullptr);
    EXPECT_EQ(pApp->m_nCreationArg, 42u);
    // The new instance is linked in one of its factory's lists, but not in the global one.
    EXPECT_EQ(TTestApp::GetFactory()->CountInstances(INSTANCE_LISTS_ALL, ALL_CONTEXTS), 1);
    EXPECT_EQ(TTestApp::GetFactory()->CountInstances(INSTANCE_LIST_GLOBAL, ALL_CONTEXTS), 0);
}

TEST_F(FactoryTest, AbstractClassesCreateNothing)
{
    // Taken before the attempts, so that the last check shows a failed creation left no block
    // behind.
    const size_t nBlocks = Platform::DebugHeapLiveBlocks(TAV_CLIENT_BLOCK_TYPE);
    for (TFactory* pFactory : {TTestAbstract::GetFactory(), TInstance::GetClassFactory()}) {
        SCOPED_TRACE(pFactory->GetName());
        ExpectAssertions expect;
        EXPECT_EQ(pFactory->CreateInstance(), nullptr);
        // Two assertions for one call: creation goes on after the first and then finds that it has
        // no instance.
        EXPECT_EQ(expect.Expressions(), "false; pInstance != NULL");
        EXPECT_EQ(pFactory->CountInstances(INSTANCE_LISTS_ALL, ALL_CONTEXTS), 0);
    }
    EXPECT_EQ(Platform::DebugHeapLiveBlocks(TAV_CLIENT_BLOCK_TYPE), nBlocks);
}

// Declared without the class macros, so the test can build its factory by hand with a count of -1.
class TRefused : public TInstance {
public:
    TInstance* GetInstance() override { return this; }
};

TEST_F(FactoryTest, RefusedClassesHaveNoCreateFunction)
{
    // Stays in scope for the whole test, so the expressions add up: building the factory raises
    // "0", and the attempt to create then adds the check for the missing create function.
    ExpectAssertions expect;
    TFactoryOf<TRefused> factory("TRefused", 0, -1, TInstance::GetClassFactory());
    EXPECT_EQ(expect.Expressions(), "0");
    EXPECT_EQ(factory.GetMode(), FACTORY_MODE_REFUSED);
    EXPECT_EQ(factory.CreateInstance(), nullptr);
    EXPECT_EQ(expect.Expressions(), "0; m_fnCreateInstance != NULL");
    EXPECT_EQ(factory.CountInstances(INSTANCE_LISTS_ALL, ALL_CONTEXTS), 0);
}

TEST_F(FactoryTest, PooledInstancesAreBlocksOfTheAlignedEntrySize)
{
    TFactory* pFactory = TTestPooled::GetFactory();
    EXPECT_EQ(pFactory->GetMode(), FACTORY_MODE_POOLED);
    EXPECT_NE(pFactory->GetFreeList(), nullptr);
    // Each pooled instance shows up as one live client block. Two creations add two blocks, and
    // destroying both brings the count back to where it began.
    const size_t nBlocks = Platform::DebugHeapLiveBlocks(TAV_CLIENT_BLOCK_TYPE);
    TInstance* pFirst = pFactory->CreateInstance();
    TInstance* pSecond = pFactory->CreateInstance();
    ASSERT_NE(pFirst, nullptr);
    ASSERT_NE(pSecond, nullptr);
    // Only the first address is checked; it has to be a multiple of 16.
    EXPECT_EQ(reinterpret_cast<uintptr_t>(pFirst) % 16, 0u);
    EXPECT_EQ(Platform::DebugHeapLiveBlocks(TAV_CLIENT_BLOCK_TYPE), nBlocks + 2);
    pFirst->Destroy();
    pSecond->Destroy();
    EXPECT_EQ(Platform::DebugHeapLiveBlocks(TAV_CLIENT_BLOCK_TYPE), nBlocks);
}

TEST_F(FactoryTest, FreeListLivesFromCreateAllFactoriesToTerminateAllFactories)
{
    TFactory* pFactory = TTestPooled::GetFactory();
    EXPECT_NE(pFactory->GetFreeList(), nullptr);
    // TTestThing isn't pooled and never gets a free list.
    EXPECT_EQ(TTestThing::GetFactory()->GetFreeList(), nullptr);
    TerminateAllFactories();
    EXPECT_EQ(pFactory->GetFreeList(), nullptr);
    // Makes the pooled class usable again after the termination above, with a new free list.
    CreateAllFactories();
    EXPECT_NE(pFactory->GetFreeList(), nullptr);

    ExpectAssertions expect;
    // Initializing a factory that still has its free list asserts, so termination has to come
    // before another initialization.
    pFactory->Initialize();
    EXPECT_EQ(expect.Expressions(), "m_pFreeList == NULL");
}

TEST_F(FactoryTest, FindInstanceSearchesOneClassById)
{
    TTestThing* pThing = CreateNamed<TTestThing>("Found");
    TTestDerivedThing* pDerived = CreateNamed<TTestDerivedThing>("Elsewhere");
    EXPECT_EQ(TTestThing::GetFactory()->FindInstance(NameIdOf("Found")), pThing);
    // The search covers the instances of exactly one class: the base's factory doesn't find an
    // instance of the derived class, although that is a TTestThing too.
    EXPECT_EQ(TTestThing::GetFactory()->FindInstance(NameIdOf("Elsewhere")), nullptr);
    EXPECT_EQ(TTestDerivedThing::GetFactory()->FindInstance(NameIdOf("Elsewhere")), pDerived);
    EXPECT_EQ(TTestThing::GetFactory()->FindInstance(0x1234), nullptr);
}

TEST_F(FactoryTest, MethodAndFieldTablesAreSearchedByMemberAndName)
{
    TFactory* pFactory = TTestHandlers::GetFactory();
    EXPECT_EQ(pFactory->GetMethodCount(), 1);
    EXPECT_EQ(pFactory->GetFieldCount(), 1);
    const TMethodEntry* pMethod = pFactory->FindMethodByName("OnPing");
    ASSERT_NE(pMethod, nullptr);
    EXPECT_STREQ(pMethod->m_pSignature, "MPing");
    // The cast erases the method to the table's common type, so it can be compared with the stored
    // value. The search must return the very entry found by name.
    EXPECT_EQ(pFactory->FindMethod(static_cast<TMethod>(&TTestHandlers::OnPing)), pMethod);
    EXPECT_EQ(pFactory->FindMethodByName("onping"), nullptr);

    const TFieldEntry* pField = pFactory->FindFieldByName("PingEvent");
    ASSERT_NE(pField, nullptr);
    // The table's name for the field differs from the member's own name, so the offset is what
    // ties the two together.
    EXPECT_EQ(pField->m_nOffset, static_cast<size_t>(OffsetOfMember(&TTestHandlers::m_nPingEvent)));
    EXPECT_EQ(pFactory->FindField(pField->m_nOffset), pField);
    // An offset has to match the start of a field; one byte further in finds nothing.
    EXPECT_EQ(pFactory->FindField(pField->m_nOffset + 1), nullptr);
    EXPECT_EQ(pFactory->FindFieldByName("Nothing"), nullptr);

    // The method reached through its entry is the method.
    TTestHandlers* pHandlers = Create<TTestHandlers>();
    (pHandlers->*static_cast<void (TTestHandlers::*)()>(pMethod->m_pMethod))();
    EXPECT_EQ(pHandlers->m_nPings, 1);

    // Classes without tables.
    EXPECT_EQ(TTestThing::GetFactory()->GetMethodCount(), 0);
    EXPECT_EQ(TTestThing::GetFactory()->FindMethodByName("OnPing"), nullptr);
    // Without a field table even offset 0 must yield null rather than a first entry.
    EXPECT_EQ(TTestThing::GetFactory()->FindField(0), nullptr);
}

} // namespace
