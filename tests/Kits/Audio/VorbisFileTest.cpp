/*
 * Encodes tones and noise as Ogg Vorbis, spoils some of the results, writes them under Data/Sound
 * on a temporary drive and reads them back through the audio kit. Whole sounds go through
 * DecodeSample into a pool of memory; rewinding and the naming of damage are tried on a VorbisFile
 * directly. Files that cannot play must give a null sample and a reason in the debug output, while
 * a file with a lost or spoiled page still opens and loads. The drive must exist before a file is
 * written, and the output capture before the load whose text it is to hold.
 */
#include "AudioFixtures.h"

#include "Kits/Audio/Sample.h"
#include "Kits/Audio/VorbisFile.h"

#include "Support/DebugOutputCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

using TestSupport::DebugOutputCapture;
using AudioTest::OwnedPool;
using TestSupport::TempDrive;

// The largest difference between decoded and original frames, relative to full scale.
double WorstError(const int16_t* pDecoded, const std::vector<int16_t>& original)
{
    // The length comes from the original, so the decoded buffer must hold at least as many values,
    // all channels counted. The subtraction is done in int and cannot overflow: 32767 against
    // -32768 gives 65535. A difference of 1638 steps gives just under 0.05.
    double dWorst = 0.0;
    for (size_t i = 0; i < original.size(); ++i)
        dWorst = std::max(dWorst, std::abs(pDecoded[i] - original[i]) / 32768.0);
    return dWorst;
}

// nMode is what the load is asked for; bLoop and b3D are what the sample must then report. The two
// sides are written out separately, so a new case has to keep them in step.
struct DecodeCase {
    int nChannels;
    int nRate;
    int nFrames;
    uint32_t nMode;
    bool bLoop;
    bool b3D;
};

TEST(VorbisFile, DecodesWholeFilesIntoThePool)
{
    // The last case is a sound of a single frame, the shortest that is not silent by having no
    // frames at all.
    const DecodeCase cases[] = {
        {1, 22050, 11025, AudioKit::AUDIO_MODE_LOOP_OFF | AudioKit::AUDIO_MODE_2D, false, false},
        {2, 44100, 30000, AudioKit::AUDIO_MODE_LOOP_ON | AudioKit::AUDIO_MODE_3D, true, true},
        {1, 48000, 1, AudioKit::AUDIO_MODE_LOOP_ON | AudioKit::AUDIO_MODE_2D, true, false},
    };
    TempDrive drive;
    // One pool serves all cases. The largest sample, 30000 stereo frames of 16 bits, takes 120000
    // of its 1048576 bytes.
    OwnedPool owned(1 << 20);
    for (const DecodeCase& test : cases) {
        SCOPED_TRACE(testing::Message() << test.nChannels << " channels, " << test.nRate << " Hz");
        std::vector<int16_t> original = SoundTools::SineFrames(test.nChannels, test.nRate, test.nFrames, 440.0, 0.5);
        drive.WriteFile("Data/Sound/Tone.ogg", SoundTools::EncodeOggVorbis(original, test.nChannels, test.nRate));

        // The path is in small letters while the file was written as Data/Sound/Tone.ogg, so this
        // also needs file names to match without regard to case.
        AudioKit::Sample* pSample = AudioKit::DecodeSample(owned.pool, "d:\\data\\sound\\tone.ogg", test.nMode);
        ASSERT_NE(nullptr, pSample);
        EXPECT_EQ(test.nChannels, pSample->nChannels);
        EXPECT_EQ(test.nRate, pSample->nRate);
        EXPECT_EQ(static_cast<uint64_t>(test.nFrames), pSample->nFrames);
        EXPECT_EQ(test.bLoop, pSample->bLoop);
        EXPECT_EQ(test.b3D, pSample->b3D);
        // No stream is attached, since the whole sound lies decoded in the pool.
        EXPECT_EQ(nullptr, pSample->pStream);
        // The frames must lie wholly inside the pool's memory. The end is counted in bytes, two
        // per value: 30000 frames of 2 channels end 120000 bytes after the start.
        auto* pBegin = reinterpret_cast<const uint8_t*>(pSample->pFrames);
        EXPECT_GE(pBegin, owned.memory.data());
        EXPECT_LE(pBegin + pSample->nFrames * pSample->nChannels * 2, owned.memory.data() + owned.memory.size());
        // The encoding is lossy, so the waveform is compared within a tolerance, and just for the
        // two longer sounds; the single frame is checked by its count.
        if (test.nFrames > 1000) {
            EXPECT_LT(WorstError(pSample->pFrames, original), 0.05);
        }
        AudioKit::DestroySample(owned.pool, pSample);
    }
}

