#include "Platform/Audio/AudioOutput.h"
#include "Platform/Audio/HeldAudioDevice.h"
#include "Platform/Audio/PeakLimiter.h"

#include "Support/DebugOutputCapture.h"
#include "Support/ScopedEnv.h"
#include "Support/SoundCeiling.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <limits>
#include <optional>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using Platform::HeldAudioDevice;
using Platform::PeakLimiter;
using TestSupport::DebugOutputCapture;
using TestSupport::ScopedEnv;

constexpr float HEADROOM = Platform::AudioOutput::HEADROOM;

// An output's sound: the same frame every time.
Platform::AudioOutput::MixCallback Steady(float fLeft, float fRight, std::atomic<int>* pCalls = nullptr)
{
    return [=](std::span<float> stereo) {
        for (size_t i = 0; i < stereo.size(); i += 2) {
            stereo[i] += fLeft;
            stereo[i + 1] += fRight;
        }
        if (pCalls != nullptr)
            ++*pCalls;
    };
}

// The driver's own thread is what the two tests below check. It calls within milliseconds; one
// that has not called after this long, however busy the machine, never will, and the test says so
// instead of waiting for the test run's time limit. Everything about what the mix holds is checked
// on a device whose clock the test keeps.
constexpr std::chrono::milliseconds DRIVER_DEADLINE{20000};

// Waits until the driver's thread brings the condition about; false when the deadline passes first.
template <typename Condition>
bool WaitForTheDriver(Condition condition, std::chrono::milliseconds deadline = DRIVER_DEADLINE)
{
    const auto giveUp = std::chrono::steady_clock::now() + deadline;
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= giveUp)
            return condition();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// A driver that never calls (an output opened and never started) is given up on at the wait's
// deadline: the wait comes back, saying so, long before the test run's time limit would end it.
TEST(AudioOutput, TheWaitForTheDriverEndsAtItsDeadline)
{
    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    std::atomic<int> nCalls{0};
    std::atomic<bool> bLetGo{false};
    Platform::AudioOutput output;
    ASSERT_TRUE(output.Open(48000, Steady(0.25f, 0.25f, &nCalls)));
    constexpr std::chrono::milliseconds DEADLINE{200};
    const auto start = std::chrono::steady_clock::now();
    std::future<bool> waited = std::async(std::launch::async, [&] {
        return WaitForTheDriver([&] { return nCalls > 0 || bLetGo; }, DEADLINE);
    });
    const bool bCameBack = waited.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
    const auto waitedFor = std::chrono::steady_clock::now() - start;
    bLetGo = true; // a wait that outlasts its deadline is let go, so that this test still ends
    EXPECT_TRUE(bCameBack) << "the wait outlasted its deadline";
    EXPECT_FALSE(waited.get()) << "the wait said the driver called";
    EXPECT_GE(waitedFor, DEADLINE);
    EXPECT_EQ(0, nCalls.load());
    output.Close();
}

TEST(AudioOutput, DummyDevicePullsStereoOnceStartedAndStopsAtClose)
{
    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    std::atomic<int> nCalls{0};
    std::atomic<bool> bOddSize{false};
    std::atomic<bool> bDirty{false};
    Platform::AudioOutput output;
    ASSERT_TRUE(output.Open(48000, [&](std::span<float> stereo) {
        bOddSize = bOddSize || stereo.size() % 2 != 0 || stereo.empty();
        for (float f : stereo)
            bDirty = bDirty || f != 0.0f;
        ++nCalls;
    }));
    EXPECT_TRUE(output.IsOpen());
    EXPECT_TRUE(output.Rate() == 48000 || output.Rate() == 44100) << output.Rate();
    EXPECT_EQ(0, nCalls.load()); // opened paused

    output.Start();
    ASSERT_TRUE(WaitForTheDriver([&] { return nCalls >= 3; })) << "the driver never called";
    output.Close();
    EXPECT_FALSE(output.IsOpen());
    int nAtClose = nCalls;
    // Time for a thread that went on calling to show it; a busy machine can only hide the fault.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(nAtClose, nCalls.load());
    EXPECT_FALSE(bOddSize.load());
    EXPECT_FALSE(bDirty.load()); // every buffer arrives zeroed
}

