/*
 * Follows instances from creation through naming and initialising to their destruction, directly
 * or by way of the garbage list. Names and ids go through the id map, so many tests check an
 * instance and its map entry side by side. Destroying an instance calls the registered hooks by
 * priority, unbinds its id and invalidates the smart pointers that still refer to it, with a
 * warning for each. The garbage list, its depth counter and the current context are globals shared
 * by the code under test. The last tests cover descriptions, error reports and context masks.
 */
#include "TAV/Core/Instance.h"

#include "ObjectModelFixture.h"
#include "Platform/System/DebugHeap.h"
#include "Support/AssertionCapture.h"
#include "Support/DebugOutputCapture.h"
#include "TAV/Core/DescribeInstance.h"
#include "TAV/Core/ErrorReporter.h"
#include "TAV/Core/Garbage.h"
#include "TAV/Core/IdMap.h"
#include "TAV/Core/InstanceHook.h"
#include "TAV/Core/SmartPtr.h"
#include "TAV/Core/ClientBlock.h"
#include "TestClasses.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using TestSupport::DebugOutputCapture;
using TestSupport::ExpectAssertions;

using InstanceTest = ObjectModelTest;

TEST_F(InstanceTest, StartsUnnamedUnownedInTheCurrentContext)
{
    // Set before the instance is created, because the instance takes its context at construction.
    g_nCurrentContext = 3;
    TTestThing* pThing = Create<TTestThing>();
    EXPECT_EQ(pThing->GetId(), 0u);
    EXPECT_STREQ(pThing->GetName(), "NULL"); // the name of id 0
    EXPECT_EQ(pThing->GetOwnership(), OWNERSHIP_None);
    EXPECT_TRUE(pThing->IsRootInstance());
    EXPECT_EQ(pThing->GetRefCount(), 0);
    EXPECT_EQ(pThing->GetContext(), 3);
    EXPECT_FALSE(pThing->IsGlobal());
    EXPECT_EQ(pThing->GetInstanceFactory(), TTestThing::GetFactory());
}

TEST_F(InstanceTest, InitializeGivesUnnamedIdsInSequenceAndKeepsSetOnes)
{
    TTestThing* pFirst = Create<TTestThing>();
    TTestThing* pNamed = Create<TTestThing>();
    TTestThing* pSecond = Create<TTestThing>();
    // An id set beforehand makes Initialize leave it alone, so this instance takes no number from
    // the sequence: the next one gets 0x80000002, not 0x80000003.
    pNamed->SetId(0x1234);
    pFirst->Initialize(true);
    pNamed->Initialize(true);
    pSecond->Initialize(false);
    // The sequence starts over for each test; several tests below also count on 0x80000001 as the
    // first unnamed id.
    EXPECT_EQ(pFirst->GetId(), 0x80000001u);
    EXPECT_EQ(pNamed->GetId(), 0x1234u);
    EXPECT_EQ(pSecond->GetId(), 0x80000002u);
    EXPECT_TRUE(TInstance::IsUnnamedId(pFirst->GetId()));
    EXPECT_FALSE(TInstance::IsUnnamedId(pNamed->GetId()));
    // Initialising with false binds the id in the map as well.
    EXPECT_EQ(TInstance::FindInstance(0x80000002u), pSecond);
}

TEST_F(InstanceTest, SetNameBindsTheNameAsGiven)
{
    TTestThing* pThing = Create<TTestThing>();
    ASSERT_TRUE(pThing->SetName("Player1"));
    EXPECT_EQ(pThing->GetId(), NameIdOf("Player1"));
    // The same text gives one id as a run-time name and another as a static name, so the two
    // functions cannot be swapped.
    EXPECT_NE(pThing->GetId(), StaticNameId("Player1"));
    EXPECT_STREQ(pThing->GetName(), "Player1");
    EXPECT_EQ(TInstance::FindInstance(pThing->GetId()), pThing);
}

TEST_F(InstanceTest, SetNameOfNullGivesAFreshUnnamedId)
{
    TTestThing* pThing = CreateNamed<TTestThing>("Named");
    const uint32_t nNamedId = pThing->GetId();
    // Removing the name moves the instance to the next unnamed id and unbinds the old one. The map
    // still keeps "Named" for the old id, now without an instance.
    ASSERT_TRUE(pThing->SetName(nullptr));
    EXPECT_EQ(pThing->GetId(), 0x80000001u);
    EXPECT_EQ(pThing->GetName(), nullptr);
    EXPECT_EQ(TInstance::FindInstance(nNamedId), nullptr);
    EXPECT_STREQ(GetIdMap().GetName(nNamedId), "Named");
}

