/*
 * Pins down how the smart pointers behave over an instance's life. A raw pointer only links to its
 * target, whose death turns it into a marker value and writes a warning. An owned pointer claims
 * its target, which is no root until the pointer gives it up and it goes on the garbage list;
 * TerminateGarbage then does the destroying, and a log opened before the release tells what went
 * and in which order. The last tests cover the two casts, one silent on failure and one that
 * asserts. Debug output and assertions are captured so that silence can be checked too.
 */
#include "TAV/Core/SmartPtr.h"

#include "ObjectModelFixture.h"
#include "Platform/System/DebugHeap.h"
#include "Support/AssertionCapture.h"
#include "Support/DebugOutputCapture.h"
#include "TAV/Core/Cast.h"
#include "TAV/Core/DescribeInstance.h"
#include "TAV/Core/Garbage.h"
#include "TAV/Core/OwnedPtr.h"
#include "TAV/Core/RawPtr.h"
#include "TAV/Core/ClientBlock.h"
#include "TestClasses.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using TestSupport::DebugOutputCapture;
using TestSupport::ExpectAssertions;

using SmartPtrTest = ObjectModelTest;

// --- raw pointers ---------------------------------------------------------------------------

TEST_F(SmartPtrTest, RawPointerLinksOnlyToATarget)
{
    TTestThing* pTarget = Create<TTestThing>();
    TTestThing* pOther = Create<TTestThing>();
    TRawPtr<TTestThing> pRaw;
    EXPECT_TRUE(pRaw == 0);
    EXPECT_FALSE(pRaw != 0);
    EXPECT_EQ(pRaw.GetOwnership(), OWNERSHIP_None);

    pRaw.Assign(pTarget);
    EXPECT_TRUE(pRaw != 0);
    EXPECT_EQ(pRaw.Get(), pTarget);
    EXPECT_EQ(pRaw.GetInstance(), pTarget);
    pRaw.Assign(pTarget); // the same target again: still one link
    pRaw.Assign(pOther);
    EXPECT_EQ(pRaw.Get(), pOther);
    EXPECT_EQ(pTarget->GetOwnership(), OWNERSHIP_None);

    // Had the second Assign linked twice, or the third left a link behind, the destroys would
    // warn about this pointer.
    DebugOutputCapture capture;
    pTarget->Destroy();
    EXPECT_EQ(capture.Text(), "");
    pRaw.Reset();
    EXPECT_TRUE(pRaw == 0);
    pOther->Destroy();
    EXPECT_EQ(capture.Text(), "");
}

TEST_F(SmartPtrTest, RawPointerFromNullIsEmptyAndAnyNumberMayShareATarget)
{
    // GetPtr and GetInstance answer NULL here, whereas Get asserts on an empty pointer.
    TRawPtr<TInstance> pEmpty(nullptr);
    EXPECT_EQ(pEmpty.GetPtr(), nullptr);
    EXPECT_EQ(pEmpty.GetInstance(), nullptr);

    TTestThing* pTarget = Create<TTestThing>();
    {
        // The three pointers leave scope before the target is destroyed, so their destructors must
        // have taken out each link; one left behind would put a warning in the captured text.
        TRawPtr<TInstance> pA(pTarget);
        TRawPtr<TInstance> pB(pTarget);
        TRawPtr<TTestThing> pC(pTarget);
        EXPECT_EQ(pTarget->GetOwnership(), OWNERSHIP_None);
    }
    DebugOutputCapture capture;
    pTarget->Destroy();
    EXPECT_EQ(capture.Text(), "");
}

TEST_F(SmartPtrTest, DanglingRawPointerHoldsTheMarkerAndRelinksCleanly)
{
    TTestThing* pTarget = Create<TTestThing>();
    TRawPtr<TTestThing> pRaw(pTarget);
    {
        DebugOutputCapture quiet;
        pTarget->Destroy();
    }
    EXPECT_EQ(reinterpret_cast<uintptr_t>(pRaw.GetPtr()), 0xDEADBEEFu);
    EXPECT_EQ(pRaw.GetInstance(), TAV_INVALID_PTR);
    // The marker is not zero, so a comparison with 0 does not tell a dead target from a live one;
    // Get checks for both NULL and the marker.
    EXPECT_TRUE(pRaw != 0);
    {
        ExpectAssertions expect;
        EXPECT_EQ(pRaw.Get(), nullptr);
        EXPECT_EQ(expect.Expressions(), "m_pSubject != NULL && m_pSubject != TAV_INVALID_PTR");
    }

    TTestThing* pNext = Create<TTestThing>();
    // Assign has to treat the marker as no target: there is no link left to take out of the
    // destroyed instance.
    pRaw.Assign(pNext);
    EXPECT_EQ(pRaw.Get(), pNext);
    pRaw = 0;
    EXPECT_TRUE(pRaw == 0);
}

