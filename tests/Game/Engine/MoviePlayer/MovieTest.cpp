#include "MovieFixture.h"

#include "Kits/RenderWare/RwXboxDevice.h"
#include "Platform/Audio/HeldAudioDevice.h"
#include "Platform/Movies/SoundStream.h"
#include "Support/AssertionCapture.h"
#include "TAV/Core/Snapshot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using TestSupport::ExpectAssertions;

class MoviePlayback : public MovieFixture {};

TEST_F(MoviePlayback, EachSpawnMakesAnXboxMovieOfTheCategoryThatDoesNotPlayYet)
{
    TMovieCategory* pCategory = LoadCategory(TestMovies::SolidColours({RED}, 1, 10, 0));
    ASSERT_NE(nullptr, pCategory);
    TMovieXbox* pFirst = Spawn(pCategory);
    TMovieXbox* pSecond = Spawn(pCategory);
    ASSERT_NE(nullptr, pFirst);
    ASSERT_NE(nullptr, pSecond);
    EXPECT_NE(pFirst, pSecond);
    for (TMovieXbox* pMovie : {pFirst, pSecond}) {
        EXPECT_EQ(pCategory, pMovie->GetMovieCategory());
        EXPECT_FALSE(pMovie->GetIsPlaying());
    }
    pFirst->Play();
    EXPECT_TRUE(pFirst->GetIsPlaying());
    EXPECT_FALSE(pSecond->GetIsPlaying());
}

TEST_F(MoviePlayback, AMovieIsOnlyMadeAsAPlatformMovie)
{
    ExpectAssertions expected;
    EXPECT_EQ(nullptr, TMovie::GetFactory()->CreateInstance(0));
    EXPECT_GE(expected.Count(), 1u);
}

TEST_F(MoviePlayback, TheCategoryReportsAMissingFileAndAMissingName)
{
    {
        ExpectAssertions expected;
        TMovieCategory* pCategory = LoadCategoryNaming("Data\\none.wmv");
        ASSERT_NE(nullptr, pCategory);
        ASSERT_EQ(1u, expected.Count()) << expected.Expressions();
        // Named at the package's line as the package is read.
        EXPECT_EQ("D:\\Data\\Movies.xmp (9)", expected.Expressions());
        EXPECT_EQ("Movie.Test: Filename: File D:\\Data\\none.wmv not found", expected.Captured()[0].sMessage);
        EXPECT_STREQ("Data\\none.wmv", pCategory->GetFilename());
    }
    {
        ExpectAssertions expected;
        LoadCategoryNaming("");
        ASSERT_EQ(1u, expected.Count()) << expected.Expressions();
        EXPECT_EQ("Movie.Test: Filename is not set", expected.Captured()[0].sMessage);
    }
}

// Only the category's spawn hands a movie its devices: a movie read from a package or snapshot is
// initialised quietly and reported when it is played.
TEST_F(MoviePlayback, AMovieReadWithoutDevicesIsReportedWhenPlayed)
{
    TMovieCategory* pCategory = LoadCategory(TestMovies::SolidColours({RED}, 1, 10, 0));
    auto* pMovie = Create<TMovieXbox>();
    pMovie->SetMovieCategory(pCategory);
    pMovie->Initialize(true);
    {
        ExpectAssertions expected;
        pMovie->Play();
        EXPECT_EQ(expected.Expressions(), "m_pd3dDevice; m_pDSound");
    }
    EXPECT_FALSE(pMovie->GetIsPlaying());
    // Told once.
    pMovie->Play();
    EXPECT_FALSE(pMovie->GetIsPlaying());

    ExpectAssertions expected;
    Create<TMovieXbox>()->Initialize(false);
    EXPECT_EQ(expected.Expressions(), "m_pd3dDevice; m_pDSound");
}