TEST_F(InstanceTest, SetNameTakenByAnotherIdIsRefused)
{
    // "Taken" in other letters is another id whose name equals it without regard to case.
    TTestThing* pHolder = CreateNamed<TTestThing>("Taken");
    TTestThing* pThing = CreateNamed<TTestThing>("Mine");
    EXPECT_FALSE(pThing->SetName("TAKEN"));
    EXPECT_STREQ(pThing->GetName(), "Mine");
    EXPECT_STREQ(pHolder->GetName(), "Taken");
    // A class name is a static id with a name of its own.
    ExpectAssertions expect;
    EXPECT_FALSE(pThing->SetName("tinstance"));
    // A clash with the name of another id is refused quietly, even when that other id is a static
    // one.
    EXPECT_EQ(expect.Count(), 0u);
    EXPECT_STREQ(pThing->GetName(), "Mine");
}

TEST_F(InstanceTest, DestroyingANamedInstanceKeepsItsNameUnbound)
{
    TTestThing* pNamed = CreateNamed<TTestThing>("Keeper");
    const uint32_t nId = pNamed->GetId();
    // Destroying clears only the instance of a named id. The entry and its name stay, so a
    // successor can take over the same id.
    pNamed->Destroy();
    EXPECT_STREQ(GetIdMap().GetName(nId), "Keeper");
    EXPECT_EQ(GetIdMap().GetInstance(nId), nullptr);

    // The name still holds the id: the same name binds the id again, another spelling cannot.
    TTestThing* pSuccessor = Create<TTestThing>();
    EXPECT_FALSE(pSuccessor->SetName("keeper"));
    EXPECT_TRUE(pSuccessor->SetName("Keeper"));
    EXPECT_EQ(pSuccessor->GetId(), nId);
    EXPECT_EQ(TInstance::FindInstance(nId), pSuccessor);
}

TEST_F(InstanceTest, DestroyingAnUnnamedInstanceRemovesItsId)
{
    TTestThing* pThing = Create<TTestThing>();
    pThing->Initialize(true);
    const uint32_t nId = pThing->GetId();
    // The name is set in the map alone, so the instance keeps its id from the unnamed sequence.
    // That kind of id is dropped with its whole entry on destruction, including a name given
    // later; a named id would stay.
    ASSERT_TRUE(GetIdMap().SetName(nId, "Temporary"));
    pThing->Destroy();
    EXPECT_EQ(GetIdMap().GetName(nId), nullptr);
    EXPECT_EQ(GetIdMap().GetId("Temporary"), 0u);
}

TEST_F(InstanceTest, MemoryIsAClientBlockGivenBackOnDestroy)
{
    // Taken as a baseline, so blocks that are already alive do not matter; only the change by one
    // counts.
    const size_t nBefore = Platform::DebugHeapLiveBlocks(TAV_CLIENT_BLOCK_TYPE);
    TTestThing* pThing = Create<TTestThing>();
    EXPECT_EQ(Platform::DebugHeapLiveBlocks(TAV_CLIENT_BLOCK_TYPE), nBefore + 1);
    pThing->Destroy();
    EXPECT_EQ(Platform::DebugHeapLiveBlocks(TAV_CLIENT_BLOCK_TYPE), nBefore);
}

TEST_F(InstanceTest, QueryInterfaceAnswersTheClassAndItsBases)
{
    TTestDerivedThing* pThing = Create<TTestDerivedThing>();
    // Every supported id must answer this one pointer, whichever class or interface was asked for.
    IGeneric* pSelf = static_cast<TInstance*>(pThing);
    for (uint32_t nId : {TTestDerivedThing::GetClassId(), TTestThing::GetClassId(), ID_TInstance, ID_IRefable, ID_IGeneric})
        EXPECT_EQ(pThing->QueryInterface(nId), pSelf) << IdText(nId);
    // A class that is no base of this one, an unrelated interface id and id 0 must each answer
    // null.
    for (uint32_t nId : {TTestActor::GetClassId(), ID_TFactory, 0u})
        EXPECT_EQ(pThing->QueryInterface(nId), nullptr) << IdText(nId);
    EXPECT_EQ(pThing->GetInstance(), pThing);
}

