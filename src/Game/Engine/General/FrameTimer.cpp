/*
 * Turns performance counter readings into a frame duration on every tick and a frame rate over
 * longer windows. Both work from differences of integer counts, converted to floating point only
 * after the subtraction, so a large counter value costs no precision.
 */
#include "Game/Engine/General/FrameTimer.h"

#include "Platform/System/PerformanceCounter.h"

// Members initialise in declaration order, so the previous count copies a current count that is
// already read.
TFrameTimer::TFrameTimer()
    : m_nFrequency(static_cast<int64_t>(Platform::QueryPerformanceFrequency())),
      m_nCurrentCount(static_cast<int64_t>(Platform::QueryPerformanceCounter())),
      m_nPreviousCount(m_nCurrentCount),
      m_fInvFrequency(1.0f / static_cast<float>(m_nFrequency))
{
}

void TFrameTimer::Tick()
{
    m_nCurrentCount = static_cast<int64_t>(Platform::QueryPerformanceCounter());
    m_nDeltaCount = m_nCurrentCount - m_nPreviousCount;
    m_nPreviousCount = m_nCurrentCount;
    m_fDeltaTime = static_cast<float>(m_nDeltaCount) * m_fInvFrequency;

    ++m_nTicksSinceMeasure;
    int64_t nSinceMeasure = m_nCurrentCount - m_nMeasuredCount;
    // Strictly more than one second: a tick exactly one second on leaves the measurement to the next.
    if (nSinceMeasure > m_nFrequency) {
        double fSeconds = static_cast<double>(nSinceMeasure) / static_cast<double>(m_nFrequency);
        // Ticks over the real window length, not over one second: 31 ticks in 1.24 seconds give
        // 25.
        m_fFrameRate = static_cast<float>(m_nTicksSinceMeasure / fSeconds);
        m_nMeasuredCount = m_nCurrentCount;
        m_nTicksSinceMeasure = 0;
    }
}