TEST(VorbisFile, RewindStartsTheSameFramesAgain)
{
    TempDrive drive;
    AudioTest::WriteTone(drive, "Tone.ogg", 2, 22050, 5000);
    AudioKit::VorbisFile file;
    std::string sError;
    ASSERT_TRUE(file.Open("D:\\Data\\Sound\\Tone.ogg", sError)) << sError;
    // Read counts in frames, not values: 200 stereo frames fill 400 values.
    std::vector<int16_t> first(400), again(400);
    ASSERT_GT(file.Read(first.data(), 200), 0);
    // Runs on to the end of the sound, so that the rewind has the whole file to go back over. The
    // frames read here are thrown away.
    while (file.Read(again.data(), 200) > 0) {
    }
    EXPECT_EQ(0, file.Read(again.data(), 200)); // stays at the end
    ASSERT_TRUE(file.Rewind());
    long nAgain = file.Read(again.data(), 200);
    ASSERT_GT(nAgain, 0);
    // A read may return fewer frames than asked for, so the comparison covers what the second read
    // gave: 150 frames would leave 300 values in each buffer.
    again.resize(static_cast<size_t>(nAgain) * 2);
    first.resize(again.size());
    EXPECT_EQ(first, again);
}

// Behind a page of another stream, the last page is there twice: libvorbisfile's seek back to
// the start by PCM position left libogg's state corrupt, and the next read wrote out of bounds.
// Each rewind reads the whole tone again, as the first pass did.
TEST(VorbisFile, RewindReadsADamagedEndAsTheFirstPassDid)
{
    TempDrive drive;
    AudioTest::WriteLastPageTwice(drive, "Twice.ogg", 44100);
    AudioKit::VorbisFile file;
    std::string sError;
    ASSERT_TRUE(file.Open("D:\\Data\\Sound\\Twice.ogg", sError)) << sError;
    // The buffer has 1024 values and 1024 frames are asked for, which fits a sound of one channel;
    // a stereo file would need twice the room. The loop ends on zero and on a negative result
    // alike.
    const auto readThrough = [&file] {
        std::vector<int16_t> frames(1024);
        long nTotal = 0;
        for (long nRead; (nRead = file.Read(frames.data(), frames.size())) > 0;)
            nTotal += nRead;
        return nTotal;
    };
    // The total is 44100 although the last page is there twice: the repeated page must add no
    // frames.
    const long nFirst = readThrough();
    EXPECT_EQ(44100, nFirst);
    // The second round rewinds a file that has already been rewound and read to its end once more.
    for (int nPass = 0; nPass < 2; ++nPass) {
        ASSERT_TRUE(file.Rewind());
        EXPECT_EQ(nFirst, readThrough());
    }
}

// A valid file, then every way of spoiling it.
struct BadFileCase {
    const char* pName;
    // A plain function pointer, so the lambdas in the table cannot capture anything; what they
    // need comes from the good file passed in.
    std::string (*fnSpoil)(const std::string& sGood);
    const char* pReason; // in the kit's report
};

// Each reason is looked for as a part of the report, so a short one such as "cut off" accepts any
// report containing it. The cuts inside the headers ask for the longer text, which tells them from
// cuts in the sound.
const BadFileCase BAD_FILES[] = {
    {"empty", [](const std::string&) { return std::string(); }, "it is not an Ogg Vorbis file"},
    {"garbage",
     [](const std::string& sGood) {
         std::string s(sGood.size(), '\0');
         // Gives 0, 138, 25 and so on, repeating after 251 bytes. Neighbouring bytes always
         // differ, so the page mark "OggS", with its double g, cannot turn up by chance.
         for (size_t i = 0; i < s.size(); ++i)
             s[i] = static_cast<char>(i * 7919 % 251);
         return s;
     },
     "it is not an Ogg Vorbis file"},
    {"a page mark and nothing else", [](const std::string&) { return std::string("OggS"); }, "it is not an Ogg Vorbis file"},
    // The first page holds the identification header alone: 27 + 1 + 30 bytes.
    {"cut after its first page", [](const std::string& sGood) { return sGood.substr(0, 58); },
     "cut off within its Vorbis headers"},
    {"cut inside its headers", [](const std::string& sGood) { return sGood.substr(0, 100); },
     "cut off within its Vorbis headers"},
    {"cut in half", [](const std::string& sGood) { return sGood.substr(0, sGood.size() / 2); }, "cut off"},
    {"its last byte cut", [](const std::string& sGood) { return sGood.substr(0, sGood.size() - 1); }, "cut off"},
};

