/*
 * Keeps a deadline on the steady clock, which a paced frame waits for and then moves on by one
 * period.
 */
#include "Platform/Display/FrameLimiter.h"

#include <thread>

namespace Platform {

void FrameLimiter::SetRate(uint32_t nFramesPerSecond)
{
    m_Period = nFramesPerSecond == 0
                   ? Clock::duration::zero()
                   : std::chrono::duration_cast<Clock::duration>(std::chrono::seconds(1)) / nFramesPerSecond;
    m_NextFrame = Clock::time_point{};
}

void FrameLimiter::Pace()
{
    if (m_Period == Clock::duration::zero())
        return;
    Clock::time_point now = Clock::now();
    if (now < m_NextFrame)
        std::this_thread::sleep_until(m_NextFrame);
    else
        m_NextFrame = now;
    // Counted from the deadline, not from the wake-up, so oversleeping does not add up.
    m_NextFrame += m_Period;
}

} // namespace Platform
