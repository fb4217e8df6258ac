#include "Platform/Movies/SoundStream.h"

#include "Platform/System/PerformanceCounter.h"
#include "Support/ScopedCounter.h"
#include "Support/ScopedEnv.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

namespace {

using namespace Platform;

// 44.1 kHz 16-bit stereo, the format movies hand out.
WaveFormat Stereo44k() { return WaveFormat{}; }

// Runs the device's periodic work until the condition holds; a stuck stream fails after a grace.
template <typename Condition>
bool WorkUntil(Condition condition)
{
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        SoundDeviceDoWork(SoundDeviceGet());
    }
    return true;
}

class SoundStreamTest : public testing::Test {
protected:
    TestSupport::ScopedEnv m_Driver{"SDL_AUDIODRIVER", "dummy"};
    std::vector<uint8_t> m_Sound = std::vector<uint8_t>(4410 * 4, 0x10); // 0.1 s
    uint32_t m_aStatus[3] = {0, 0, 0};

    MediaPacket Packet(int i) { return {m_Sound.data(), static_cast<uint32_t>(m_Sound.size()), nullptr, &m_aStatus[i]}; }
};

TEST_F(SoundStreamTest, PacketsPendUntilTheyHavePlayedAndTheDeviceHasDoneItsWork)
{
    SoundStream* pStream = SoundStreamCreate(SoundDeviceGet(), Stereo44k(), 4);
    ASSERT_NE(nullptr, pStream);
    ASSERT_TRUE(SoundStreamProcess(pStream, Packet(0)));
    ASSERT_TRUE(SoundStreamProcess(pStream, Packet(1)));
    EXPECT_EQ(PACKET_PENDING, m_aStatus[0]);
    EXPECT_EQ(PACKET_PENDING, m_aStatus[1]);
    EXPECT_TRUE(WorkUntil([&] { return m_aStatus[0] == PACKET_SUCCESS && m_aStatus[1] == PACKET_SUCCESS; }));
    SoundStreamRelease(pStream);
}

TEST_F(SoundStreamTest, APausedStreamHoldsItsPacketsAndAFullOneRefusesMore)
{
    SoundStream* pStream = SoundStreamCreate(SoundDeviceGet(), Stereo44k(), 2);
    ASSERT_NE(nullptr, pStream);
    SoundStreamPause(pStream, true);
    ASSERT_TRUE(SoundStreamProcess(pStream, Packet(0)));
    ASSERT_TRUE(SoundStreamProcess(pStream, Packet(1)));
    EXPECT_FALSE(SoundStreamProcess(pStream, Packet(2)));
    EXPECT_EQ(0u, m_aStatus[2]) << "a refused packet's status stays";
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    SoundDeviceDoWork(SoundDeviceGet());
    EXPECT_EQ(PACKET_PENDING, m_aStatus[0]);

    SoundStreamPause(pStream, false);
    EXPECT_TRUE(WorkUntil([&] { return m_aStatus[0] == PACKET_SUCCESS; }));
    SoundStreamRelease(pStream);
}

TEST_F(SoundStreamTest, ReleaseFlushesWhatHasNotPlayed)
{
    SoundStream* pStream = SoundStreamCreate(SoundDeviceGet(), Stereo44k(), 4);
    ASSERT_NE(nullptr, pStream);
    SoundStreamPause(pStream, true);
    ASSERT_TRUE(SoundStreamProcess(pStream, Packet(0)));
    SoundStreamRelease(pStream);
    EXPECT_EQ(PACKET_FLUSHED, m_aStatus[0]);
}

// The clock leads the sound: a clock a little ahead of the device waits for it, and one that a
// fixed step has moved far ahead of it (a game running faster than real time) has the stream
// skip what the clock has passed, so that the movie gets its packets back.
TEST_F(SoundStreamTest, AStreamSkipsToAClockFarAheadOfItsDevice)
{
    TestSupport::ScopedCounter counter;
    SoundStream* pStream = SoundStreamCreate(SoundDeviceGet(), Stereo44k(), 3);
    ASSERT_NE(nullptr, pStream);
    SoundStreamPause(pStream, true);
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(SoundStreamProcess(pStream, Packet(i)));
    SoundDeviceDoWork(SoundDeviceGet());
    SoundStreamPause(pStream, false);

    counter->AdvanceSeconds(0.1);
    SoundDeviceDoWork(SoundDeviceGet());
    EXPECT_EQ(PACKET_PENDING, m_aStatus[2]) << "a stream only a little behind its clock skipped";

    counter->AdvanceSeconds(0.4);
    SoundDeviceDoWork(SoundDeviceGet());
    for (uint32_t nStatus : m_aStatus)
        EXPECT_EQ(PACKET_SUCCESS, nStatus);
    SoundStreamRelease(pStream);
}

TEST_F(SoundStreamTest, OnlySixteenBitPcmOfOneOrTwoChannelsPlays)
{
    WaveFormat eightBit = Stereo44k();
    eightBit.nBitsPerSample = 8;
    WaveFormat sixChannels = Stereo44k();
    sixChannels.nChannels = 6;
    sixChannels.nBlockAlign = 12;
    WaveFormat tooFast = Stereo44k();
    tooFast.nSamplesPerSec = 400000;
    for (const WaveFormat& format : {eightBit, sixChannels, tooFast})
        EXPECT_EQ(nullptr, SoundStreamCreate(SoundDeviceGet(), format, 4));
}

TEST(SoundDeviceClock, CountsTheCounterIn100NanosecondUnits)
{
    ManualCounter counter(3000000, 0);
    CounterSource* pPrevious = SetCounterSource(&counter);
    EXPECT_EQ(0, SoundDeviceGetTime(SoundDeviceGet()));
    counter.AdvanceSeconds(1.5);
    EXPECT_EQ(15000000, SoundDeviceGetTime(SoundDeviceGet()));
    counter.Set(3000000ull * 100000); // a day and more: no overflow on the way
    EXPECT_EQ(1000000000000, SoundDeviceGetTime(SoundDeviceGet()));
    SetCounterSource(pPrevious);
}

} // namespace