TEST_F(SmartPtrTest, GetOfAnEmptyPointerAssertsAndAnswersNull)
{
    TRawPtr<TInstance> pRaw;
    TOwnedPtr<TInstance> pOwned;
    ExpectAssertions expect;
    EXPECT_EQ(pRaw.Get(), nullptr);
    EXPECT_EQ(pOwned.Get(), nullptr);
    EXPECT_EQ(expect.Count(), 2u);
}

TEST_F(SmartPtrTest, ComparingOrAssigningAnythingButZeroAsserts)
{
    TTestThing* pTarget = Create<TTestThing>();
    TRawPtr<TInstance> pRaw(pTarget);
    TOwnedPtr<TInstance> pOwned;
    ExpectAssertions expect;
    // Only the value 0 has a meaning for these operators. Another number asserts and compares
    // unequal, and assigning it still empties the pointer: pRaw named pTarget before the 2 and
    // equals 0 afterwards.
    EXPECT_FALSE(pRaw == 1);
    pRaw = 2;
    pOwned = 3;
    EXPECT_EQ(expect.Expressions(), "zero==0; zero==0; zero==0");
    EXPECT_TRUE(pRaw == 0);
}

// Raw pointers in a growable array move with its elements: each stays linked to its target
// alone, so a dying target invalidates exactly the entries that still name it.
TEST_F(SmartPtrTest, RawPointersMoveWithTheArrayThatHoldsThem)
{
    std::vector<TTestThing*> aTargets;
    std::vector<TRawPtr<TTestThing>> aPointers;
    for (int i = 0; i < 20; ++i) {
        aTargets.push_back(Create<TTestThing>());
        aPointers.emplace_back(aTargets.back()); // reallocates on the way
    }
    // Entry i now names target i + 1, so 19 pointers are left for 20 targets and target 0 has
    // none.
    aPointers.erase(aPointers.begin()); // entries move down by one
    for (size_t i = 0; i < aPointers.size(); ++i)
        ASSERT_EQ(aPointers[i].GetPtr(), aTargets[i + 1]);

    DebugOutputCapture capture;
    aTargets[0]->Destroy(); // its entry was erased: nobody refers to it
    EXPECT_EQ(capture.Text(), "");
    aTargets[5]->Destroy();
    EXPECT_EQ(reinterpret_cast<uintptr_t>(aPointers[4].GetPtr()), 0xDEADBEEFu);
    // GetLivePtr turns the marker into NULL, while GetPtr hands it out as it is. Target 5 is named
    // by entry 4 since the erase, and the neighbour in entry 5 must be unaffected by the death.
    EXPECT_EQ(aPointers[4].GetLivePtr(), nullptr);
    EXPECT_EQ(aPointers[5].GetLivePtr(), aTargets[6]);
    // One warning for the one pointer that still named the target.
    const std::string sText = capture.Text();
    EXPECT_EQ(sText.find("WARNING"), sText.rfind("WARNING"));

    TRawPtr<TTestThing> pMovedTo;
    // Moving hands the link over and leaves the source empty, so the target is named by one
    // pointer before and after.
    pMovedTo = std::move(aPointers[5]);
    EXPECT_EQ(pMovedTo.GetPtr(), aTargets[6]);
    EXPECT_TRUE(aPointers[5] == 0);
}

// --- owned pointers -------------------------------------------------------------------------