// --- garbage --------------------------------------------------------------------------------

TEST_F(InstanceTest, MarkingTwiceQueuesAndDestroysOnce)
{
    TDestroyLog log;
    TTestThing* pThing = CreateNamed<TTestThing>("Twice");
    MarkAsGarbage(pThing);
    MarkAsGarbage(pThing);
    // The second mark must not add an entry, or the instance would be destroyed again after its
    // memory was given back.
    EXPECT_EQ(g_GarbageList.GetCount(), 1);
    TerminateGarbage();
    EXPECT_EQ(log.m_aIds, std::vector<uint32_t>{NameIdOf("Twice")});
    EXPECT_TRUE(g_GarbageList.IsEmpty());
}

TEST_F(InstanceTest, QueuedInstancesDieInTheOrderTheyWereMarked)
{
    TDestroyLog log;
    TTestThing* pA = CreateNamed<TTestThing>("A");
    TTestThing* pB = CreateNamed<TTestThing>("B");
    TTestThing* pC = CreateNamed<TTestThing>("C");
    // The marks come in another order than the creation, so the log shows which of the two
    // decides.
    MarkAsGarbage(pB);
    MarkAsGarbage(pC);
    MarkAsGarbage(pA);
    TerminateGarbage();
    EXPECT_EQ(log.m_aIds, (std::vector<uint32_t>{NameIdOf("B"), NameIdOf("C"), NameIdOf("A")}));
}

// A hook that marks another instance while the first one is being destroyed.
class TMarkOnDestroy final : public TInstanceHook {
public:
    // Registers at priority 10, ahead of a hook with priority 0. Both instances are plain
    // pointers, so the test must keep them alive until the hook has used them.
    TMarkOnDestroy(TInstance* pTrigger, TInstance* pVictim) : TInstanceHook(10), m_pTrigger(pTrigger), m_pVictim(pVictim)
    {
        Register();
    }
    // Takes the hook out of the list before its memory goes, or the next destroyed instance would
    // call a dead object.
    ~TMarkOnDestroy() override { Unregister(); }
    void OnInitialize(TInstance*) override {}
    void OnDestroy(TInstance* pInstance) override
    {
        // The hook is called for each instance that dies, the victim included. Without this check
        // it would mark the victim again while that one is being destroyed.
        if (pInstance == m_pTrigger)
            MarkAsGarbage(m_pVictim);
    }

private:
    TInstance* m_pTrigger;
    TInstance* m_pVictim;
};

TEST_F(InstanceTest, MarkingInsideTerminateGarbageDestroysAtOnce)
{
    TTestThing* pFirst = CreateNamed<TTestThing>("First");
    TTestThing* pSecond = CreateNamed<TTestThing>("Second");
    TTestThing* pVictim = CreateNamed<TTestThing>("Victim");
    TMarkOnDestroy marker(pFirst, pVictim);
    TDestroyLog log; // priority 0: after the marker's 10
    // First is destroyed first; the marker runs before the log and marks Victim. As
    // TerminateGarbage is already running, Victim dies inside that call and is logged at once.
    // Only then does the log hear of First, and after it of Second.
    MarkAsGarbage(pFirst);
    MarkAsGarbage(pSecond);
    TerminateGarbage();
    EXPECT_EQ(log.m_aIds, (std::vector<uint32_t>{NameIdOf("Victim"), NameIdOf("First"), NameIdOf("Second")}));
    // The nested destruction must leave the depth balanced. If it stayed above 0, later marks
    // would destroy at once instead of queueing.
    EXPECT_EQ(g_nTerminateGarbageDepth, 0);
}

