/*
 * Checks sounds that are decoded from Ogg Vorbis files while they play, through a ring buffer
 * taken from a memory pool. The fixture writes files to a temporary drive, opens them as streams,
 * registers them with a mixer and mixes block by block. The tests follow a stream through its end,
 * restart, looping and removal, then through damaged and unusable files. A stream has to leave the
 * mixer before it is destroyed, and it is destroyed with the pool it was opened from.
 */
#include "AudioFixtures.h"

#include "Kits/Audio/Mixer.h"
#include "Kits/Audio/Stream.h"

#include "Support/DebugOutputCapture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using AudioKit::Channel;
using AudioKit::Mixer;
using AudioKit::Stream;
using TestSupport::DebugOutputCapture;
using AudioTest::OwnedPool;
using TestSupport::TempDrive;

constexpr int STREAM_RATE = 22050;
constexpr size_t BLOCK = 1000;

// A mixer at the files' rate, so that one stream frame is one mixed frame.
struct StreamFixture : testing::Test {
    TempDrive drive;
    // Streams are opened from this pool and have to be destroyed with the same one; TearDown does
    // so while the fixture's members still exist.
    OwnedPool owned{1 << 20};
    std::vector<Channel> channels = std::vector<Channel>(4);
    Mixer mixer{channels, STREAM_RATE};

    Stream* Open(const char* pPath, uint32_t nMode)
    {
        // A failed open returns null and registers nothing, so the tests can check the result and
        // the mixer's list separately.
        Stream* pStream = Stream::Open(owned.pool, pPath, nMode);
        if (pStream != nullptr)
            mixer.AddStream(pStream);
        return pStream;
    }
    void TearDown() override
    {
        // Removing takes the stream off the mixer's list, which is what ends this loop, and it
        // leaves the mixer no pointer to a stream about to be destroyed. Streams that a test has
        // removed itself are not met here again.
        while (Stream* pStream = mixer.FirstStream()) {
            mixer.RemoveStream(pStream);
            Stream::Destroy(owned.pool, pStream);
        }
    }
    // Mixes blocks until the voice ends (or nMaxBlocks pass); answers the frames mixed while
    // it played, and keeps the first block.
    size_t PlayOut(int hVoice, size_t nMaxBlocks, std::vector<float>* pFirstBlock = nullptr)
    {
        size_t nFrames = 0;
        // The voice is looked at between blocks only, so the answer is a multiple of BLOCK and
        // includes the silent rest of the block in which the voice ended. A looping voice stops at
        // nMaxBlocks.
        for (size_t nBlock = 0; nBlock < nMaxBlocks && mixer.IsPlaying(hVoice); ++nBlock) {
            std::vector<float> stereo(BLOCK * 2, 0.0f);
            mixer.Mix(stereo);
            if (nBlock == 0 && pFirstBlock != nullptr)
                *pFirstBlock = stereo;
            nFrames += BLOCK;
        }
        return nFrames;
    }

    // Whether the next block mixed holds any sound.
    bool MixesSound()
    {
        // This moves the playing voices on by one block.
        std::vector<float> stereo(BLOCK * 2, 0.0f);
        mixer.Mix(stereo);
        return std::any_of(stereo.begin(), stereo.end(), [](float f) { return f != 0.0f; });
    }
};

