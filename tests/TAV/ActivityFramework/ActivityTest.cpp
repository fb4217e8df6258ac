/*
 * Checks how activities pass messages, update, form trees, finish and initialise, mostly by
 * comparing the fixture's log with an expected trace. Most tests on walks and links start from one
 * tree of five logging activities, and hooks set on its nodes change the tree in the middle of a
 * walk. Refused operations are observed through captured assertion expressions, after which the
 * links are compared with what they were. A trace covers everything since the last TakeLog, so
 * tests empty the log between preparation and the step they examine.
 */
#include "TAV/ActivityFramework/Activity.h"

#include "ActivityFixture.h"
#include "Support/AssertionCapture.h"
#include "Support/DebugOutputCapture.h"
#include "TAV/ActivityFramework/ActivitySwitcher.h"
#include "TAV/ActivityFramework/StateMachine.h"
#include "TAV/Core/Cast.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace {

using TestSupport::DebugOutputCapture;
using TestSupport::ExpectAssertions;

// A receiver that keeps copies of the messages it gets.
class TMessageRecorder final : public IMessageReceiver {
public:
    IGeneric* QueryInterface(uint32_t) override { return nullptr; }
    TInstance* GetInstance() override { return nullptr; }
    // Always answers false, which lets the tests tell a delivered message from a handled one.
    bool HandleMessage(const TMessage& message) override
    {
        m_aMessages.push_back(message);
        return false;
    }

    std::vector<TMessage> m_aMessages;
};

// --- identity -------------------------------------------------------------------------------

TEST_F(ActivityTest, ClassIdsAndFactories)
{
    EXPECT_EQ(ID_IMessageReceiver, 0x062A9C0Cu);
    struct Case {
        uint32_t nClassId;
        uint32_t nExpectedId;
        TFactory* pFactory;
        TFactory* pParent;
        EFactoryMode nMode;
    };
    // The ids are written out as numbers, so a change to a class's id shows up here. The two
    // derived classes must name TActivity's factory as their parent, while TActivity names that of
    // TInstance.
    const Case aCases[] = {
        {TActivity::GetClassId(), 0x02105044, TActivity::GetFactory(), TInstance::GetClassFactory(), FACTORY_MODE_POOLED},
        {TStateMachine::GetClassId(), 0x6B1E7157, TStateMachine::GetFactory(), TActivity::GetFactory(),
         FACTORY_MODE_POOLED},
        {TActivitySwitcher::GetClassId(), 0x42BF366C, TActivitySwitcher::GetFactory(), TActivity::GetFactory(),
         FACTORY_MODE_POOLED},
    };
    for (const Case& test : aCases) {
        SCOPED_TRACE(test.pFactory->GetName());
        EXPECT_EQ(test.nClassId, test.nExpectedId);
        EXPECT_EQ(test.pFactory->GetPriority(), 2000000);
        EXPECT_EQ(test.pFactory->GetParent(), test.pParent);
        EXPECT_EQ(test.pFactory->GetMode(), test.nMode);
    }
}

TEST_F(ActivityTest, AnswersAsActivityAndAsReceiverOfTheSameInstance)
{
    TTestActivity* pActivity = Make("A");
    TInstance* pInstance = pActivity;
    EXPECT_EQ(Cast<TActivity>(pInstance), pActivity);
    // Goes from the instance to its receiver interface and back again: both views must lead to the
    // same object. A cast to a class that the instance does not have, TStateMachine below, answers
    // null.
    IMessageReceiver* pReceiver = Cast<IMessageReceiver>(pInstance);
    ASSERT_EQ(pReceiver, pActivity->GetReceiverInterface());
    EXPECT_EQ(pReceiver->GetInstance(), pInstance);
    EXPECT_EQ(Cast<TActivity>(pReceiver), pActivity);
    EXPECT_EQ(Cast<TStateMachine>(pReceiver), nullptr);
}

