#include "Game/Engine/General/Clock.h"

#include "Game/Engine/General/Timer.h"
#include "Platform/System/PerformanceCounter.h"
#include "TAV/Core/DescribeInstance.h"
#include "TAV/Design/FieldExchange.h"
#include "TAV/Design/PropertyBlock.h"

#include <algorithm>
#include <vector>

TAV_IMPLEMENT_CLASS(TClock, TInstance, FACTORY_PRIORITY_CLOCK, 1);
TAV_IMPLEMENT_FIELDS(TClock, TInstance);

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
        const double fCounts = static_cast<double>(nNow - m_nFrameRateCount);
        m_fFrameRate = static_cast<float>(kFrameRateFrames * m_fFrequency / fCounts);
        m_nFrameRateCount = nNow;
    }
}

void TClock::FireDueTimers()
{
    // The walk holds the next timer before it fires one, so a timer that its handler starts again
    // is not met twice unless it is due at once and placed behind that next timer. The timers
    // see the held one: a handler that stops it moves the walk on past it.
    TTimer::TWalk walk{nullptr, TTimer::s_pWalks};
    TTimer::s_pWalks = &walk;
    for (TNode* pNode = m_Timers.GetFirst(); pNode != m_Timers.GetEnd(); pNode = walk.m_pNext) {
        TTimer* pTimer = TTimer::OfClockNode(pNode);
        if (pTimer->GetSchedule() > m_fTotalTime)
            break;
        walk.m_pNext = pNode->Next;
        pTimer->Fire();
    }
    TTimer::s_pWalks = walk.m_pOuter;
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

template <class TArchive>
void TClock::ExchangeProperties(TArchive* pArchive)
{
    ExchangeReferences<TTimer>(pArchive, "Timers", "Item", GetTimerList(),
                               [this](auto* pReader, std::span<TTimer* const> aTimers) {
                                   // A timer listed twice is refused the second time.
                                   std::vector<const TTimer*> aRead;
                                   for (TTimer* pTimer : aTimers) {
                                       if (pTimer == nullptr)
                                           continue;
                                       if (std::find(aRead.begin(), aRead.end(), pTimer) != aRead.end() ||
                                           !TakeTimer(pTimer))
                                           RefuseReadData(pReader, "Timer %s is already on a clock",
                                                          DescribeInstance(pTimer));
                                       aRead.push_back(pTimer);
                                   }
                               });
    ExchangeNamedValue(pArchive, "TotalTime", m_fTotalTime);
    ExchangeNamedValue(pArchive, "DeltaTime", m_fDeltaTime);
    ExchangeNamedValue(pArchive, "FrameRate", m_fFrameRate);
    ExchangeNamedValue(pArchive, "FrameCount", m_nFrameCount);
}

std::vector<TTimer*> TClock::GetTimerList()
{
    std::vector<TTimer*> aTimers;
    for (TTimer::TClockIterator it(m_Timers); it.Next();)
        aTimers.push_back(it.Get());
    return aTimers;
}

bool TClock::TakeTimer(TTimer* pTimer)
{
    // A clock read back over itself (a saved clock loaded again) lists its running timers again.
    if (m_Timers.IndexOf(&pTimer->m_ClockNode) != 0)
        return true;
    if (pTimer->GetIsRunning())
        return false;
    m_Timers.PushBack(&pTimer->m_ClockNode);
    return true;
}