TEST_F(SmartPtrTest, OwnedTargetIsNoRootUntilReleased)
{
    TTestThing* pTarget = CreateNamed<TTestThing>("Held");
    TOwnedPtr<TTestThing> pOwner(pTarget);
    EXPECT_EQ(pOwner.GetOwnership(), OWNERSHIP_Owned);
    EXPECT_EQ(pTarget->GetOwnership(), OWNERSHIP_Owned);
    EXPECT_FALSE(pTarget->IsRootInstance());
    {
        ExpectAssertions expect;
        // Only a root may be marked as garbage: for an owned instance the call asserts and queues
        // nothing.
        MarkAsGarbage(pTarget);
        EXPECT_EQ(expect.Expressions(), "IsRootInstance()");
    }
    EXPECT_TRUE(g_GarbageList.IsEmpty());

    TDestroyLog log;
    // Reset gives up the claim and queues the target without destroying it, so the log stays empty
    // until TerminateGarbage runs. The log has to be open before this, or an early destroy would
    // go unseen.
    pOwner.Reset();
    EXPECT_TRUE(pOwner == 0);
    EXPECT_EQ(pTarget->GetOwnership(), OWNERSHIP_None);
    EXPECT_EQ(g_GarbageList.GetCount(), 1);
    EXPECT_TRUE(log.m_aIds.empty());
    TerminateGarbage();
    EXPECT_EQ(log.m_aIds, std::vector<uint32_t>{NameIdOf("Held")});
}

TEST_F(SmartPtrTest, SecondOwnerIsRefused)
{
    TTestThing* pTarget = Create<TTestThing>();
    TOwnedPtr<TTestThing> pFirst(pTarget);
    ExpectAssertions expect;
    // The refused pointer ends up empty, so it has no claim to give up when it leaves scope, and
    // pFirst keeps its target.
    TOwnedPtr<TTestThing> pSecond(pTarget);
    ASSERT_EQ(expect.Count(), 1u);
    EXPECT_EQ(expect.Captured()[0].sExpression, "pNewInstance->m_nOwnership==OWNERSHIP_None");
    EXPECT_EQ(expect.Captured()[0].sMessage,
              std::string("Instance ") + DescribeInstance(pTarget) + " cannot be shared, as it is already root/owned/shared");
    EXPECT_TRUE(pSecond == 0);
    EXPECT_EQ(pFirst.Get(), pTarget);
    EXPECT_EQ(pTarget->GetOwnership(), OWNERSHIP_Owned);
}

TEST_F(SmartPtrTest, AssigningTheSameTargetKeepsItAndAnotherReleasesTheOld)
{
    TTestThing* pOld = CreateNamed<TTestThing>("Old");
    TTestThing* pNew = CreateNamed<TTestThing>("New");
    TOwnedPtr<TTestThing> pOwner(pOld);
    // Giving the target up and taking it again would have queued it as garbage, hence the check
    // that the list is empty.
    pOwner.Assign(pOld);
    EXPECT_EQ(pOld->GetOwnership(), OWNERSHIP_Owned);
    EXPECT_TRUE(g_GarbageList.IsEmpty());

    TDestroyLog log;
    pOwner.Assign(pNew);
    EXPECT_EQ(pOwner.Get(), pNew);
    EXPECT_EQ(pNew->GetOwnership(), OWNERSHIP_Owned);
    EXPECT_EQ(pOld->GetOwnership(), OWNERSHIP_None);
    TerminateGarbage();
    EXPECT_EQ(log.m_aIds, std::vector<uint32_t>{NameIdOf("Old")});
}

// Owner -> A -> B, each through a TOwnedPtr member; killing the owner kills the chain in one
// TerminateGarbage, depth first, before the next queued instance.
TEST_F(SmartPtrTest, OwnersTakeTheirOwnedInstancesWithThem)
{
    TTestThing* pOwner = CreateNamed<TTestThing>("Owner");
    TTestThing* pA = CreateNamed<TTestThing>("A");
    TTestThing* pB = CreateNamed<TTestThing>("B");
    TTestThing* pAfter = CreateNamed<TTestThing>("After");
    pOwner->m_pOwned.Assign(pA);
    pA->m_pOwned.Assign(pB);

    TDestroyLog log;
    // Only Owner and After are queued by hand; A and B are owned and would be refused. A is given
    // up when Owner dies and B when A dies, yet both go before After, which was queued earlier
    // than they were.
    MarkAsGarbage(pOwner);
    MarkAsGarbage(pAfter);
    DebugOutputCapture capture;
    TerminateGarbage();
    EXPECT_EQ(log.m_aIds, (std::vector<uint32_t>{NameIdOf("Owner"), NameIdOf("A"), NameIdOf("B"), NameIdOf("After")}));
    EXPECT_EQ(capture.Text(), "");
    EXPECT_TRUE(g_GarbageList.IsEmpty());
}

