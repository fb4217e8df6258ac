#pragma once
// TFrameTimer: real time for the main loop from the platform's performance counter. Each tick
// gives the duration of the frame that just ended; about once a second a tick also measures the
// frame rate over the ticks since the previous measurement. A plain class: the application holds
// one by value.
#include <cstdint>

class TFrameTimer {
public:
    TFrameTimer();

    void Tick();

    // The time between the two latest ticks, in seconds; 0 before the first tick.
    float GetDeltaTime() const { return m_fDeltaTime; }
    // Frames per second at the latest measurement; 0 before the first.
    float GetFPS() const { return m_fFrameRate; }

private:
    float m_fDeltaTime = 0;
    float m_fFrameRate = 0;
    int64_t m_nFrequency;
    int64_t m_nCurrentCount;
    int64_t m_nPreviousCount;
    int64_t m_nDeltaCount = 0;
    float m_fInvFrequency;
    // The frame-rate measurement works on counter values: seconds since the counter's origin, held
    // in a float, lose the resolution a one-second window needs once the origin lies some days back.
    // The first measurement counts from the origin itself.
    int64_t m_nMeasuredCount = 0;
    uint32_t m_nTicksSinceMeasure = 0;
};
