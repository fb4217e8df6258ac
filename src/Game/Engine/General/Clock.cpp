#include "Game/Engine/General/Clock.h"

#include "Game/Engine/General/Timer.h"
#include "Platform/System/PerformanceCounter.h"
#include "TAV/Core/DescribeInstance.h"
#include "TAV/Design/NamedValue.h"
#include "TAV/Design/PropertyBlock.h"

TAV_IMPLEMENT_CLASS(TClock, TInstance, FACTORY_PRIORITY_CLOCK, 1);

TAV_PROPERTIES(TClock) {
    TAV_NODE_LIST_PROPERTY("Timers", GetTimers, TTimer, m_ClockNode);
    TAV_PROPERTY(REAL, "TotalTime", GetTotalTime, SetTotalTime);
    TAV_PROPERTY(REAL, "DeltaTime", GetDeltaTime, SetDeltaTime);
    TAV_PROPERTY(REAL, "FrameRate", GetFrameRate);
    TAV_PROPERTY(INTEGER, "FrameCount", GetFrameCount);
}

TClock::TClock() : m_fFrequency(static_cast<double>(Platform::QueryPerformanceFrequency())) { Reset(); }

void TClock::Update()
{
    uint64_t nNow = Platform::QueryPerformanceCounter();
    m_fTotalTime = static_cast<float>(static_cast<double>(nNow - m_nStartCount) / m_fFrequency);
    m_fDeltaTime = static_cast<float>(static_cast<double>(nNow - m_nLastCount) / m_fFrequency);
    m_nLastCount = nNow;
    // Counted in unsigned arithmetic: the count wraps without overflow, and 2^32 is a multiple of
    // 16, so the measurements keep their rhythm across the wrap.
    uint32_t nFrameCount = static_cast<uint32_t>(m_nFrameCount) + 1;
    m_nFrameCount = static_cast<int32_t>(nFrameCount);
    if (nFrameCount % kFrameRateFrames == 0) {
        m_fFrameRate = static_cast<float>(kFrameRateFrames * m_fFrequency / static_cast<double>(nNow - m_nFrameRateCount));
        m_nFrameRateCount = nNow;
    }
}

void TClock::FireDueTimers()
{
    // The walk holds the next timer before it fires one, so a timer that its handler starts again
    // is not met twice unless it is due at once and placed behind that next timer.
    for (TTimer::TClockIterator it(m_Timers); it.Next();) {
        if (it.Get()->GetSchedule() > m_fTotalTime)
            break;
        it.Get()->Fire();
    }
}

void TClock::Reset()
{
    // A running timer's due time is clock time: moved into the new time base, it keeps the time it
    // still had to wait instead of waiting for the clock to catch up with the old one. The order
    // of the list does not change.
    for (TTimer::TClockIterator it(m_Timers); it.Next();)
        it.Get()->m_fSchedule -= m_fTotalTime;
    m_fTotalTime = 0;
    m_fDeltaTime = 0;
    m_nFrameCount = 0;
    m_nStartCount = Platform::QueryPerformanceCounter();
    m_nLastCount = m_nStartCount;
    m_nFrameRateCount = m_nStartCount;
}

void TClock::WriteProperties(IArchiveWriter* pWriter)
{
    TInstance::WriteProperties(pWriter);
    pWriter->BeginList("Timers");
    for (TTimer::TClockIterator it(m_Timers); it.Next();)
        WriteNamedValue(pWriter, "Item", it.Get());
    pWriter->EndList();
    WriteNamedValue(pWriter, "TotalTime", m_fTotalTime);
    WriteNamedValue(pWriter, "DeltaTime", m_fDeltaTime);
    WriteNamedValue(pWriter, "FrameRate", m_fFrameRate);
    WriteNamedValue(pWriter, "FrameCount", m_nFrameCount);
}

void TClock::ReadProperties(IArchiveReader* pReader)
{
    TInstance::ReadProperties(pReader);
    if (pReader->BeginList("Timers")) {
        for (TTimer* pTimer = nullptr; ReadListItem(pReader, "Item", pTimer); pTimer = nullptr) {
            if (pTimer == nullptr)
                continue;
            // A timer waits on one clock only, once.
            if (pTimer->GetIsRunning())
                ArchiveError(pReader, "Timer %s is already on a clock", DescribeInstance(pTimer));
            else
                m_Timers.PushBack(&pTimer->m_ClockNode);
        }
        pReader->EndList();
    }
    ReadNamedValue(pReader, "TotalTime", m_fTotalTime);
    ReadNamedValue(pReader, "DeltaTime", m_fDeltaTime);
    ReadNamedValue(pReader, "FrameRate", m_fFrameRate);
    ReadNamedValue(pReader, "FrameCount", m_nFrameCount);
}
