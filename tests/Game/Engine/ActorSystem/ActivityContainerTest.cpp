/*
 * Tests how a tree of containers updates, passes on broadcasts, reports changes among its
 * descendants and dies. The fixture builds the same five containers for each test; they append to
 * a shared log, and a test compares the text that TakeLog returns and clears with an expected
 * trace. Update cases come from tables whose entries arrange the tree before it runs. Since the
 * log gathers everything, a test takes it once after its preparations, or their lines would show
 * up in the trace.
 */
#include "Game/Engine/ActorSystem/ActivityContainer.h"

#include "Support/AssertionCapture.h"
#include "Support/DebugOutputCapture.h"
#include "TAV/ActivityFramework/ActivityFixture.h"
#include "TAV/Core/Cast.h"
#include "TAV/Core/Garbage.h"
#include "TestContainer.h"

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <ostream>
#include <string>
#include <vector>

namespace {

using TestSupport::DebugOutputCapture;
using TestSupport::ExpectAssertions;

// Top -> (P -> (P1), Q, R), all containers.
class ContainerTest : public ActivityTest {
public:
    // Children are added in the order P, Q, R, which is the order the traces rely on where no
    // dependency changes it.
    void SetUp() override
    {
        ActivityTest::SetUp();
        m_pTop = Make<TTestContainer>("Top");
        m_pP = Make<TTestContainer>("P");
        m_pP1 = Make<TTestContainer>("P1");
        m_pQ = Make<TTestContainer>("Q");
        m_pR = Make<TTestContainer>("R");
        m_pTop->AddSubActivity(m_pP);
        m_pP->AddSubActivity(m_pP1);
        m_pTop->AddSubActivity(m_pQ);
        m_pTop->AddSubActivity(m_pR);
        // Building the tree logs a line for each child added; they are dropped here.
        TakeLog();
    }

    // One frame's update of the top container, between begin and end of frame; the log of the
    // update alone.
    std::string Frame()
    {
        // BeginFrame clears the updated flag, without which a container that has already run this
        // frame would do nothing.
        m_pTop->BeginFrame(0.5f);
        TakeLog();
        m_pTop->Update(0.5f);
        // Taken before EndFrame, which logs lines of its own.
        const std::string sLog = TakeLog();
        m_pTop->EndFrame(0.5f);
        TakeLog();
        return sLog;
    }

