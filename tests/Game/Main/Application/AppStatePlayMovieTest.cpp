#include "Game/Main/Application/AppStatePlayMovie.h"

#include "Game/Engine/MoviePlayer/MovieFixture.h"
#include "Game/Main/Application/Application.h"
#include "Support/ApplicationPackage.h"
#include "Support/AssertionCapture.h"
#include "Support/VirtualPad.h"
#include "TAV/Core/Garbage.h"
#include "TAV/Input/InputManager.h"
#include "TAV/Core/Cast.h"
#include "TAV/Xml/XmlArchive.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

using TestSupport::VirtualPad;

constexpr float PLAY_MOVIE_FRAME = 0.1f;

class PlayMovieState : public MovieFixture {
protected:
    // A three-colour movie, one picture each at 10 per second.
    static MovieWriter::Movie ThreeColours() { return TestMovies::SolidColours({RED, GREEN, BLUE}, 1, 10, 22050); }
    // A still with a soundtrack: one red picture and 3 s of sound.
    static MovieWriter::Movie Still()
    {
        MovieWriter::Movie movie = TestMovies::SolidColours({RED}, 1, 25, 22050);
        movie.fTailSeconds = 3;
        return movie;
    }

    // Loads the application with a play-movie state of the movie; answers the state.
    TAppStatePlayMovie* LoadState(bool bCanClickThrough, bool bLoop, const MovieWriter::Movie& movie = ThreeColours())
    {
        TestMovies::Write(movie, m_Drive.HostFolder() + "/Data/m.wmv");
        auto Bool = [](bool b) { return std::string(b ? "true" : "false"); };
        m_Drive.WriteFile("Data/State.xmp",
                          "<tavPackage ContextMask='1'>\n"
                          + std::string(TestSupport::APPLICATION_ELEMENTS) +
                          "<TMovieCategory ID='$00000002'><Filename>Data\\m.wmv</Filename></TMovieCategory>\n"
                          "<TAppStatePlayMovie ID='$00000003'><MovieCategory>REF:$00000002</MovieCategory>"
                          "<CanClickThrough>" + Bool(bCanClickThrough) + "</CanClickThrough><Loop>" + Bool(bLoop) +
                              "</Loop></TAppStatePlayMovie>\n"
                              "</tavPackage>\n");
        TXmlArchive archive;
        archive.LoadFromFile("Data\\State.xmp", ELoadMode::LOAD_AUTO);
        return Cast<TAppStatePlayMovie>(TInstance::FindInstance(3));
    }

    // One frame of the main loop as the state sees it, then PLAY_MOVIE_FRAME seconds pass.
    void RunFrame(TAppStatePlayMovie* pState)
    {
        TApplication::GetSingleton()->GetInputMgr()->Update(PLAY_MOVIE_FRAME);
        pState->BeginFrame(PLAY_MOVIE_FRAME);
        pState->Update(PLAY_MOVIE_FRAME);
        pState->EndFrame(PLAY_MOVIE_FRAME);
        pState->RenderActive();
        Advance(PLAY_MOVIE_FRAME);
    }

    // Runs frames while the movie plays, at most nMost; answers how many ran.
    int RunWhilePlaying(TAppStatePlayMovie* pState, TMovie* pMovie, int nMost)
    {
        int nFrames = 0;
        for (; nFrames < nMost && pMovie->GetIsPlaying(); ++nFrames) {
            EXPECT_FALSE(pState->GetIsDone());
            RunFrame(pState);
        }
        return nFrames;
    }

    // True when the movie was given to the garbage: the next collection destroys it.
    static bool DiesAsGarbage(TMovie* pMovie)
    {
        uint32_t nId = pMovie->GetId();
        TDestroyLog log;
        TerminateGarbage();
        return std::find(log.m_aIds.begin(), log.m_aIds.end(), nId) != log.m_aIds.end();
    }
};

TEST_F(PlayMovieState, PlaysItsMovieToTheEndAndIsDoneAtTheNextRender)
{
    TAppStatePlayMovie* pState = LoadState(true, false);
    ASSERT_NE(nullptr, pState);
    EXPECT_TRUE(pState->GetCanClickThrough());
    EXPECT_FALSE(pState->GetLoop());
    pState->Start();
    TMovie* pMovie = pState->GetMovie();
    ASSERT_NE(nullptr, pMovie);
    EXPECT_TRUE(pMovie->GetIsPlaying());

    for (TestMovies::Colour colour : {RED, GREEN, BLUE}) {
        RunFrame(pState);
        EXPECT_TRUE(Shows(Centre(), colour)) << Centre();
        EXPECT_FALSE(pState->GetIsDone());
    }
    // The last picture's sound plays on for about a frame; then the movie stops itself.
    EXPECT_LE(RunWhilePlaying(pState, pMovie, 10), 2);
    EXPECT_FALSE(pMovie->GetIsPlaying());
    EXPECT_TRUE(Shows(Centre(), BLUE)) << Centre();
    EXPECT_FALSE(pState->GetIsDone()) << "the render after the movie's end ends the state";
    RunFrame(pState);
    EXPECT_TRUE(pState->GetIsDone());
    EXPECT_EQ(nullptr, pState->GetMovie());
    EXPECT_TRUE(DiesAsGarbage(pMovie));
}

