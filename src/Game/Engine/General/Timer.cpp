#include "Game/Engine/General/Timer.h"

#include "Game/Engine/General/Clock.h"
#include "TAV/Design/NamedValue.h"
#include "TAV/Design/PropertyBlock.h"

TAV_IMPLEMENT_CLASS(TTimer, TInstance, FACTORY_PRIORITY_DATA, 8);

TAV_PROPERTIES(TTimer) {
    TAV_PROPERTY(POINTER, "Clock", GetClock);
    TAV_PROPERTY(REAL, "Interval", GetInterval, SetInterval);
    TAV_PROPERTY(INTEGER, "ElapsedCount", GetElapsedCount, SetElapsedCount);
    TAV_PROPERTY(REAL, "Schedule", GetSchedule);
    TAV_PROPERTY(BOOLEAN, "IsRunning", GetIsRunning);
}

TClock* TTimer::GetClock() const
{
    return m_pClock.GetPtr() != TAV_INVALID_PTR ? m_pClock.GetPtr() : nullptr;
}

void TTimer::Start()
{
    if (GetIsRunning())
        return;
    TClock* pClock = GetClock();
    if (!TAV_ASSERT(pClock != NULL))
        return;
    m_fSchedule = pClock->GetTotalTime() + m_fInterval;
    for (TClockIterator it(pClock->GetTimers()); it.Next();) {
        if (it.Get()->m_fSchedule >= m_fSchedule) {
            m_ClockNode.InsertBefore(&it.Get()->m_ClockNode);
            return;
        }
    }
    pClock->GetTimers().PushBack(&m_ClockNode);
}

void TTimer::Fire()
{
    m_ClockNode.UnlinkIfLinked();
    ++m_nElapsedCount;
}

void TTimer::WriteProperties(IArchiveWriter* pWriter)
{
    TInstance::WriteProperties(pWriter);
    WriteNamedValue(pWriter, "Clock", m_pClock);
    WriteNamedValue(pWriter, "Interval", m_fInterval);
    WriteNamedValue(pWriter, "ElapsedCount", m_nElapsedCount);
    WriteNamedValue(pWriter, "Schedule", m_fSchedule);
}

void TTimer::ReadProperties(IArchiveReader* pReader)
{
    TInstance::ReadProperties(pReader);
    ReadNamedValue(pReader, "Clock", m_pClock);
    ReadNamedValue(pReader, "Interval", m_fInterval);
    ReadNamedValue(pReader, "ElapsedCount", m_nElapsedCount);
    ReadNamedValue(pReader, "Schedule", m_fSchedule);
}
