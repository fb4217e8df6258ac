// Events, delegates and handlers over a running object model: firing order, subscriptions made
// and ended while an event fires, and either end of a subscription dying first.
#include "TAV/Core/Event.h"

#include "EventTestClasses.h"
#include "ObjectModelFixture.h"
#include "Support/AssertionCapture.h"
#include "Support/DebugOutputCapture.h"
#include "TAV/Core/Cast.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using TestSupport::DebugOutputCapture;
using TestSupport::ExpectAssertions;

using TNodes = std::vector<TTestEventNode*>;

// Gives each test one emitter and three listeners already subscribed to its ping. Tests change the
// subscriptions, or hang a callback on a listener, and then compare the order in which nodes
// logged their calls.
class EventTest : public ObjectModelTest {
protected:
    void SetUp() override
    {
        ObjectModelTest::SetUp();
        // The log is static and outlives the nodes of one test, so it has to be emptied for tests
        // that read it without calling Ping().
        TTestEventNode::s_aPingLog.clear();
        m_pEmitter = Create<TTestEventNode>();
        for (TTestEventNode*& pListener : m_apListeners) {
            pListener = Create<TTestEventNode>();
            EXPECT_NE(pListener->m_OnPing.Subscribe(&m_pEmitter->m_PingEvent), nullptr);
        }
    }

    // Fires the emitter's ping and answers who was called, in order.
    TNodes Ping()
    {
        // Emptied first so that the answer covers this firing alone. It is returned as a copy,
        // which a later firing can't change.
        TTestEventNode::s_aPingLog.clear();
        m_pEmitter->m_PingEvent.Fire(m_pEmitter);
        return TTestEventNode::s_aPingLog;
    }

    TTestEventNode* m_pEmitter = nullptr;
    // Subscribed in this order: the event calls them from the last to the first.
    TTestEventNode* m_apListeners[3] = {};
    // These are references to the array slots, bound before SetUp() fills them, so they follow
    // whatever pointer the slot holds. The array has to stay declared above them.
    TTestEventNode*& A = m_apListeners[0];
    TTestEventNode*& B = m_apListeners[1];
    TTestEventNode*& C = m_apListeners[2];
};

TEST_F(EventTest, FiresTheMostRecentSubscriberFirst)
{
    EXPECT_EQ(Ping(), (TNodes{C, B, A}));
    TTestEventNode* D = Create<TTestEventNode>();
    D->m_OnPing.Subscribe(&m_pEmitter->m_PingEvent);
    EXPECT_EQ(Ping(), (TNodes{D, C, B, A}));
}

TEST_F(EventTest, EventWithoutSubscriptionsDoesNothing)
{
    TTestEventNode* pLonely = Create<TTestEventNode>();
    EXPECT_FALSE(pLonely->m_PingEvent.HasSubscriptions());
    pLonely->m_PingEvent.Fire(pLonely);
    pLonely->m_PairEvent.Fire(pLonely, 1);
    EXPECT_TRUE(TTestEventNode::s_aPingLog.empty());
}

TEST_F(EventTest, TwoArgumentEventPassesBoth)
{
    A->m_OnPair.Subscribe(&m_pEmitter->m_PairEvent);
    // The sender is just an argument: B is passed although the emitter's event fires. B itself has
    // no subscription to the pair event, so only A records {B, -7}.
    m_pEmitter->m_PairEvent.Fire(B, -7);
    EXPECT_EQ(A->m_aPairs, (std::vector<std::pair<TTestEventNode*, int>>{{B, -7}}));
    EXPECT_TRUE(B->m_aPairs.empty());
}

TEST_F(EventTest, FindOrSubscribeKeepsOneSubscriptionPerEvent)
{
    TSubscription* pSubscription = A->m_OnPing.Find(&m_pEmitter->m_PingEvent);
    ASSERT_NE(pSubscription, nullptr);
    EXPECT_EQ(pSubscription->m_pHandler, &A->m_OnPing);
    EXPECT_EQ(pSubscription->m_pEvent, &m_pEmitter->m_PingEvent);
    // A second request returns the existing subscription instead of a new one, and a null event
    // yields null.
    EXPECT_EQ(A->m_OnPing.FindOrSubscribe(&m_pEmitter->m_PingEvent), pSubscription);
    EXPECT_EQ(A->m_OnPing.FindOrSubscribe(nullptr), nullptr);
    EXPECT_EQ(A->m_OnPing.Find(&A->m_PingEvent), nullptr);

    TSubscription* pNew = A->m_OnPing.FindOrSubscribe(&B->m_PingEvent);
    ASSERT_NE(pNew, nullptr);
    EXPECT_EQ(A->m_OnPing.FindOrSubscribe(&B->m_PingEvent), pNew);
    // A's extra subscription belongs to B's event, so the emitter still calls A once and in its
    // old place.
    EXPECT_EQ(Ping(), (TNodes{C, B, A}));
}