TEST_F(InstanceTest, MarkingWhatIsNoRootIsRefused)
{
    TTestThing* pOwner = Create<TTestThing>();
    TTestThing* pOwned = CreateNamed<TTestThing>("Owned");
    // Gives the instance an owner, so it is no root any more and may not be marked as garbage.
    pOwner->m_pOwned.Assign(pOwned);

    ExpectAssertions expect;
    // Three refusals, each with its own assertion: null, the value left in pointers to dead
    // instances, and an owned instance. None of them may reach the list.
    MarkAsGarbage(nullptr);
    MarkAsGarbage(static_cast<TInstance*>(TAV_INVALID_PTR));
    MarkAsGarbage(pOwned);
    ASSERT_EQ(expect.Count(), 3u);
    EXPECT_EQ(expect.Captured()[0].sExpression, "this != NULL");
    EXPECT_EQ(expect.Captured()[0].sMessage, "MarkAsGarbage was called on a NULL pointer");
    EXPECT_EQ(expect.Captured()[1].sExpression, "this != TAV_INVALID_PTR");
    EXPECT_EQ(expect.Captured()[1].sMessage, "MarkAsGarbage was called on an invalid pointer");
    EXPECT_EQ(expect.Captured()[2].sExpression, "IsRootInstance()");
    EXPECT_EQ(expect.Captured()[2].sMessage,
              std::string("MarkAsGarbage was called on shared/owned instance ") + DescribeInstance(pOwned));
    EXPECT_TRUE(g_GarbageList.IsEmpty());
}

TEST_F(InstanceTest, SerialisingWithGarbageWaitingAsserts)
{
    // All five operations are called with a null argument. The first loop shows that this alone
    // raises no assertion, so the one in the second loop comes from the waiting garbage.
    const std::function<void(TInstance*)> aOperations[] = {
        [](TInstance* p) { p->CollectCookies(nullptr); }, [](TInstance* p) { p->WriteProperties(nullptr); },
        [](TInstance* p) { p->WriteSnapshot(nullptr); },  [](TInstance* p) { p->ReadProperties(nullptr); },
        [](TInstance* p) { p->ReadSnapshot(nullptr); },
    };
    TTestThing* pThing = Create<TTestThing>();
    for (const auto& fnOperation : aOperations) {
        ExpectAssertions quiet;
        fnOperation(pThing);
        EXPECT_EQ(quiet.Count(), 0u);
    }
    // The waiting instance has nothing to do with pThing: any entry in the list is enough to block
    // these operations.
    MarkAsGarbage(Create<TTestThing>());
    for (const auto& fnOperation : aOperations) {
        ExpectAssertions expect;
        fnOperation(pThing);
        ASSERT_EQ(expect.Count(), 1u);
        EXPECT_EQ(expect.Captured()[0].sExpression, "g_GarbageList.IsEmpty()");
        EXPECT_EQ(expect.Captured()[0].sMessage, "You must call TerminateGarbage before serialization");
    }
    // Empties the global list, so the waiting instance does not outlast this test.
    TerminateGarbage();
}

// --- hooks ----------------------------------------------------------------------------------

class TRecordingHook final : public TInstanceHook {
public:
    // Notes each call in the log handed in. With bLeaveOnDestroy set, the hook unregisters itself
    // from inside its first OnDestroy.
    TRecordingHook(int32_t nPriority, std::string sName, std::vector<std::string>& log, bool bLeaveOnDestroy = false)
        : TInstanceHook(nPriority), m_sName(std::move(sName)), m_Log(log), m_bLeaveOnDestroy(bLeaveOnDestroy)
    {
        Register();
    }
    // For a hook that has already left in OnDestroy this is the second Unregister, so the call has
    // to cope with a hook that is not registered.
    ~TRecordingHook() override { Unregister(); }
    void OnInitialize(TInstance*) override { m_Log.push_back("init " + m_sName); }
    void OnDestroy(TInstance*) override
    {
        // Written before leaving, so the call that removes the hook still appears in the log.
        m_Log.push_back("destroy " + m_sName);
        if (m_bLeaveOnDestroy)
            Unregister();
    }

private:
    std::string m_sName;
    // A reference, so the log has to outlive the hook; the tests therefore declare it first.
    std::vector<std::string>& m_Log;
    bool m_bLeaveOnDestroy;
};