TEST(VorbisFile, RefusesSpoiledFilesWithTheirReason)
{
    TempDrive drive;
    std::string sGood = SoundTools::EncodeOggVorbis(SoundTools::NoiseFrames(1, 44100), 1, 44100);
    // The pool is shared by all the bad files, so memory kept by any one of them would make the
    // large allocation at the end of the test fail.
    OwnedPool owned(1 << 20);
    for (const BadFileCase& test : BAD_FILES) {
        SCOPED_TRACE(test.pName);
        drive.WriteFile("Data/Sound/Bad.ogg", test.fnSpoil(sGood));
        // A new capture for each file, so that a report left from the file before cannot satisfy
        // the checks.
        DebugOutputCapture output;
        EXPECT_EQ(nullptr, AudioKit::DecodeSample(owned.pool, "D:\\Data\\Sound\\Bad.ogg", 1));
        std::string sText = output.Text();
        EXPECT_NE(std::string::npos, sText.find("Audio kit: cannot load 'D:\\Data\\Sound\\Bad.ogg': ")) << sText;
        EXPECT_NE(std::string::npos, sText.find(test.pReason)) << sText;
    }
    // Nothing of the refused files stays in the pool.
    EXPECT_NE(nullptr, owned.pool.Allocate(owned.memory.size() - 64));
}

// Six seconds of stereo tone at 22050 Hz: five pages, the first two of headers. libvorbisfile
// counts such a file shorter by a page lost or spoiled, without a word.
const std::string& SixSecondTone()
{
    // Encoded once, at the first call, and shared by the tests that use it. They work on damaged
    // copies; the string itself stays whole.
    static const std::string s_sTone =
        SoundTools::EncodeOggVorbis(SoundTools::SineFrames(2, 22050, 6 * 22050, 440.0, 0.5), 2, 22050);
    return s_sTone;
}

TEST(VorbisFile, NamesTheFirstDamageInItsPages)
{
    const std::string& sTone = SixSecondTone();
    // Byte offsets from the start of the file. A first page of 58 bytes would put the second at
    // 58, and the third at 58 plus the second's length.
    const size_t nSecondPage = SoundTools::OggPageLength(sTone, 0);
    const size_t nThirdPage = nSecondPage + SoundTools::OggPageLength(sTone, nSecondPage);
    // Pages are counted from 0, so index 2 is the third page. Taking index 2 out twice removes the
    // third page and then the fourth, which has moved into its place; the numbers then go from 1
    // to 4 and two are missing. Spoiled bytes break the page's checksum, so the whole page is
    // reported, not just 64 bytes. The time is 0.00 s because the two pages before hold headers
    // and no sound.
    const struct {
        const char* pName;
        std::string sFile;
        std::string sDamage; // the start of the damage named; empty for none
    } cases[] = {
        {"whole", sTone, ""},
        {"bytes spoiled in its third page", SoundTools::WithSpoiledBytes(sTone, nThirdPage + 100, 64),
         std::to_string(SoundTools::OggPageLength(sTone, nThirdPage)) + " bytes at byte " + std::to_string(nThirdPage) +
             " are no Ogg page, 0.00 s into the sound"},
        {"its third page lost", SoundTools::WithoutOggPage(sTone, 2),
         "a page is missing (its pages go from 1 to 3) at byte " + std::to_string(nThirdPage) + ", 0.00 s into the sound"},
        {"its third and fourth pages lost", SoundTools::WithoutOggPage(SoundTools::WithoutOggPage(sTone, 2), 2),
         "2 pages are missing (its pages go from 1 to 4) at byte " + std::to_string(nThirdPage)},
        {"its fourth page lost", SoundTools::WithoutOggPage(sTone, 3), "a page is missing (its pages go from 2 to 4) at byte "},
    };
    TempDrive drive;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pName);
        drive.WriteFile("Data/Sound/Tone.ogg", c.sFile);
        AudioKit::VorbisFile file;
        std::string sError;
        // Damage inside the file does not make Open fail; it is reported through Damage instead.
        ASSERT_TRUE(file.Open("D:\\Data\\Sound\\Tone.ogg", sError)) << sError;
        if (c.sDamage.empty())
            EXPECT_EQ("", file.Damage());
        else
            EXPECT_EQ(0u, file.Damage().find(c.sDamage)) << file.Damage();
    }
}

