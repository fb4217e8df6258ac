/*
 * Drives the audio kit from memory pool to playback and checks what its calls answer while it is
 * stopped, running and closed again. The fixture writes two tones to a temporary drive and owns
 * the memory the kit works in; Start hands that over, after which a test loads sounds and steers
 * voices by the handles that playing returns. The kit's state is global, so the fixture closes it
 * after each test. The last test pulls the output by hand, records the mix and measures both
 * sources in it.
 */
#include "AudioFixtures.h"

#include "Kits/Audio/AudioKit.h"
#include "Kits/Audio/Sample.h"
#include "Platform/Audio/AudioOutput.h"
#include "Platform/Audio/HeldAudioDevice.h"
#include "Platform/Movies/SoundStream.h"

#include "Support/DebugOutputCapture.h"
#include "Support/ScopedCounter.h"
#include "Support/ScopedEnv.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using AudioKit::AudioVector;
using TestSupport::DebugOutputCapture;
using TestSupport::ScopedEnv;
using TestSupport::TempDrive;

constexpr uint32_t ONE_SHOT_2D = AudioKit::AUDIO_MODE_LOOP_OFF | AudioKit::AUDIO_MODE_2D;
constexpr uint32_t LOOP_3D = AudioKit::AUDIO_MODE_LOOP_ON | AudioKit::AUDIO_MODE_3D;
constexpr uint32_t LOOP_2D = AudioKit::AUDIO_MODE_LOOP_ON | AudioKit::AUDIO_MODE_2D;

// The kit as the sound manager drives it, over SDL's dummy device, with two sound files.
struct AudioKitFixture : testing::Test {
    ScopedEnv driver{"SDL_AUDIODRIVER", "dummy"};
    TempDrive drive;
    std::vector<uint8_t> pool = std::vector<uint8_t>(1 << 20);

    AudioKitFixture()
    {
        // Each file lasts one second. Their different rates let GetFrequency tell the two sounds
        // apart.
        AudioTest::WriteTone(drive, "Shot.ogg", 1, 22050, 22050);
        AudioTest::WriteTone(drive, "Music.ogg", 2, 44100, 44100);
    }
    // This body runs before the members are destroyed, so the kit lets go of the pool while its
    // memory still exists. A second Close does no harm, so a test may close the kit itself.
    ~AudioKitFixture() override { AudioKit::Close(); }

    // The pool has to be set before Initialise, which fails without one, and on every start,
    // because Close forgets it.
    bool Start(int nChannels = 0)
    {
        AudioKit::SetMemoryPool(pool.data(), pool.size());
        AudioKit::SetDspImage("d:\\data\\sound\\dsstdfx.bin");
        AudioKit::SetSpeakerMode(6);
        return AudioKit::Initialise(48000, nChannels, 0);
    }
};

// Every call that a stopped kit must shrug off, with what the answering ones answer.
void ExpectEveryCallHarmless()
{
    // A non-null address that is neither a sample nor a stream: a stopped kit has to turn it down
    // without using what it points to.
    auto* pSomeSample = reinterpret_cast<AudioKit::Sample*>(&ExpectEveryCallHarmless);
    auto* pSomeStream = reinterpret_cast<AudioKit::Stream*>(&ExpectEveryCallHarmless);
    const AudioVector position{1.0f, 2.0f, 3.0f};

    // The fixture has written both files, so a null answer here comes from the stopped kit and not
    // from a missing file.
    EXPECT_EQ(nullptr, AudioKit::LoadSample("D:\\Data\\Sound\\Shot.ogg", ONE_SHOT_2D));
    EXPECT_EQ(nullptr, AudioKit::OpenStream("D:\\Data\\Sound\\Music.ogg", ONE_SHOT_2D));
    EXPECT_EQ(nullptr, AudioKit::GetStreamSample(pSomeStream));
    EXPECT_EQ(-1, AudioKit::PlaySample(-1, pSomeSample, true));
    EXPECT_EQ(-1, AudioKit::PlayStream(-1, pSomeStream, true));
    EXPECT_EQ(0, AudioKit::GetFrequency(0));
    EXPECT_FALSE(AudioKit::IsPlaying(0));
    AudioKit::SetSampleDistances(pSomeSample, 1.0f, 2.0f);
    AudioKit::SetFrequency(0, 22050);
    AudioKit::SetPriority(0, 1);
    AudioKit::SetPaused(0, false);
    AudioKit::SetVolume(0, 255);
    AudioKit::SetPan(0, 128);
    AudioKit::Stop(0);
    AudioKit::SelectListener(0, 1);
    AudioKit::SetListenerAttributes(&position, &position, 0, 0, 1, 0, 1, 0);
    AudioKit::SetChannelAttributes(0, &position, nullptr);
    AudioKit::FreeSample(pSomeSample);
    AudioKit::CloseStream(pSomeStream);
    AudioKit::Update();
}

