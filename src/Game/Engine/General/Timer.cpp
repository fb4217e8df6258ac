/*
 * Keeps a waiting timer as a node in its clock's list, sorted by due time, and the link itself is
 * the running state. Start inserts the node; Stop, Fire and the destructor all remove it through
 * one routine, which also corrects the clock walks in progress. These walks are shared through a
 * static chain.
 */
#include "Game/Engine/General/Timer.h"

#include "Game/Engine/General/Clock.h"
#include "TAV/Core/CookieList.h"
#include "TAV/Core/EventKind.h"
#include "TAV/Core/FastCast.h"
#include "TAV/Design/FieldExchange.h"
#include "TAV/Design/PropertyBlock.h"

namespace {

const TFieldEntry s_aTimerFields[] = {
    EventFieldEntry("ElapsedEvent", &TTimer::m_ElapsedEvent),
    {nullptr, nullptr, 0},
};

} // namespace

TAV_IMPLEMENT_CLASS_WITH_TABLES(TTimer, TInstance, FACTORY_PRIORITY_DATA, 8, nullptr, s_aTimerFields);
TAV_IMPLEMENT_FIELDS(TTimer, TInstance);

TAV_PROPERTIES(TTimer) {
    TAV_PROPERTY(POINTER, "Clock", GetClock);
    TAV_PROPERTY(REAL, "Interval", GetInterval, SetInterval);
    TAV_PROPERTY(INTEGER, "ElapsedCount", GetElapsedCount, SetElapsedCount);
    TAV_PROPERTY(REAL, "Schedule", GetSchedule);
    TAV_PROPERTY(BOOLEAN, "IsRunning", GetIsRunning);
}

void TTimer::SetClock(TClock* pClock) { m_pClock.Assign(pClock); }

void TTimer::Start()
{
    if (GetIsRunning())
        return;
    TClock* pClock = GetClock();
    if (!TAV_ASSERT(pClock != NULL))
        return;
    // At clock time 5.0 with interval 0.5 the timer is due at 5.5; a later SetInterval does not
    // move it.
    m_fSchedule = pClock->GetTotalTime() + m_fInterval;
    for (TClockIterator it(pClock->GetTimers()); it.Next();) {
        // The first timer due no earlier marks the place: among 1.0, 2.0 and 2.0, a new 2.0 goes
        // directly behind 1.0.
        if (it.Get()->m_fSchedule >= m_fSchedule) {
            m_ClockNode.InsertBefore(&it.Get()->m_ClockNode);
            return;
        }
    }
    pClock->GetTimers().PushBack(&m_ClockNode);
}

void TTimer::Stop() { LeaveClock(); }

void TTimer::Fire()
{
    // Unlinked before the event fires, since Start returns at once for a linked timer and a
    // handler could not start it again.
    LeaveClock();
    ++m_nElapsedCount;
    m_ElapsedEvent.Fire(this);
}

TTimer::TWalk* TTimer::s_pWalks = nullptr;

TTimer::~TTimer() { LeaveClock(); }

void TTimer::LeaveClock()
{
    if (!m_ClockNode.IsLinked())
        return;
    // Done before Unlink, while Next still leads to the follower. If A's handler stops B with C
    // behind it, the held node changes from B to C. Nested walks can hold the same node, so the
    // whole chain is checked.
    for (TWalk* pWalk = s_pWalks; pWalk != nullptr; pWalk = pWalk->m_pOuter)
        if (pWalk->m_pNext == &m_ClockNode)
            pWalk->m_pNext = m_ClockNode.Next;
    m_ClockNode.Unlink();
}

TTimer* TTimer::OfClockNode(TNode* pNode)
{
    return fast_cast<TTimer>(pNode, -OffsetOfMember(&TTimer::m_ClockNode));
}

void TTimer::CollectCookies(TCookieList* pCookies)
{
    TInstance::CollectCookies(pCookies);
    pCookies->Add(&m_ElapsedEvent);
}

template <class TArchive>
void TTimer::ExchangeProperties(TArchive* pArchive)
{
    ExchangeNamedValue(pArchive, "Clock", m_pClock);
    ExchangeNamedValue(pArchive, "Interval", m_fInterval);
    ExchangeNamedValue(pArchive, "ElapsedCount", m_nElapsedCount);
    ExchangeNamedValue(pArchive, "Schedule", m_fSchedule);
}