// A damaged sound loads what its decoder reads past the damage, and the kit names the damage once.
TEST(VorbisFile, ADamagedSampleLoadsWithItsHoleAndOneLine)
{
    const std::string sNoise = SoundTools::EncodeOggVorbis(SoundTools::NoiseFrames(1, 44100), 1, 44100);
    const struct {
        const char* pName;
        std::string sFile;
        // Shorter by the hole, and longer than what comes before it (the middle, the first pages):
        // the load reads on past it.
        uint64_t nFramesAtLeast;
        // In the noise cases at least 1000 frames must be gone. The middle lies near frame 22050,
        // so the floor of 24000 can be reached only by reading on past the hole. The tone has
        // 132300 frames and must come back with 66150 to 110250.
        uint64_t nFramesAtMost;
    } cases[] = {
        {"noise spoiled in the middle", SoundTools::WithSpoiledBytes(sNoise, sNoise.size() / 2, 64), 24000, 44100 - 1000},
        {"noise without its fourth page", SoundTools::WithoutOggPage(sNoise, 3), 20000, 44100 - 1000},
        {"tone without its third page", SoundTools::WithoutOggPage(SixSecondTone(), 2), 3 * 22050,
         6 * 22050 - 22050},
    };
    TempDrive drive;
    OwnedPool owned(1 << 20);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pName);
        drive.WriteFile("Data/Sound/Damaged.ogg", c.sFile);
        DebugOutputCapture output;
        AudioKit::Sample* pSample = AudioKit::DecodeSample(owned.pool, "D:\\Data\\Sound\\Damaged.ogg", 1);
        ASSERT_NE(nullptr, pSample) << output.Text();
        EXPECT_GE(pSample->nFrames, c.nFramesAtLeast);
        EXPECT_LE(pSample->nFrames, c.nFramesAtMost);
        const std::string sText = output.Text();
        const std::string sLine = "Audio kit: 'D:\\Data\\Sound\\Damaged.ogg' is damaged: ";
        // The report must open the output and, with the single line break counted below, be all
        // there is of it.
        EXPECT_EQ(0u, sText.find(sLine)) << sText;
        EXPECT_EQ(1, std::count(sText.begin(), sText.end(), '\n')) << sText;
        AudioKit::DestroySample(owned.pool, pSample);
    }
}

TEST(VorbisFile, RefusesFilesItCannotPlay)
{
    TempDrive drive;
    // 2000 frames of three channels, every value 100.
    std::vector<int16_t> frames(3 * 2000, 100);
    drive.WriteFile("Data/Sound/Three.ogg", SoundTools::EncodeOggVorbis(frames, 3, 22050));
    AudioTest::WriteTone(drive, "Long.ogg", 2, 44100, 44100);
    // No frames at all, yet still encoded as a file, so the refusal comes from its length and not
    // from its format.
    drive.WriteFile("Data/Sound/Silent.ogg", SoundTools::EncodeOggVorbis({}, 1, 22050));

    struct RefusalCase {
        const char* pPath;
        // The pool size belongs to the case because it can be the reason itself: Long.ogg needs
        // 44100 * 2 * 2 = 176400 bytes and is given 65536.
        size_t nPoolBytes;
        const char* pReason;
    };
    // In the last path the first ".." leads back to the root of the drive and the second above it;
    // it is refused with the same words as a missing file.
    const RefusalCase cases[] = {
        {"D:\\Data\\Sound\\Three.ogg", 1 << 20, "it has 3 channels; only mono and stereo play"},
        {"D:\\Data\\Sound\\Long.ogg", 64 * 1024, "bytes do not fit in the sound memory"},
        {"D:\\Data\\Sound\\Silent.ogg", 1 << 20, "it holds no sound"},
        {"D:\\Data\\Sound\\Missing.ogg", 1 << 20, "the file cannot be opened"},
        {"D:\\Data\\..\\..\\Sound.ogg", 1 << 20, "the file cannot be opened"},
    };
    for (const RefusalCase& test : cases) {
        SCOPED_TRACE(test.pPath);
        OwnedPool owned(test.nPoolBytes);
        DebugOutputCapture output;
        EXPECT_EQ(nullptr, AudioKit::DecodeSample(owned.pool, test.pPath, 1));
        EXPECT_NE(std::string::npos, output.Text().find(test.pReason)) << output.Text();
    }
}

} // namespace
