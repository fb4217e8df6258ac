#pragma once
// A manual performance counter installed for the scope: time moves only when the test says so.
#include "Platform/System/PerformanceCounter.h"

namespace TestSupport {

class ScopedCounter {
public:
    explicit ScopedCounter(uint64_t nFrequency = 1000000, uint64_t nStart = 0)
        : m_Counter(nFrequency, nStart), m_pPrevious(Platform::SetCounterSource(&m_Counter))
    {
    }
    ~ScopedCounter() { Platform::SetCounterSource(m_pPrevious); }
    ScopedCounter(const ScopedCounter&) = delete;
    ScopedCounter& operator=(const ScopedCounter&) = delete;

    Platform::ManualCounter& operator*() { return m_Counter; }
    Platform::ManualCounter* operator->() { return &m_Counter; }

private:
    Platform::ManualCounter m_Counter;
    Platform::CounterSource* m_pPrevious;
};

} // namespace TestSupport