TEST_F(ActivityTest, ReceiverThatDiesLeavesNoDanglingAddressee)
{
    TTestActivity* pSender = Make("S");
    TTestActivity* pReceiver = Make("R");
    pSender->SetMessageReceiver(pReceiver);
    {
        // Destroying an activity that the sender still names as its receiver writes a notice,
        // which the capture takes up. The block ends the capture before the assertions are
        // collected.
        DebugOutputCapture capture;
        pReceiver->Destroy();
        EXPECT_NE(capture.Text().find("is still referenced"), std::string::npos) << capture.Text();
    }
    ExpectAssertions expect;
    // The sender's pointer no longer leads to the dead receiver. Using it is reported by
    // assertions and nothing is delivered, which is why the log stays empty at the end.
    pSender->SendMessage(MSG_Finished);
    EXPECT_EQ(pSender->GetMessageReceiver(), nullptr);
    EXPECT_EQ(expect.Expressions(), "m_pSubject != NULL && m_pSubject != TAV_INVALID_PTR; "
                                    "m_pSubject != NULL && m_pSubject != TAV_INVALID_PTR");
    EXPECT_EQ(TakeLog(), "");
}

// --- messages -------------------------------------------------------------------------------

TEST_F(ActivityTest, DeliverMessageCountsDeliveryNotHandling)
{
    TMessageRecorder sender;
    TMessageRecorder receiver;
    int nValue = 0;
    // Without a receiver there is no delivery, hence false. The next call answers true although
    // the recorder's HandleMessage answers false: the result tells that there was someone to
    // deliver to, not that the message was taken.
    EXPECT_FALSE(DeliverMessage(MSG_Finished, &sender, nullptr, &nValue, 9));
    EXPECT_TRUE(DeliverMessage(42, &sender, &receiver, &nValue, 9));
    ASSERT_EQ(receiver.m_aMessages.size(), 1u);
    const TMessage& message = receiver.m_aMessages[0];
    EXPECT_EQ(message.nId, 42u);
    EXPECT_EQ(message.pSender, &sender);
    EXPECT_EQ(message.pReceiver, &receiver);
    EXPECT_EQ(message.pParam, &nValue);
    EXPECT_EQ(message.nParam, 9u);
}

TEST_F(ActivityTest, SendMessageGoesFromTheSendersInterfaceToItsReceiver)
{
    TTestActivity* pSender = Make("S");
    TMessageRecorder receiver;
    pSender->SendMessage(7); // no receiver: nothing
    pSender->SetMessageReceiver(&receiver);
    EXPECT_EQ(pSender->GetMessageReceiver(), &receiver);
    int nValue = 0;
    pSender->SendMessage(7, &nValue, 3);
    ASSERT_EQ(receiver.m_aMessages.size(), 1u);
    EXPECT_EQ(receiver.m_aMessages[0].nId, 7u);
    // The sender in the message is the activity's receiver interface, so a receiver can answer to
    // it directly.
    EXPECT_EQ(receiver.m_aMessages[0].pSender, pSender->GetReceiverInterface());
    EXPECT_EQ(receiver.m_aMessages[0].pReceiver, &receiver);
    EXPECT_EQ(receiver.m_aMessages[0].pParam, &nValue);
    EXPECT_EQ(receiver.m_aMessages[0].nParam, 3u);
}

// R -> (A -> (A1, A2), B)
class ActivityTreeTest : public ActivityTest {
public:
    void SetUp() override
    {
        ActivityTest::SetUp();
        m_pRoot = Make("R");
        m_pA = Make("A");
        m_pA1 = Make("A1");
        m_pA2 = Make("A2");
        m_pB = Make("B");
        m_pRoot->AddSubActivity(m_pA);
        m_pA->AddSubActivity(m_pA1);
        m_pA->AddSubActivity(m_pA2);
        m_pRoot->AddSubActivity(m_pB);
        // Drops the four "added" entries of the links above, so that each test's trace starts with
        // its own actions.
        TakeLog();
    }

    std::vector<TTestActivity*> All() const { return {m_pRoot, m_pA, m_pA1, m_pA2, m_pB}; }

    TTestActivity* m_pRoot;
    TTestActivity* m_pA;
    TTestActivity* m_pA1;
    TTestActivity* m_pA2;
    TTestActivity* m_pB;
};

