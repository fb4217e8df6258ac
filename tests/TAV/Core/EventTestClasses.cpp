/*
 * Registers the reflected test classes and defines what their nodes do when called, initialized or
 * saved. The method tables are the single source of the handlers' method values: the accessor
 * functions read them from fixed rows, and the constructors bind each handler through those
 * accessors. A handler's method is therefore the same value as the one in its class's table. Node
 * pings go to one static log shared by all nodes, which is how tests see the calling order.
 */
#include "EventTestClasses.h"

#include "TAV/Core/CookieList.h"
#include "TAV/Core/EventKind.h"
#include "TAV/Core/FastCast.h"
#include "TAV/Core/SnapshotValues.h"

std::vector<TTestEventNode*> TTestEventNode::s_aPingLog;

namespace {

// Row order matters: PingMethod() reads row 0 and PairMethod() row 1. The tables are handed over
// without a count, so the row of nulls marks the end.
const TMethodEntry s_aNodeMethods[] = {
    MethodEntry("OnPing", "MPing", &TTestEventNode::OnPing),
    MethodEntry("OnPair", "MPair", &TTestEventNode::OnPair),
    {nullptr, nullptr, nullptr, nullptr},
};

const TFieldEntry s_aNodeFields[] = {
    EventFieldEntry("PingEvent", &TTestEventNode::m_PingEvent),
    EventFieldEntry("PairEvent", &TTestEventNode::m_PairEvent),
    {nullptr, nullptr, 0},
};

const TMethodEntry s_aOtherMethods[] = {
    MethodEntry("OnOther", "MPing", &TTestEventOther::OnOther),
    {nullptr, nullptr, nullptr, nullptr},
};

const TMethodEntry s_aVirtualPingMethods[] = {
    MethodEntry("OnPing", "MPing", &TTestVirtualPing::OnPing),
    {nullptr, nullptr, nullptr, nullptr},
};

const TMethodEntry s_aVirtualPairMethods[] = {
    MethodEntry("OnPair", "MPair", &TTestVirtualPair::OnPair),
    {nullptr, nullptr, nullptr, nullptr},
};

} // namespace

TAV_IMPLEMENT_CLASS_WITH_TABLES(TTestEventNode, TInstance, FACTORY_PRIORITY_SCENE_NODE, 1, s_aNodeMethods, s_aNodeFields);
TAV_IMPLEMENT_CLASS_WITH_TABLES(TTestEventOther, TInstance, FACTORY_PRIORITY_DATA, 1, s_aOtherMethods, nullptr);
TAV_IMPLEMENT_CLASS_WITH_TABLES(TTestVirtualPing, TInstance, FACTORY_PRIORITY_DATA, 1, s_aVirtualPingMethods, nullptr);
TAV_IMPLEMENT_CLASS_WITH_TABLES(TTestVirtualPair, TInstance, FACTORY_PRIORITY_DATA, 1, s_aVirtualPairMethods, nullptr);

std::vector<TEventBase*> EventsOf(TEventHandler& handler)
{
    std::vector<TEventBase*> aEvents;
    // Next() both advances and tells whether there is an entry, so it has to run before the first
    // Get().
    for (TEventHandler::TIterator it(handler.GetSubscriptions()); it.Next();)
        aEvents.push_back(it.Get()->m_pEvent);
    return aEvents;
}

TMethod PingMethod() { return s_aNodeMethods[0].m_pMethod; }
TMethod PairMethod() { return s_aNodeMethods[1].m_pMethod; }
TMethod OtherMethod() { return s_aOtherMethods[0].m_pMethod; }
TMethod VirtualPingMethod() { return s_aVirtualPingMethods[0].m_pMethod; }
TMethod VirtualPairMethod() { return s_aVirtualPairMethods[0].m_pMethod; }

TTestVirtualPing::TTestVirtualPing() : m_OnPing(this, VirtualPingMethod()) {}

TTestVirtualPair::TTestVirtualPair() : m_OnPair(this, VirtualPairMethod()) {}

TTestEventNode::TTestEventNode() : m_OnPing(this, PingMethod()), m_OnPair(this, PairMethod()) {}

void TTestEventNode::OnPing(TTestEventNode* pSender)
{
    // Logged before the callback, which may fire the event again or destroy nodes; nested calls
    // then appear after the call that caused them.
    s_aPingLog.push_back(this);
    // Calling an empty std::function throws, so nodes without a callback stop here.
    if (m_fnOnPing)
        m_fnOnPing(pSender);
}

void TTestEventNode::OnPair(TTestEventNode* pSender, int nValue) { m_aPairs.emplace_back(pSender, nValue); }

void TTestEventNode::Initialize(bool bPropertiesRead)
{
    TInstance::Initialize(bPropertiesRead);
    ++m_nInitializations;
}

void TTestEventNode::CollectCookies(TCookieList* pCookies)
{
    TInstance::CollectCookies(pCookies);
    pCookies->Add(&m_PingEvent);
    pCookies->Add(&m_PairEvent);
}

// ReadSnapshot() takes the values back in exactly this order, so a new field has to be added at
// the same place in both. The initialization count, the received pairs and the callback are not
// saved.
void TTestEventNode::WriteSnapshot(TSnapshot* pSnapshot)
{
    TInstance::WriteSnapshot(pSnapshot);
    SnapshotWrite(pSnapshot, m_OnPing);
    SnapshotWrite(pSnapshot, m_OnPair);
    SnapshotWrite(pSnapshot, m_pPeer);
    SnapshotWrite(pSnapshot, m_nValue);
    SnapshotWrite(pSnapshot, m_nFlags);
    SnapshotWrite(pSnapshot, m_fValue);
    SnapshotWrite(pSnapshot, m_vValue);
    SnapshotWrite(pSnapshot, m_bValue);
    pSnapshot->WriteString(m_sText);
}

// Members that WriteSnapshot() leaves out keep their present values here.
void TTestEventNode::ReadSnapshot(TSnapshot* pSnapshot)
{
    TInstance::ReadSnapshot(pSnapshot);
    SnapshotRead(pSnapshot, m_OnPing);
    SnapshotRead(pSnapshot, m_OnPair);
    SnapshotRead(pSnapshot, m_pPeer);
    SnapshotRead(pSnapshot, m_nValue);
    SnapshotRead(pSnapshot, m_nFlags);
    SnapshotRead(pSnapshot, m_fValue);
    SnapshotRead(pSnapshot, m_vValue);
    SnapshotRead(pSnapshot, m_bValue);
    pSnapshot->ReadString(m_sText);
}