// Without its movie category nothing plays and the state ends at its first frame. A package that
// left the category unset named it at load, so the state says no more; one made in code asserts
// once, as it starts.
TEST_F(PlayMovieState, WithoutItsCategoryItEndsAtOnceAndOnlyCodeThatMadeItSoIsTold)
{
    ASSERT_NE(nullptr, LoadState(true, false));
    for (const bool bReadFromPackage : {true, false}) {
        SCOPED_TRACE(bReadFromPackage ? "read from a package" : "made in code");
        auto* pState = static_cast<TAppStatePlayMovie*>(TAppStatePlayMovie::GetFactory()->CreateInstance(0));
        pState->Initialize(bReadFromPackage);
        TestSupport::ExpectAssertions assertions;
        pState->Start();
        RunFrame(pState);
        EXPECT_EQ(bReadFromPackage ? "" : "m_pSubject != NULL && m_pSubject != TAV_INVALID_PTR",
                  assertions.Expressions());
        EXPECT_TRUE(pState->GetIsDone());
        EXPECT_EQ(nullptr, pState->GetMovie());
    }
}

TEST_F(PlayMovieState, AStateStartedAgainKeepsTheBindingsOfItsFirstStart)
{
    TAppStatePlayMovie* pState = LoadState(true, false);
    ASSERT_NE(nullptr, pState);
    pState->Start();
    for (int i = 0; i < 5 && !pState->GetIsDone(); ++i)
        RunFrame(pState);
    ASSERT_TRUE(pState->GetIsDone());
    pState->Start();
    EXPECT_EQ(2, pState->GetSkipButton().GetBindingCount()) << "A and START, once each";
}

// A still with a soundtrack ends the state once its sound has played, its picture held.
TEST_F(PlayMovieState, AStillWithASoundtrackPlaysToTheEndOfItsSound)
{
    TAppStatePlayMovie* pState = LoadState(true, false, Still());
    ASSERT_NE(nullptr, pState);
    pState->Start();
    TMovie* pMovie = pState->GetMovie();
    ASSERT_NE(nullptr, pMovie);
    // 3.04 s of sound at 10 frames a second; the decoded sound may run a few ms short or long.
    EXPECT_NEAR(31, RunWhilePlaying(pState, pMovie, 100), 2);
    EXPECT_TRUE(Shows(Centre(), RED)) << Centre();
    RunFrame(pState);
    EXPECT_TRUE(pState->GetIsDone());
}

// A button held as the state starts is no press; a fresh press of START (or A) skips in the
// frame in which it happens, also while a still is held for its sound.
TEST_F(PlayMovieState, AFreshPressSkipsAndAHeldButtonDoesNot)
{
    VirtualPad pad;
    ASSERT_TRUE(pad.Plugged());
    TAppStatePlayMovie* pState = LoadState(true, false, Still());
    ASSERT_NE(nullptr, pState);
    pad.SetButton(SDL_CONTROLLER_BUTTON_A, true);
    TApplication::GetSingleton()->GetInputMgr()->Update(0);
    pState->Start();
    TMovie* pMovie = pState->GetMovie();
    RunFrame(pState);
    EXPECT_FALSE(pState->GetIsDone()) << "A was held from the start";

    pad.SetButton(SDL_CONTROLLER_BUTTON_START, true);
    RunFrame(pState);
    EXPECT_FALSE(pState->GetIsDone()) << "START while A is held is no new press";

    pad.SetButton(SDL_CONTROLLER_BUTTON_A, false);
    pad.SetButton(SDL_CONTROLLER_BUTTON_START, false);
    RunFrame(pState);
    EXPECT_TRUE(pMovie->GetIsPlaying()) << "the still is held while its sound plays";
    EXPECT_FALSE(pState->GetIsDone());
    pad.SetButton(SDL_CONTROLLER_BUTTON_START, true);
    RunFrame(pState);
    EXPECT_TRUE(pState->GetIsDone());
    EXPECT_FALSE(pMovie->GetIsPlaying());
    EXPECT_TRUE(DiesAsGarbage(pMovie));
}

// Looping without click-through the state never ends: the movie starts again after its last
// picture, and presses are read but ignored.
TEST_F(PlayMovieState, ALoopStartsTheMovieAgainAndWithoutClickThroughPressesAreIgnored)
{
    VirtualPad pad;
    ASSERT_TRUE(pad.Plugged());
    TAppStatePlayMovie* pState = LoadState(false, true);
    ASSERT_NE(nullptr, pState);
    pState->Start();
    TMovie* pMovie = pState->GetMovie();
    RunWhilePlaying(pState, pMovie, 10);
    EXPECT_FALSE(pMovie->GetIsPlaying());
    pad.SetButton(SDL_CONTROLLER_BUTTON_A, true);
    RunFrame(pState); // finds the movie stopped and plays it again
    EXPECT_TRUE(pMovie->GetIsPlaying());
    RunFrame(pState);
    EXPECT_TRUE(Shows(Centre(), RED)) << Centre();
    EXPECT_FALSE(pState->GetIsDone());
    EXPECT_EQ(pMovie, pState->GetMovie());
}

} // namespace
