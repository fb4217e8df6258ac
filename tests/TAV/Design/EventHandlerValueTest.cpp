// Delegates and event handlers written and read as named values, through an archive in memory.
#include "TAV/Design/EventHandlerValue.h"

#include "TAV/Core/EventTestClasses.h"
#include "TAV/Core/MemoryArchive.h"
#include "TAV/Core/ObjectModelFixture.h"
#include "TAV/Design/IdProperty.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using TestSupport::ArchiveNode;
using TestSupport::MemoryArchiveReader;
using TestSupport::MemoryArchiveWriter;

// Writes delegates and event handlers into an in-memory archive tree and reads them back,
// comparing the tree's text, the reader's error list and the handler's resulting binding and
// subscriptions. SetUp creates three named nodes of one class and one object of another, and
// archive texts refer to them by name, as in REF:Alpha. A handler's entry holds a Delegate, with
// object and method, and a list of Subscriptions. The later tests take two classes whose virtual
// handlers compare equal as method values, where only the object's class can tell which method is
// meant.
class EventHandlerValueTest : public ObjectModelTest {
protected:
    void SetUp() override
    {
        ObjectModelTest::SetUp();
        // The expected texts name their objects, so ids must be written as names; in number mode
        // REF:Alpha would come out as a hexadecimal id.
        g_bWriteIdsAsNumbers = false;
        m_pAlpha = CreateNamed<TTestEventNode>("Alpha");
        m_pBeta = CreateNamed<TTestEventNode>("Beta");
        m_pGamma = CreateNamed<TTestEventNode>("Gamma");
        m_pOther = CreateNamed<TTestEventOther>("Other");
    }

    void TearDown() override
    {
        // The flag is global and outlives the fixture, so it goes back to numbers for the tests
        // that follow.
        g_bWriteIdsAsNumbers = true;
        ObjectModelTest::TearDown();
    }

    // The entry is called OnPing whichever handler is passed, so a pair handler's text starts with
    // OnPing as well.
    static std::string Written(TEventHandler& handler)
    {
        ArchiveNode root;
        MemoryArchiveWriter writer(root);
        WriteNamedValue(&writer, "OnPing", handler);
        return root.Text();
    }

    TTestEventNode* m_pAlpha = nullptr;
    TTestEventNode* m_pBeta = nullptr;
    TTestEventNode* m_pGamma = nullptr;
    TTestEventOther* m_pOther = nullptr;
};

TEST_F(EventHandlerValueTest, WritesTheDelegateAndTheSubscriptionsMostRecentFirst)
{
    m_pAlpha->m_OnPing.Subscribe(&m_pBeta->m_PingEvent);
    // Gamma is subscribed last and therefore written first.
    m_pAlpha->m_OnPing.Subscribe(&m_pGamma->m_PingEvent);
    EXPECT_EQ(Written(m_pAlpha->m_OnPing), "OnPing\n"
                                           "  Delegate\n"
                                           "    Object=REF:Alpha\n"
                                           "    Method=TTestEventNode.OnPing\n"
                                           "  Subscriptions\n"
                                           "    Event=REF:Gamma;TTestEventNode.PingEvent\n"
                                           "    Event=REF:Beta;TTestEventNode.PingEvent\n");

    // In number mode the same references become a dollar sign and eight hexadecimal digits. The
    // ids are given out at run time, so the expected text is put together from GetId.
    g_bWriteIdsAsNumbers = true;
    m_pAlpha->m_OnPing.UnsubscribeAll();
    m_pAlpha->m_OnPing.Subscribe(&m_pBeta->m_PairEvent);
    char sAlpha[16];
    char sBeta[16];
    std::snprintf(sAlpha, sizeof(sAlpha), "$%08X", m_pAlpha->GetId());
    std::snprintf(sBeta, sizeof(sBeta), "$%08X", m_pBeta->GetId());
    EXPECT_EQ(Written(m_pAlpha->m_OnPing), std::string("OnPing\n  Delegate\n    Object=REF:") + sAlpha +
                                               "\n    Method=TTestEventNode.OnPing\n  Subscriptions\n    Event=REF:" +
                                               sBeta + ";TTestEventNode.PairEvent\n");
}

