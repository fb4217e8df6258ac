#pragma once
// The 64-bit performance counter and its frequency. The source is replaceable: tests drive a
// fake counter, and a fixed time step makes a run reproducible.
#include <cstdint>

namespace Platform {

class CounterSource {
public:
    virtual ~CounterSource() = default;
    virtual uint64_t Read() = 0;
    virtual uint64_t Frequency() const = 0;
};

// A counter that moves only when told to.
class ManualCounter final : public CounterSource {
public:
    explicit ManualCounter(uint64_t nFrequency = 1000000, uint64_t nStart = 0);
    uint64_t Read() override { return m_nValue; }
    uint64_t Frequency() const override { return m_nFrequency; }
    void Set(uint64_t nValue) { m_nValue = nValue; }
    void Advance(uint64_t nTicks) { m_nValue += nTicks; }
    void AdvanceSeconds(double fSeconds);

private:
    uint64_t m_nFrequency;
    uint64_t m_nValue;
};

uint64_t QueryPerformanceCounter();
uint64_t QueryPerformanceFrequency();

// Installs a source (nullptr restores the monotonic clock) and answers the previous one.
CounterSource* SetCounterSource(CounterSource* pSource);

} // namespace Platform
