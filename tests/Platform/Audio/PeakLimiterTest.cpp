#include "Platform/Audio/PeakLimiter.h"

#include "Support/SoundCeiling.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <numbers>
#include <optional>
#include <vector>

namespace {

using Platform::PeakLimiter;
using TestSupport::ONE_DECIBEL_UNDER_FULL_SCALE;

constexpr int RATE = 48000;

// Interleaved stereo frames of a given length, each made by a function of the frame's number.
std::vector<float> Frames(size_t nFrames, const std::function<std::pair<float, float>(size_t)>& fnFrame)
{
    std::vector<float> stereo(2 * nFrames);
    for (size_t n = 0; n < nFrames; ++n)
        std::tie(stereo[2 * n], stereo[2 * n + 1]) = fnFrame(n);
    return stereo;
}

float Sine(size_t nFrame, double dHz, double dPhase = 0.0)
{
    return static_cast<float>(std::sin(2.0 * std::numbers::pi * (dHz * static_cast<double>(nFrame) / RATE + dPhase)));
}

// Feeds the limiter in pieces of uneven sizes, as a device's callbacks may, and answers the output.
std::vector<float> Limit(PeakLimiter& limiter, std::vector<float> stereo)
{
    static constexpr size_t PIECES[] = {1, 7, 1024, 333, 2, 4096};
    std::span<float> rest(stereo);
    for (size_t i = 0; !rest.empty(); ++i) {
        size_t nCount = std::min(rest.size(), 2 * PIECES[i % std::size(PIECES)]);
        limiter.Process(rest.first(nCount));
        rest = rest.subspan(nCount);
    }
    return stereo;
}

struct PileCase {
    const char* pName;
    std::function<std::pair<float, float>(size_t)> fnFrame;
};

// However loud the voices add up, from silence at once or swelling, on one side or both, no
// sample comes out louder than 1 dB under full scale.
TEST(PeakLimiter, APileOfLoudVoicesNeverReachesFullScale)
{
    const PileCase cases[] = {
        {"sixteen square waves in step, out of silence", [](size_t n) {
             float f = n < 4000 ? 0.0f : 16 * 0.9f * (n / 60 % 2 != 0 ? 1.0f : -1.0f);
             return std::pair(f, f);
         }},
        {"twenty sines of their own pitch and phase", [](size_t n) {
             float fLeft = 0.0f, fRight = 0.0f;
             for (int i = 0; i < 20; ++i) {
                 fLeft += 0.8f * Sine(n, 55.0 * (i + 1), 0.05 * i);
                 fRight += 0.8f * Sine(n, 70.0 * (i + 1), 0.11 * i);
             }
             return std::pair(fLeft, fRight);
         }},
        {"explosions one after another, each louder", [](size_t n) {
             const size_t nBlast = n / 9000;
             const float fDecay = std::exp(-static_cast<float>(n % 9000) / 3000.0f);
             const float f = 0.7f * static_cast<float>(nBlast + 1) * fDecay * Sine(n, 60.0 + 13.0 * static_cast<double>(nBlast));
             return std::pair(f, 0.5f * f);
         }},
        {"loud on the left only", [](size_t n) { return std::pair(6.0f * Sine(n, 440.0), 0.0f); }},
        {"one lone spike", [](size_t n) { return std::pair(n == 5000 ? 40.0f : 0.01f, n == 5000 ? -40.0f : 0.01f); }},
    };
    for (const PileCase& test : cases) {
        SCOPED_TRACE(test.pName);
        PeakLimiter limiter(RATE);
        const std::vector<float> in = Frames(RATE, test.fnFrame);
        const std::vector<float> out = Limit(limiter, in);
        float fLoudest = 0.0f;
        for (float f : out)
            fLoudest = std::max(fLoudest, std::fabs(f));
        EXPECT_LE(fLoudest, ONE_DECIBEL_UNDER_FULL_SCALE);
        // Limiting, not muting: the loudest part still reaches close to it.
        EXPECT_GT(fLoudest, 0.9f * ONE_DECIBEL_UNDER_FULL_SCALE);
    }
    // A silent side stays silent under the other side's gain.
    PeakLimiter limiter(RATE);
    const std::vector<float> out = Limit(limiter, Frames(RATE, cases[3].fnFrame));
    for (size_t i = 1; i < out.size(); i += 2)
        ASSERT_EQ(0.0f, out[i]) << "frame " << i / 2;
}

// Sound below the ceiling comes out as it went in, only later by the latency: at the start, and
// again once the gain has come back after a loud passage.
TEST(PeakLimiter, QuietSoundPassesUnchangedOnlyDelayed)
{
    for (int nRate : {48000, 44100, 22050}) {
        SCOPED_TRACE(nRate);
        PeakLimiter limiter(nRate);
        const size_t nLatency = limiter.Latency();
        EXPECT_NEAR(PeakLimiter::LOOK_AHEAD_SECONDS * nRate, static_cast<double>(nLatency), 2.0);
        const size_t nLoudFrom = static_cast<size_t>(nRate);
        const size_t nLoudTo = nLoudFrom + static_cast<size_t>(nRate) / 4;
        const size_t nQuietAgain = nLoudTo + 5 * static_cast<size_t>(nRate);
        const std::vector<float> in = Frames(nQuietAgain + static_cast<size_t>(nRate), [&](size_t n) {
            const float fLevel = n >= nLoudFrom && n < nLoudTo ? 3.0f : 0.85f;
            return std::pair(fLevel * Sine(n, 330.0), -0.5f * fLevel * Sine(n, 220.0));
        });
        const std::vector<float> out = Limit(limiter, in);
        for (size_t n = 0; n < out.size() / 2; ++n) {
            if (n >= nLoudFrom && n < nQuietAgain)
                continue;
            const float fLeft = n < nLatency ? 0.0f : in[2 * (n - nLatency)];
            const float fRight = n < nLatency ? 0.0f : in[2 * (n - nLatency) + 1];
            ASSERT_EQ(fLeft, out[2 * n]) << "frame " << n;
            ASSERT_EQ(fRight, out[2 * n + 1]) << "frame " << n;
        }
        EXPECT_EQ(1.0f, limiter.Gain());
    }
}

// The gain is seen directly on a steady level: it ramps down over the look-ahead onto what the
// loud part needs, holds it there, and comes back without a step; never a jump that clicks.
TEST(PeakLimiter, GainChangesSmoothlyAndSettlesOnWhatTheLoudPartNeeds)
{
    PeakLimiter limiter(RATE);
    const size_t nLatency = limiter.Latency();
    const size_t nLoudFrom = RATE / 10;
    const size_t nLoudTo = nLoudFrom + RATE / 5;
    const std::vector<float> in = Frames(2 * RATE, [&](size_t n) {
        const float f = n >= nLoudFrom && n < nLoudTo ? 4.0f : 0.5f;
        return std::pair(f, -0.25f * f);
    });
    const std::vector<float> out = Limit(limiter, in);

    const float fMostStep = (1.0f - PeakLimiter::CEILING / 4.0f) / static_cast<float>(nLatency + 1) * 1.001f;
    float fGain = 1.0f;
    for (size_t n = nLatency; n < out.size() / 2; ++n) {
        const float fIn = in[2 * (n - nLatency)];
        const float fNext = out[2 * n] / fIn;
        ASSERT_FLOAT_EQ(-out[2 * n], 4.0f * out[2 * n + 1]) << "frame " << n << ": both sides share one gain";
        ASSERT_LE(std::fabs(fNext - fGain), fMostStep) << "frame " << n;
        fGain = fNext;
        if (n == nLoudTo - 1 + nLatency) { // the loud part's last frame, held at the ceiling
            EXPECT_NEAR(PeakLimiter::CEILING, out[2 * n], 1e-5f);
        }
    }
    // Partly back a release time after the loud part, and not yet all the way.
    const size_t nReleased = nLoudTo + nLatency + static_cast<size_t>(PeakLimiter::RELEASE_SECONDS * RATE);
    const float fReleasedGain = out[2 * nReleased] / 0.5f;
    EXPECT_GT(fReleasedGain, 0.6f);
    EXPECT_LT(fReleasedGain, 0.95f);
}

struct BadSampleCase {
    const char* pName;
    std::optional<float> fLeft; // the bad frame's value on a side, when that side goes wrong
    std::optional<float> fRight;
};

// A sample that is not a finite number, on either side, quiet or in a loud passage: it comes out
// as silence and is counted once, and every other sample comes out exactly as it would have
// without it: no full-scale click, and the gain neither ducks nor misses the frame.
TEST(PeakLimiter, ASampleThatIsNotAFiniteNumberComesOutSilentAndLeavesTheGainAlone)
{
    constexpr float NaN = std::numeric_limits<float>::quiet_NaN();
    constexpr float INF = std::numeric_limits<float>::infinity();
    const BadSampleCase cases[] = {
        {"not a number on the left", NaN, std::nullopt},
        {"not a number on the right", std::nullopt, NaN},
        {"infinity on the left", INF, std::nullopt},
        {"infinity on the right", std::nullopt, INF},
        {"minus infinity on the left", -INF, std::nullopt},
        {"minus infinity on the right", std::nullopt, -INF},
        {"not a number and infinity", NaN, -INF},
    };
    for (float fLevel : {0.5f, 3.0f}) {
        for (const BadSampleCase& test : cases) {
            SCOPED_TRACE(test.pName);
            SCOPED_TRACE(fLevel);
            const size_t nBad = RATE / 4;
            const std::vector<float> clean = Frames(RATE, [&](size_t n) {
                return std::pair(fLevel * Sine(n, 330.0), -fLevel * Sine(n, 220.0));
            });
            std::vector<float> in = clean;
            in[2 * nBad] = test.fLeft.value_or(in[2 * nBad]);
            in[2 * nBad + 1] = test.fRight.value_or(in[2 * nBad + 1]);
            // The same sound with silence where the bad samples are.
            std::vector<float> silenced = clean;
            silenced[2 * nBad] = test.fLeft ? 0.0f : silenced[2 * nBad];
            silenced[2 * nBad + 1] = test.fRight ? 0.0f : silenced[2 * nBad + 1];

            PeakLimiter limiter(RATE);
            PeakLimiter reference(RATE);
            const std::vector<float> out = Limit(limiter, in);
            const std::vector<float> expected = Limit(reference, silenced);
            [&] { // the first difference of each case
                for (size_t i = 0; i < out.size(); ++i)
                    ASSERT_EQ(expected[i], out[i]) << "frame " << i / 2 << (i % 2 != 0 ? " right" : " left");
            }();
            EXPECT_EQ(test.fLeft && test.fRight ? 2u : 1u, limiter.SilencedSamples());
            EXPECT_EQ(0u, reference.SilencedSamples());
        }
    }
}

} // namespace