TEST_F(ActivityTreeTest, MessageSearchRunsDepthFirstAndStopsAtTheFirstHandler)
{
    struct Case {
        std::vector<const char*> aHandlers; // the activities that handle id 5
        bool bHandled;
        const char* pTrace;
    };
    // A node is asked before its children, so with A and A1 both set to handle the id, A takes the
    // message and A1 never sees it. With A2 and B set, the search ends at A2 and B is not offered
    // the message. With no handler, all five are asked and the answer is false.
    const Case aCases[] = {
        {{}, false, "R got 5, A got 5, A1 got 5, A2 got 5, B got 5"},
        {{"A2"}, true, "R got 5, A got 5, A1 got 5, A2 got 5"},
        {{"A2", "B"}, true, "R got 5, A got 5, A1 got 5, A2 got 5"},
        {{"A", "A1"}, true, "R got 5, A got 5"},
        {{"B"}, true, "R got 5, A got 5, A1 got 5, A2 got 5, B got 5"},
    };
    for (const Case& test : aCases) {
        SCOPED_TRACE(test.pTrace);
        for (TTestActivity* pActivity : All()) {
            // The tree is shared by all cases, so handlers of the previous case are reset first; 0
            // does not match the id 5 used here.
            pActivity->m_nHandledId = 0;
            for (const char* pName : test.aHandlers)
                if (NameOf(pActivity) == pName)
                    pActivity->m_nHandledId = 5;
        }
        const TMessage message(5, nullptr, m_pRoot->GetReceiverInterface());
        EXPECT_EQ(m_pRoot->HandleMessage(message), test.bHandled);
        EXPECT_EQ(TakeLog(), test.pTrace);
    }
}

TEST_F(ActivityTreeTest, MessagePassedOnKeepsItsAddressee)
{
    int nValue = 0;
    // No activity handles id 9, so the message travels through the whole tree, and the call still
    // answers true because it was delivered. A2, two levels down, must see the root as addressee
    // and B as sender, not the parent that passed the message on.
    EXPECT_TRUE(DeliverMessage(9, m_pB->GetReceiverInterface(), m_pRoot->GetReceiverInterface(), &nValue, 2));
    ASSERT_TRUE(m_pA2->m_LastMessage.has_value());
    EXPECT_EQ(m_pA2->m_LastMessage->pReceiver, m_pRoot->GetReceiverInterface());
    EXPECT_EQ(m_pA2->m_LastMessage->pSender, m_pB->GetReceiverInterface());
    EXPECT_EQ(m_pA2->m_LastMessage->pParam, &nValue);
    EXPECT_EQ(m_pA2->m_LastMessage->nParam, 2u);
}

// --- update ---------------------------------------------------------------------------------

TEST_F(ActivityTreeTest, UpdateRunsDepthFirstInTheOrderOfAdding)
{
    m_pRoot->Update(0.5f);
    EXPECT_EQ(TakeLog(), "R update, A update, A1 update, A2 update, B update");
}

TEST_F(ActivityTreeTest, InactiveActivityUpdatesNoDescendantsEvenWhenFinished)
{
    // The inactive A still gets its own update, as the trace shows, but does not pass it on to A1
    // and A2.
    m_pA->SetIsActive(false);
    m_pRoot->Update(0.5f);
    EXPECT_EQ(TakeLog(), "R update, A update, B update");

    // Finished and inactive: still no assertion.
    m_pA->FinishQuietly();
    m_pA->Update(0.5f);
    EXPECT_EQ(TakeLog(), "A removed A1, A removed A2, R removed A, A update");
}

TEST_F(ActivityTreeTest, FinishedActivitiesInAnUpdateAreReported)
{
    m_pB->FinishQuietly();
    ExpectAssertions expect;
    // Called directly, the finished B reports itself.
    m_pB->Update(0.5f);
    EXPECT_EQ(expect.Expressions(), "!m_bIsFinished");

    // A finished activity put under a parent again is reported by the parent's update and
    // not updated.
    m_pRoot->AddSubActivity(m_pB);
    TakeLog();
    m_pRoot->Update(0.5f);
    EXPECT_EQ(expect.Expressions(), "!m_bIsFinished; !pActivity->GetIsFinished()");
    EXPECT_EQ(TakeLog(), "R update, A update, A1 update, A2 update");
}

// Changes to the tree that A1 makes during its update, while its parent walks the children.
struct WalkCase {
    const char* pWhat;
    // Takes the fixture as a parameter because the table is built before there is a tree to refer
    // to.
    std::function<void(ActivityTreeTest&)> fnDuringA1;
    const char* pTrace;
};

void PrintTo(const WalkCase& test, std::ostream* pStream) { *pStream << test.pWhat; }