TEST_F(InstanceTest, HooksRunByPriorityAndMayLeaveFromOnDestroy)
{
    std::vector<std::string> log;
    // Registered from low to high but called from high to low, so priority decides and not the
    // order of registration.
    TRecordingHook low(1, "low", log);
    TRecordingHook leaving(5, "leaving", log, true);
    TRecordingHook high(9, "high", log);

    TTestThing* pFirst = Create<TTestThing>();
    pFirst->Initialize(true);
    pFirst->Destroy();
    // The second instance is never initialised and so adds no "init" entries. Its destruction
    // calls only high and low, because the hook in the middle left during the first one, without
    // cutting that walk short.
    Create<TTestThing>()->Destroy();
    EXPECT_EQ(log, (std::vector<std::string>{"init high", "init leaving", "init low", "destroy high", "destroy leaving",
                                             "destroy low", "destroy high", "destroy low"}));
}

// Deletes another hook from its OnDestroy: the walk that was about to call that hook goes on
// with the one after it.
class TDeletingHook final : public TInstanceHook {
public:
    // Keeps a reference to the test's own pointer, so the reset in OnDestroy really deletes the
    // hook and leaves that pointer null.
    TDeletingHook(int32_t nPriority, std::unique_ptr<TRecordingHook>& pVictim)
        : TInstanceHook(nPriority), m_pVictim(pVictim)
    {
        Register();
    }
    void OnInitialize(TInstance*) override {}
    // The victim's destructor unregisters it while the walk over the hooks is still under way.
    void OnDestroy(TInstance*) override { m_pVictim.reset(); }

private:
    std::unique_ptr<TRecordingHook>& m_pVictim;
};

TEST_F(InstanceTest, HookWalkGoesOnWhenTheNextHookDies)
{
    std::vector<std::string> log;
    TRecordingHook low(1, "low", log);
    auto pMiddle = std::make_unique<TRecordingHook>(5, "middle", log);
    TDeletingHook deleting(9, pMiddle);

    // The walk starts at priority 9, which deletes the hook at 5, and must go on with the one at
    // 1. A walk that had noted its next hook before the call would step into freed memory. Only
    // "destroy low" is logged.
    Create<TTestThing>()->Destroy();
    EXPECT_EQ(nullptr, pMiddle);
    EXPECT_EQ(log, (std::vector<std::string>{"destroy low"}));
}

// --- referrers ------------------------------------------------------------------------------

TEST_F(InstanceTest, DyingTargetWarnsAboutTheInstanceThatStillRefersToIt)
{
    TTestThing* pTarget = CreateNamed<TTestThing>("Target");
    TTestThing* pOwner = CreateNamed<TTestThing>("Owner");
    // This pointer refers to the target without keeping it alive: the target can be destroyed
    // directly and the pointer is told about it.
    pOwner->m_pOther.Assign(pTarget);

    DebugOutputCapture capture;
    pTarget->Destroy();
    // The referrer sits inside an instance, so the warning can describe its owner. The target's
    // address is used only as text here, as the object is already gone.
    EXPECT_EQ(capture.Text(), "WARNING: Instance (id=0x" + IdText(NameIdOf("Target")) + " name='Target' type='TTestThing' addr=" +
                                  AddressText(pTarget) +
                                  ") is deleted\n         but is still referenced by (id=0x" + IdText(NameIdOf("Owner")) +
                                  " name='Owner' type='TTestThing' addr=" + AddressText(pOwner) + ")\n");
    // The pointer is not set to null but to a marker value, so a reference to a dead instance can
    // be told from one that was never set.
    EXPECT_EQ(pOwner->m_pOther.GetPtr(), TAV_INVALID_PTR);
}

TEST_F(InstanceTest, DyingTargetWarnsAboutALocalPointer)
{
    TTestThing* pTarget = Create<TTestThing>();
    pTarget->Initialize(true);
    // A pointer on the stack belongs to no instance, so the warning can give only the address of
    // the pointer itself.
    TRawPtr<TInstance> pLocal(pTarget);

    DebugOutputCapture capture;
    pTarget->Destroy();
    // The target has an id from the unnamed sequence and no name, which the warning prints as
    // '(null)'.
    EXPECT_EQ(capture.Text(), "WARNING: Instance (id=0x80000001 name='(null)' type='TTestThing' addr=" + AddressText(pTarget) +
                                  ") is deleted\n         but is still referenced from outside every instance: a list's "
                                  "entry, a local or a global pointer (addr=" +
                                  AddressText(&pLocal) + ")\n");
    EXPECT_EQ(pLocal.GetPtr(), TAV_INVALID_PTR);
}