// However busy the machine, the driver writes the sound as one unbroken run: silence while it
// opens paused, and as it closes at most the one buffer it was on; never a gap in between.
TEST(AudioOutput, DiskDeviceRecordsTheSoundUnbroken)
{
    std::string sFile = (std::filesystem::temp_directory_path() / "dravelin-audio-output-XXXXXX").string();
    int nFd = mkstemp(sFile.data());
    ASSERT_GE(nFd, 0);
    close(nFd);
    {
        ScopedEnv driver("SDL_AUDIODRIVER", "disk");
        ScopedEnv file("SDL_DISKAUDIOFILE", sFile.c_str());
        ScopedEnv delay("SDL_DISKAUDIODELAY", "0");
        std::atomic<int> nCalls{0};
        Platform::AudioOutput output;
        ASSERT_TRUE(output.Open(48000, Steady(0.25f, -0.5f, &nCalls)));
        output.Start();
        EXPECT_TRUE(WaitForTheDriver([&] { return nCalls >= 8; })) << "the driver never called";
        output.Close();
    }
    std::ifstream in(sFile, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::remove(sFile.c_str());

    // The disk device takes float output as asked.
    ASSERT_EQ(0u, bytes.size() % (2 * sizeof(float)));
    std::vector<float> samples(bytes.size() / sizeof(float));
    std::memcpy(samples.data(), bytes.data(), bytes.size());
    const size_t nFrames = samples.size() / 2;
    size_t nFirst = nFrames;
    size_t nLast = 0;
    for (size_t n = 0; n < nFrames; ++n) {
        const bool bSound = samples[2 * n] == 0.25f * HEADROOM && samples[2 * n + 1] == -0.5f * HEADROOM;
        const bool bSilent = samples[2 * n] == 0.0f && samples[2 * n + 1] == 0.0f;
        ASSERT_TRUE(bSound || bSilent) << "frame " << n << ": " << samples[2 * n] << ", " << samples[2 * n + 1];
        if (bSound) {
            ASSERT_TRUE(nFirst == nFrames || nLast == n - 1) << "silence between frames " << nLast << " and " << n;
            nFirst = std::min(nFirst, n);
            nLast = n;
        }
    }
    ASSERT_LT(nFirst, nFrames) << "only silence";
    EXPECT_GE(nLast - nFirst + 1, 7u * 1024u) << "every buffer mixed is written";
    EXPECT_LE(nFrames - 1 - nLast, 1024u) << "more than a buffer of silence trails the sound";
}

// A mix beyond full scale comes out limited 1 dB below it, both sides under one gain; the headroom
// alone would not have taken it there.
TEST(AudioOutput, TheMixIsLimitedBelowFullScale)
{
    HeldAudioDevice device(44100);
    Platform::AudioOutput output;
    ASSERT_TRUE(output.Open(48000, Steady(0.25f, -3.0f)));
    EXPECT_EQ(44100, output.Rate()) << "an output plays at the device's rate";
    output.Start();
    std::vector<float> samples;
    for (int i = 0; i < 4; ++i) {
        const std::vector<float> part = device.Pull(1024);
        samples.insert(samples.end(), part.begin(), part.end());
    }
    output.Close();

    const size_t nLatency = PeakLimiter(44100).Latency();
    const float fGain = PeakLimiter::CEILING / 3.0f;
    for (size_t n = 0; n < samples.size() / 2; ++n) {
        const float fLeft = samples[2 * n];
        const float fRight = samples[2 * n + 1];
        if (n < nLatency) {
            ASSERT_EQ(0.0f, fLeft) << "frame " << n;
            ASSERT_EQ(0.0f, fRight) << "frame " << n;
            continue;
        }
        ASSERT_LE(std::fabs(fRight), TestSupport::ONE_DECIBEL_UNDER_FULL_SCALE) << "frame " << n;
        ASSERT_FLOAT_EQ(-3.0f * fLeft, 0.25f * fRight) << "frame " << n;
        // Once the gain has come down over the look-ahead, it holds what the loud side needs.
        if (n >= 2 * nLatency + 1) {
            ASSERT_NEAR(0.25f * fGain, fLeft, 1e-6f) << "frame " << n;
            ASSERT_NEAR(-3.0f * fGain, fRight, 1e-6f) << "frame " << n;
        }
    }
}

// A second output joins the first's device at its rate, each started output adds its sound into
// the one mix, and one that has closed is never called again while the other plays on. Sound well
// below full scale comes out as it went in, under the master mix's headroom, the limiter's
// look-ahead later.
TEST(AudioOutput, OutputsShareTheOneDeviceAndEachAddsItsSound)
{
    HeldAudioDevice device(48000);
    const size_t nLatency = PeakLimiter(48000).Latency();
    std::atomic<int> nSecondCalls{0};
    Platform::AudioOutput first;
    Platform::AudioOutput second;
    ASSERT_TRUE(first.Open(48000, Steady(0.25f, 0.0f)));
    ASSERT_TRUE(second.Open(22050, Steady(0.125f, 0.5f, &nSecondCalls)));
    EXPECT_EQ(48000, second.Rate());

    auto ExpectFrames = [&](const std::vector<float>& stereo, std::pair<float, float> before,
                            std::pair<float, float> after) {
        for (size_t n = 0; n < stereo.size() / 2; ++n) {
            const auto [fLeft, fRight] = n < nLatency ? before : after;
            ASSERT_EQ(fLeft * HEADROOM, stereo[2 * n]) << "frame " << n;
            ASSERT_EQ(fRight * HEADROOM, stereo[2 * n + 1]) << "frame " << n;
        }
    };
    {
        SCOPED_TRACE("nothing started");
        ExpectFrames(device.Pull(1024), {0.0f, 0.0f}, {0.0f, 0.0f});
    }
    first.Start();
    {
        SCOPED_TRACE("the first alone");
        ExpectFrames(device.Pull(1024), {0.0f, 0.0f}, {0.25f, 0.0f});
    }
    second.Start();
    {
        SCOPED_TRACE("both");
        ExpectFrames(device.Pull(1024), {0.25f, 0.0f}, {0.375f, 0.5f});
    }
    second.Close();
    EXPECT_FALSE(second.IsOpen());
    const int nSecondAtClose = nSecondCalls;
    {
        SCOPED_TRACE("the first alone again");
        ExpectFrames(device.Pull(1024), {0.375f, 0.5f}, {0.25f, 0.0f});
        ExpectFrames(device.Pull(1024), {0.25f, 0.0f}, {0.25f, 0.0f});
    }
    EXPECT_EQ(nSecondAtClose, nSecondCalls.load());
    first.Close();
}

struct BadVoiceCase {
    const char* pName;
    std::optional<float> fLeft; // the bad frame's value on a side, when that side goes wrong
    std::optional<float> fRight;
};

// A voice gone wrong for one frame, on either side or both: that sample is silent, the rest of the
// mix plays on at its level (no click, no duck), and the device's close tells the count once.
TEST(AudioOutput, ASampleThatIsNotAFiniteNumberIsSilencedAndCounted)
{
    constexpr float NaN = std::numeric_limits<float>::quiet_NaN();
    constexpr float INF = std::numeric_limits<float>::infinity();
    const BadVoiceCase cases[] = {
        {"not a number on the left", NaN, std::nullopt},
        {"not a number on the right", std::nullopt, NaN},
        {"infinity on the left", INF, std::nullopt},
        {"minus infinity on the right", std::nullopt, -INF},
        {"both sides", -INF, NaN},
    };
    constexpr size_t BAD_FRAME = 1500;
    for (const BadVoiceCase& test : cases) {
        SCOPED_TRACE(test.pName);
        DebugOutputCapture captured;
        HeldAudioDevice device(48000);
        const size_t nLatency = PeakLimiter(48000).Latency();
        size_t nFrame = 0;
        Platform::AudioOutput steady;
        Platform::AudioOutput wrong;
        ASSERT_TRUE(steady.Open(48000, Steady(0.125f, -0.125f)));
        ASSERT_TRUE(wrong.Open(48000, [&](std::span<float> stereo) {
            for (size_t i = 0; i < stereo.size(); i += 2, ++nFrame) {
                stereo[i] += nFrame == BAD_FRAME && test.fLeft ? *test.fLeft : 0.25f;
                stereo[i + 1] += nFrame == BAD_FRAME && test.fRight ? *test.fRight : 0.25f;
            }
        }));
        steady.Start();
        wrong.Start();
        std::vector<float> samples;
        for (int i = 0; i < 4; ++i) {
            const std::vector<float> part = device.Pull(1024);
            samples.insert(samples.end(), part.begin(), part.end());
        }
        wrong.Close();
        steady.Close();

        [&] { // the first difference of each case
            for (size_t n = nLatency; n < samples.size() / 2; ++n) {
                const bool bBad = n == BAD_FRAME + nLatency;
                ASSERT_EQ(bBad && test.fLeft ? 0.0f : 0.375f * HEADROOM, samples[2 * n]) << "frame " << n;
                ASSERT_EQ(bBad && test.fRight ? 0.0f : 0.125f * HEADROOM, samples[2 * n + 1]) << "frame " << n;
            }
        }();
        const std::string sCount = test.fLeft && test.fRight ? "2 samples that were not finite numbers were"
                                                             : "1 sample that was not a finite number was";
        EXPECT_EQ("Audio output: " + sCount + " silenced\n", captured.Text());
    }
}

TEST(AudioOutput, NoDeviceLeavesTheOutputClosedAndSilent)
{
    ScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
    bool bCalled = false;
    Platform::AudioOutput output;
    EXPECT_FALSE(output.Open(48000, [&](std::span<float>) { bCalled = true; }));
    EXPECT_FALSE(output.IsOpen());
    EXPECT_EQ(0, output.Rate());
    output.Start();
    output.Close();
    EXPECT_FALSE(bCalled);
}

} // namespace