TEST_F(AudioKitFixture, EveryCallIsHarmlessBeforeInitialiseAndAfterClose)
{
    ExpectEveryCallHarmless();
    // A pool alone does not start the kit, so the answers must stay the same.
    AudioKit::SetMemoryPool(pool.data(), pool.size());
    ExpectEveryCallHarmless();

    ASSERT_TRUE(Start());
    AudioKit::Close();
    ExpectEveryCallHarmless();
    AudioKit::Close();
}

TEST_F(AudioKitFixture, InitialiseNeedsAPoolAndRunsOnce)
{
    DebugOutputCapture output;
    EXPECT_FALSE(AudioKit::Initialise(48000, 0, 0));
    EXPECT_NE(std::string::npos, output.Text().find("Audio kit: no memory pool"));
    EXPECT_FALSE(AudioKit::HasMemoryPool());

    std::vector<uint8_t> tiny(256); // too small for the channels
    // SetMemoryPool takes a pool of any size given here; only Initialise finds that 256 bytes
    // cannot hold the channels.
    EXPECT_TRUE(AudioKit::SetMemoryPool(tiny.data(), tiny.size()));
    EXPECT_TRUE(AudioKit::HasMemoryPool());
    EXPECT_FALSE(AudioKit::Initialise(48000, 0, 0));
    EXPECT_NE(std::string::npos, output.Text().find("the memory pool cannot hold the channels"));
    EXPECT_FALSE(AudioKit::IsRunning());

    // A failed start leaves the pool replaceable without a Close. The sample rate of 0 is then
    // refused although the pool is large enough, and the Start after it shows that nothing was
    // left half done.
    AudioKit::SetMemoryPool(pool.data(), pool.size());
    EXPECT_FALSE(AudioKit::Initialise(0, 0, 0));
    EXPECT_FALSE(AudioKit::IsRunning());
    ASSERT_TRUE(Start());
    EXPECT_TRUE(AudioKit::IsRunning());
    EXPECT_FALSE(AudioKit::Initialise(48000, 0, 0));
    std::vector<uint8_t> other(1 << 16);
    // The running kit keeps its sounds in the pool it has, so it must refuse another one until it
    // is closed.
    EXPECT_FALSE(AudioKit::SetMemoryPool(other.data(), other.size()));
    EXPECT_TRUE(AudioKit::IsRunning());

    // Close forgets the pool, which its owner frees next.
    AudioKit::Close();
    EXPECT_FALSE(AudioKit::IsRunning());
    EXPECT_FALSE(AudioKit::HasMemoryPool());
    EXPECT_FALSE(AudioKit::Initialise(48000, 0, 0));
}