// The category keeps the path that the package's name resolved to; a snapshot restores that path
// as it stands, without looking for the file again.
TEST_F(MoviePlayback, SnapshotsHoldTheResolvedPath)
{
    TMovieCategory* pCategory = LoadCategory(TestMovies::SolidColours({RED}, 1, 10, 0), "kept.wmv");
    ASSERT_NE(nullptr, pCategory);
    const std::string sResolved = pCategory->GetFilename();
    EXPECT_NE(sResolved, "Data\\kept.wmv");
    EXPECT_NE(sResolved.find("kept.wmv"), std::string::npos) << sResolved;
    std::vector<uint8_t> buffer(512);
    TSnapshot writer(buffer);
    pCategory->WriteSnapshot(&writer);

    std::remove((m_Drive.HostFolder() + "/Data/kept.wmv").c_str());
    auto* pRestored = Create<TMovieCategory>();
    TSnapshot reader(buffer);
    pRestored->ReadSnapshot(&reader);
    EXPECT_FALSE(reader.HasFailed());
    EXPECT_EQ(pRestored->GetFilename(), sResolved);
}

// Pictures show one per render once due, from the first render after play; after the last one
// the movie plays on until its sound has played, then stops itself, and its last picture stays.
// A game that renders too late for the sound finds it played and the movie stopped at once.
TEST_F(MoviePlayback, ShowsEachPictureWhenItIsDueAndStopsItselfAfterTheLast)
{
    TMovieXbox* pMovie = Spawn(LoadCategory(TestMovies::SolidColours({RED, GREEN, BLUE}, 1, 10, 22050)));
    ASSERT_NE(nullptr, pMovie);
    pMovie->Play();
    ASSERT_TRUE(pMovie->GetIsPlaying());

    Advance(5.0); // however late the first render comes, it shows the first picture
    pMovie->Render(NULL, 1.0f, 0, 1.0f);
    EXPECT_TRUE(Shows(Centre(), RED)) << Centre();
    Advance(0.05);
    pMovie->Render(NULL, 1.0f, 0, 1.0f);
    EXPECT_TRUE(Shows(Centre(), RED)) << "not due yet: " << Centre();
    Advance(0.05);
    pMovie->Render(NULL, 1.0f, 0, 1.0f);
    EXPECT_TRUE(Shows(Centre(), GREEN)) << Centre();
    EXPECT_TRUE(pMovie->GetIsPlaying());

    Advance(0.15);
    pMovie->Render(NULL, 1.0f, 0, 1.0f);
    EXPECT_TRUE(Shows(Centre(), BLUE)) << Centre();
    EXPECT_TRUE(pMovie->GetIsPlaying()) << "the sound beside the last picture plays on";
    Advance(0.5);
    pMovie->Render(NULL, 1.0f, 0, 1.0f);
    EXPECT_FALSE(pMovie->GetIsPlaying()) << "its sound has played";
    EXPECT_TRUE(Shows(Centre(), BLUE)) << "and the last picture stays on the screen: " << Centre();

    pMovie->Play();
    pMovie->Render(NULL, 1.0f, 0, 1.0f);
    Advance(0.1);
    pMovie->Render(NULL, 1.0f, 0, 1.0f);
    Advance(1.0);
    pMovie->Render(NULL, 1.0f, 0, 1.0f);
    EXPECT_TRUE(Shows(Centre(), BLUE)) << Centre();
    EXPECT_FALSE(pMovie->GetIsPlaying()) << "a second late, the sound has played";
}

// A still with a soundtrack: one picture and seconds of sound after it, far more than the
// stream's packets hold. The decoding waits for packets to come back instead of asking for one
// that is not free, the picture stays on the screen while the sound plays, and the movie stops
// itself once the stream has played the sound to its end, in whichever container.
TEST_F(MoviePlayback, AStillWithASoundtrackIsHeldUntilItsSoundHasPlayed)
{
    MovieWriter::Movie movie = TestMovies::SolidColours({GREEN}, 1, 25, 44100);
    movie.fTailSeconds = 4;
    movie.fTailToneHz = 330;
    constexpr double STEP = 0.02;
    for (const char* pFile : {"still.mp4", "still.wmv"}) {
        SCOPED_TRACE(pFile);
        TMovieXbox* pMovie = Spawn(LoadCategory(movie, pFile));
        ASSERT_NE(nullptr, pMovie);
        ExpectAssertions expected;
        pMovie->Play();
        ASSERT_TRUE(pMovie->GetIsPlaying());
        int nRenders = 0;
        for (; nRenders < 1000 && pMovie->GetIsPlaying(); ++nRenders) {
            pMovie->Render(NULL, 1.0f, 0, 1.0f);
            if (nRenders == 100) {
                EXPECT_TRUE(Shows(Centre(), GREEN)) << "held at 2 s: " << Centre();
            }
            Advance(STEP);
        }
        EXPECT_EQ(0u, expected.Count()) << expected.Expressions();
        // 4.04 s of sound; the decoded sound may run a few ms short or long.
        EXPECT_NEAR(4.04, nRenders * STEP, 0.1);
        EXPECT_TRUE(Shows(Centre(), GREEN)) << "the picture stays: " << Centre();
    }
}

