#include "Platform/Movies/SoundStream.h"

#include "Platform/Audio/HeldAudioDevice.h"
#include "Platform/System/PerformanceCounter.h"
#include "Support/ScopedCounter.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace Platform;

// 44.1 kHz 16-bit stereo, the format movies hand out.
WaveFormat Stereo44k() { return WaveFormat{}; }

// The stream plays on a sound device whose clock the test keeps, as does the performance counter
// that the device's clock reads.
class SoundStreamTest : public testing::Test {
protected:
    HeldAudioDevice m_Device{44100};
    TestSupport::ScopedCounter m_Clock;
    std::vector<uint8_t> m_Sound = std::vector<uint8_t>(4410 * 4, 0x10); // 0.1 s
    uint32_t m_aStatus[3] = {0, 0, 0};

    MediaPacket Packet(int i) { return {m_Sound.data(), static_cast<uint32_t>(m_Sound.size()), nullptr, &m_aStatus[i]}; }
    // The device plays and the clock moves on by as much.
    void Play(size_t nFrames)
    {
        m_Device.Pull(nFrames);
        m_Clock->AdvanceSeconds(static_cast<double>(nFrames) / 44100.0);
    }
};

TEST_F(SoundStreamTest, PacketsPendUntilTheyHavePlayedAndTheDeviceHasDoneItsWork)
{
    SoundStream* pStream = SoundStreamCreate(SoundDeviceGet(), Stereo44k(), 4);
    ASSERT_NE(nullptr, pStream);
    ASSERT_TRUE(SoundStreamProcess(pStream, Packet(0)));
    ASSERT_TRUE(SoundStreamProcess(pStream, Packet(1)));
    EXPECT_EQ(PACKET_PENDING, m_aStatus[0]);
    EXPECT_EQ(PACKET_PENDING, m_aStatus[1]);
    Play(4410);
    SoundDeviceDoWork(SoundDeviceGet());
    EXPECT_EQ(PACKET_SUCCESS, m_aStatus[0]);
    EXPECT_EQ(PACKET_PENDING, m_aStatus[1]);
    Play(4410);
    EXPECT_EQ(PACKET_PENDING, m_aStatus[1]) << "played, but the device has not done its work";
    SoundDeviceDoWork(SoundDeviceGet());
    EXPECT_EQ(PACKET_SUCCESS, m_aStatus[1]);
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
    Play(6615);
    SoundDeviceDoWork(SoundDeviceGet());
    EXPECT_EQ(PACKET_PENDING, m_aStatus[0]);

    // Played from where it was held: the first packet, and no more.
    SoundStreamPause(pStream, false);
    Play(4410);
    SoundDeviceDoWork(SoundDeviceGet());
    EXPECT_EQ(PACKET_SUCCESS, m_aStatus[0]);
    EXPECT_EQ(PACKET_PENDING, m_aStatus[1]);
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
    SoundStream* pStream = SoundStreamCreate(SoundDeviceGet(), Stereo44k(), 3);
    ASSERT_NE(nullptr, pStream);
    SoundStreamPause(pStream, true);
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(SoundStreamProcess(pStream, Packet(i)));
    SoundDeviceDoWork(SoundDeviceGet());
    SoundStreamPause(pStream, false);

    m_Clock->AdvanceSeconds(0.1);
    SoundDeviceDoWork(SoundDeviceGet());
    EXPECT_EQ(PACKET_PENDING, m_aStatus[2]) << "a stream only a little behind its clock skipped";

    m_Clock->AdvanceSeconds(0.4);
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
