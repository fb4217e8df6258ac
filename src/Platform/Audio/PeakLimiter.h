#pragma once
// The last stage of the master mix: a look-ahead peak limiter that keeps every sample below full
// scale however many voices add up. The mix is delayed by a few milliseconds so that the gain is
// already down when a peak arrives: it falls along a straight ramp over the look-ahead (it never
// steps, so it never clicks) and rises back slowly once the peaks have passed. Left and right share
// one gain, so a loud sound on one side does not pull the picture over. While the mix stays below
// the ceiling the gain is exactly 1: quiet sound passes unchanged, only delayed. A sample that is
// not a finite number (a voice gone wrong) comes out as silence and is counted: it neither clicks
// at full scale nor pulls the gain down.
#include <cstddef>
#include <span>
#include <vector>

namespace Platform {

class PeakLimiter {
public:
    // -1 dB of full scale: room for the 16-bit rounding and for a device that converts further.
    static constexpr float CEILING = 0.891f;
    static constexpr double LOOK_AHEAD_SECONDS = 0.005;
    // Time for the gain to come back about two thirds of the way once the peaks have passed.
    static constexpr double RELEASE_SECONDS = 0.2;

    // For a mix of nRate frames per second (at least 1).
    explicit PeakLimiter(int nRate);

    // Limits interleaved stereo frames in place; the output runs Latency() frames behind the
    // input, across calls of any size.
    void Process(std::span<float> stereo);

    // Frames between a frame coming in and the same frame going out.
    size_t Latency() const { return m_nWindow - 1; }
    // The gain on the frame that went out last.
    float Gain() const { return static_cast<float>(m_dGainSum / static_cast<double>(m_nWindow)); }
    // Samples silenced for not being finite numbers, since the limiter was made.
    size_t SilencedSamples() const { return m_nSilenced; }

private:
    // The lowest gain that any of the last m_nWindow frames needs, by a queue of rising gains.
    struct NeededGain {
        size_t nFrame;
        float fGain;
    };
    float LowestNeededGain(float fNeeded);
    // The sample, or silence, counted, for one that is not a finite number.
    float Finite(float f);

    const size_t m_nWindow;          // look-ahead frames: the delay plus one
    const double m_dReleaseFactor;   // the share of the way to the target recovered per frame
    std::vector<float> m_Delayed;    // interleaved ring of the last m_nWindow frames in
    std::vector<NeededGain> m_Lowest; // ring holding the queue; its gains rise from front to back
    size_t m_nLowestFront = 0;
    size_t m_nLowestCount = 0;
    std::vector<double> m_Held;      // ring of the last m_nWindow held gains, averaged into the output's
    double m_dGainSum;               // their sum
    // The held gain: down at once, back up by the release. In double: near 1 the release's steps
    // are below a float's precision, and a float would stop short of 1 for ever.
    double m_dHeld = 1.0;
    size_t m_nFrame = 0;             // frames taken in
    size_t m_nSilenced = 0;
};

} // namespace Platform
