/*
 * Answers counter readings and their frequency from whichever source is installed, at first the
 * system's monotonic clock. Both queries go through one global pointer that is never null, and
 * readings make sense only against the frequency of the same source.
 */
#include "Platform/System/PerformanceCounter.h"

#include <ctime>

namespace Platform {

namespace {

class MonotonicCounter final : public CounterSource {
public:
    uint64_t Read() override
    {
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        return static_cast<uint64_t>(now.tv_sec) * 1000000000u + static_cast<uint64_t>(now.tv_nsec);
    }
    uint64_t Frequency() const override { return 1000000000u; }
};

MonotonicCounter g_MonotonicCounter;
CounterSource* g_pCounterSource = &g_MonotonicCounter;

} // namespace

ManualCounter::ManualCounter(uint64_t nFrequency, uint64_t nStart)
    : m_nFrequency(nFrequency), m_nValue(nStart)
{
}

void ManualCounter::AdvanceSeconds(double fSeconds)
{
    // Adding 0.5 rounds to the nearest tick: at 1000000 ticks per second, 1/60 s is 16666.67 and
    // advances 16667.
    m_nValue += static_cast<uint64_t>(fSeconds * static_cast<double>(m_nFrequency) + 0.5);
}

uint64_t QueryPerformanceCounter() { return g_pCounterSource->Read(); }

uint64_t QueryPerformanceFrequency() { return g_pCounterSource->Frequency(); }

CounterSource* SetCounterSource(CounterSource* pSource)
{
    // The built-in clock is answered as nullptr, so passing the result back to SetCounterSource
    // restores it. The pointer is kept but not owned: a source must outlive its installation.
    CounterSource* pPrevious = g_pCounterSource == &g_MonotonicCounter ? nullptr : g_pCounterSource;
    g_pCounterSource = pSource != nullptr ? pSource : &g_MonotonicCounter;
    return pPrevious;
}

} // namespace Platform
