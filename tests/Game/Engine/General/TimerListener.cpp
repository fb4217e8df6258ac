/*
 * Binds a timer's event to a handler that logs the timer and then may restart it or stop another.
 * The log is written first, so it keeps the firing order whatever the handler does next.
 */
#include "TimerListener.h"

#include "TAV/Core/EventKind.h"
#include "TAV/Core/SnapshotValues.h"

std::vector<TTimer*> TTimerListener::s_aHeard;

namespace {

const TMethodEntry s_aListenerMethods[] = {
    MethodEntry("OnTimerElapsed", "MTimerElapsed", &TTimerListener::OnTimerElapsed),
    {nullptr, nullptr, nullptr, nullptr},
};

} // namespace

TAV_IMPLEMENT_CLASS_WITH_TABLES(TTimerListener, TInstance, FACTORY_PRIORITY_DATA, 1, s_aListenerMethods, nullptr);

TTimerListener::TTimerListener() : m_OnTimerElapsed(this, s_aListenerMethods[0].m_pMethod) {}

void TTimerListener::OnTimerElapsed(TTimer* pTimer)
{
    s_aHeard.push_back(pTimer);
    // With m_nRestartUntil at 3 the timer starts again at counts 1 and 2.
    if (pTimer->GetElapsedCount() < m_nRestartUntil)
        pTimer->Start();
    if (m_pStops != nullptr) {
        m_pStops->Stop();
        if (m_bStartsWhatItStops)
            m_pStops->Start();
    }
}

void TTimerListener::WriteSnapshot(TSnapshot* pSnapshot)
{
    TInstance::WriteSnapshot(pSnapshot);
    SnapshotWrite(pSnapshot, m_OnTimerElapsed);
}

void TTimerListener::ReadSnapshot(TSnapshot* pSnapshot)
{
    TInstance::ReadSnapshot(pSnapshot);
    // Reads in the order of WriteSnapshot, base first.
    SnapshotRead(pSnapshot, m_OnTimerElapsed);
}
