/*
 * Turns a pan or a position into a left and a right gain. Both paths end in BalanceGains, which
 * lowers only the side facing away from the sound. SpatialGains first finds the nearest listener,
 * then scales the balanced pair by a distance fall-off.
 */
#include "Kits/Audio/Panning.h"

#include <algorithm>
#include <cmath>

namespace AudioKit {

namespace {

// The minimum distance is kept above this, so that the fall-off never divides by zero.
constexpr float NEAREST_DISTANCE = 1e-6f;

AudioVector Subtract(const AudioVector& a, const AudioVector& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }

AudioVector Cross(const AudioVector& a, const AudioVector& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

float Dot(const AudioVector& a, const AudioVector& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

float Length(const AudioVector& v) { return std::sqrt(Dot(v, v)); }

} // namespace

StereoGains BalanceGains(float fBalance)
{
    float f = std::clamp(fBalance, -1.0f, 1.0f);
    return {std::min(1.0f, 1.0f - f), std::min(1.0f, 1.0f + f)};
}

StereoGains PanGains(int nPan)
{
    int nOffset = std::clamp(nPan, 0, 255) - 128;
    // The centre has 128 steps below it but 127 above, so each side has its own divisor: pan 0
    // gives -128 / 128 = -1 and pan 255 gives 127 / 127 = 1.
    return BalanceGains(nOffset < 0 ? nOffset / 128.0f : nOffset / 127.0f);
}

StereoGains SpatialGains(std::span<const Listener> listeners, const AudioVector& position, float fMinDistance,
                         float fMaxDistance)
{
    if (listeners.empty())
        return {};
    const Listener* pNearest = &listeners.front();
    float fDistance = Length(Subtract(position, pNearest->position));
    for (const Listener& listener : listeners.subspan(1)) {
        float f = Length(Subtract(position, listener.position));
        if (f < fDistance) {
            fDistance = f;
            pNearest = &listener;
        }
    }

    float fNear = std::max(fMinDistance, NEAREST_DISTANCE);
    // Keeps the clamp's bounds in order, as std::clamp requires. With limits 2 and 10, distance 4
    // gives 2 / 4 = 0.5, and distance 50 stays at 2 / 10 = 0.2.
    float fFar = std::max(fMaxDistance, fNear);
    float fFallOff = fNear / std::clamp(fDistance, fNear, fFar);

    float fBalance = 0.0f;
    AudioVector right = Cross(pNearest->forward, pNearest->top);
    float fRightLength = Length(right);
    if (fDistance > 0.0f && fRightLength > 0.0f) {
        AudioVector offset = Subtract(position, pNearest->position);
        // The cosine between offset and right, so the vectors' lengths cancel out.
        fBalance = Dot(offset, right) / (fDistance * fRightLength);
    }
    StereoGains gains = BalanceGains(fBalance);
    return {gains.fLeft * fFallOff, gains.fRight * fFallOff};
}

} // namespace AudioKit