// Each trace shows where the walks go on after the change. If A1 leaves, A2 is still reached. If A
// leaves the root, A's walk still finishes with A2 and the root's walk goes on to B. If A
// finishes, its children are gone, so A2 is skipped. A2 moved to the root lands behind B and is
// updated once, there. A child C added to A is reached in the same update, since it joins at the
// end of the list.
const WalkCase s_aWalkCases[] = {
    {"A1 finishes itself", [](ActivityTreeTest& t) { t.m_pA1->FinishQuietly(); },
     "R update, A update, A1 update, A removed A1, A2 update, B update"},
    {"A1 removes the next sibling", [](ActivityTreeTest& t) { t.m_pA->RemoveSubActivity(t.m_pA2); },
     "R update, A update, A1 update, A removed A2, B update"},
    {"A1 takes its parent out of the root", [](ActivityTreeTest& t) { t.m_pRoot->RemoveSubActivity(t.m_pA); },
     "R update, A update, A1 update, R removed A, A2 update, B update"},
    {"A1 finishes its parent", [](ActivityTreeTest& t) { t.m_pA->FinishQuietly(); },
     "R update, A update, A1 update, A removed A1, A removed A2, R removed A, B update"},
    {"A1 moves the next sibling to the root",
     [](ActivityTreeTest& t) {
         t.m_pA->RemoveSubActivity(t.m_pA2);
         t.m_pRoot->AddSubActivity(t.m_pA2);
     },
     "R update, A update, A1 update, A removed A2, R added A2, B update, A2 update"},
    {"A1 adds a child to its parent", [](ActivityTreeTest& t) { t.m_pA->AddSubActivity(t.Make("C")); },
     "R update, A update, A1 update, A added C, A2 update, C update, B update"},
    {"a message offered by A1 makes A2 finish itself",
     [](ActivityTreeTest& t) {
         // Starts a message walk over A's children while the update walk over the same children
         // stands at A1. A2 leaves during the inner walk, and the outer one must not visit it
         // afterwards, so the trace goes straight on to B.
         t.m_pA2->m_fnOnMessage = [&t] { t.m_pA2->FinishQuietly(); };
         t.m_pA->HandleMessage(TMessage(5, nullptr, t.m_pA->GetReceiverInterface()));
     },
     "R update, A update, A1 update, A got 5, A1 got 5, A2 got 5, A removed A2, B update"},
};

class UpdateWalkTest : public ActivityTreeTest, public testing::WithParamInterface<WalkCase> {};

TEST_P(UpdateWalkTest, SurvivesChildrenLeavingAndJoining)
{
    // The hook runs inside A1's update, so the walks of both A and R are in progress when the
    // change happens.
    m_pA1->m_fnOnUpdate = [this] { GetParam().fnDuringA1(*this); };
    m_pRoot->Update(0.5f);
    EXPECT_EQ(TakeLog(), GetParam().pTrace);
}

INSTANTIATE_TEST_SUITE_P(Changes, UpdateWalkTest, testing::ValuesIn(s_aWalkCases));

TEST_F(ActivityTreeTest, MessageWalkSurvivesTheOfferedChildLeaving)
{
    // A1 leaves the tree while it is being offered the message. It does not handle id 5 itself, so
    // the search has to find its way from the removed child on to A2.
    m_pA1->m_fnOnMessage = [this] { m_pA1->FinishQuietly(); };
    m_pA2->m_nHandledId = 5;
    EXPECT_TRUE(m_pA->HandleMessage(TMessage(5, nullptr, m_pA->GetReceiverInterface())));
    EXPECT_EQ(TakeLog(), "A got 5, A1 got 5, A removed A1, A2 got 5");
}

// --- tree -----------------------------------------------------------------------------------

