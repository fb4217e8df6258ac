// The demo sounds' synthesizer: what a recipe renders, and the line it names when it cannot.
#include "Synth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace {

TEST(Synth, ARecipeRendersItsLengthAndChannels)
{
    SoundTools::SynthSound sound;
    std::string sError;
    ASSERT_TRUE(SoundTools::Synthesize("# a tone\nrate 8000\nchannels 2\nlength 0.5\n"
                                       "voice sine 0 0.25 440 440 0.5 0 0 -1\nnotes square 0.25 0.125 0.5 1 69 0\n",
                                       sound, sError))
        << sError;
    EXPECT_EQ(sound.nRate, 8000);
    EXPECT_EQ(sound.nChannels, 2);
    ASSERT_EQ(sound.frames.size(), 8000u);
    // The first quarter second sounds on the left only, the note after it on the right only, and
    // the rest after the note is silent.
    auto peak = [&](size_t nFirst, size_t nLast, size_t nSide) {
        int nPeak = 0;
        for (size_t i = nFirst; i < nLast; ++i)
            nPeak = std::max(nPeak, std::abs(sound.frames[2 * i + nSide]));
        return nPeak;
    };
    EXPECT_GT(peak(0, 2000, 0), 10000);
    EXPECT_EQ(peak(0, 2000, 1), 0);
    EXPECT_EQ(peak(2000, 3000, 0), 0);
    EXPECT_GT(peak(2000, 3000, 1), 10000);
    EXPECT_EQ(peak(3000, 4000, 0) + peak(3000, 4000, 1), 0);
}

TEST(Synth, AStatementThatDoesNotReadNamesItsLine)
{
    struct Case {
        const char* pRecipe;
        const char* pError;
    };
    const Case aCases[] = {
        {"rate 22050\n", "the recipe gives no length"},
        {"length 1\nrate 4\n", "line 2: rate takes 8000 to 48000 frames per second"},
        {"length 1\n\nchannels 3\n", "line 3: channels takes 1 or 2"},
        {"length 1\nvoice hum 0 1 440 440 1 0 0\n", "line 2: a voice starts with sine, square, saw or noise"},
        {"length 1\nvoice sine 0 1 440 440 2 0 0\n",
         "line 2: voice takes WAVE START LENGTH FROM TO AMP ATTACK RELEASE [PAN] within their ranges"},
        {"length 1\nvoice sine 0 1 440 440 1 0 0 left\n", "line 2: a voice's pan lies from -1 to 1"},
        {"length 1\nnotes sine 0 0.1 0.5 0 60 200\n", "line 2: a note is a MIDI number from 0 (rest) to 127, not '200'"},
        {"length 90\n", "line 1: length takes 0.001 to 60 seconds"},
        {"length 1\nreverb on\n", "line 2: unknown statement 'reverb'"},
    };
    for (const Case& test : aCases) {
        SCOPED_TRACE(test.pRecipe);
        SoundTools::SynthSound sound;
        std::string sError;
        EXPECT_FALSE(SoundTools::Synthesize(test.pRecipe, sound, sError));
        EXPECT_EQ(sError, test.pError);
    }
}

// A sum cut at full scale would crackle: the recipe is refused, saying where it is loudest, while
// voices that do not meet, or meet on different sides, may each use the whole range.
TEST(Synth, VoicesThatAddUpBeyondFullScaleAreRefused)
{
    struct Case {
        const char* pRecipe;
        const char* pError; // empty: renders
    };
    const Case aCases[] = {
        {"length 0.1\nvoice sine 0 0.1 440 440 1 0 0\n", ""},
        {"length 0.1\nvoice square 0 0.1 441 441 0.7 0 0\nvoice square 0.05 0.05 441 441 0.6 0 0\n",
         "the voices add up to 1.30 times full scale at 0.050 s; lower their amplitudes"},
        {"length 0.2\nvoice sine 0 0.1 440 440 0.7 0 0\nvoice square 0.1 0.1 440 440 0.6 0 0\n", ""},
        {"channels 2\nlength 0.1\nvoice noise 0 0.1 0 0 1 0 0 -1\nvoice saw 0 0.1 100 100 1 0 0 1\n", ""},
        {"channels 2\nlength 0.5\nvoice square 0 0.5 100 100 0.8 0 0 -1\nvoice square 0.25 0.25 100 100 0.5 0 0\n",
         "the voices add up to 1.30 times full scale at 0.250 s; lower their amplitudes"},
    };
    for (const Case& test : aCases) {
        SCOPED_TRACE(test.pRecipe);
        SoundTools::SynthSound sound;
        std::string sError;
        EXPECT_EQ(*test.pError == '\0', SoundTools::Synthesize(test.pRecipe, sound, sError));
        EXPECT_EQ(sError, test.pError);
        EXPECT_EQ(sound.frames.empty(), *test.pError != '\0');
    }
}

} // namespace