// The sound plays on unbroken while the game stalls or renders slower than the movie's pictures:
// the stream holds seconds of sound ahead of them, so a device that plays on while no render
// comes never runs dry before the sound ends. The longest stall is right after the first picture,
// whose first show is the slowest.
TEST_F(MoviePlayback, TheSoundPlaysOnUnbrokenWhileTheGameStallsOrRendersSlowly)
{
    struct Case {
        const char* pName;
        double fStallAfterFirstPicture;
        double fSecondsPerRender;
    };
    const Case cases[] = {
        {"a stall of a second after the first picture", 1.0, 0.04},
        {"a stall of two seconds", 2.0, 0.04},
        {"a game at 8 frames a second", 0.0, 0.125},
    };
    constexpr size_t DEVICE_BUFFER = 1024;
    constexpr double SOUND_SECONDS = 2.0;
    for (const Case& test : cases) {
        SCOPED_TRACE(test.pName);
        Platform::HeldAudioDevice device(44100);
        TMovieXbox* pMovie = Spawn(LoadCategory(TestMovies::SolidColours({RED, GREEN}, 25, 25, 44100)));
        ASSERT_NE(nullptr, pMovie);
        pMovie->Play();
        pMovie->Render(NULL, 1.0f, 0, 1.0f); // the first picture, and the sound starts

        std::vector<float> heard;
        double fSinceRender = -test.fStallAfterFirstPicture;
        for (double fPlayed = 0; fPlayed < SOUND_SECONDS - 0.1;) {
            std::vector<float> buffer = device.Pull(DEVICE_BUFFER);
            heard.insert(heard.end(), buffer.begin(), buffer.end());
            const double fStep = static_cast<double>(DEVICE_BUFFER) / 44100;
            Advance(fStep);
            fPlayed += fStep;
            fSinceRender += fStep;
            if (fSinceRender >= test.fSecondsPerRender) {
                pMovie->Render(NULL, 1.0f, 0, 1.0f);
                fSinceRender = 0;
            }
        }
        pMovie->Stop();

        // From the first sound on (the limiter delays it a little), no run of silent frames.
        size_t nFirst = 0;
        while (nFirst + 1 < heard.size() && heard[nFirst] == 0.0f && heard[nFirst + 1] == 0.0f)
            nFirst += 2;
        size_t nLongest = 0;
        size_t nRun = 0;
        size_t nLongestEnd = 0;
        for (size_t i = nFirst; i + 1 < heard.size(); i += 2) {
            nRun = heard[i] == 0.0f && heard[i + 1] == 0.0f ? nRun + 1 : 0;
            if (nRun > nLongest) {
                nLongest = nRun;
                nLongestEnd = i / 2;
            }
        }
        EXPECT_LT(nFirst / 2, 441u) << "the sound starts with the first picture";
        EXPECT_LT(nLongest, 32u) << "silent for " << nLongest << " frames up to frame " << nLongestEnd;
    }
}

