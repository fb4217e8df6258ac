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

class EventHandlerValueTest : public ObjectModelTest {
protected:
    void SetUp() override
    {
        ObjectModelTest::SetUp();
        g_bWriteIdsAsNumbers = false;
        m_pAlpha = CreateNamed<TTestEventNode>("Alpha");
        m_pBeta = CreateNamed<TTestEventNode>("Beta");
        m_pGamma = CreateNamed<TTestEventNode>("Gamma");
        m_pOther = CreateNamed<TTestEventOther>("Other");
    }

    void TearDown() override
    {
        g_bWriteIdsAsNumbers = true;
        ObjectModelTest::TearDown();
    }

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
    m_pAlpha->m_OnPing.Subscribe(&m_pGamma->m_PingEvent);
    EXPECT_EQ(Written(m_pAlpha->m_OnPing), "OnPing\n"
                                           "  Delegate\n"
                                           "    Object=REF:Alpha\n"
                                           "    Method=TTestEventNode.OnPing\n"
                                           "  Subscriptions\n"
                                           "    Event=REF:Gamma;TTestEventNode.PingEvent\n"
                                           "    Event=REF:Beta;TTestEventNode.PingEvent\n");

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
    EXPECT_TRUE(ReadNamedValue(&reader, "onping", handler));
    EXPECT_TRUE(reader.m_Errors.empty());
    EXPECT_EQ(handler.GetDelegate().GetObject(), m_pAlpha);
    EXPECT_EQ(handler.GetDelegate().GetMethod(), PingMethod());
    EXPECT_EQ(EventsOf(handler), (std::vector<TEventBase*>{&m_pBeta->m_PingEvent, &m_pGamma->m_PingEvent}));
}

// The handler under test starts bound to Beta's OnPing and subscribed to Alpha's ping.
TEST_F(EventHandlerValueTest, ReadingAHandler)
{
    using V = ArchiveNode;
    const V delegateOfGamma = V::Group("Delegate", {V::Value("Object", "REF:Gamma"), V::Value("Method", "TTestEventNode.OnPing")});
    const auto subscriptions = [](std::vector<std::string> aEvents) {
        std::vector<V> items;
        for (const std::string& sEvent : aEvents)
            items.push_back(V::Value("Event", sEvent));
        return V::Group("Subscriptions", items);
    };
    enum EBinding { BETA, GAMMA, OTHER, UNBOUND };
    const struct {
        const char* pName;
        std::vector<V> handlerMembers;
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
         true, BETA, {}, {}},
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
        TEventHandler handler(m_pBeta, PingMethod());
        handler.Subscribe(&m_pAlpha->m_PingEvent);
        ArchiveNode root;
        if (c.bPresent)
            root.children.push_back(V::Group("OnPing", c.handlerMembers));
        MemoryArchiveReader reader(root);

        EXPECT_EQ(ReadNamedValue(&reader, "OnPing", handler), c.bPresent);
        EXPECT_EQ(reader.m_Errors, c.aErrors);
        const TInstance* apObjects[] = {m_pBeta, m_pGamma, m_pOther, nullptr};
        const TMethod apMethods[] = {PingMethod(), PingMethod(), OtherMethod(), nullptr};
        EXPECT_EQ(handler.GetDelegate().GetObject(), apObjects[c.eBinding]);
        EXPECT_EQ(handler.GetDelegate().GetMethod(), apMethods[c.eBinding]);
        std::vector<TEventBase*> aExpected;
        for (const std::string& sNode : c.aEvents)
            aExpected.push_back(&(sNode == "Alpha" ? m_pAlpha : m_pGamma)->m_PingEvent);
        EXPECT_EQ(EventsOf(handler), aExpected);
    }
}

} // namespace
