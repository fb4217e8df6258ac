/*
 * Checks a mixer that plays in-memory samples on a fixed set of channels and renders them into
 * interleaved stereo floats. The fixture owns the channels, frames and samples, registers each
 * sample with the mixer, and mixes a few frames on demand so that a test can compare exact levels.
 * Playing yields a handle, and the later calls on the voice go through it. The tests cover handle
 * reuse, looping, volume and pan, resampling, giving up channels, and 3-D placement with several
 * listeners.
 */
#include "Kits/Audio/Mixer.h"

#include "Kits/Audio/Sample.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <list>
#include <vector>

namespace {

using AudioKit::AudioVector;
using AudioKit::Channel;
using AudioKit::Mixer;
using AudioKit::Sample;

constexpr int RATE = 1000;
constexpr int16_t HALF = 16384; // 0.5

// A mixer of four channels at 1000 Hz over samples held in memory, mixed by hand.
struct MixerFixture : testing::Test {
    // Declared before the mixer, which is built from it: members are initialised in the order of
    // declaration.
    std::vector<Channel> channels = std::vector<Channel>(4);
    Mixer mixer{channels, RATE};
    // Lists keep their elements in place as they grow. The samples point into the stored frames
    // and the mixer is given the samples' addresses, so a vector that moved its elements would not
    // do here.
    std::list<std::vector<int16_t>> frameStore;
    std::list<Sample> sampleStore;