TEST_F(MoviePlayback, OpacityDarkensTheLumaAndKeepsTheColour)
{
    TMovieXbox* pMovie = Spawn(LoadCategory(TestMovies::SolidColours({WHITE, WHITE, WHITE}, 1, 10, 0)));
    ASSERT_NE(nullptr, pMovie);
    pMovie->Play();
    pMovie->Render(NULL, 1.0f, 0, 1.0f);
    TestSupport::Pixel full = Centre();
    Advance(0.1);
    pMovie->Render(NULL, 0.5f, 0, 1.0f);
    TestSupport::Pixel half = Centre();
    Advance(0.1);
    pMovie->Render(NULL, 0.0f, 0, 1.0f);
    TestSupport::Pixel none = Centre();
    EXPECT_TRUE(Shows(full, WHITE)) << full;
    // Half the luma (about 117 of 235) reads as a mid grey; no luma reads as black.
    EXPECT_NEAR(118, half.g, 8) << half;
    EXPECT_NEAR(half.r, half.b, 6) << half;
    EXPECT_TRUE(TestSupport::PixelNear({0, 0, 0, 255}, none)) << none;
}

TEST_F(MoviePlayback, PlayAfterStopStartsAgainFromTheBeginning)
{
    TMovieXbox* pMovie = Spawn(LoadCategory(TestMovies::SolidColours({RED, GREEN, BLUE}, 1, 10, 22050)));
    ASSERT_NE(nullptr, pMovie);
    pMovie->Play();
    pMovie->Render(NULL, 1.0f, 0, 1.0f);
    Advance(0.1);
    pMovie->Render(NULL, 1.0f, 0, 1.0f);
    ASSERT_TRUE(Shows(Centre(), GREEN)) << Centre();
    pMovie->Stop();
    EXPECT_FALSE(pMovie->GetIsPlaying());
    EXPECT_TRUE(Shows(Centre(), GREEN)) << "the last picture stays: " << Centre();
    pMovie->Stop(); // nothing while stopped

    pMovie->Play();
    pMovie->Render(NULL, 1.0f, 0, 1.0f);
    EXPECT_TRUE(Shows(Centre(), RED)) << Centre();
}

TEST_F(MoviePlayback, AFileThatIsNoMovieIsReportedAndDoesNotPlay)
{
    m_Drive.WriteFile("Data/bad.wmv", std::string(3000, 'x'));
    TMovieXbox* pMovie = Spawn(LoadCategoryNaming("Data\\bad.wmv"));
    ASSERT_NE(nullptr, pMovie);
    {
        ExpectAssertions expected;
        pMovie->Play();
        EXPECT_TRUE(expected.Saw("SUCCEEDED(hr)")) << expected.Expressions();
    }
    EXPECT_FALSE(pMovie->GetIsPlaying());
    pMovie->Stop();
}

// A category whose file its package named as not there, or as of another kind (its name then
// reads as empty), leaves its movie idle: playing it adds nothing to the package's line.
TEST_F(MoviePlayback, AMovieWhoseFileWasNamedAtItsPackageLineStaysIdle)
{
    m_Drive.WriteFile("Data/Shot.ogg", std::string("OggS\0\2", 6) + std::string(40, '\0'));
    for (const char* pName : {"Data\\none.wmv", "Data\\Shot.ogg"}) {
        SCOPED_TRACE(pName);
        TMovieCategory* pCategory = nullptr;
        {
            ExpectAssertions expected;
            pCategory = LoadCategoryNaming(pName);
            EXPECT_EQ(1u, expected.Count()) << expected.Expressions();
        }
        TMovieXbox* pMovie = Spawn(pCategory);
        ASSERT_NE(nullptr, pMovie);
        ExpectAssertions expected;
        pMovie->Play();
        EXPECT_EQ(0u, expected.Count()) << expected.Expressions();
        EXPECT_FALSE(pMovie->GetIsPlaying());
    }
}

TEST_F(MoviePlayback, RenderingIntoATargetIsRefused)
{
    TMovieXbox* pMovie = Spawn(LoadCategory(TestMovies::SolidColours({RED, GREEN}, 1, 10, 0)));
    ASSERT_NE(nullptr, pMovie);
    pMovie->Play();
    int nTarget = 0;
    ExpectAssertions expected;
    pMovie->Render(&nTarget, 1.0f, 0, 1.0f);
    EXPECT_TRUE(expected.Saw("false")) << expected.Expressions();
    pMovie->Render(NULL, 2.0f, 0, 1.0f);
    EXPECT_TRUE(expected.Saw("fOpacity <= 1.0")) << expected.Expressions();
}

} // namespace
