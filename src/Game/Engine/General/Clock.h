#pragma once
// TClock: a clock over the platform's performance counter. It keeps the time since its last reset
// and the duration of the last update, counts updates, measures a frame rate every 16 updates,
// and holds the started timers in due order until they fire. The level owns one: its update
// updates the clock and fires the due timers before its actors move.
#include "TAV/Core/ClassMacros.h"
#include "TAV/Core/Instance.h"
#include "TAV/Core/NodeList.h"

#include <cstdint>
#include <vector>

class TTimer;

class TClock : public TInstance {
    TAV_DECLARE_CLASS(TClock);
    // Timers read are added behind those the clock holds, in the order read.
    TAV_DECLARE_FIELDS();

public:
    TClock();

    // Reads the counter: the time since the reset, the time since the previous update, one more
    // frame, and every 16th frame the rate over the last 16.
    void Update();
    // Fires the timers whose due time the clock has reached, earliest first; a timer that its
    // handler starts again waits at least for the next walk unless it is due at once.
    void FireDueTimers();
    // Times and frame count back to 0 from now; the frame rate stays. Running timers stay on the
    // clock with the time they still had to wait.
    void Reset();

    // The started timers, earliest due first.
    TNodeList& GetTimers() { return m_Timers; }
    float GetTotalTime() const { return m_fTotalTime; }
    void SetTotalTime(float fTotalTime) { m_fTotalTime = fTotalTime; }
    float GetDeltaTime() const { return m_fDeltaTime; }
    void SetDeltaTime(float fDeltaTime) { m_fDeltaTime = fDeltaTime; }
    float GetFrameRate() const { return m_fFrameRate; }
    int32_t GetFrameCount() const { return m_nFrameCount; }

private:
    static constexpr uint32_t kFrameRateFrames = 16;

    // The timers in due order, for storing.
    std::vector<TTimer*> GetTimerList();
    // Appends a timer read to the timers, where this clock does not hold it already; false for one
    // that waits on another clock.
    bool TakeTimer(TTimer* pTimer);

    TNodeList m_Timers;
    float m_fTotalTime = 0;
    float m_fDeltaTime = 0;
    float m_fFrameRate = 0;
    int32_t m_nFrameCount = 0;
    uint64_t m_nStartCount = 0;
    uint64_t m_nLastCount = 0;
    uint64_t m_nFrameRateCount = 0;
    double m_fFrequency;
};