TEST_F(ActivityTreeTest, CallbacksSeeTheChildLinkedAndNamingItsParent)
{
    TTestActivity* pChild = Make("C");
    // While the callback runs, the leaving child is halfway out: a walk over A no longer yields
    // it, but IsSubActivity still answers true and it still names A as its parent. Code in the
    // callback can therefore ask the child where it belonged.
    m_pA->m_fnOnRemoved = [this](TActivity* pActivity) {
        EXPECT_EQ(ChildrenOf(m_pA), (std::vector<TActivity*>{m_pA1, m_pA2}));
        EXPECT_TRUE(m_pA->IsSubActivity(pActivity));
        EXPECT_EQ(pActivity->GetParentActivity(), m_pA);
    };
    m_pA->AddSubActivity(pChild);
    EXPECT_EQ(ChildrenOf(m_pA), (std::vector<TActivity*>{m_pA1, m_pA2, pChild}));
    m_pA->RemoveSubActivity(pChild);
    EXPECT_EQ(pChild->GetParentActivity(), nullptr);
    EXPECT_FALSE(m_pA->IsSubActivity(pChild));
    EXPECT_EQ(TakeLog(), "A added C, A removed C");
    // The hook expects A1 and A2 both in the list, which would not hold while one of them is being
    // removed, so it must not run for a later removal.
    m_pA->m_fnOnRemoved = nullptr;
}

TEST_F(ActivityTreeTest, RefusedChangesLeaveTheTreeAsItWas)
{
    struct Case {
        const char* pWhat;
        std::function<void(ActivityTreeTest&)> fnChange;
        const char* pExpression;
    };
    // A1 already has a parent, so B may not take it. The root has no parent and would pass that
    // test; it is the look up the ancestors that keeps it from going under itself or under A1.
    // Removal accepts direct children only, so a grandchild and null are refused alike.
    const Case aCases[] = {
        {"adding a child that has a parent", [](ActivityTreeTest& t) { t.m_pB->AddSubActivity(t.m_pA1); },
         "pActivity->m_pParentActivity == NULL"},
        {"removing a grandchild", [](ActivityTreeTest& t) { t.m_pRoot->RemoveSubActivity(t.m_pA1); },
         "IsSubActivity(pActivity)"},
        {"removing nothing", [](ActivityTreeTest& t) { t.m_pRoot->RemoveSubActivity(nullptr); },
         "IsSubActivity(pActivity)"},
        {"adding an activity under itself", [](ActivityTreeTest& t) { t.m_pRoot->AddSubActivity(t.m_pRoot); },
         "!IsSelfOrAncestor(pActivity)"},
        {"adding the root under its grandchild", [](ActivityTreeTest& t) { t.m_pA1->AddSubActivity(t.m_pRoot); },
         "!IsSelfOrAncestor(pActivity)"},
    };
    for (const Case& test : aCases) {
        SCOPED_TRACE(test.pWhat);
        // A new capture for each case, so that the expressions compared below belong to this
        // change alone.
        ExpectAssertions expect;
        test.fnChange(*this);
        EXPECT_EQ(expect.Expressions(), test.pExpression);
        // The cases run one after another on the same tree, so each must leave it as it was for
        // the next. The empty log further down shows that a refused change calls no callback
        // either.
        EXPECT_EQ(ChildrenOf(m_pRoot), (std::vector<TActivity*>{m_pA, m_pB}));
        EXPECT_EQ(ChildrenOf(m_pA), (std::vector<TActivity*>{m_pA1, m_pA2}));
        EXPECT_EQ(ChildrenOf(m_pB), std::vector<TActivity*>{});
        EXPECT_EQ(m_pRoot->GetParentActivity(), nullptr);
        EXPECT_EQ(m_pA1->GetParentActivity(), m_pA);
        EXPECT_EQ(TakeLog(), "");
    }
}

// --- finishing ------------------------------------------------------------------------------

TEST_F(ActivityTreeTest, FinishLetsTheChildrenGoAndLeavesTheParent)
{
    // The children go in list order before A leaves its own parent. They are released, not
    // finished: each becomes the top of its own tree, and the root's next update no longer reaches
    // them.
    m_pA->Finish(false);
    EXPECT_EQ(TakeLog(), "A removed A1, A removed A2, R removed A");
    EXPECT_TRUE(m_pA->GetIsFinished());
    EXPECT_EQ(m_pA->GetParentActivity(), nullptr);
    EXPECT_EQ(ChildrenOf(m_pA), std::vector<TActivity*>{});
    for (TTestActivity* pChild : {m_pA1, m_pA2}) {
        EXPECT_FALSE(pChild->GetIsFinished());
        EXPECT_EQ(pChild->GetParentActivity(), nullptr);
    }
    m_pRoot->Update(0.5f);
    EXPECT_EQ(TakeLog(), "R update, B update");
}