TEST_F(StreamFixture, AStreamPlaysToItsEndAndStartsAgainFromTheTop)
{
    const int nFrames = 2 * STREAM_RATE; // longer than the ring
    AudioTest::WriteTone(drive, "Music.ogg", 2, STREAM_RATE, nFrames);
    Stream* pStream = Open("D:\\Data\\Sound\\Music.ogg", AudioKit::AUDIO_MODE_LOOP_OFF | AudioKit::AUDIO_MODE_2D);
    ASSERT_NE(nullptr, pStream);
    AudioKit::Sample& sample = pStream->GetSample();
    EXPECT_EQ(pStream, sample.pStream);
    EXPECT_EQ(2, sample.nChannels);
    EXPECT_EQ(STREAM_RATE, sample.nRate);
    EXPECT_FALSE(sample.bLoop);
    // A stream's sample does not play on its own.
    EXPECT_EQ(-1, mixer.PlaySample(-1, &sample, false));

    int hVoice = mixer.PlayStream(-1, pStream, false);
    ASSERT_NE(-1, hVoice);
    EXPECT_EQ(STREAM_RATE, mixer.GetFrequency(hVoice));
    std::vector<float> first;
    size_t nPlayed = PlayOut(hVoice, 100, &first);
    EXPECT_FALSE(mixer.IsPlaying(hVoice));
    EXPECT_GE(nPlayed, static_cast<size_t>(nFrames));
    // 44100 frames need 45 blocks. The bound of 46100 allows one block more, for a voice whose end
    // is noticed a block late.
    EXPECT_LT(nPlayed, nFrames + 2 * BLOCK);
    // Once the voice has ended, nothing left over in the ring may be heard.
    std::vector<float> after(BLOCK * 2, 0.0f);
    mixer.Mix(after);
    EXPECT_EQ(std::vector<float>(BLOCK * 2, 0.0f), after);

    int hAgain = mixer.PlayStream(-1, pStream, false);
    std::vector<float> again;
    EXPECT_EQ(nPlayed, PlayOut(hAgain, 100, &again));
    // An identical first block shows that the second play decoded from the start of the file and
    // not from where the first one stopped.
    EXPECT_EQ(first, again);
}

TEST_F(StreamFixture, ALoopingStreamGoesRoundWithoutEnd)
{
    const int nFrames = 3000;
    AudioTest::WriteTone(drive, "Loop.ogg", 1, STREAM_RATE, nFrames);
    Stream* pStream = Open("D:\\Data\\Sound\\Loop.ogg", AudioKit::AUDIO_MODE_LOOP_ON | AudioKit::AUDIO_MODE_2D);
    ASSERT_NE(nullptr, pStream);
    int hVoice = mixer.PlayStream(-1, pStream, false);
    // Four rounds of 3000 frames in a single call, so the stream has to restart in the middle of a
    // mix.
    std::vector<float> stereo(static_cast<size_t>(nFrames) * 4 * 2, 0.0f);
    mixer.Mix(stereo);
    EXPECT_TRUE(mixer.IsPlaying(hVoice));
    // Compares each frame with the one a round later. Three rounds are compared because the last
    // pair, 8999 and 11999, ends at the last frame mixed.
    for (size_t n = 0; n < static_cast<size_t>(nFrames) * 3; ++n)
        ASSERT_NEAR(stereo[2 * n], stereo[2 * (n + nFrames)], 1e-6f) << "frame " << n;
}

TEST_F(StreamFixture, PlayingAStreamAgainEndsItsEarlierVoice)
{
    AudioTest::WriteTone(drive, "Music.ogg", 1, STREAM_RATE, STREAM_RATE);
    Stream* pStream = Open("D:\\Data\\Sound\\Music.ogg", AudioKit::AUDIO_MODE_LOOP_OFF);
    int hFirst = mixer.PlayStream(-1, pStream, false);
    // Moves the stream on by 3000 frames, so that a second play that merely continued would have
    // 19050 left and end too early for the check on its length.
    PlayOut(hFirst, 3);
    int hSecond = mixer.PlayStream(-1, pStream, false);
    EXPECT_FALSE(mixer.IsPlaying(hFirst));
    EXPECT_TRUE(mixer.IsPlaying(hSecond));
    EXPECT_GE(PlayOut(hSecond, 100), static_cast<size_t>(STREAM_RATE)); // from the top again

    // Even a paused voice is ended when its stream is removed.
    int hThird = mixer.PlayStream(-1, pStream, true);
    EXPECT_TRUE(mixer.RemoveStream(pStream));
    EXPECT_FALSE(mixer.IsPlaying(hThird));
    EXPECT_FALSE(mixer.RemoveStream(pStream));
    EXPECT_EQ(-1, mixer.PlayStream(-1, pStream, false));
    // The stream is off the mixer's list, so TearDown will not find it and the test has to destroy
    // it.
    Stream::Destroy(owned.pool, pStream);
}