TEST_F(AudioKitFixture, ARunningKitLoadsPlaysAndFreesSound)
{
    ASSERT_TRUE(Start());
    AudioKit::Sample* pShot = AudioKit::LoadSample("D:\\Data\\Sound\\Shot.ogg", ONE_SHOT_2D);
    ASSERT_NE(nullptr, pShot);
    // The sample lies inside the memory the test handed over, not on the heap.
    EXPECT_LT(pool.data(), reinterpret_cast<uint8_t*>(pShot));
    EXPECT_GT(pool.data() + pool.size(), reinterpret_cast<uint8_t*>(pShot));
    AudioKit::Stream* pMusic = AudioKit::OpenStream("D:\\Data\\Sound\\Music.ogg", LOOP_3D);
    ASSERT_NE(nullptr, pMusic);
    AudioKit::Sample* pMusicSample = AudioKit::GetStreamSample(pMusic);
    ASSERT_NE(nullptr, pMusicSample);
    EXPECT_TRUE(pMusicSample->b3D);
    AudioKit::SetSampleDistances(pMusicSample, 5.0f, 50.0f);
    EXPECT_EQ(5.0f, pMusicSample->fMinDistance);
    EXPECT_EQ(50.0f, pMusicSample->fMaxDistance);

    // The channel -1 leaves the choice of a voice to the kit, and true starts it paused. A paused
    // voice still counts as playing, as the check of hShot below shows.
    int hShot = AudioKit::PlaySample(-1, pShot, true);
    int hMusic = AudioKit::PlayStream(-1, pMusic, true);
    ASSERT_NE(-1, hShot);
    ASSERT_NE(-1, hMusic);
    EXPECT_EQ(22050, AudioKit::GetFrequency(hShot));
    EXPECT_EQ(44100, AudioKit::GetFrequency(hMusic));
    EXPECT_TRUE(AudioKit::IsPlaying(hShot));
    AudioKit::SetPaused(hMusic, false);
    AudioKit::Update();

    AudioKit::FreeSample(pMusicSample); // not a sample of its own: ignored
    EXPECT_TRUE(AudioKit::IsPlaying(hMusic));
    // Freeing a sample also stops the voice that plays it. The second call passes a pointer the
    // kit has already given up, which it must recognise and ignore; the closed stream is tried the
    // same way below.
    AudioKit::FreeSample(pShot);
    EXPECT_FALSE(AudioKit::IsPlaying(hShot));
    AudioKit::FreeSample(pShot);
    AudioKit::CloseStream(pMusic);
    EXPECT_FALSE(AudioKit::IsPlaying(hMusic));
    EXPECT_EQ(nullptr, AudioKit::GetStreamSample(pMusic));

    // Missing files and sounds too large for the pool load as NULL and leave the kit running.
    EXPECT_EQ(nullptr, AudioKit::LoadSample("D:\\Data\\Sound\\Missing.ogg", ONE_SHOT_2D));
    EXPECT_EQ(nullptr, AudioKit::OpenStream("D:\\Data\\Sound\\Missing.ogg", ONE_SHOT_2D));
    // Ten seconds of stereo at 44100 Hz are 1,764,000 bytes at 16 bits a sample, more than the
    // whole pool of 1,048,576.
    AudioTest::WriteTone(drive, "Long.ogg", 2, 44100, 10 * 44100);
    EXPECT_EQ(nullptr, AudioKit::LoadSample("D:\\Data\\Sound\\Long.ogg", ONE_SHOT_2D));
    EXPECT_NE(-1, AudioKit::PlaySample(-1, AudioKit::LoadSample("D:\\Data\\Sound\\Shot.ogg", LOOP_3D), true));
}