TEST_F(EventHandlerValueTest, WritesAnUnboundOrDeadDelegateAsNull)
{
    TEventHandler unbound;
    EXPECT_EQ(Written(unbound), "OnPing\n  Delegate=NULL\n");

    // The delegate was bound to a live object that is then destroyed; it must be written like one
    // that was never bound, without a reference to the dead object.
    TTestEventNode* pGone = Create<TTestEventNode>();
    TEventHandler orphan(pGone, PingMethod());
    pGone->Destroy();
    EXPECT_EQ(Written(orphan), "OnPing\n  Delegate=NULL\n");
}

TEST_F(EventHandlerValueTest, ReadBackHoldsTheSubscriptionsInReverseOrder)
{
    m_pAlpha->m_OnPing.Subscribe(&m_pBeta->m_PingEvent);
    m_pAlpha->m_OnPing.Subscribe(&m_pGamma->m_PingEvent);
    ArchiveNode root;
    MemoryArchiveWriter writer(root);
    WriteNamedValue(&writer, "OnPing", m_pAlpha->m_OnPing);

    TEventHandler handler;
    MemoryArchiveReader reader(root);
    // The entry was written as "OnPing", so this also shows that names are looked up without
    // regard to case.
    EXPECT_TRUE(ReadNamedValue(&reader, "onping", handler));
    EXPECT_TRUE(reader.m_Errors.empty());
    EXPECT_EQ(handler.GetDelegate().GetObject(), m_pAlpha);
    EXPECT_EQ(handler.GetDelegate().GetMethod(), PingMethod());
    // The archive lists Gamma, then Beta, and reading subscribes in that order. Beta is thus the
    // most recent and comes first, while the original handler had Gamma first.
    EXPECT_EQ(EventsOf(handler), (std::vector<TEventBase*>{&m_pBeta->m_PingEvent, &m_pGamma->m_PingEvent}));
}

