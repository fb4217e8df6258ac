#pragma once
// Paces presented frames at a fixed rate: the offscreen driver has no vertical sync, and the
// game asks for immediate presentation.
#include <chrono>
#include <cstdint>

namespace Platform {

class FrameLimiter {
public:
    // 0 frames per second: no pacing.
    void SetRate(uint32_t nFramesPerSecond);
    // Sleeps until one frame period has passed since the previous frame. A frame that ran late
    // restarts the schedule instead of shortening the frames after it.
    void Pace();

private:
    using Clock = std::chrono::steady_clock;
    Clock::duration m_Period{};
    Clock::time_point m_NextFrame{};
};

} // namespace Platform