    // Set anew by SetUp for each test. A test that destroys one of them must not use its pointer
    // afterwards.
    TTestContainer* m_pTop;
    TTestContainer* m_pP;
    TTestContainer* m_pP1;
    TTestContainer* m_pQ;
    TTestContainer* m_pR;
};

// Pins the identity of the class: its id, the settings of its factory, the parent factory, and
// that a cast from the receiver interface leads back to the same object.
TEST_F(ContainerTest, ClassIdAndFactory)
{
    EXPECT_EQ(TActivityContainer::GetClassId(), 0x255C64CBu);
    TFactory* pFactory = TActivityContainer::GetFactory();
    EXPECT_EQ(pFactory->GetPriority(), 2000000);
    EXPECT_EQ(pFactory->GetMode(), FACTORY_MODE_HEAP);
    EXPECT_EQ(pFactory->GetParent(), TActivity::GetFactory());
    EXPECT_EQ(Cast<TActivityContainer>(m_pP->GetReceiverInterface()), m_pP);
}

// --- update order ---------------------------------------------------------------------------

// A tree arranged for a case, and the trace of its update.
struct ArrangedCase {
    // Names the case in the output of a failed test.
    const char* pWhat;
    // Gets the fixture after SetUp, so it can add dependencies, set flags or hook events on the
    // finished tree.
    std::function<void(ContainerTest&)> fnArrange;
    // The log expected from the update that follows, entries parted by a comma and a blank.
    const char* pTrace;
};

// Found by GoogleTest through the argument's type; without it a failure would print the raw bytes
// of the struct.
void PrintTo(const ArrangedCase& test, std::ostream* pStream) { *pStream << test.pWhat; }

// Each trace follows one rule: a container updates its dependencies, takes its own step, then
// updates its children, and a container already updated this frame is passed over. With P
// depending on R, R runs before P and is missing from its usual place at the end.
const ArrangedCase s_aOrderCases[] = {
    {"children in the order of adding", [](ContainerTest&) {}, "Top self, P self, P1 self, Q self, R self"},
    {"a dependency on a later sibling updates it first", [](ContainerTest& t) { t.m_pP->AddDependency(t.m_pR); },
     "Top self, R self, P self, P1 self, Q self"},
    {"a dependency shared by two is updated once",
     [](ContainerTest& t) {
         // R runs for P. When Q asks for it, and again when Top reaches it as a child, its updated
         // flag turns the call into nothing.
         t.m_pP->AddDependency(t.m_pR);
         t.m_pQ->AddDependency(t.m_pR);
     },
     "Top self, R self, P self, P1 self, Q self"},
    {"a dependency listed twice is updated once",
     [](ContainerTest& t) {
         t.m_pP->AddDependency(t.m_pR);
         t.m_pP->AddDependency(t.m_pR);
     },
     "Top self, R self, P self, P1 self, Q self"},
    {"dependencies in list order",
     [](ContainerTest& t) {
         // R was added first, so it runs before Q although Q stands before R among Top's children.
         t.m_pP->AddDependency(t.m_pR);
         t.m_pP->AddDependency(t.m_pQ);
     },
     "Top self, R self, Q self, P self, P1 self"},
    {"a dependency on one's own child comes before the own step",
     [](ContainerTest& t) { t.m_pP->AddDependency(t.m_pP1); }, "Top self, P1 self, P self, Q self, R self"},
    {"an inactive container keeps its dependencies and its step, not its children",
     [](ContainerTest& t) {
         t.m_pP->AddDependency(t.m_pR);
         // P1 is missing from the trace: being inactive stops only the step down to the children.
         t.m_pP->SetIsActive(false);
     },
     "Top self, R self, P self, Q self"},
    {"a container told not to update skips everything",
     [](ContainerTest& t) {
         t.m_pP->AddDependency(t.m_pR);
         // The dependency is not entered either: R keeps its place after Q instead of moving to
         // the front.
         t.m_pP->SetDontUpdateThisFrame(true);
     },
     "Top self, Q self, R self"},
    {"a removed dependency is no longer updated first",
     [](ContainerTest& t) {
         t.m_pP->AddDependency(t.m_pR);
         t.m_pP->AddDependency(t.m_pQ);
         t.m_pP->AddDependency(t.m_pR);
         // Takes out one entry, the first. The list R, Q, R becomes Q, R, so Q now runs before R
         // and both still run before P.
         t.m_pP->RemoveDependency(t.m_pR);
         t.m_pP->RemoveDependency(t.m_pTop); // not listed: nothing
     },
     "Top self, Q self, R self, P self, P1 self"},
    {"a container that removes its dependency while it is updated",
     [](ContainerTest& t) {
         t.m_pP->AddDependency(t.m_pQ);
         t.m_pP->AddDependency(t.m_pR);
         // Q's step takes Q out of the list P is walking. R moves up into the place just handled
         // and is not entered from there, so it runs after P, in its turn as Top's child.
         t.m_pQ->m_fnOnEvent = [&t](const std::string&) { t.m_pP->RemoveDependency(t.m_pQ); };
     },
     "Top self, Q self, P self, P1 self, R self"},
};

class UpdateOrderTest : public ContainerTest, public testing::WithParamInterface<ArrangedCase> {};

// Runs one update for each arrangement, without begin or end of frame, and compares order and
// flags.
TEST_P(UpdateOrderTest, DependenciesThenSelfThenChildren)
{
    GetParam().fnArrange(*this);
    m_pTop->Update(0.5f);
    EXPECT_EQ(TakeLog(), GetParam().pTrace);
    // P1 is left out because the cases with P inactive or told not to update never reach it. P
    // itself counts as updated even when it was told to skip.
    for (TActivityContainer* pContainer : {m_pTop, m_pP, m_pQ, m_pR})
        EXPECT_TRUE(pContainer->GetIsUpdatedThisFrame()) << NameOf(pContainer);
}

INSTANTIATE_TEST_SUITE_P(Cases, UpdateOrderTest, testing::ValuesIn(s_aOrderCases));

// The updated flag lasts until a frame boundary clears it, so a second update in the same frame
// logs nothing at all.
TEST_F(ContainerTest, OneUpdateWithWorkPerFrame)
{
    m_pTop->Update(0.5f);
    TakeLog();
    m_pTop->Update(0.5f); // no begin or end of frame between
    EXPECT_EQ(TakeLog(), "");
    m_pTop->EndFrame(0.5f);
    m_pTop->BeginFrame(0.5f);
    TakeLog();
    m_pTop->Update(0.5f);
    EXPECT_EQ(TakeLog(), "Top self, P self, P1 self, Q self, R self");
}

// Uses Frame for the end of frame and a lone BeginFrame for the start, to tell apart which flags
// each of them clears.
TEST_F(ContainerTest, EndOfFrameClearsBothFlagsBeginOnlyTheUpdatedOne)
{
    m_pP->SetDontUpdateThisFrame(true);
    // The flag was set before the frame began and still holds back P and its child P1, so
    // BeginFrame must have left it alone.
    EXPECT_EQ(Frame(), "Top self, Q self, R self");
    EXPECT_FALSE(m_pP->GetDontUpdateThisFrame());
    EXPECT_FALSE(m_pP->GetIsUpdatedThisFrame());
    // Nothing was reset by hand in between: the end of the previous frame let P run again.
    EXPECT_EQ(Frame(), "Top self, P self, P1 self, Q self, R self");

    // Both flags are set by hand, so that one call shows which of them it clears.
    m_pP->SetDontUpdateThisFrame(true);
    m_pP->SetIsUpdatedThisFrame(true);
    m_pP->BeginFrame(0.5f);
    EXPECT_FALSE(m_pP->GetIsUpdatedThisFrame());
    EXPECT_TRUE(m_pP->GetDontUpdateThisFrame());
    EXPECT_FALSE(m_pP->GetBeingUpdated());
}

// --- broadcasts -----------------------------------------------------------------------------

// A container below a plain activity hears nothing from the containers above it.
TEST_F(ContainerTest, BroadcastsReachChildContainersOnly)
{
    // The plain activity A breaks the chain of containers: H hangs below Q through A and must
    // appear in none of the traces.
    TTestActivity* pPlain = Make("A");
    TTestContainer* pHidden = Make<TTestContainer>("H");
    m_pQ->AddSubActivity(pPlain);
    pPlain->AddSubActivity(pHidden);
    m_pP->SetIsActive(false); // broadcasts ignore it
    TakeLog();
    // One broadcast with the trace it should leave. The calls capture the fixture, so they run on
    // the tree arranged above.
    struct Case {
        std::function<void()> fnBroadcast;
        const char* pTrace;
    };
    const Case aCases[] = {
        {[this] { m_pTop->BeginFrame(0.5f); }, "Top begin, P begin, P1 begin, Q begin, R begin"},
        {[this] { m_pTop->EndFrame(0.5f); }, "Top end, P end, P1 end, Q end, R end"},
        {[this] { m_pTop->Render(); }, "Top render, P render, P1 render, Q render, R render"},
        {[this] { m_pTop->RenderDebug(); }, "Top debug, P debug, P1 debug, Q debug, R debug"},
        {[this] { m_pTop->Reset(); }, "Top reset, P reset, P1 reset, Q reset, R reset"},
    };
    for (const Case& test : aCases) {
        // Adds the expected trace to a failure, which tells which of the broadcasts went wrong.
        SCOPED_TRACE(test.pTrace);
        test.fnBroadcast();
        EXPECT_EQ(TakeLog(), test.pTrace);
    }
}

// Updates pass through a plain activity, broadcasts do not. H therefore takes its step once, but
// no begin or end of frame reaches it to clear its updated flag, and from the second frame on it
// does nothing.
TEST_F(ContainerTest, ContainerBelowAPlainActivityWorksOnlyInTheFirstFrame)
{
    TTestActivity* pPlain = Make("A");
    TTestContainer* pHidden = Make<TTestContainer>("H");
    m_pR->AddSubActivity(pPlain);
    pPlain->AddSubActivity(pHidden);
    EXPECT_EQ(Frame(), "Top self, P self, P1 self, Q self, R self, A update, H self");
    EXPECT_EQ(Frame(), "Top self, P self, P1 self, Q self, R self, A update");
}

TEST_F(ContainerTest, BroadcastSurvivesChildrenLeavingDuringIt)
{
    // P's reset takes its next sibling out of the tree; Q's reset takes itself out.
    m_pP->m_fnOnEvent = [this](const std::string& sWhat) {
        // The hook runs after P has logged its reset and before P passes it on, so the removal
        // falls in the middle of Top's walk. Q is not reached any more, while P1 and R still are.
        if (sWhat == "reset")
            m_pTop->RemoveSubActivity(m_pQ);
    };
    m_pTop->Reset();
    EXPECT_EQ(TakeLog(), "Top reset, P reset, Top heard Top-Q, P1 reset, R reset");
    m_pP->m_fnOnEvent = nullptr;

    m_pR->m_fnOnEvent = [this](const std::string& sWhat) {
        if (sWhat == "render")
            m_pTop->RemoveSubActivity(m_pR);
    };
    // Q comes back as the last child, so the order is now P, R, Q and R has a sibling behind it.
    m_pTop->AddSubActivity(m_pQ);
    TakeLog();
    m_pTop->Render();
    // R leaves during its own call; Q, which follows it, must not be skipped.
    EXPECT_EQ(TakeLog(), "Top render, P render, P1 render, R render, Top heard Top-R, Q render");
}

// --- cycles ---------------------------------------------------------------------------------

const ArrangedCase s_aCycleCases[] = {
    {"two siblings that depend on each other",
     [](ContainerTest& t) {
         // Q enters R first, and R finds Q already being updated. The cycle is cut there, so R
         // takes its step before Q.
         t.m_pQ->AddDependency(t.m_pR);
         t.m_pR->AddDependency(t.m_pQ);
     },
     "Top self, P self, P1 self, R self, Q self"},
    {"a container that depends on itself", [](ContainerTest& t) { t.m_pQ->AddDependency(t.m_pQ); },
     "Top self, P self, P1 self, Q self, R self"},
    {"a child that depends on its parent", [](ContainerTest& t) { t.m_pP1->AddDependency(t.m_pP); },
     "Top self, P self, P1 self, Q self, R self"},
    {"a ring of three", [](ContainerTest& t) {
         // P enters Q, Q enters R, and R meets P still under way. The steps then run on the way
         // back: R, Q, P.
         t.m_pP->AddDependency(t.m_pQ);
         t.m_pQ->AddDependency(t.m_pR);
         t.m_pR->AddDependency(t.m_pP);
     },
     "Top self, R self, Q self, P self, P1 self"},
};

class CycleTest : public ContainerTest, public testing::WithParamInterface<ArrangedCase> {};

// Each frame reports the cycle once, breaks it where it closes and updates everything once.
TEST_P(CycleTest, IsReportedAndBrokenEveryFrame)
{
    GetParam().fnArrange(*this);
    // The second frame shows that the entry stays in the list: the cycle is cut for one frame only
    // and reported again in the next.
    for (int nFrame = 0; nFrame < 2; ++nFrame) {
        SCOPED_TRACE(nFrame);
        // Made anew in each round, so that it holds the reports of one frame only.
        ExpectAssertions expect;
        EXPECT_EQ(Frame(), GetParam().pTrace);
        // Must hold before Captured()[0] is read. The exact text also rules out a second report.
        ASSERT_EQ(expect.Expressions(), "!m_bBeingUpdated");
        EXPECT_EQ(expect.Captured()[0].sMessage, "Cyclic update detected!");
        // A flag left set by the cut would make the next frame report a cycle that is not there.
        for (TActivityContainer* pContainer : {m_pTop, m_pP, m_pP1, m_pQ, m_pR})
            EXPECT_FALSE(pContainer->GetBeingUpdated()) << NameOf(pContainer);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, CycleTest, testing::ValuesIn(s_aCycleCases));

// --- descendants ----------------------------------------------------------------------------

TEST_F(ContainerTest, AncestorsHearOfDescendantsTopmostFirst)
{
    TTestActivity* pX = Make("X");
    m_pP1->AddSubActivity(pX);
    // In these lines the name before the sign is the activity whose list changed, and the name
    // after it the child added or removed. The container that changed hears of it too, last of
    // all.
    EXPECT_EQ(TakeLog(), "Top heard P1+X, P heard P1+X, P1 heard P1+X");
    m_pP1->RemoveSubActivity(pX);
    EXPECT_EQ(TakeLog(), "Top heard P1-X, P heard P1-X, P1 heard P1-X");

    // Plain activities are passed over on the way up, and tell nobody of their own children.
    TTestActivity* pPlain = Make("A");
    TTestContainer* pBelow = Make<TTestContainer>("B");
    m_pQ->AddSubActivity(pPlain);
    pPlain->AddSubActivity(pBelow);
    TakeLog();
    pBelow->AddSubActivity(pX);
    // The news climbs from B past the plain A, which logs nothing, to Q and Top.
    EXPECT_EQ(TakeLog(), "Top heard B+X, Q heard B+X, B heard B+X");
    EXPECT_EQ(pBelow->GetParentContainer(), m_pQ);
    EXPECT_EQ(m_pTop->GetParentContainer(), nullptr);
    pBelow->RemoveSubActivity(pX);
    TakeLog();
    pPlain->RemoveSubActivity(pBelow);
    // The change is in A's own list, so only A logs it: Q and Top hear nothing, although they are
    // containers above A.
    EXPECT_EQ(TakeLog(), "A removed B");
}

// A snapshot or package can set parent pointers that run in a circle; until the activities on it
// are initialised, and the circle refused, a child added below it must not send its news round it.
TEST_F(ContainerTest, ParentPointersInACircleTellEachContainerOnce)
{
    // Created but not initialised, which is what lets the circle stand during this test.
    TTestContainer* pA = CreateNamed<TTestContainer>("CA");
    TTestContainer* pB = CreateNamed<TTestContainer>("CB");
    pA->SetParentActivity(pB);
    pB->SetParentActivity(pA);
    TTestActivity* pX = Make("X");
    pA->AddSubActivity(pX);
    // The way up from CA goes to CB and would come back to CA. It ends there, so each of the two
    // is told once, the upper one first.
    EXPECT_EQ(TakeLog(), "CB heard CA+X, CA heard CA+X");
    pA->RemoveSubActivity(pX);
    EXPECT_EQ(TakeLog(), "CB heard CA-X, CA heard CA-X");

    // A circle of plain activities above a container holds no container to tell.
    TTestActivity* pP = CreateNamed<TTestActivity>("PP");
    TTestActivity* pQ = CreateNamed<TTestActivity>("PQ");
    pP->SetParentActivity(pQ);
    pQ->SetParentActivity(pP);
    TTestContainer* pBelow = CreateNamed<TTestContainer>("CC");
    pBelow->SetParentActivity(pP);
    // The search climbs through PP and PQ and has to end when it comes round, with no container
    // found.
    EXPECT_EQ(pBelow->GetParentContainer(), nullptr);
    pBelow->AddSubActivity(pX);
    EXPECT_EQ(TakeLog(), "CC heard CC+X");
    pBelow->RemoveSubActivity(pX);
    // Opens both circles again before the fixture is torn down.
    for (TActivity* pActivity : std::initializer_list<TActivity*>{pA, pB, pP, pQ, pBelow})
        pActivity->SetParentActivity(nullptr);
}

// --- destruction ----------------------------------------------------------------------------

TEST_F(ContainerTest, DestroyMarksTheChildrenAsGarbage)
{
    // Gives P a second child, a plain one, to show that both kinds are treated alike.
    TTestActivity* pPlain = Make("A");
    m_pP->AddSubActivity(pPlain);
    TakeLog();
    m_pP->Destroy();
    // The children leave in list order, each heard by Top and P while P still hangs below Top. P
    // itself leaves last.
    EXPECT_EQ(TakeLog(), "Top heard P-P1, P heard P-P1, Top heard P-A, P heard P-A, Top heard Top-P");
    // The children wait, parentless, on the garbage list.
    EXPECT_EQ(pPlain->GetParentActivity(), nullptr);
    EXPECT_EQ(m_pP1->GetParentActivity(), nullptr);
    // The ids are read while the children still exist; after TerminateGarbage the pointers must
    // not be followed.
    const std::vector<uint32_t> aChildIds = {m_pP1->GetId(), pPlain->GetId()};
    // Has to exist before the garbage is terminated, as it records the ids of what dies from then
    // on.
    TDestroyLog destroyed;
    TerminateGarbage();
    EXPECT_EQ(destroyed.m_aIds, aChildIds);
}

// Here P dies inside TerminateGarbage, so its children do not wait on the list for another round:
// one call takes the whole branch.
TEST_F(ContainerTest, ChildrenDieAtOnceWhileGarbageIsTerminated)
{
    TTestActivity* pPlain = Make("A");
    m_pP1->AddSubActivity(pPlain);
    // Kept by value, since all three are gone when the order is compared.
    const uint32_t nIds[] = {m_pP->GetId(), m_pP1->GetId(), pPlain->GetId()};
    TakeLog();
    TDestroyLog destroyed;
    MarkAsGarbage(m_pP);
    TerminateGarbage();
    // P's children die first, depth first, while P takes them with it.
    EXPECT_EQ(destroyed.m_aIds, (std::vector<uint32_t>{nIds[2], nIds[1], nIds[0]}));
    // The deepest link is undone first: A leaves P1, P1 leaves P, P leaves Top. Each line still
    // reaches all the containers above.
    EXPECT_EQ(TakeLog(), "Top heard P1-A, P heard P1-A, P1 heard P1-A, Top heard P-P1, P heard P-P1, Top heard Top-P");
    EXPECT_EQ(ChildrenOf(m_pTop), (std::vector<TActivity*>{m_pQ, m_pR}));
}

// R is both P's dependency and Top's child. After its death the entry in P's list no longer leads
// to a live container, and the update goes on without it.
TEST_F(ContainerTest, DependencyThatDiedIsPassedOver)
{
    m_pP->AddDependency(m_pR);
    {
        // Catches the message about the remaining reference, which the test expects rather than
        // merely hides.
        DebugOutputCapture capture;
        m_pR->Destroy();
        EXPECT_NE(capture.Text().find("is still referenced"), std::string::npos);
    }
    EXPECT_EQ(Frame(), "Top self, P self, P1 self, Q self");
}

} // namespace
