#include "Platform/Audio/PeakLimiter.h"

#include <algorithm>
#include <cmath>

namespace Platform {

namespace {

size_t WindowFrames(int nRate)
{
    return std::max<size_t>(1, static_cast<size_t>(std::lround(PeakLimiter::LOOK_AHEAD_SECONDS * std::max(nRate, 1))));
}

} // namespace

float PeakLimiter::Finite(float f)
{
    if (std::isfinite(f))
        return f;
    ++m_nSilenced;
    return 0.0f;
}

PeakLimiter::PeakLimiter(int nRate)
    : m_nWindow(WindowFrames(nRate)),
      m_dReleaseFactor(1.0 - std::exp(-1.0 / (RELEASE_SECONDS * std::max(nRate, 1)))),
      m_Delayed(2 * m_nWindow, 0.0f), m_Lowest(m_nWindow), m_Held(m_nWindow, 1.0),
      m_dGainSum(static_cast<double>(m_nWindow))
{
}

float PeakLimiter::LowestNeededGain(float fNeeded)
{
    // Frames that left the window leave the front; gains not below the new one can never be the
    // lowest again and leave the back.
    if (m_nLowestCount > 0 && m_Lowest[m_nLowestFront].nFrame + m_nWindow <= m_nFrame) {
        m_nLowestFront = (m_nLowestFront + 1) % m_nWindow;
        --m_nLowestCount;
    }
    while (m_nLowestCount > 0 && m_Lowest[(m_nLowestFront + m_nLowestCount - 1) % m_nWindow].fGain >= fNeeded)
        --m_nLowestCount;
    m_Lowest[(m_nLowestFront + m_nLowestCount) % m_nWindow] = {m_nFrame, fNeeded};
    ++m_nLowestCount;
    return m_Lowest[m_nLowestFront].fGain;
}

void PeakLimiter::Process(std::span<float> stereo)
{
    for (size_t i = 0; i + 1 < stereo.size(); i += 2) {
        const float fLeft = Finite(stereo[i]);
        const float fRight = Finite(stereo[i + 1]);
        const float fPeak = std::max(std::fabs(fLeft), std::fabs(fRight));
        const double dTarget = LowestNeededGain(fPeak > CEILING ? CEILING / fPeak : 1.0f);
        if (dTarget <= m_dHeld)
            m_dHeld = dTarget;
        else
            m_dHeld += (dTarget - m_dHeld) * m_dReleaseFactor;

        // Every held gain over the window is at most what the frame leaving the delay now needs,
        // so their average is too: the ramp down ends on that frame.
        const size_t nIn = m_nFrame % m_nWindow;
        m_dGainSum += m_dHeld - m_Held[nIn];
        m_Held[nIn] = m_dHeld;
        m_Delayed[2 * nIn] = fLeft;
        m_Delayed[2 * nIn + 1] = fRight;

        const size_t nOut = (m_nFrame + 1) % m_nWindow;
        const float fGain = Gain();
        stereo[i] = m_Delayed[2 * nOut] * fGain;
        stereo[i + 1] = m_Delayed[2 * nOut + 1] * fGain;
        ++m_nFrame;
    }
}

} // namespace Platform