TEST_F(InstanceTest, EveryReferrerIsWarnedAndInvalidated)
{
    TTestThing* pTarget = Create<TTestThing>();
    TTestThing* pOwner = Create<TTestThing>();
    pOwner->m_pOther.Assign(pTarget);
    TRawPtr<TTestThing> pFirst(pTarget);
    TRawPtr<TInstance> pSecond(pTarget);

    DebugOutputCapture capture;
    pTarget->Destroy();
    const std::string sText = capture.Text();
    EXPECT_EQ(pOwner->m_pOther.GetPtr(), TAV_INVALID_PTR);
    EXPECT_EQ(pFirst.GetPtr(), TAV_INVALID_PTR);
    EXPECT_EQ(pSecond.GetPtr(), TAV_INVALID_PTR);
    // One warning per pointer, in the order the pointers were linked.
    const size_t nOwner = sText.find("referenced by (id=");
    const size_t nFirst = sText.find("global pointer (addr=" + AddressText(&pFirst));
    const size_t nSecond = sText.find("global pointer (addr=" + AddressText(&pSecond));
    // These checks have to come first: npos is the largest value, so a missing last warning would
    // otherwise pass as being in order.
    ASSERT_NE(nOwner, std::string::npos);
    ASSERT_NE(nFirst, std::string::npos);
    ASSERT_NE(nSecond, std::string::npos);
    EXPECT_LT(nOwner, nFirst);
    EXPECT_LT(nFirst, nSecond);
}

TEST_F(InstanceTest, DestructorOutsideDestroyAsserts)
{
    // Memory of our own, so that running the destructor alone leaks nothing.
    alignas(TTestThing) unsigned char aMemory[sizeof(TTestThing)];
    // The global placement form is named outright, so the object is built in the local array
    // whatever operator new the class may have.
    TTestThing* pThing = ::new (aMemory) TTestThing;
    ExpectAssertions expect;
    // Runs the destructor without going through Destroy, so the factory that has to be noted
    // beforehand is missing and the destructor asserts.
    pThing->~TTestThing();
    EXPECT_EQ(expect.Expressions(), "m_pFactoryBeforeDestruction != NULL");
}

// --- descriptions and reports ---------------------------------------------------------------

TEST_F(InstanceTest, DescribeInstanceNamesIdNameClassAndAddress)
{
    TTestThing* pNamed = CreateNamed<TTestThing>("Described");
    TTestActor* pWithoutId = Create<TTestActor>();
    TTestActor* pUnnamed = Create<TTestActor>();
    pUnnamed->Initialize(true);
    EXPECT_STREQ(DescribeInstance(nullptr), "(null)");
    // The format differs a little from the warnings above: the type stands without quotes and the
    // address has 0x in front.
    EXPECT_EQ(std::string(DescribeInstance(pNamed)), "(id=0x" + IdText(NameIdOf("Described")) +
                                                        " name='Described' type=TTestThing addr=0x" + AddressText(pNamed) + ")");
    // An instance that was never given an id shows the name of id 0, "NULL"; one with an unnamed
    // id shows "(null)".
    EXPECT_EQ(std::string(DescribeInstance(pWithoutId)),
              "(id=0x00000000 name='NULL' type=TTestActor addr=0x" + AddressText(pWithoutId) + ")");
    EXPECT_EQ(std::string(DescribeInstance(pUnnamed)),
              "(id=0x80000001 name='(null)' type=TTestActor addr=0x" + AddressText(pUnnamed) + ")");
}

TEST_F(InstanceTest, DescribeInstanceKeepsEightDescriptionsApart)
{
    std::vector<TTestThing*> aThings;
    std::vector<const char*> aTexts;
    // Nine descriptions for eight buffers: the last one has to reuse the first buffer.
    for (int i = 0; i < 9; ++i) {
        aThings.push_back(Create<TTestThing>());
        aThings.back()->SetId(static_cast<uint32_t>(i + 1));
        aTexts.push_back(DescribeInstance(aThings.back()));
    }
    // Starts at 1, because text 0 has been overwritten by then. The 14 characters compared are
    // "(id=0x", seven zeros and one digit, so the loop works for ids up to 9.
    for (int i = 1; i < 9; ++i)
        EXPECT_EQ(std::string(aTexts[i]).substr(0, 14), "(id=0x0000000" + std::to_string(i + 1)) << i;
    EXPECT_EQ(aTexts[0], aTexts[8]); // the ninth took the first one's buffer
}

