#include "Platform/Audio/AudioOutput.h"

#include "Support/ScopedEnv.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>
#include <vector>

namespace {

using TestSupport::ScopedEnv;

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

TEST(AudioOutput, DiskDeviceWritesTheClippedMix)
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
        ASSERT_TRUE(output.Open(44100, [&](std::span<float> stereo) {
            for (size_t i = 0; i < stereo.size(); i += 2) {
                stereo[i] += 0.25f;
                stereo[i + 1] += -3.0f;
            }
            ++nCalls;
        }));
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
    for (size_t i = 0; i < samples.size(); i += 2) {
        ASSERT_EQ(0.25f, samples[i]) << "frame " << i / 2;
        ASSERT_EQ(-1.0f, samples[i + 1]) << "frame " << i / 2;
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