TEST_F(AudioKitFixture, TheChannelCountBoundsTheVoices)
{
    ASSERT_TRUE(Start(2));
    AudioKit::Sample* pShot = AudioKit::LoadSample("D:\\Data\\Sound\\Shot.ogg", ONE_SHOT_2D);
    int hFirst = AudioKit::PlaySample(-1, pShot, true);
    int hSecond = AudioKit::PlaySample(-1, pShot, true);
    // Both channels are taken now. Raising the second voice's priority leaves the first as the one
    // to give way to the third.
    AudioKit::SetPriority(hSecond, 1);
    int hThird = AudioKit::PlaySample(-1, pShot, true);
    // The low 12 bits of a handle name the channel. The third voice reuses the first one's
    // channel, yet the first handle no longer plays, so the bits above must tell the two apart.
    EXPECT_EQ(hFirst & 0xFFF, hThird & 0xFFF);
    EXPECT_FALSE(AudioKit::IsPlaying(hFirst));
    EXPECT_TRUE(AudioKit::IsPlaying(hSecond));
    // With two channels the valid numbers are 0 and 1.
    EXPECT_EQ(-1, AudioKit::PlaySample(2, pShot, true));
}

// The copies that checks read show what the calls set, and nothing for a stale handle.
TEST_F(AudioKitFixture, ChannelAndListenerCopiesShowTheSettings)
{
    AudioKit::Channel channel;
    EXPECT_FALSE(AudioKit::GetChannel(0, channel));
    EXPECT_EQ(1, AudioKit::GetListeners().nCount);
    ASSERT_TRUE(Start());
    AudioKit::Sample* pShot = AudioKit::LoadSample("D:\\Data\\Sound\\Shot.ogg", LOOP_3D);
    int hShot = AudioKit::PlaySample(-1, pShot, true);
    const AudioVector position{1.0f, 2.0f, 3.0f};
    // Volume is capped at 255, so 300 reads back as 255 below.
    AudioKit::SetVolume(hShot, 300);
    AudioKit::SetPan(hShot, 7);
    AudioKit::SetPriority(hShot, 4);
    AudioKit::SetChannelAttributes(hShot, &position, nullptr);
    ASSERT_TRUE(AudioKit::GetChannel(hShot, channel));
    EXPECT_EQ(255, channel.nVolume);
    EXPECT_EQ(7, channel.nPan);
    EXPECT_EQ(4, channel.nPriority);
    // The test never sets a frequency: this one comes from the file.
    EXPECT_EQ(22050, channel.nFrequency);
    EXPECT_TRUE(channel.bPaused);
    EXPECT_EQ(3.0f, channel.position.z);
    AudioKit::Stop(hShot);
    EXPECT_FALSE(AudioKit::GetChannel(hShot, channel));

    // Listeners count from 0, so index 2 is the last of three. The attributes go to the selected
    // listener alone; listener 0 stays at the origin.
    AudioKit::SelectListener(2, 3);
    // The six numbers are the forward vector, then the top one: 1, 0, 0 gives forward.x = 1 and 0,
    // 0, 1 gives top.z = 1.
    AudioKit::SetListenerAttributes(&position, nullptr, 1, 0, 0, 0, 0, 1);
    AudioKit::ListenerSelection listeners = AudioKit::GetListeners();
    EXPECT_EQ(2, listeners.nSelected);
    EXPECT_EQ(3, listeners.nCount);
    EXPECT_EQ(2.0f, listeners.listeners[2].position.y);
    EXPECT_EQ(1.0f, listeners.listeners[2].forward.x);
    EXPECT_EQ(1.0f, listeners.listeners[2].top.z);
    EXPECT_EQ(0.0f, listeners.listeners[0].position.y);
}

TEST_F(AudioKitFixture, WithoutASoundDeviceTheKitStaysSilent)
{
    // Replaces the fixture's dummy driver with a name SDL does not know, so that no device can be
    // opened.
    ScopedEnv noDevice("SDL_AUDIODRIVER", "no-such-driver");
    DebugOutputCapture output;
    EXPECT_FALSE(Start());
    EXPECT_NE(std::string::npos, output.Text().find("sound is off"));
    // The missing DSP image is no news while nothing plays.
    EXPECT_EQ(std::string::npos, output.Text().find("DSP image")) << output.Text();
    EXPECT_FALSE(AudioKit::IsRunning());
    ExpectEveryCallHarmless();
}