class TRecordingReporter final : public IErrorReporter {
public:
    // Both kinds of report go through Record, which puts the kind in front so that one list shows
    // their order.
    void Error(TInstance* pInstance, const char* pFormat, va_list args) override { Record("error", pInstance, pFormat, args); }
    void Warning(TInstance* pInstance, const char* pFormat, va_list args) override
    {
        Record("warning", pInstance, pFormat, args);
    }

    std::vector<std::string> m_aReports;
    std::vector<TInstance*> m_aInstances;

private:
    void Record(const char* pKind, TInstance* pInstance, const char* pFormat, va_list args)
    {
        char sText[512];
        // Formatted at once, since the arguments are valid only during the call. Texts longer than
        // 511 characters are cut.
        std::vsnprintf(sText, sizeof(sText), pFormat, args);
        m_aReports.push_back(std::string(pKind) + ": " + sText);
        m_aInstances.push_back(pInstance);
    }
};

TEST_F(InstanceTest, ReportsReachTheReporterWithTheInstance)
{
    TTestThing* pThing = CreateNamed<TTestThing>("Checked");
    TRecordingReporter reporter;
    ReportError(&reporter, pThing, "bad %s %d", "value", 7);
    // A report may come without an instance; the reporter then gets null and the text has no
    // prefix.
    ReportWarning(&reporter, nullptr, "odd %x", 255u);
    // The check puts the instance's name in front of its messages and reports only what fails: a
    // null pointer in IsSet, a false condition in That.
    TPropertyCheck check(&reporter, pThing);
    check.IsSet("Other", nullptr);
    check.That("Value", false, "must be above 0");
    check.That("Value", true, "is never told");
    TTestThing* pUnnamed = Create<TTestThing>();
    // This id has no name in the map, so the message falls back to the class name and the id in
    // hex.
    pUnnamed->SetId(0x80000007);
    TPropertyCheck(&reporter, pUnnamed).IsSet("Other", nullptr);
    EXPECT_EQ(reporter.m_aReports,
              (std::vector<std::string>{"error: bad value 7", "warning: odd ff", "error: Checked: Other is not set",
                                        "error: Checked: Value must be above 0",
                                        "error: TTestThing $80000007: Other is not set"}));
    // The reporter gets the instance itself besides the text, in step with the list above; the
    // true condition left no entry in either.
    EXPECT_EQ(reporter.m_aInstances, (std::vector<TInstance*>{pThing, nullptr, pThing, pThing, pUnnamed}));
}

TEST_F(InstanceTest, ContextMasksSelectByBit)
{
    struct Case {
        uint8_t nContext;
        TContextMask nMask;
        bool bMatches;
    };
    // Context n matches when bit n of the mask is set: context 5 needs 0x20, and 0x1F holds only
    // bits 0 to 4. Beyond 31 the number wraps round: 32 counts as 0 and matches mask 1, 255 counts
    // as 31 and matches 0x80000000 but not 0x7FFFFFFF. An empty mask matches nothing.
    const Case aCases[] = {
        {0, 1, true},   {0, 2, false},          {1, 2, true},          {5, 0x20, true},
        {5, 0x1F, false}, {31, 0x80000000, true}, {31, ALL_CONTEXTS, true}, {0, 0, false},
        {32, ALL_CONTEXTS, true}, {32, 1, true}, {255, 0x80000000, true}, {255, 0x7FFFFFFF, false},
    };
    TTestThing* pThing = Create<TTestThing>();
    for (const Case& test : aCases) {
        SCOPED_TRACE(testing::Message() << "context " << int(test.nContext) << " mask " << test.nMask);
        pThing->SetContext(test.nContext);
        EXPECT_EQ(MatchesContextMask(test.nMask, pThing), test.bMatches);
    }
    ExpectAssertions expect;
    // Even the mask for all contexts does not match a null instance; the call asserts and answers
    // false.
    EXPECT_FALSE(MatchesContextMask(ALL_CONTEXTS, nullptr));
    EXPECT_EQ(expect.Expressions(), "pInstance != NULL");
}

} // namespace