// The handler under test starts bound to Beta's OnPing and subscribed to Alpha's ping.
TEST_F(EventHandlerValueTest, ReadingAHandler)
{
    using V = ArchiveNode;
    const V delegateOfGamma = V::Group("Delegate", {V::Value("Object", "REF:Gamma"), V::Value("Method", "TTestEventNode.OnPing")});
    // Makes one Event value for each text and passes the texts on unchanged, so a case can also
    // hold "NULL", an empty text or an unknown field.
    const auto subscriptions = [](std::vector<std::string> aEvents) {
        std::vector<V> items;
        for (const std::string& sEvent : aEvents)
            items.push_back(V::Value("Event", sEvent));
        return V::Group("Subscriptions", items);
    };
    // The values index apObjects and apMethods below, so the three must keep the same order.
    enum EBinding { BETA, GAMMA, OTHER, UNBOUND };
    // An entry that is present ends the old subscription to Alpha, even when it has no members or
    // its delegate fails. A delegate that cannot be read leaves the binding to Beta, while NULL
    // removes it. Among the events, NULL is skipped silently, a repeated event counts once, and
    // one of the wrong kind is reported and passed over; an unknown field or an empty text is
    // reported and ends the list.
    const struct {
        const char* pName;
        std::vector<V> handlerMembers;
        // False leaves the archive empty; the read then returns false and the handler keeps both
        // its binding and its subscription.
        bool bPresent;
        EBinding eBinding;
        std::vector<std::string> aEvents; // the subscribed nodes' names, most recent first
        std::vector<std::string> aErrors;
    } cases[] = {
        {"absent", {}, false, BETA, {"Alpha"}, {}},
        {"no members: the old subscriptions end", {}, true, BETA, {}, {}},
        {"unbound by null", {V::Value("Delegate", "null")}, true, UNBOUND, {}, {}},
        {"another value text keeps the delegate", {V::Value("Delegate", "Gamma")}, true, BETA, {}, {}},
        {"bound anew", {delegateOfGamma, subscriptions({"REF:Alpha;TTestEventNode.PingEvent"})}, true, GAMMA, {"Alpha"}, {}},
        {"bound to another class's object and method",
         {V::Group("Delegate", {V::Value("Object", "REF:Other"), V::Value("Method", "TTestEventOther.OnOther")})},
         true, OTHER, {}, {}},
        {"a method that the object's class lacks",
         {V::Group("Delegate", {V::Value("Object", "REF:Gamma"), V::Value("Method", "TTestEventOther.OnOther")})},
         true, BETA, {}, {"\"TTestEventOther.OnOther\" is not a method of TTestEventNode"}},
        {"a delegate map without its method",
         {V::Group("Delegate", {V::Value("Object", "REF:Gamma")})}, true, BETA, {}, {}},
        {"an object that does not exist",
         {V::Group("Delegate", {V::Value("Object", "REF:Nobody"), V::Value("Method", "TTestEventNode.OnPing")})},
         true, BETA, {}, {"REF:Nobody names no instance"}},
        {"a NULL object unbinds",
         {V::Group("Delegate", {V::Value("Object", "NULL"), V::Value("Method", "TTestEventNode.OnPing")})},
         true, UNBOUND, {}, {}},
        {"events in order, one twice, one NULL",
         {subscriptions({"REF:Alpha;TTestEventNode.PingEvent", "NULL", "REF:Gamma;TTestEventNode.PingEvent",
                         "REF:Alpha;TTestEventNode.PingEvent"})},
         true, BETA, {"Gamma", "Alpha"}, {}},
        {"a text that is no field ends the list",
         {subscriptions({"REF:Gamma;TTestEventNode.PingEvent", "REF:Gamma;TTestEventNode.NoSuchEvent",
                         "REF:Alpha;TTestEventNode.PingEvent"})},
         true, BETA, {"Gamma"}, {"\"REF:Gamma;TTestEventNode.NoSuchEvent\" is not a valid property value"}},
        {"an empty event is named and ends the list",
         {subscriptions({"REF:Gamma;TTestEventNode.PingEvent", "", "REF:Alpha;TTestEventNode.PingEvent"})}, true, BETA,
         {"Gamma"}, {"the subscription names no event"}},
        {"an event of another kind is refused and the list goes on",
         {subscriptions({"REF:Gamma;TTestEventNode.PairEvent", "REF:Alpha;TTestEventNode.PingEvent"})}, true, BETA,
         {"Alpha"},
         {"\"REF:Gamma;TTestEventNode.PairEvent\" passes (TTestEventNode*, int), but TTestEventNode.OnPing takes "
          "(TTestEventNode*); it is not subscribed"}},
        {"events for an unbound handler",
         {V::Value("Delegate", "NULL"), subscriptions({"REF:Gamma;TTestEventNode.PingEvent"})}, true, UNBOUND, {},
         {"\"REF:Gamma;TTestEventNode.PingEvent\" cannot be subscribed: the handler is not bound"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pName);
        // Each case gets a fresh handler, because reading changes both the binding and the
        // subscriptions.
        TEventHandler handler(m_pBeta, PingMethod());
        handler.Subscribe(&m_pAlpha->m_PingEvent);
        ArchiveNode root;
        if (c.bPresent)
            root.children.push_back(V::Group("OnPing", c.handlerMembers));
        MemoryArchiveReader reader(root);

        // The result tells only whether the entry was found. Errors inside it still give true and
        // show up in m_Errors alone.
        EXPECT_EQ(ReadNamedValue(&reader, "OnPing", handler), c.bPresent);
        EXPECT_EQ(reader.m_Errors, c.aErrors);
        // Beta and Gamma are of one class and share a method, so only the object tells those two
        // bindings apart.
        const TInstance* apObjects[] = {m_pBeta, m_pGamma, m_pOther, nullptr};
        const TMethod apMethods[] = {PingMethod(), PingMethod(), OtherMethod(), nullptr};
        EXPECT_EQ(handler.GetDelegate().GetObject(), apObjects[c.eBinding]);
        EXPECT_EQ(handler.GetDelegate().GetMethod(), apMethods[c.eBinding]);
        std::vector<TEventBase*> aExpected;
        // Any name but "Alpha" stands for Gamma here, so a case that expects another node's event
        // needs this mapping extended.
        for (const std::string& sNode : c.aEvents)
            aExpected.push_back(&(sNode == "Alpha" ? m_pAlpha : m_pGamma)->m_PingEvent);
        EXPECT_EQ(EventsOf(handler), aExpected);
    }
}

// The two classes' handlers share one erased value, their slot in the virtual table; each is
// judged and named by the entry of its own class.
TEST_F(EventHandlerValueTest, AVirtualHandlerIsJudgedByItsOwnClass)
{
    // If the two method values differed, a plain comparison could tell the handlers apart and the
    // cases below would prove nothing.
    ASSERT_EQ(VirtualPingMethod(), VirtualPairMethod()) << "the fixture needs two handlers in one slot";
    using V = ArchiveNode;
    const struct {
        const char* pName;
        bool bPairHandler;
        const char* pEvent;
        std::vector<std::string> aErrors;
    } cases[] = {
        {"ping handler, ping event", false, "REF:Gamma;TTestEventNode.PingEvent", {}},
        {"ping handler, pair event", false, "REF:Gamma;TTestEventNode.PairEvent",
         {"\"REF:Gamma;TTestEventNode.PairEvent\" passes (TTestEventNode*, int), but TTestVirtualPing.OnPing takes "
          "(TTestEventNode*); it is not subscribed"}},
        {"pair handler, pair event", true, "REF:Gamma;TTestEventNode.PairEvent", {}},
        {"pair handler, ping event", true, "REF:Gamma;TTestEventNode.PingEvent",
         {"\"REF:Gamma;TTestEventNode.PingEvent\" passes (TTestEventNode*), but TTestVirtualPair.OnPair takes "
          "(TTestEventNode*, int); it is not subscribed"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pName);
        // New receivers for each case start with empty records, so the calls compared below come
        // from this case alone.
        TTestVirtualPing* pPing = Create<TTestVirtualPing>();
        TTestVirtualPair* pPair = Create<TTestVirtualPair>();
        TEventHandler& handler = c.bPairHandler ? pPair->m_OnPair : pPing->m_OnPing;
        ArchiveNode root;
        // The entry has no Delegate, so the handler keeps the binding it was created with, and
        // that binding decides which event it accepts.
        root.children.push_back(V::Group("Handler", {V::Group("Subscriptions", {V::Value("Event", c.pEvent)})}));
        MemoryArchiveReader reader(root);
        EXPECT_TRUE(ReadNamedValue(&reader, "Handler", handler));
        EXPECT_EQ(reader.m_Errors, c.aErrors);

        // Each handler hears only the event of its kind, with that event's arguments.
        m_pGamma->m_PingEvent.Fire(m_pGamma);
        // Both events are fired in every case, so a handler wrongly subscribed to the other kind
        // would leave a record. The 7 must arrive as the pair's second argument.
        m_pGamma->m_PairEvent.Fire(m_pGamma, 7);
        using TPairs = std::vector<std::pair<TTestEventNode*, int>>;
        // In this table a case without errors is one whose event was subscribed; in the others
        // both records must stay empty.
        const bool bHeard = c.aErrors.empty();
        EXPECT_EQ(pPing->m_aPings, (bHeard && !c.bPairHandler ? std::vector<TTestEventNode*>{m_pGamma}
                                                              : std::vector<TTestEventNode*>{}));
        EXPECT_EQ(pPair->m_aPairs, (bHeard && c.bPairHandler ? TPairs{{m_pGamma, 7}} : TPairs{}));
        pPing->Destroy();
        pPair->Destroy();
    }
}

TEST_F(EventHandlerValueTest, AVirtualHandlerIsNamedByItsOwnClass)
{
    TTestVirtualPing* pPing = CreateNamed<TTestVirtualPing>("Ping");
    TTestVirtualPair* pPair = CreateNamed<TTestVirtualPair>("Pair");
    EXPECT_EQ(Written(pPing->m_OnPing),
              "OnPing\n  Delegate\n    Object=REF:Ping\n    Method=TTestVirtualPing.OnPing\n");
    // The method value equals that of the ping handler, so the name can come out right only if it
    // is looked up through the object's own class.
    EXPECT_EQ(Written(pPair->m_OnPair),
              "OnPing\n  Delegate\n    Object=REF:Pair\n    Method=TTestVirtualPair.OnPair\n");

    // The other class's method of the same slot is not the object's.
    using V = ArchiveNode;
    // The named method has the same value as Pair's own OnPair, so comparing values would accept
    // it; the read must refuse it because the name belongs to another class.
    ArchiveNode root;
    root.children.push_back(
        V::Group("Delegate", {V::Value("Object", "REF:Pair"), V::Value("Method", "TTestVirtualPing.OnPing")}));
    MemoryArchiveReader reader(root);
    TDelegate delegate;
    // A delegate read by itself returns false on such an error, unlike a handler, whose read
    // returns true and only records it.
    EXPECT_FALSE(ReadNamedValue(&reader, "Delegate", delegate));
    EXPECT_EQ(reader.m_Errors,
              std::vector<std::string>{"\"TTestVirtualPing.OnPing\" is not a method of TTestVirtualPair"});
    EXPECT_FALSE(delegate.IsBound());
}

} // namespace
