#include "TAV/Core/StillReferenced.h"

#include "ObjectModelFixture.h"
#include "Support/DebugOutputCapture.h"
#include "TAV/Core/Garbage.h"
#include "TAV/Core/IdMap.h"
#include "TAV/Core/InstanceHook.h"
#include "TAV/Core/InstanceWalks.h"
#include "TAV/Core/RawPtr.h"
#include "TestClasses.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

using TestSupport::DebugOutputCapture;

using StillReferencedTest = ObjectModelTest;

// The context of the package that the tests end; context 1 stays.
constexpr uint8_t ENDED_CONTEXT = 2;
constexpr TContextMask ENDED_MASK = TContextMask{1} << ENDED_CONTEXT;

// Runs an action before each instance dies: code that works in the middle of a garbage run.
class TBeforeDeath final : public TInstanceHook {
public:
    explicit TBeforeDeath(std::function<void(TInstance*)> fnAction) : TInstanceHook(0), m_fnAction(std::move(fnAction))
    {
        Register();
    }
    void OnInitialize(TInstance*) override {}
    void OnDestroy(TInstance* pInstance) override { m_fnAction(pInstance); }

private:
    std::function<void(TInstance*)> m_fnAction;
};

// A pointer that lies in no instance, as a list keeps its entries.
std::string ReferencedFromOutside(const char* pTarget, const void* pTargetAddress, const void* pPointer)
{
    return "WARNING: Instance (id=0x" + IdText(NameIdOf(pTarget)) + " name='" + pTarget + "' type='TTestThing' addr=" +
           AddressText(pTargetAddress) +
           ") is deleted\n         but is still referenced from outside every instance: a list's entry, a local or a "
           "global pointer (addr=" +
           AddressText(pPointer) + ")\n";
}

std::string ReferencedByInstance(const char* pTarget, const void* pTargetAddress, const TInstance* pReferrer)
{
    return "WARNING: Instance (id=0x" + IdText(NameIdOf(pTarget)) + " name='" + pTarget + "' type='TTestThing' addr=" +
           AddressText(pTargetAddress) + ") is deleted\n         but is still referenced by (id=0x" +
           IdText(pReferrer->GetId()) + " name='" + GetIdMap().GetName(pReferrer->GetId()) +
           "' type='TTestThing' addr=" + AddressText(pReferrer) + ")\n";
}

// A package of things whose references run as the case says: thing i refers to thing
// aRefersTo[i] (-1: none); a thing of the derived class dies after every thing of the base class,
// and things of one class die in the order they were made. Thing 0 owns an actor when asked, and
// the last thing refers to that actor.
struct TPackageCase {
    const char* pName;
    std::vector<bool> aDerived;
    std::vector<int> aRefersTo;
    bool bOwnedActor;
};

class QuietEnd : public ObjectModelTest, public testing::WithParamInterface<TPackageCase> {};

TEST_P(QuietEnd, EndingAPackageLeavesNoWarningForReferencesWithinIt)
{
    const TPackageCase& c = GetParam();
    g_nCurrentContext = ENDED_CONTEXT;
    std::vector<TTestThing*> aThings;
    for (bool bDerived : c.aDerived)
        aThings.push_back(bDerived ? Create<TTestDerivedThing>() : Create<TTestThing>());
    for (size_t i = 0; i < aThings.size(); ++i)
        if (c.aRefersTo[i] >= 0)
            aThings[i]->m_pOther.Assign(aThings[static_cast<size_t>(c.aRefersTo[i])]);
    if (c.bOwnedActor) {
        aThings.front()->m_pOwned.Assign(Create<TTestActor>());
        aThings.back()->m_pOther.Assign(aThings.front()->m_pOwned.GetPtr());
    }
    g_nCurrentContext = 1;
    TTestThing* pKept = CreateNamed<TTestThing>("Kept");
    // A reference from the package to what stays ends with the package.
    if (aThings.front()->m_pOther == 0)
        aThings.front()->m_pOther.Assign(pKept);

    DebugOutputCapture capture;
    DestroyInstances(ENDED_MASK);
    EXPECT_EQ(capture.Text(), "");
    EXPECT_EQ(TTestThing::GetFactory()->CountInstances(INSTANCE_LISTS_ALL, ENDED_MASK), 0);
    EXPECT_EQ(TTestActor::GetFactory()->CountInstances(INSTANCE_LISTS_ALL, ENDED_MASK), 0);
    EXPECT_EQ(TInstance::FindInstance(NameIdOf("Kept")), pKept);
}