TEST_F(SmartPtrTest, OwnedPointerWhoseTargetWasDestroyedOtherwiseTouchesNothing)
{
    TTestThing* pTarget = Create<TTestThing>();
    TOwnedPtr<TTestThing> pOwner(pTarget);
    {
        DebugOutputCapture quiet;
        pTarget->Destroy();
    }
    EXPECT_EQ(pOwner.GetPtr(), TAV_INVALID_PTR);

    // Counted after the destroy, so that an equal count below shows the Reset freed no block on
    // the target's behalf a second time.
    const size_t nBlocks = Platform::DebugHeapLiveBlocks(TAV_CLIENT_BLOCK_TYPE);
    ExpectAssertions expect;
    pOwner.Reset();
    EXPECT_TRUE(pOwner == 0);
    EXPECT_EQ(expect.Count(), 0u);
    EXPECT_TRUE(g_GarbageList.IsEmpty());
    EXPECT_EQ(Platform::DebugHeapLiveBlocks(TAV_CLIENT_BLOCK_TYPE), nBlocks);

    TTestThing* pNext = Create<TTestThing>();
    pOwner.Assign(pNext);
    EXPECT_EQ(pNext->GetOwnership(), OWNERSHIP_Owned);
}

TEST_F(SmartPtrTest, OwnedPointerTakesADanglingValueAsNoTarget)
{
    TTestThing* pTarget = Create<TTestThing>();
    TRawPtr<TTestThing> pDangling(pTarget);
    {
        DebugOutputCapture quiet;
        pTarget->Destroy();
    }
    // GetPtr hands out the marker itself, so both pointers are given an address that must not be
    // followed: claiming or linking it would write to something that is no instance. They keep the
    // marker and have nothing to release.
    TOwnedPtr<TTestThing> pOwner(pDangling.GetPtr());
    TRawPtr<TTestThing> pCopy;
    pCopy.Assign(pDangling.GetPtr());
    EXPECT_EQ(pOwner.GetPtr(), TAV_INVALID_PTR);
    EXPECT_EQ(pCopy.GetPtr(), TAV_INVALID_PTR);
    ExpectAssertions expect;
    pOwner.Reset();
    EXPECT_EQ(expect.Count(), 0u);
}

// --- casts ----------------------------------------------------------------------------------

TEST_F(SmartPtrTest, CastFollowsTheClassIds)
{
    TTestDerivedThing* pDerived = Create<TTestDerivedThing>();
    TTestActor* pActor = Create<TTestActor>();
    TInstance* pInstance = pDerived;

    EXPECT_EQ(Cast<TTestThing>(pInstance), pDerived);
    EXPECT_EQ(Cast<TTestDerivedThing>(pInstance), pDerived);
    EXPECT_EQ(Cast<TInstance>(pActor), pActor);
    EXPECT_EQ(Cast<IRefable>(pActor), static_cast<IRefable*>(pActor));
    EXPECT_EQ(Cast<TTestThing>(pActor), nullptr);
    EXPECT_EQ(Cast<TTestThing>(static_cast<TInstance*>(nullptr)), nullptr);
    EXPECT_EQ(Cast<TTestDerivedThing>(static_cast<TTestThing*>(pDerived)), pDerived);

    ExpectAssertions quiet;
    EXPECT_EQ(TypeCast<TTestThing>(pInstance), pDerived);
    EXPECT_EQ(quiet.Count(), 0u);
}

TEST_F(SmartPtrTest, TypeCastAssertsWhenTheCastFails)
{
    TTestActor* pActor = Create<TTestActor>();
    ExpectAssertions expect;
    EXPECT_EQ(TypeCast<TTestThing>(pActor), nullptr);
    EXPECT_EQ(expect.Expressions(), "pTarget != NULL");
    // A NULL source asserts twice, once for the source and once for the failed result. The capture
    // goes on collecting, so the text still starts with the assertion of the first cast.
    EXPECT_EQ(TypeCast<TTestThing>(static_cast<TInstance*>(nullptr)), nullptr);
    EXPECT_EQ(expect.Expressions(), "pTarget != NULL; pSource != NULL; pTarget != NULL");
}

} // namespace