    Sample* AddSample(std::vector<int16_t> frames, int nChannels = 1, bool bLoop = false, bool b3D = false)
    {
        const std::vector<int16_t>& stored = frameStore.emplace_back(std::move(frames));
        Sample& sample = sampleStore.emplace_back();
        sample.pFrames = stored.data();
        // The vector counts single values and nFrames counts one value per channel: 4 values in
        // stereo are 2 frames.
        sample.nFrames = stored.size() / static_cast<size_t>(nChannels);
        sample.nChannels = nChannels;
        sample.nRate = RATE;
        sample.bLoop = bLoop;
        sample.b3D = b3D;
        mixer.AddSample(&sample);
        return &sample;
    }
    Sample* AddConstant(size_t nFrames, bool bLoop = false, bool b3D = false)
    {
        return AddSample(std::vector<int16_t>(nFrames, HALF), 1, bLoop, b3D);
    }
    // Frame i of the ramp is i / 32.
    Sample* AddRamp(size_t nFrames, bool bLoop = false)
    {
        std::vector<int16_t> frames(nFrames);
        // 1024 / 32768 is 1 / 32. The ramp can hold 32 frames at most: frame 31 is 31744, while
        // frame 32 would be 32768 and no longer fit in 16 bits.
        for (size_t i = 0; i < nFrames; ++i)
            frames[i] = static_cast<int16_t>(i * 1024);
        return AddSample(std::move(frames), 1, bLoop);
    }
    std::vector<float> Mix(size_t nFrames)
    {
        // Starts at zero, so what comes back is the mixer's contribution alone.
        std::vector<float> stereo(nFrames * 2, 0.0f);
        mixer.Mix(stereo);
        return stereo;
    }
    // Left and right of the first frame of a short mix.
    std::pair<float, float> Level()
    {
        // Each call moves the playing voices on by 4 frames. The tests that read a level therefore
        // use looping samples whose frames are all alike, which give the same level wherever the
        // voice stands.
        std::vector<float> stereo = Mix(4);
        return {stereo[0], stereo[1]};
    }
};

TEST_F(MixerFixture, HandlesNameTheChannelAndGoStaleWhenItIsReused)
{
    Sample* pSample = AddConstant(1000, true);
    int hFirst = mixer.PlaySample(-1, pSample, false);
    // Paused, so it holds channel 1 without adding to the level measured further down.
    int hSecond = mixer.PlaySample(-1, pSample, true);
    // The low 12 bits of a handle are the channel index; the bits above them count the voices
    // started on that channel.
    EXPECT_EQ(0, hFirst & 0xFFF);
    EXPECT_EQ(1, hSecond & 0xFFF);
    EXPECT_TRUE(mixer.IsPlaying(hFirst));

    mixer.Stop(hFirst);
    EXPECT_FALSE(mixer.IsPlaying(hFirst));
    int hReused = mixer.PlaySample(-1, pSample, false);
    EXPECT_EQ(0, hReused & 0xFFF);
    // The new voice has the same channel but a count one higher, which is how the mixer tells the
    // old handle from the new one.
    EXPECT_EQ((hFirst >> 12) + 1, hReused >> 12);

    // Every call through the old handle leaves the new voice alone.
    mixer.SetVolume(hFirst, 0);
    mixer.SetPan(hFirst, 0);
    mixer.SetPaused(hFirst, true);
    mixer.SetFrequency(hFirst, 1);
    mixer.SetPriority(hFirst, 100);
    const AudioVector far{1000.0f, 0.0f, 0.0f};
    mixer.SetChannelPosition(hFirst, &far);
    mixer.Stop(hFirst);
    EXPECT_FALSE(mixer.IsPlaying(hFirst));
    EXPECT_EQ(0, mixer.GetFrequency(hFirst));
    EXPECT_TRUE(mixer.IsPlaying(hReused));
    EXPECT_EQ(RATE, mixer.GetFrequency(hReused));
    // Still full volume, centred and running: had the old handle's volume, pan or pause got
    // through, this level would differ.
    EXPECT_EQ(std::make_pair(0.5f, 0.5f), Level());

    // Handles that match no voice: the failure value, a channel past the last of the four, channel
    // 1 with a count of 7, the extremes of int, and the handle that the next voice on channel 1
    // would get.
    const int invalid[] = {-1, INT_MIN, 4, (7 << 12) | 1, INT_MAX, hSecond + (1 << 12)};
    for (int hInvalid : invalid) {
        SCOPED_TRACE(hInvalid);
        EXPECT_FALSE(mixer.IsPlaying(hInvalid));
        EXPECT_EQ(0, mixer.GetFrequency(hInvalid));
        mixer.Stop(hInvalid);
    }
    EXPECT_TRUE(mixer.IsPlaying(hSecond));
    EXPECT_TRUE(mixer.IsPlaying(hReused));
}

TEST_F(MixerFixture, OneShotsEndAndFreeTheirChannelWhileLoopsGoOn)
{
    int hOnce = mixer.PlaySample(-1, AddConstant(10), false);
    int hLoop = mixer.PlaySample(-1, AddRamp(8, true), false);
    // Panning the two voices to opposite sides lets one mix show each of them separately.
    mixer.SetPan(hOnce, 0);  // left only
    mixer.SetPan(hLoop, 255); // right only
    std::vector<float> stereo = Mix(20);
    for (size_t n = 0; n < 20; ++n) {
        SCOPED_TRACE(n);
        // At n = 12 the one-shot of 10 frames is over, so the left is 0, while the loop of 8
        // frames is at frame 4 and gives 4 / 32 = 0.125 on the right.
        EXPECT_EQ(n < 10 ? 0.5f : 0.0f, stereo[2 * n]);
        EXPECT_EQ((n % 8) / 32.0f, stereo[2 * n + 1]);
    }
    EXPECT_FALSE(mixer.IsPlaying(hOnce));
    EXPECT_TRUE(mixer.IsPlaying(hLoop));
    EXPECT_EQ(0, mixer.PlaySample(-1, AddConstant(1), false) & 0xFFF); // the freed channel
}

TEST_F(MixerFixture, VolumeAndPanAreClamped)
{
    struct LevelCase {
        int nVolume;
        int nPan;
        float fLeft;
        float fRight;
    };
    // The level is 0.5 times volume / 255 times the side's pan gain. Volume 51 gives 0.5 * 0.2 =
    // 0.1; pan 64 leaves the left full and halves the right, 0.5 * 64 / 128 = 0.25. Values out of
    // range act as the nearest limit.
    const LevelCase cases[] = {
        {255, 128, 0.5f, 0.5f},   {-10, 128, 0.0f, 0.0f}, {0, 128, 0.0f, 0.0f},
        {51, 128, 0.1f, 0.1f},    {300, 128, 0.5f, 0.5f}, {INT_MAX, 128, 0.5f, 0.5f},
        {255, -1, 0.5f, 0.0f},    {255, 0, 0.5f, 0.0f},   {255, 255, 0.0f, 0.5f},
        {255, 999, 0.0f, 0.5f},   {255, 64, 0.5f, 0.25f}, {INT_MIN, INT_MIN, 0.0f, 0.0f},
    };
    Sample* pSample = AddConstant(100, true);
    for (const LevelCase& test : cases) {
        SCOPED_TRACE(testing::Message() << "volume " << test.nVolume << ", pan " << test.nPan);
        // Starts paused so that volume and pan are in place before the first frame is mixed.
        int hVoice = mixer.PlaySample(-1, pSample, true);
        mixer.SetVolume(hVoice, test.nVolume);
        mixer.SetPan(hVoice, test.nPan);
        mixer.SetPaused(hVoice, false);
        auto [fLeft, fRight] = Level();
        EXPECT_FLOAT_EQ(test.fLeft, fLeft);
        EXPECT_FLOAT_EQ(test.fRight, fRight);
        // Without this the voice would go on looping and add its level to that of the next case.
        mixer.Stop(hVoice);
    }
}

TEST_F(MixerFixture, FrequencyResamplesBetweenFrames)
{
    struct RateCase {
        int nFrequency;
        int nExpected; // what GetFrequency answers
        std::vector<float> left;
    };
    // The voice advances by frequency / mixer rate frames per mixed frame. At 500 Hz that is half
    // a frame, so the second value lies midway between frames 0 and 1: 0.5 / 32. At 0 it stays on
    // frame 0, and a negative frequency counts as 0.
    const RateCase cases[] = {
        {RATE, RATE, {0.0f, 1 / 32.0f, 2 / 32.0f, 3 / 32.0f}},
        {RATE / 2, RATE / 2, {0.0f, 0.5f / 32, 1 / 32.0f, 1.5f / 32}},
        {RATE * 2, RATE * 2, {0.0f, 2 / 32.0f, 4 / 32.0f, 6 / 32.0f}},
        {0, 0, {0.0f, 0.0f, 0.0f, 0.0f}},
        {-500, 0, {0.0f, 0.0f, 0.0f, 0.0f}},
    };
    Sample* pRamp = AddRamp(32);
    for (const RateCase& test : cases) {
        SCOPED_TRACE(test.nFrequency);
        int hVoice = mixer.PlaySample(-1, pRamp, true);
        mixer.SetFrequency(hVoice, test.nFrequency);
        // Fully left keeps the left side at full gain, and the left is the side compared.
        mixer.SetPan(hVoice, 0);
        EXPECT_EQ(test.nExpected, mixer.GetFrequency(hVoice));
        EXPECT_EQ(std::vector<float>(8, 0.0f), Mix(4)); // paused: silent and held at the start
        mixer.SetPaused(hVoice, false);
        std::vector<float> stereo = Mix(4);
        for (size_t n = 0; n < 4; ++n)
            EXPECT_FLOAT_EQ(test.left[n], stereo[2 * n]) << "frame " << n;
        mixer.Stop(hVoice);
    }
}

TEST_F(MixerFixture, FullChannelsGiveWayByPriorityThenAge)
{
    Sample* pSample = AddConstant(100, true);
    const int priorities[] = {5, 1, 1, 3};
    int handles[4];
    for (int i = 0; i < 4; ++i) {
        // Paused voices occupy their channels too, so these four fill the mixer.
        handles[i] = mixer.PlaySample(-1, pSample, true);
        mixer.SetPriority(handles[i], priorities[i]);
    }

    // The older of the two lowest goes first, then the other one.
    int hFifth = mixer.PlaySample(-1, pSample, true);
    EXPECT_EQ(1, hFifth & 0xFFF);
    EXPECT_FALSE(mixer.IsPlaying(handles[1]));
    // Raised above the others, so that the next voice has to take channel 2, the remaining one at
    // priority 1.
    mixer.SetPriority(hFifth, 9);
    int hSixth = mixer.PlaySample(-1, pSample, true);
    EXPECT_EQ(2, hSixth & 0xFFF);
    EXPECT_FALSE(mixer.IsPlaying(handles[2]));
    // A new voice starts at priority 0, below everything left: it is the next to go.
    int hSeventh = mixer.PlaySample(-1, pSample, true);
    EXPECT_EQ(2, hSeventh & 0xFFF);
    EXPECT_FALSE(mixer.IsPlaying(hSixth));
    EXPECT_TRUE(mixer.IsPlaying(handles[0]));
    EXPECT_TRUE(mixer.IsPlaying(handles[3]));
    EXPECT_TRUE(mixer.IsPlaying(hFifth));

    // A channel asked for by number is taken whatever plays there; others do not exist.
    int hNamed = mixer.PlaySample(3, pSample, true);
    EXPECT_EQ(3, hNamed & 0xFFF);
    EXPECT_FALSE(mixer.IsPlaying(handles[3]));
    // The valid channel numbers are 0 to 3, and -1 leaves the choice to the mixer. Anything else
    // is refused and takes no channel from a playing voice.
    EXPECT_EQ(-1, mixer.PlaySample(4, pSample, true));
    EXPECT_EQ(-1, mixer.PlaySample(-2, pSample, true));

    Mixer none({}, RATE);
    // Registered here too, so the -1 that follows comes from having no channels and not from an
    // unknown sample.
    none.AddSample(pSample);
    EXPECT_EQ(-1, none.PlaySample(-1, pSample, false));
}

TEST_F(MixerFixture, OnlyKnownSamplesPlayAndRemovingOneStopsItsVoices)
{
    Sample* pSample = AddConstant(100, true);
    // The same contents at another address: the mixer knows samples by their address, so this copy
    // counts as unknown.
    Sample stranger = *pSample;
    EXPECT_EQ(-1, mixer.PlaySample(-1, &stranger, false));
    EXPECT_EQ(-1, mixer.PlaySample(-1, nullptr, false));
    mixer.SetDistances(&stranger, 5.0f, 6.0f);
    // The call on the unknown sample was ignored, and the minimum distance is still its initial 1.
    EXPECT_EQ(1.0f, stranger.fMinDistance);

    int hFirst = mixer.PlaySample(-1, pSample, false);
    int hSecond = mixer.PlaySample(-1, pSample, false);
    EXPECT_TRUE(mixer.RemoveSample(pSample));
    EXPECT_FALSE(mixer.IsPlaying(hFirst));
    EXPECT_FALSE(mixer.IsPlaying(hSecond));
    // Removing a sample does not free it. The fixture still owns it, so the pointer can be passed
    // again and is just no longer known.
    EXPECT_FALSE(mixer.RemoveSample(pSample));
    EXPECT_EQ(-1, mixer.PlaySample(-1, pSample, false));
    EXPECT_EQ(std::vector<float>(8, 0.0f), Mix(4));
}

TEST_F(MixerFixture, A3DVoiceIsAttenuatedAndPannedByItsDistance)
{
    // The default listener stands at the origin facing +z with +y up: its right is -x.
    Sample* pMono = AddConstant(100, true, true);
    int hVoice = mixer.PlaySample(-1, pMono, false);
    EXPECT_EQ(std::make_pair(0.5f, 0.5f), Level()); // at the origin until placed

    // At 4 units and a minimum distance of 1 the gain is 1 / 4. The direction is exactly the
    // listener's right, so the left side gets nothing.
    const AudioVector right{-4.0f, 0.0f, 0.0f};
    mixer.SetChannelPosition(hVoice, &right);
    auto [fLeft, fRight] = Level();
    EXPECT_FLOAT_EQ(0.0f, fLeft);
    EXPECT_FLOAT_EQ(0.5f / 4, fRight);

    mixer.SetChannelPosition(hVoice, nullptr); // keeps the position
    // 102 / 255 is 0.4, and it multiplies the distance gain.
    mixer.SetVolume(hVoice, 102);
    std::tie(fLeft, fRight) = Level();
    EXPECT_FLOAT_EQ(0.0f, fLeft);
    EXPECT_FLOAT_EQ(0.5f / 4 * 0.4f, fRight);

    // Changing the sample's distances reaches the voice that is already playing.
    mixer.SetDistances(pMono, 2.0f, 3.0f); // now held at 2 / 3 beyond the maximum
    mixer.SetVolume(hVoice, 255);
    mixer.SetPan(hVoice, 0); // a 3-D voice ignores the pan
    // The voice is about 42 units away, held at the maximum of 3, hence 2 / 3. It lies 45 degrees
    // to the left, so the right side is lowered by the sine of that angle, to about 0.29 of the
    // left.
    const AudioVector leftAhead{30.0f, 0.0f, 30.0f};
    mixer.SetChannelPosition(hVoice, &leftAhead);
    std::tie(fLeft, fRight) = Level();
    EXPECT_FLOAT_EQ(0.5f * 2 / 3, fLeft);
    EXPECT_FLOAT_EQ(0.5f * 2 / 3 * (1.0f - std::sqrt(0.5f)), fRight);

    // A stereo 3-D sample is heard as one point: its sides are averaged.
    mixer.Stop(hVoice);
    Sample* pStereo = AddSample({HALF, HALF / 2, HALF, HALF / 2}, 2, true, true);
    mixer.PlaySample(-1, pStereo, false);
    std::tie(fLeft, fRight) = Level();
    // (0.5 + 0.25) / 2 = 0.375 on both sides, as the voice has not been placed and sits at the
    // listener.
    EXPECT_FLOAT_EQ(0.375f, fLeft);
    EXPECT_FLOAT_EQ(0.375f, fRight);
}

TEST_F(MixerFixture, ListenerSelectionRules)
{
    // A voice 10 to the right of listener 0; listener 1, when counted, stands closer behind it.
    int hVoice = mixer.PlaySample(-1, AddConstant(100, true, true), false);
    const AudioVector position{-10.0f, 0.0f, 0.0f};
    mixer.SetChannelPosition(hVoice, &position);
    const AudioVector forward{0.0f, 0.0f, 1.0f};
    const AudioVector top{0.0f, 1.0f, 0.0f};
    // Distance 10 with a minimum of 1 gives 0.5 / 10 = 0.05, on the right side alone.
    const std::pair<float, float> byListener0{0.0f, 0.05f};
    // Straight ahead of the listener, so both sides are equal: 0.25 at distance 2.
    auto BehindBy = [](float fDistance) { return std::make_pair(0.5f / fDistance, 0.5f / fDistance); };

    EXPECT_EQ(byListener0, Level()); // one listener to begin with

    // The arguments are the listener to select and how many listeners count. Selecting decides
    // whom SetListener changes; the nearest of those counted decides what is heard.
    mixer.SelectListener(1, 2);
    const AudioVector behind2{-10.0f, 0.0f, -2.0f};
    mixer.SetListener(&behind2, forward, top);
    EXPECT_EQ(BehindBy(2), Level());

    struct SelectCase {
        const char* pWhat;
        int nIndex;
        int nCount;
        bool bMove;      // whether the selected listener is then moved
        float fBehind;   // to this distance behind the voice
        std::pair<float, float> level;
    };
    // The order matters, because each case continues from the selection and positions left by the
    // earlier ones. The move to 1.5 happens while only listener 0 counts, so it is first heard in
    // the last case, where listeners 2 and 3 count too but stand at the origin, 10 away.
    const SelectCase cases[] = {
        {"a count above 4 counts as 1", 0, 7, false, 0.0f, byListener0},
        {"listener 1 counted again", 1, 2, false, 0.0f, BehindBy(2)},
        {"an index not below the count keeps listener 1 selected", 2, 2, true, 4.0f, BehindBy(4)},
        {"a negative index keeps it too", -1, 2, true, 5.0f, BehindBy(5)},
        {"a count of 0 counts as 1 and index 1 is ignored", 1, 0, true, 1.0f, byListener0},
        {"the fifth listener: one counted, index 4 ignored", 4, 5, true, 1.5f, byListener0},
        {"listener 1 took the ignored selections' attributes", 1, 4, false, 0.0f, BehindBy(1.5f)},
    };
    for (const SelectCase& test : cases) {
        SCOPED_TRACE(test.pWhat);
        mixer.SelectListener(test.nIndex, test.nCount);
        if (test.bMove) {
            const AudioVector behind{-10.0f, 0.0f, -test.fBehind};
            mixer.SetListener(&behind, forward, top);
        }
        auto [fLeft, fRight] = Level();
        EXPECT_FLOAT_EQ(test.level.first, fLeft);
        EXPECT_FLOAT_EQ(test.level.second, fRight);
    }

    // A NULL position keeps the listener where it is and turns it.
    mixer.SelectListener(1, 2);
    // Facing -x turns this listener's right to -z. The voice lies 1.5 towards +z, so it is wholly
    // on the left at 0.5 / 1.5.
    const AudioVector facingRight{-1.0f, 0.0f, 0.0f};
    mixer.SetListener(nullptr, facingRight, top); // the voice is now on its left
    auto [fLeft, fRight] = Level();
    EXPECT_FLOAT_EQ(0.5f / 1.5f, fLeft);
    EXPECT_FLOAT_EQ(0.0f, fRight);
}

} // namespace