TEST_F(EventTest, MisuseAssertsAndChangesNothing)
{
    TTestEventNode* pOther = Create<TTestEventNode>();
    // Each case lists the assertion expressions it must raise, in order. Execution goes on after a
    // captured assertion, so one misuse can raise several.
    const struct {
        const char* pName;
        std::function<void()> fnMisuse;
        std::vector<std::string> aExpressions;
    } cases[] = {
        {"subscribing twice",
         [&] { EXPECT_EQ(A->m_OnPing.Subscribe(&m_pEmitter->m_PingEvent), nullptr); },
         {"Find(pEvent) == NULL"}},
        {"subscribing no event", [&] { EXPECT_EQ(A->m_OnPing.Subscribe(nullptr), nullptr); }, {"pEvent != NULL"}},
        {"subscribing an unbound handler",
         [&] {
             // Subscribe and FindOrSubscribe each check the object and then the method, which
             // makes four expressions for the two calls.
             TEventHandler unbound;
             EXPECT_EQ(unbound.Subscribe(&m_pEmitter->m_PingEvent), nullptr);
             EXPECT_EQ(unbound.FindOrSubscribe(&m_pEmitter->m_PingEvent), nullptr);
         },
         {"m_pObject != NULL", "m_pMethod != NULL", "m_pObject != NULL", "m_pMethod != NULL"}},
        {"unsubscribing nothing", [&] { A->m_OnPing.Unsubscribe(nullptr); }, {"pSubscription != NULL"}},
        {"unsubscribing another handler's subscription",
         [&] { A->m_OnPing.Unsubscribe(B->m_OnPing.Find(&m_pEmitter->m_PingEvent)); },
         {"pSubscription->m_pHandler == this"}},
        {"binding without object or method",
         [&] {
             // Each constructor asserts on the half that is missing, and a delegate with only one
             // half counts as unbound.
             TDelegate noObject(nullptr, PingMethod());
             TDelegate noMethod(pOther, nullptr);
             EXPECT_FALSE(noObject.IsBound());
             EXPECT_FALSE(noMethod.IsBound());
         },
         {"pObject != NULL", "pMethod != NULL"}},
        {"invoking an unbound delegate", [&] { TDelegate().Invoke(pOther); }, {"m_pObject != NULL", "m_pMethod != NULL"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pName);
        ExpectAssertions expected;
        c.fnMisuse();
        std::vector<std::string> aSeen;
        for (const auto& assertion : expected.Captured())
            aSeen.push_back(assertion.sExpression);
        EXPECT_EQ(aSeen, c.aExpressions);
        // A refused call must leave the emitter's subscriptions and their order as they were.
        EXPECT_EQ(Ping(), (TNodes{C, B, A}));
    }
}

TEST_F(EventTest, HandlerLeavingDuringItsOwnCallLetsTheOthersBeCalled)
{
    // B removes the very subscription the walk is standing on. The walk still has to reach A, and
    // B is gone only from the next firing.
    B->m_fnOnPing = [&](TTestEventNode*) { B->m_OnPing.Unsubscribe(B->m_OnPing.Find(&m_pEmitter->m_PingEvent)); };
    EXPECT_EQ(Ping(), (TNodes{C, B, A}));
    EXPECT_EQ(Ping(), (TNodes{C, A}));
}

TEST_F(EventTest, HandlerEndingOtherSubscriptionsDuringAFiring)
{
    // The numbers index m_apListeners: 0 is A, 1 is B and 2 is C, called in the order 2, 1, 0.
    // Ending {1} from C's call, for example, leaves only A to follow, so the log reads C, A.
    const struct {
        const char* pName;
        // C, called first, ends these subscriptions.
        std::vector<int> aEnded;
        std::vector<int> aCalledAfterC;
    } cases[] = {
        {"the next one", {1}, {0}},
        {"the last one", {0}, {1}},
        {"all the others", {1, 0}, {}},
        {"its own and the next", {2, 1}, {0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pName);
        // In the first case all three are still subscribed from SetUp() and this changes nothing;
        // later cases subscribe them anew.
        for (TTestEventNode* pListener : m_apListeners)
            pListener->m_OnPing.FindOrSubscribe(&m_pEmitter->m_PingEvent);
        C->m_fnOnPing = [&](TTestEventNode*) {
            for (int iEnded : c.aEnded)
                m_apListeners[iEnded]->m_OnPing.UnsubscribeAll();
        };
        TNodes expected = {C};
        for (int iCalled : c.aCalledAfterC)
            expected.push_back(m_apListeners[iCalled]);
        EXPECT_EQ(Ping(), expected);
        // The next case subscribes the three again, in their order.
        C->m_fnOnPing = nullptr;
        // Listeners that are still subscribed have to leave too, or they would keep their old
        // places. After the first case only B would be added again, and the order would become B,
        // C, A.
        for (TTestEventNode* pListener : m_apListeners)
            pListener->m_OnPing.UnsubscribeAll();
    }
}

TEST_F(EventTest, SubscriptionsMadeDuringAFiringWaitForTheNext)
{
    TTestEventNode* D = Create<TTestEventNode>();
    // B subscribes D, and C leaves and comes back: neither is called twice, D not yet.
    B->m_fnOnPing = [&](TTestEventNode*) { D->m_OnPing.FindOrSubscribe(&m_pEmitter->m_PingEvent); };
    // C's new subscription goes to the front, behind the point the walk has reached, so C isn't
    // called a second time.
    C->m_fnOnPing = [&](TTestEventNode*) {
        C->m_OnPing.UnsubscribeAll();
        C->m_OnPing.Subscribe(&m_pEmitter->m_PingEvent);
    };
    EXPECT_EQ(Ping(), (TNodes{C, B, A}));
    // C came back before B subscribed D, so D is now the most recent and C follows it.
    EXPECT_EQ(Ping(), (TNodes{D, C, B, A}));
}

TEST_F(EventTest, FiringAgainFromAHandlerNestsTheWalks)
{
    // C ends B's subscription and fires again; the inner walk and the outer both pass B over.
    bool bFired = false;
    // The flag stops the recursion: the inner firing calls C again, and that call returns at once.
    C->m_fnOnPing = [&](TTestEventNode* pSender) {
        if (bFired)
            return;
        bFired = true;
        B->m_OnPing.UnsubscribeAll();
        pSender->m_PingEvent.Fire(pSender);
    };
    // The outer walk logs C, the inner one logs C and A, and then the outer one resumes with A.
    EXPECT_EQ(Ping(), (TNodes{C, C, A, A}));
}

TEST_F(EventTest, DestroyingEitherEndEndsTheSubscription)
{
    TTestEventNode* pSecondEmitter = Create<TTestEventNode>();
    // A now listens to two events, so its death has to remove a subscription from each of them.
    A->m_OnPing.Subscribe(&pSecondEmitter->m_PingEvent);

    // The handler's owner dies: the events lose its subscriptions.
    A->Destroy();
    EXPECT_EQ(Ping(), (TNodes{C, B}));
    EXPECT_FALSE(pSecondEmitter->m_PingEvent.HasSubscriptions());

    // The event's owner dies: the handlers lose their subscriptions.
    m_pEmitter->Destroy();
    m_pEmitter = nullptr;
    EXPECT_TRUE(B->m_OnPing.GetSubscriptions().IsEmpty());
    EXPECT_TRUE(C->m_OnPing.GetSubscriptions().IsEmpty());
    TTestEventNode::s_aPingLog.clear();
    // The second emitter's only subscriber was A, so this firing must reach nobody.
    pSecondEmitter->m_PingEvent.Fire(pSecondEmitter);
    EXPECT_TRUE(TTestEventNode::s_aPingLog.empty());
}

TEST_F(EventTest, OwnersDyingDuringAFiring)
{
    // Roles: 0 the event's owner, then the handlers' owners in calling order.
    enum { EMITTER, FIRST, NEXT, LAST };
    // When the next handler's owner dies, the walk skips it and still calls the last. When the
    // event's owner dies, the walk has to stop after the first handler, because the event it was
    // walking has gone with its owner.
    const struct {
        const char* pName;
        // Whom the first handler destroys while it is called.
        int iVictim;
        std::vector<int> aCalled;
    } cases[] = {
        {"the next handler's owner", NEXT, {FIRST, LAST}},
        {"the event's owner", EMITTER, {FIRST}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pName);
        TTestEventNode* apRoles[4];
        for (TTestEventNode*& pRole : apRoles)
            pRole = Create<TTestEventNode>();
        // Subscribed in reverse, since the most recent subscriber is called first.
        for (int iRole : {LAST, NEXT, FIRST})
            apRoles[iRole]->m_OnPing.Subscribe(&apRoles[EMITTER]->m_PingEvent);
        apRoles[FIRST]->m_fnOnPing = [&](TTestEventNode*) { apRoles[c.iVictim]->Destroy(); };

        TTestEventNode::s_aPingLog.clear();
        apRoles[EMITTER]->m_PingEvent.Fire(apRoles[EMITTER]);
        TNodes expected;
        for (int iRole : c.aCalled)
            expected.push_back(apRoles[iRole]);
        EXPECT_EQ(TTestEventNode::s_aPingLog, expected);
        if (c.iVictim == EMITTER) {
            // The last handler was never called, yet its subscription must have ended with the
            // event.
            EXPECT_TRUE(apRoles[LAST]->m_OnPing.GetSubscriptions().IsEmpty());
        }
        // The victim is already destroyed and must not be destroyed again.
        for (TTestEventNode* pRole : apRoles)
            if (pRole != apRoles[c.iVictim])
                pRole->Destroy();
    }
}

TEST_F(EventTest, DelegateOfADeadObjectIsPassedOver)
{
    // This handler lives on the stack rather than inside a node, so A's death doesn't take it
    // along. Its delegate goes on referring to the dead object, which is why A->Destroy() reports
    // an outside reference.
    TEventHandler handler(A, PingMethod());
    handler.Subscribe(&m_pEmitter->m_PingEvent);
    {
        DebugOutputCapture output;
        A->Destroy();
        EXPECT_NE(output.Text().find("is still referenced from outside every instance"), std::string::npos);
    }
    // Bound means that an object and a method were set; callable also needs the object to be
    // alive.
    EXPECT_TRUE(handler.GetDelegate().IsBound());
    EXPECT_FALSE(handler.GetDelegate().IsCallable());
    EXPECT_EQ(Ping(), (TNodes{C, B}));
    {
        ExpectAssertions expected;
        // Firing passes a dead object over silently, but invoking the delegate directly asserts.
        handler.GetDelegate().Invoke(m_pEmitter);
        EXPECT_EQ(expected.Expressions(), "m_pSubject != NULL && m_pSubject != TAV_INVALID_PTR");
    }
}

TEST_F(EventTest, ResetEndsTheSubscriptionsAndUnbinds)
{
    A->m_OnPing.Subscribe(&B->m_PingEvent);
    A->m_OnPing.Reset();
    EXPECT_TRUE(A->m_OnPing.GetSubscriptions().IsEmpty());
    EXPECT_FALSE(A->m_OnPing.GetDelegate().IsBound());
    EXPECT_EQ(A->m_OnPing.GetDelegate().GetObject(), nullptr);
    EXPECT_FALSE(B->m_PingEvent.HasSubscriptions());
    EXPECT_EQ(Ping(), (TNodes{C, B}));

    // Bound again, to a method of another class with the same signature.
    TTestEventOther* pOther = Create<TTestEventOther>();
    A->m_OnPing.GetDelegate().Bind(pOther, OtherMethod());
    A->m_OnPing.Subscribe(&m_pEmitter->m_PingEvent);
    // A's handler now calls pOther, which counts its calls and doesn't write to the ping log. The
    // log therefore shows only C and B.
    EXPECT_EQ(Ping(), (TNodes{C, B}));
    EXPECT_EQ(pOther->m_nCalls, 1);
    A->m_OnPing.Reset();
}

TEST_F(EventTest, EventIsRefableButNoInstance)
{
    TEventBase* pEvent = &A->m_PingEvent;
    EXPECT_EQ(pEvent->GetInstance(), nullptr);
    // Going up to IRefable first hides the static type, so the cast back has to rely on what the
    // event answers about itself.
    EXPECT_EQ(Cast<TEventBase>(static_cast<IRefable*>(pEvent)), pEvent);
    EXPECT_EQ(pEvent->QueryInterface(ID_IGeneric), pEvent);
    EXPECT_EQ(pEvent->QueryInterface(ID_TInstance), nullptr);
    EXPECT_EQ(Cast<TInstance>(static_cast<IRefable*>(pEvent)), nullptr);
}

} // namespace