// A stream far shorter than the ring goes round many times in one refill; each restart reads the
// same frames.
TEST_F(StreamFixture, AShortStreamedLoopRepeatsItsFramesThroughTheRing)
{
    const size_t nFrames = 300;
    AudioTest::WriteTone(drive, "Short.ogg", 1, STREAM_RATE, static_cast<int>(nFrames));
    Stream* pStream = Open("D:\\Data\\Sound\\Short.ogg", AudioKit::AUDIO_MODE_LOOP_ON | AudioKit::AUDIO_MODE_2D);
    ASSERT_NE(nullptr, pStream);
    int hVoice = mixer.PlayStream(-1, pStream, false);
    std::vector<float> stereo;
    // The vector holds two floats per frame, hence one factor for the two sides and one for the
    // two times round. Whole blocks are appended, so it may end slightly past that.
    while (stereo.size() < size_t{Stream::RING_FRAMES} * 2 * 2) { // twice through the ring
        std::vector<float> block(BLOCK * 2, 0.0f);
        mixer.Mix(block);
        stereo.insert(stereo.end(), block.begin(), block.end());
    }
    EXPECT_TRUE(mixer.IsPlaying(hVoice));
    // Needed for the comparison below to mean anything: silence would repeat every 300 frames as
    // well.
    EXPECT_GT(*std::max_element(stereo.begin(), stereo.end()), 0.1f) << "the tone sounds";
    for (size_t n = 0; n + nFrames < stereo.size() / 2; ++n)
        ASSERT_NEAR(stereo[2 * n], stereo[2 * (n + nFrames)], 1e-6f) << "frame " << n;
}

// Damage within a file (bytes that are no page, a page missing) is named once, when the stream
// opens; the stream plays past it with a hole and goes round as a loop.
TEST_F(StreamFixture, ADamagedStreamNamesItsDamageOnceAndPlaysOnPastIt)
{
    const int nFrames = 2 * STREAM_RATE; // six pages
    // Noise compresses poorly and fills several pages, so the damage can fall among the audio with
    // intact pages on either side.
    const std::string sNoise = SoundTools::EncodeOggVorbis(SoundTools::NoiseFrames(1, nFrames), 1, STREAM_RATE);
    // Each case pairs a damaged file with the words expected in its report. Taking out page 4
    // makes page 5 follow page 3, the two numbers its message quotes.
    const struct {
        const char* pName;
        std::string sFile;
        const char* pDamage;
    } cases[] = {
        {"spoiled in the middle", SoundTools::WithSpoiledBytes(sNoise, sNoise.size() / 2, 64), " are no Ogg page, "},
        {"a page missing", SoundTools::WithoutOggPage(sNoise, 4), ": a page is missing (its pages go from 3 to 5) at byte "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pName);
        drive.WriteFile("Data/Sound/Damaged.ogg", c.sFile);
        // Created before the stream opens, since the report is written then, and anew for each
        // case, so that an earlier report is not counted.
        DebugOutputCapture output;
        Stream* pStream = Open("D:\\Data\\Sound\\Damaged.ogg", AudioKit::AUDIO_MODE_LOOP_ON);
        ASSERT_NE(nullptr, pStream);
        const int hVoice = mixer.PlayStream(-1, pStream, false);
        // 3 * 44100 / 1000 is 132 blocks, enough to pass the damage and restart the loop more than
        // once.
        PlayOut(hVoice, 3 * nFrames / BLOCK); // three times round
        EXPECT_TRUE(mixer.IsPlaying(hVoice));
        EXPECT_TRUE(MixesSound());
        const std::string sText = output.Text();
        const std::string sLine = "Audio kit: 'D:\\Data\\Sound\\Damaged.ogg' is damaged: ";
        const size_t nAt = sText.find(sLine);
        ASSERT_NE(std::string::npos, nAt) << sText;
        // Searching on from just behind the first match finds a second report, which a restart
        // would cause if it named the damage again.
        EXPECT_EQ(std::string::npos, sText.find(sLine, nAt + 1)) << "named once: " << sText;
        EXPECT_NE(std::string::npos, sText.find(c.pDamage, nAt)) << sText;
        EXPECT_NE(std::string::npos, sText.find("; it plays with a hole there\n", nAt)) << sText;
        // Done within the loop because the next case writes its file under the same name.
        mixer.RemoveStream(pStream);
        Stream::Destroy(owned.pool, pStream);
    }
}

