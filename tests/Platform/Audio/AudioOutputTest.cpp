#include "Platform/Audio/AudioOutput.h"
#include "Platform/Audio/PeakLimiter.h"

#include "Support/ScopedEnv.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using TestSupport::ScopedEnv;

constexpr float HEADROOM = Platform::AudioOutput::HEADROOM;

// Waits for the device's thread to reach a condition; a stuck device fails after a long grace.
template <typename Condition>
bool WaitFor(Condition condition)
{
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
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
    ASSERT_TRUE(WaitFor([&] { return nCalls >= 3; }));
    output.Close();
    EXPECT_FALSE(output.IsOpen());
    int nAtClose = nCalls;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(nAtClose, nCalls.load());
    EXPECT_FALSE(bOddSize.load());
    EXPECT_FALSE(bDirty.load()); // every buffer arrives zeroed
}

// A mix beyond full scale comes out limited below it, both sides under one gain; the headroom
// alone would not have taken it there.
TEST(AudioOutput, DiskDeviceWritesTheLimitedMix)
{
    std::string sFile = (std::filesystem::temp_directory_path() / "dravelin-audio-output-XXXXXX").string();
    int nFd = mkstemp(sFile.data());
    ASSERT_GE(nFd, 0);
    close(nFd);
    size_t nRate = 0;
    {
        ScopedEnv driver("SDL_AUDIODRIVER", "disk");
        ScopedEnv file("SDL_DISKAUDIOFILE", sFile.c_str());
        ScopedEnv delay("SDL_DISKAUDIODELAY", "0");
        std::atomic<int> nCalls{0};
        Platform::AudioOutput output;
        ASSERT_TRUE(output.Open(44100, [&](std::span<float> stereo) {
            for (size_t i = 0; i < stereo.size(); i += 2) {
                stereo[i] += 0.25f;
                stereo[i + 1] += -3.0f;
            }
            ++nCalls;
        }));
        nRate = static_cast<size_t>(output.Rate());
        output.Start();
        ASSERT_TRUE(WaitFor([&] { return nCalls >= 4; }));
        output.Close();
    }
    std::ifstream in(sFile, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::remove(sFile.c_str());

    // The disk device takes float output as asked.
    ASSERT_GE(bytes.size(), 4 * 2 * sizeof(float));
    ASSERT_EQ(0u, bytes.size() % (2 * sizeof(float)));
    std::vector<float> samples(bytes.size() / sizeof(float));
    std::memcpy(samples.data(), bytes.data(), bytes.size());
    // The device writes silence while it opens paused; as it closes, its thread may fill the
    // buffer it is on with silence, but no more than that trails the sound.
    auto IsSilent = [&](size_t nFrame) { return samples[2 * nFrame] == 0.0f && samples[2 * nFrame + 1] == 0.0f; };
    const size_t nFrames = samples.size() / 2;
    size_t nStart = 0;
    size_t nEnd = nFrames;
    while (nStart < nEnd && IsSilent(nStart))
        ++nStart;
    ASSERT_LT(nStart, nEnd) << "only silence";
    while (IsSilent(nEnd - 1))
        --nEnd;
    EXPECT_LE(nFrames - nEnd, 1024u) << "silence trails the sound";
    // Once the gain has come down over the limiter's look-ahead, it holds what the loud side needs.
    const float fGain = Platform::PeakLimiter::CEILING / 3.0f;
    for (size_t i = 2 * nStart; i < 2 * nEnd; i += 2) {
        ASSERT_LE(std::fabs(samples[i + 1]), Platform::PeakLimiter::CEILING * 1.0001f) << "frame " << i / 2;
        ASSERT_FLOAT_EQ(-3.0f * samples[i], 0.25f * samples[i + 1]) << "frame " << i / 2;
        if (i / 2 >= nStart + nRate / 100) {
            ASSERT_NEAR(0.25f * fGain, samples[i], 1e-6f) << "frame " << i / 2;
            ASSERT_NEAR(-3.0f * fGain, samples[i + 1], 1e-6f) << "frame " << i / 2;
        }
    }
}

// The disk driver opens one device at a time: a second output joins the first's device at its
// rate, each adds its sound into the one mix, and the device plays on until the last one leaves.
// Sound well below full scale comes out as it went in, under the master mix's headroom.
TEST(AudioOutput, OutputsShareTheOneDeviceAndEachAddsItsSound)
{
    std::string sFile = (std::filesystem::temp_directory_path() / "dravelin-audio-outputs-XXXXXX").string();
    int nFd = mkstemp(sFile.data());
    ASSERT_GE(nFd, 0);
    close(nFd);
    {
        ScopedEnv driver("SDL_AUDIODRIVER", "disk");
        ScopedEnv file("SDL_DISKAUDIOFILE", sFile.c_str());
        ScopedEnv delay("SDL_DISKAUDIODELAY", "0");
        std::atomic<int> nFirstCalls{0};
        std::atomic<int> nSecondCalls{0};
        Platform::AudioOutput first;
        Platform::AudioOutput second;
        ASSERT_TRUE(first.Open(48000, [&](std::span<float> stereo) {
            for (size_t i = 0; i < stereo.size(); i += 2)
                stereo[i] += 0.25f;
            ++nFirstCalls;
        }));
        ASSERT_TRUE(second.Open(22050, [&](std::span<float> stereo) {
            for (size_t i = 0; i < stereo.size(); i += 2) {
                stereo[i] += 0.125f;
                stereo[i + 1] += 0.5f;
            }
            ++nSecondCalls;
        }));
        EXPECT_EQ(first.Rate(), second.Rate());
        first.Start();
        second.Start();
        ASSERT_TRUE(WaitFor([&] { return nSecondCalls >= 4; }));
        second.Close();
        EXPECT_FALSE(second.IsOpen());
        const int nSecondAtClose = nSecondCalls;
        const int nFirstAtClose = nFirstCalls;
        ASSERT_TRUE(WaitFor([&] { return nFirstCalls >= nFirstAtClose + 4; }));
        EXPECT_EQ(nSecondAtClose, nSecondCalls.load());
        first.Close();
    }
    std::ifstream in(sFile, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::remove(sFile.c_str());
    std::vector<float> samples(bytes.size() / sizeof(float) & ~size_t{1});
    std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(float));

    // The first alone, then both together, then the first alone again (the device may write
    // silence while it opens paused).
    int nPart = 0;
    size_t aFrames[3] = {0, 0, 0};
    for (size_t i = 0; i < samples.size(); i += 2) {
        const bool bBoth = samples[i] == 0.375f * HEADROOM && samples[i + 1] == 0.5f * HEADROOM;
        const bool bFirst = samples[i] == 0.25f * HEADROOM && samples[i + 1] == 0.0f;
        const bool bOpening = nPart == 0 && samples[i] == 0.0f && samples[i + 1] == 0.0f;
        ASSERT_TRUE(bBoth || bFirst || bOpening) << "frame " << i / 2 << ": " << samples[i] << ", " << samples[i + 1];
        if (nPart == 0 && bBoth)
            nPart = 1;
        else if (nPart == 1 && bFirst)
            nPart = 2;
        ASSERT_EQ(nPart == 1, bBoth) << "frame " << i / 2;
        ++aFrames[nPart];
    }
    EXPECT_GT(aFrames[1], 0u);
    EXPECT_GT(aFrames[2], 0u);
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