INSTANTIATE_TEST_SUITE_P(
    StillReferenced, QuietEnd,
    testing::Values(TPackageCase{"ReferrerDiesFirst", {false, false}, {1, -1}, false},
                    TPackageCase{"TargetDiesFirst", {false, false}, {-1, 0}, false},
                    TPackageCase{"LaterClassRefersToEarlierOne", {false, true}, {-1, 0}, false},
                    TPackageCase{"EarlierClassRefersToLaterOne", {false, true}, {1, -1}, false},
                    TPackageCase{"Cycle", {false, true, false}, {1, 2, 0}, false},
                    TPackageCase{"SelfReference", {false}, {0}, false},
                    TPackageCase{"OwnedInstanceReferredToByAnother", {false, true}, {-1, -1}, true}),
    [](const testing::TestParamInfo<TPackageCase>& info) { return std::string(info.param.pName); });

// What outlives the run still dangles: an instance of a package that stays, or a pointer outside
// every instance. Each is reported once the run is over, naming the dead instance as it was.
TEST_F(StillReferencedTest, PointerThatOutlivesTheEndedPackageIsReportedAfterTheRun)
{
    g_nCurrentContext = ENDED_CONTEXT;
    TTestThing* pTarget = CreateNamed<TTestThing>("Target");
    TTestThing* pPackageReferrer = CreateNamed<TTestThing>("PackageReferrer");
    pPackageReferrer->m_pOther.Assign(pTarget);
    g_nCurrentContext = 1;
    TTestThing* pKeeper = CreateNamed<TTestThing>("Keeper");
    pKeeper->m_pOther.Assign(pTarget);
    TRawPtr<TInstance> pLocal(pTarget);

    DebugOutputCapture capture;
    std::string sDuringRun = "(not called)";
    {
        TBeforeDeath spy([&](TInstance*) { sDuringRun = capture.Text(); });
        DestroyInstances(ENDED_MASK);
    }
    // Nothing is told while the package is still dying: the referrer inside it might die too.
    EXPECT_EQ(sDuringRun, "");
    EXPECT_EQ(capture.Text(),
              ReferencedByInstance("Target", pTarget, pKeeper) + ReferencedFromOutside("Target", pTarget, &pLocal));
    EXPECT_EQ(pKeeper->m_pOther.GetPtr(), TAV_INVALID_PTR);
    EXPECT_EQ(pLocal.GetPtr(), TAV_INVALID_PTR);

    // Told once: the pointers are no longer listed anywhere.
    DebugOutputCapture after;
    TerminateGarbage();
    pKeeper->Destroy();
    EXPECT_EQ(after.Text(), "");
}