// The loop's restart on a file whose last page is there twice, behind a page of another stream,
// used to corrupt the decoder; the tone plays round and round.
TEST_F(StreamFixture, ALoopingStreamRestartsADamagedFileWithoutHarm)
{
    AudioTest::WriteLastPageTwice(drive, "Twice.ogg", 44100);
    DebugOutputCapture output;
    Stream* pStream = Open("D:\\Data\\Sound\\Twice.ogg", AudioKit::AUDIO_MODE_LOOP_ON | AudioKit::AUDIO_MODE_2D);
    ASSERT_NE(nullptr, pStream);
    int hVoice = mixer.PlayStream(-1, pStream, false);
    std::vector<float> first;
    // The voice loops, so the limit of 100 blocks ends this: 100000 mixed frames.
    PlayOut(hVoice, 100, &first);
    EXPECT_TRUE(mixer.IsPlaying(hVoice));
    // A voice that is still playing could be silent, so the sound itself is checked, here in the
    // first block and below after the last.
    EXPECT_NE(std::vector<float>(first.size(), 0.0f), first);
    EXPECT_TRUE(MixesSound()) << "after a hundred blocks, restarts among them";
    EXPECT_NE(std::string::npos, output.Text().find("Twice.ogg' is damaged: ")) << output.Text();
}

TEST_F(StreamFixture, StreamsThatCannotOpenAreRefused)
{
    std::string sGood = SoundTools::EncodeOggVorbis(SoundTools::NoiseFrames(1, STREAM_RATE), 1, STREAM_RATE);
    // Keeps the first three quarters: it begins as a proper file but lacks the end of its stream.
    drive.WriteFile("Data/Sound/Cut.ogg", sGood.substr(0, sGood.size() * 3 / 4));
    drive.WriteFile("Data/Sound/Junk.ogg", std::string(5000, 'x'));
    // A good file, so that its refusal further down can only come from the size of the pool.
    AudioTest::WriteTone(drive, "Fine.ogg", 1, STREAM_RATE, 100);

    DebugOutputCapture output;
    EXPECT_EQ(nullptr, Open("D:\\Data\\Sound\\Cut.ogg", 1));
    EXPECT_EQ(nullptr, Open("D:\\Data\\Sound\\Junk.ogg", 1));
    EXPECT_EQ(nullptr, Open("D:\\Data\\Sound\\Missing.ogg", 1));
    // Both reasons are looked for, because a null result alone would not tell a cut file from one
    // of another format.
    EXPECT_NE(std::string::npos, output.Text().find("Cut.ogg': it is cut off before the end of its stream"));
    EXPECT_NE(std::string::npos, output.Text().find("Junk.ogg': it is not an Ogg Vorbis file"));
    EXPECT_EQ(nullptr, mixer.FirstStream());

    // A pool without room for the ring refuses the stream and keeps nothing.
    OwnedPool small(Stream::RING_FRAMES * 2);
    // Opened directly, as the fixture's Open would use its own larger pool.
    EXPECT_EQ(nullptr, Stream::Open(small.pool, "D:\\Data\\Sound\\Fine.ogg", 1));
    EXPECT_NE(std::string::npos, output.Text().find("a stream does not fit in the sound memory"));
    // Nearly the whole pool can still be had in one piece, so the failed open gave back whatever
    // it had taken. The 64 bytes leave room for the pool's bookkeeping.
    EXPECT_NE(nullptr, small.pool.Allocate(Stream::RING_FRAMES * 2 - 64));
}

} // namespace