TEST_F(AudioKitFixture, TheDspImageIsOptional)
{
    {
        DebugOutputCapture output;
        ASSERT_TRUE(Start());
        EXPECT_NE(std::string::npos,
                  output.Text().find("Audio kit: no DSP image 'd:\\data\\sound\\dsstdfx.bin'; the mixer runs no effects"));
    }
    // The image is looked for when the kit starts, so it takes a restart to notice the new file.
    // The file's upper-case name must match the lower-case path that Start passes.
    AudioKit::Close();
    drive.WriteFile("Data/Sound/DSSTDFX.BIN", std::string(64, '\x01'));
    DebugOutputCapture output;
    ASSERT_TRUE(Start());
    EXPECT_EQ("", output.Text());
}

// The kit's voices and a movie's sound stream play through the one sound device, whose clock the
// test keeps. The kit's looping tone is panned hard left at half volume; the movie's sound, at a
// rate of its own, holds 0.5 on the right and silence on the left, so each channel shows one
// source. Both come out under the master mix's headroom.
TEST_F(AudioKitFixture, AMoviesSoundMixesWithTheKitsVoicesOnTheOneDevice)
{
    constexpr uint32_t MOVIE_RATE = 22050;
    constexpr uint32_t PACKET_FRAMES = 2205; // 0.1 s
    constexpr int PACKETS = 3;
    constexpr int DEVICE_RATE = 48000;
    std::vector<float> mix;
    {
        // The device runs at the 48000 Hz that Start asks of the kit. It is declared in this
        // block, so the stream and the kit must both be done with it before the block ends; the
        // recording outlives it.
        Platform::HeldAudioDevice device(DEVICE_RATE);
        // Appends interleaved stereo: frame n has its left value at mix[2 * n] and its right one
        // at mix[2 * n + 1].
        auto Play = [&](size_t nFrames) {
            const std::vector<float> part = device.Pull(nFrames);
            mix.insert(mix.end(), part.begin(), part.end());
        };
        DebugOutputCapture output;
        TestSupport::ScopedCounter stoppedClock; // the device alone paces the movie's sound
        ASSERT_TRUE(Start());
        // The tone loops because the pulls below may add up to more than the one second the file
        // holds. It starts paused so that pan and volume are set before its first frame is heard;
        // otherwise it would show up on the right channel.
        int hTone = AudioKit::PlaySample(-1, AudioKit::LoadSample("D:\\Data\\Sound\\Shot.ogg", LOOP_2D), true);
        AudioKit::SetPan(hTone, 0);
        AudioKit::SetVolume(hTone, 128);
        AudioKit::SetPaused(hTone, false);
        Play(1024);

        // 16-bit stereo PCM: 4 bytes a frame, hence 22050 * 4 = 88200 bytes a second.
        const Platform::WaveFormat format{1, 2, MOVIE_RATE, MOVIE_RATE * 4, 4, 16};
        std::vector<int16_t> sound(PACKET_FRAMES * 2 * PACKETS);
        // Odd indices are the right channel, and 16384 of 32768 is the level 0.5.
        for (size_t i = 1; i < sound.size(); i += 2)
            sound[i] = 16384;
        uint32_t aStatus[PACKETS] = {};
        Platform::SoundStream* pStream = Platform::SoundStreamCreate(Platform::SoundDeviceGet(), format, PACKETS);
        ASSERT_NE(nullptr, pStream);
        // The stream stays paused until all the packets are queued, so they can play back to back;
        // the unbroken run checked below depends on it.
        Platform::SoundStreamPause(pStream, true);
        for (int i = 0; i < PACKETS; ++i)
            ASSERT_TRUE(Platform::SoundStreamProcess(
                pStream, {reinterpret_cast<uint8_t*>(&sound[i * PACKET_FRAMES * 2]), PACKET_FRAMES * 4, nullptr, &aStatus[i]}));
        Platform::SoundStreamPause(pStream, false);
        // A second and a half of buffers is twice what the movie's sound needs.
        for (int i = 0; i < 70 && aStatus[PACKETS - 1] != Platform::PACKET_SUCCESS; ++i) {
            Play(1024);
            Platform::SoundDeviceDoWork(Platform::SoundDeviceGet());
        }
        EXPECT_EQ(Platform::PACKET_SUCCESS, aStatus[PACKETS - 1]) << "the movie's sound did not play to its end";
        // 9600 frames, twice the 4800 that the last check measures after the movie's end.
        Play(DEVICE_RATE / 5); // the kit's voice plays on alone
        Platform::SoundStreamRelease(pStream);
        AudioKit::Close(); // the last output leaves the device
        EXPECT_EQ(std::string::npos, output.Text().find("sound is off")) << output.Text();
    }

    // The movie's frames on the right: one unbroken run, as long as its frames at the device's rate.
    const float fMovieLevel = 0.5f * Platform::AudioOutput::HEADROOM;
    // nFirst starts past every frame so that the first hit lowers it.
    size_t nFirst = mix.size(), nLast = 0, nMovieFrames = 0;
    for (size_t n = 0; 2 * n + 1 < mix.size(); ++n) {
        const float fRight = mix[2 * n + 1];
        // The comparison is exact: a constant level must come through the rate change unaltered,
        // and any trace of the tone on the right would give a third value.
        ASSERT_TRUE(fRight == 0.0f || fRight == fMovieLevel) << "frame " << n << ": " << fRight;
        if (fRight == fMovieLevel) {
            nFirst = std::min(nFirst, n);
            nLast = n;
            ++nMovieFrames;
        }
    }
    ASSERT_GT(nMovieFrames, 0u) << "the movie's sound is not in the mix";
    // A gap makes the span longer than the count: hits at frames 10, 11 and 13 span 4 but number
    // 3.
    EXPECT_EQ(nLast - nFirst + 1, nMovieFrames) << "the movie's sound broke off";
    // 3 * 2205 = 6615 frames at 22050 Hz last 0.3 s, which is 14400 frames at 48000 Hz.
    const double fExpected = static_cast<double>(PACKET_FRAMES * PACKETS) * DEVICE_RATE / MOVIE_RATE;
    EXPECT_NEAR(fExpected, static_cast<double>(nMovieFrames), 3.0);

    // The kit's tone on the left, at half volume, while the movie plays and after its end.
    auto LeftRms = [&](size_t nFrom, size_t nCount) {
        double dSum = 0.0;
        for (size_t n = nFrom; n < nFrom + nCount; ++n)
            dSum += mix[2 * n] * mix[2 * n];
        return std::sqrt(dSum / static_cast<double>(nCount));
    };
    // A sine of amplitude 0.5 has an RMS of 0.5 / sqrt(2), about 0.354. Volume 128 of 255 brings
    // it to about 0.177, and the headroom scales that again.
    const double fToneRms = 0.5 / std::sqrt(2.0) * 128.0 / 255.0 * Platform::AudioOutput::HEADROOM;
    // The movie is silent on the left, so it adds nothing to this measurement.
    EXPECT_NEAR(fToneRms, LeftRms(nFirst, nMovieFrames), 0.1 * fToneRms);
    const size_t nAfter = static_cast<size_t>(DEVICE_RATE) / 10;
    // Two values a frame: this also keeps LeftRms from reading past the end of the recording.
    ASSERT_LE((nLast + 1 + nAfter) * 2, mix.size()) << "the recording ends with the movie";
    EXPECT_NEAR(fToneRms, LeftRms(nLast + 1, nAfter), 0.1 * fToneRms);
}

} // namespace