// A list keeps its entries in memory of its own, apart from the instance that holds the list: the
// warning places such an entry outside every instance, naming neither the holder nor a local
// pointer, at once or at the end of a run.
TEST_F(StillReferencedTest, AListsEntryIsToldAsAReferenceFromOutsideEveryInstance)
{
    for (bool bInRun : {false, true}) {
        SCOPED_TRACE(bInRun ? "in a garbage run" : "alone");
        g_nCurrentContext = ENDED_CONTEXT;
        TTestThing* pTarget = CreateNamed<TTestThing>("Target");
        g_nCurrentContext = 1;
        TTestThing* pHolder = CreateNamed<TTestThing>("Holder");
        pHolder->m_Others.push_back(pTarget);

        DebugOutputCapture capture;
        if (bInRun)
            DestroyInstances(ENDED_MASK);
        else
            pTarget->Destroy();
        const std::string sExpected = ReferencedFromOutside("Target", pTarget, nullptr);
        const std::string sText = capture.Text();
        EXPECT_EQ(sText.substr(0, sExpected.find("(addr=", sExpected.find("pointer"))),
                  sExpected.substr(0, sExpected.find("(addr=", sExpected.find("pointer"))));
        EXPECT_EQ(std::string::npos, sText.find("Holder"));
        EXPECT_EQ(nullptr, pHolder->m_Others[0]);
        pHolder->Destroy();
    }
}

// Within the run a dangling pointer is held, not forgotten: moved to another place it is still
// reported, and pointed elsewhere or reset it is not.
TEST_F(StillReferencedTest, HeldPointerIsReportedWhereverItMovedUnlessItWasPointedElsewhere)
{
    g_nCurrentContext = ENDED_CONTEXT;
    TTestThing* pTarget = CreateNamed<TTestThing>("Target");
    TTestThing* pLast = CreateNamed<TTestThing>("Last");
    g_nCurrentContext = 1;
    TTestThing* pKeeper = CreateNamed<TTestThing>("Keeper");
    TRawPtr<TInstance> pPointedElsewhere(pTarget);
    TRawPtr<TInstance> pReset(pTarget);
    std::vector<TRawPtr<TInstance>> aMoved;
    aMoved.emplace_back(pTarget);

    DebugOutputCapture capture;
    {
        // Between the two deaths, as a holder's own tear-down would.
        TBeforeDeath tidy([&](TInstance* pDying) {
            if (pDying != pLast)
                return;
            pPointedElsewhere.Assign(pKeeper);
            pReset.Reset();
            for (int i = 0; i < 8; ++i)
                aMoved.emplace_back(); // the array grows: its first pointer moves
        });
        DestroyInstances(ENDED_MASK);
    }
    EXPECT_EQ(capture.Text(), ReferencedFromOutside("Target", pTarget, &aMoved.front()));
    EXPECT_EQ(aMoved.front().GetPtr(), TAV_INVALID_PTR);
    EXPECT_EQ(pPointedElsewhere.GetPtr(), pKeeper);
}

// Outside a garbage run an instance that dies tells at once, as it always did; a run started
// inside another one tells at the end of the outer run.
TEST_F(StillReferencedTest, InstanceDyingOutsideARunWarnsAtOnceAndANestedRunWaitsForTheOuterOne)
{
    TTestThing* pAlone = CreateNamed<TTestThing>("Alone");
    TTestThing* pKeeper = CreateNamed<TTestThing>("Keeper");
    pKeeper->m_pOther.Assign(pAlone);
    DebugOutputCapture capture;
    pAlone->Destroy();
    EXPECT_EQ(capture.Text(), ReferencedByInstance("Alone", pAlone, pKeeper));

    TTestThing* pInner = CreateNamed<TTestThing>("Inner");
    TTestThing* pOuter = CreateNamed<TTestThing>("Outer");
    pKeeper->m_pOther.Assign(pInner);
    std::string sAfterInnerRun = "(not called)";
    {
        TBeforeDeath nested([&](TInstance* pDying) {
            if (pDying != pOuter)
                return;
            MarkAsGarbage(pInner); // destroyed at once: a run is on
            TerminateGarbage();
            sAfterInnerRun = capture.Text();
        });
        MarkAsGarbage(pOuter);
        TerminateGarbage();
    }
    EXPECT_EQ(sAfterInnerRun, ReferencedByInstance("Alone", pAlone, pKeeper));
    EXPECT_EQ(capture.Text(),
              ReferencedByInstance("Alone", pAlone, pKeeper) + ReferencedByInstance("Inner", pInner, pKeeper));
}

} // namespace