TEST_F(ActivityTest, FinishNotifiesTheReceiverOnceAndDestroyNever)
{
    TMessageRecorder receiver;
    TTestActivity* pNotifying = Make("N");
    pNotifying->SetMessageReceiver(&receiver);
    pNotifying->Finish(true);
    // The activity is already finished, so the second call sends nothing and the recorder still
    // holds one message.
    pNotifying->Finish(true);
    ASSERT_EQ(receiver.m_aMessages.size(), 1u);
    EXPECT_EQ(receiver.m_aMessages[0].nId, MSG_Finished);
    EXPECT_EQ(receiver.m_aMessages[0].pSender, pNotifying->GetReceiverInterface());
    EXPECT_EQ(receiver.m_aMessages[0].pParam, nullptr);
    EXPECT_EQ(receiver.m_aMessages[0].nParam, 0u);

    TTestActivity* pDestroyed = Make("D");
    pDestroyed->SetMessageReceiver(&receiver);
    // Destroying ends the activity without a message to its receiver: the count stays at the one
    // from the earlier Finish.
    pDestroyed->Destroy();
    EXPECT_EQ(receiver.m_aMessages.size(), 1u);

    Make("Q")->Finish(true); // no receiver: nothing to send
}

TEST_F(ActivityTreeTest, DestroyedChildLeavesItsParent)
{
    // No explicit removal is needed first: destruction itself takes the child out of the list, and
    // the parent gets its usual callback.
    m_pA1->Destroy();
    EXPECT_EQ(TakeLog(), "A removed A1");
    EXPECT_EQ(ChildrenOf(m_pA), (std::vector<TActivity*>{m_pA2}));
}

// --- initialisation -------------------------------------------------------------------------

TEST_F(ActivityTreeTest, InitializeLinksToTheParentSetBeforeOnce)
{
    // CreateNamed leaves the instance uninitialised, unlike Make, so the parent can be set before
    // Initialize makes the link.
    TTestActivity* pLate = CreateNamed<TTestActivity>("L");
    pLate->SetParentActivity(m_pA);
    EXPECT_EQ(ChildrenOf(m_pA).size(), 2u); // only stored
    pLate->Initialize(false);
    EXPECT_EQ(ChildrenOf(m_pA), (std::vector<TActivity*>{m_pA1, m_pA2, pLate}));
    EXPECT_EQ(TakeLog(), "A added L");

    // Already listed by its parent: Initialize links nothing again.
    TTestActivity* pListed = CreateNamed<TTestActivity>("M");
    // Here the link exists before Initialize runs. A second link would list M twice under B or log
    // another "added" entry, and both are checked.
    m_pB->AddSubActivity(pListed);
    TakeLog();
    pListed->Initialize(false);
    EXPECT_EQ(ChildrenOf(m_pB), (std::vector<TActivity*>{pListed}));
    EXPECT_EQ(TakeLog(), "");
}

TEST_F(ActivityTest, ParentsThatWouldCloseACircleAreRefusedAtInitialize)
{
    TTestActivity* pX = CreateNamed<TTestActivity>("X");
    TTestActivity* pY = CreateNamed<TTestActivity>("Y");
    pX->SetParentActivity(pY);
    pY->SetParentActivity(pX);
    // X is placed under Y first, which is the one "added" entry in the log. When Y then asks to go
    // under X, Y is already X's ancestor, so the link is refused and Y drops the parent it named,
    // while X keeps its place.
    pX->Initialize(false);
    ExpectAssertions expect;
    pY->Initialize(false);
    EXPECT_EQ(expect.Expressions(), "!IsSelfOrAncestor(pActivity)");
    EXPECT_EQ(pX->GetParentActivity(), pY);
    EXPECT_EQ(pY->GetParentActivity(), nullptr);
    EXPECT_EQ(TakeLog(), "Y added X");
}

TEST_F(ActivityTest, FinishOfAnActivityNeverLinkedToItsParentOnlyForgetsIt)
{
    TTestActivity* pParent = Make("P");
    TTestActivity* pChild = CreateNamed<TTestActivity>("C");
    pChild->SetParentActivity(pParent);
    // The child names P as its parent but was never initialised, so P's list does not hold it.
    // Destroying it must not call P's removal callback, which would show as "P removed C".
    pChild->Destroy();
    EXPECT_EQ(TakeLog(), "");
    EXPECT_EQ(ChildrenOf(pParent), std::vector<TActivity*>{});
}

} // namespace
