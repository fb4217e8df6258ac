#include "Game/Main/Actors/KeyStickRamp.h"

namespace {

// How far, in seconds at full speed, the marker has gone after a hold of fHeld seconds: the
// speed rises evenly during the ramp, then stays full.
float FullSpeedSecondsAfter(float fHeld)
{
    constexpr float T = TKeyStickRamp::RAMP_TIME;
    return fHeld < T ? fHeld * fHeld / (2.0f * T) : fHeld - T / 2.0f;
}

} // namespace

float TKeyStickRamp::Update(float fKey, float fFrameTime)
{
    const float fDirection = fKey > 0.0f ? 1.0f : (fKey < 0.0f ? -1.0f : 0.0f);
    if (fDirection != m_fDirection) {
        m_fHeldTime = 0.0f;
        m_fDirection = fDirection;
    }
    if (fDirection == 0.0f || fFrameTime <= 0.0f)
        return 0.0f;
    const float fFrom = m_fHeldTime;
    if (fFrom >= RAMP_TIME)
        return fDirection;
    m_fHeldTime += fFrameTime;
    return fDirection * (FullSpeedSecondsAfter(m_fHeldTime) - FullSpeedSecondsAfter(fFrom)) / fFrameTime;
}

void TKeyStickRamp::Reset()
{
    m_fHeldTime = 0.0f;
    m_fDirection = 0.0f;
}
