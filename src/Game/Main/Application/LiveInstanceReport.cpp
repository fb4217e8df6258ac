#include "Game/Main/Application/LiveInstanceReport.h"

#include "Platform/System/HeapUsage.h"
#include "TAV/Core/DebugPrint.h"

#include <cinttypes>
#include <cmath>

TLiveInstanceReport::TLiveInstanceReport(HeapReader pHeapReader)
    : m_pHeapReader(pHeapReader)
{
}

void TLiveInstanceReport::SetPeriod(double fSeconds)
{
    // A period that does not read as a positive time switches the report off.
    m_fPeriod = std::isfinite(fSeconds) && fSeconds > 0 ? fSeconds : 0;
    m_fTotalTime = 0;
    m_fSinceLine = 0;
}

bool TLiveInstanceReport::Update(double fDeltaTime, uint32_t nLiveInstances)
{
    if (m_fPeriod <= 0 || !(fDeltaTime > 0))
        return false;
    m_fTotalTime += fDeltaTime;
    m_fSinceLine += fDeltaTime;
    if (m_fSinceLine < m_fPeriod)
        return false;
    // A long frame does not pile up lines: the next one comes a period after this one.
    m_fSinceLine = std::fmod(m_fSinceLine, m_fPeriod);
    DebugPrint("Live instances: %" PRIu32 " after %.1f s, heap in use: %" PRIu64 " KiB\n", nLiveInstances,
               m_fTotalTime, m_pHeapReader() / 1024);
    return true;
}

TLiveInstanceReport& GetLiveInstanceReport()
{
    static TLiveInstanceReport s_Report(Platform::HeapBytesInUse);
    return s_Report;
}
