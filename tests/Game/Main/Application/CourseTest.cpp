// The program's whole course on the demo data, headless at a fixed step, as the main loop runs it:
// the attract movie, the game until it is over, the end movie, and then the main loop ends by
// itself, so that the program starts over.
#include "Game/Main/DemoData.h"
#include "Game/Main/Actors/GameLevel.h"
#include "Game/Main/Application/AppStateGame.h"
#include "Game/Main/Application/AppStateMain.h"
#include "Game/Main/Application/AppStatePlayMovie.h"
#include "Game/Main/Application/Application.h"
#include "Platform/Display/Display.h"
#include "Platform/Pads/Pads.h"
#include "Platform/System/Session.h"
#include "TAV/Core/Cast.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace {

// Seconds a frame; the movies show at most one picture a frame.
constexpr double COURSE_FRAME = 0.1;
// Far more frames than the course takes: a cap that ends the run means the course did not end.
constexpr uint32_t FRAME_CAP = 2000;
// START is held from this frame of the attract movie, five frames (half a second) long.
constexpr int SKIP_PRESS_FRAME = 5;
constexpr int SKIP_PRESS_FRAMES = 5;

class CourseTest : public DemoDataTest {
protected:
    void TearDown() override
    {
        Platform::SessionStop();
        DemoDataTest::TearDown();
    }

    // Loads the application package as the program does and runs its main loop to its end, or
    // for nFrameCap frames.
    TApplication* Run(uint32_t nFrameCap = FRAME_CAP)
    {
        {
            TXmlArchive archive;
            archive.LoadFromFile("Data\\_packages\\_Application_Xbox.xmp", ELoadMode::LOAD_AUTO);
        }
        auto* pApplication = Cast<TApplication>(FindInstanceByName("Dravelin.Application"));
        if (pApplication == nullptr)
            return nullptr;
        Platform::SessionSettings settings;
        settings.nFrameCap = nFrameCap;
        settings.fFixedStep = COURSE_FRAME;
        Platform::SessionStart(settings);
        pApplication->Run();
        return pApplication;
    }

    // The share of the picture, in percent, whose colour lies within 24 of (r, g, b) in each part.
    static int ShareOf(const std::vector<uint8_t>& pixels, int nRed, int nGreen, int nBlue)
    {
        if (pixels.size() < 4)
            return 0;
        size_t nNear = 0;
        for (size_t i = 0; i + 3 < pixels.size(); i += 4)
            if (std::abs(pixels[i] - nRed) <= 24 && std::abs(pixels[i + 1] - nGreen) <= 24 &&
                std::abs(pixels[i + 2] - nBlue) <= 24)
                ++nNear;
        return static_cast<int>(100 * nNear / (pixels.size() / 4));
    }
};

// With no fighter in play the game is over at once and ends after its fade; the end movie then
// plays to its last picture and the main state is done: the session goes on, so the program
// starts over.
TEST_F(CourseTest, GameOverLeadsThroughTheEndMovieToAStartOver)
{
    ASSERT_NO_FATAL_FAILURE(TestSupport::EditDemoFile(m_Drive, "Data/_packages/_Game.xmp",
                                                      "<IsEnabled>true</IsEnabled>", "<IsEnabled>false</IsEnabled>"));
    TApplication* pApplication = Run();
    ASSERT_NE(nullptr, pApplication);

    EXPECT_EQ(Platform::SessionEnd::NONE, Platform::GetSessionEnd()) << "the frame cap ended the course";
    EXPECT_TRUE(Platform::SessionMayRelaunch());
    auto* pMain = Cast<TAppStateMain>(FindInstanceByName("AppStateMain.Application"));
    ASSERT_NE(nullptr, pMain);
    EXPECT_TRUE(pMain->GetIsDone());
    EXPECT_EQ(nullptr, pMain->GetSubState());

    auto* pGame = Cast<TAppStateGame>(FindInstanceByName("Game.Application"));
    ASSERT_NE(nullptr, pGame);
    ASSERT_NE(nullptr, pGame->GetGameLevel()) << "the game was loaded";
    EXPECT_TRUE(pGame->GetGameLevel()->GetQuitGame());
    for (const char* pMovieState : {"AttractMovieState.Application", "EndMovieState.Application"}) {
        auto* pState = Cast<TAppStatePlayMovie>(FindInstanceByName(pMovieState));
        ASSERT_NE(nullptr, pState) << pMovieState;
        EXPECT_EQ(nullptr, pState->GetMovie()) << pMovieState << " let its movie go";
    }
    // The last picture is the end movie's: its second scene's dark blue field.
    EXPECT_GT(ShareOf(Platform::DisplayReadBackBuffer(), 16, 24, 80), 50);
}

// START held half a second, as a person presses it, skips the attract movie; the press ends with
// the movie: the game that the next frames load and run starts without its debug drawing and menu.
TEST_F(CourseTest, TheHeldPressThatSkipsTheAttractMovieEndsWithIt)
{
    int nFrame = 0;
    // The first pad, scripted before the packages load: a poll a frame.
    Platform::SetPadScript(0, [&nFrame] {
        ++nFrame;
        Platform::PadState state{};
        if (nFrame >= SKIP_PRESS_FRAME && nFrame < SKIP_PRESS_FRAME + SKIP_PRESS_FRAMES)
            state.nButtons = Platform::PAD_START;
        return state;
    });
    TApplication* pApplication = Run(SKIP_PRESS_FRAME + 2 * SKIP_PRESS_FRAMES + 5);
    Platform::SetPadScript(0, nullptr);
    ASSERT_NE(nullptr, pApplication);

    auto* pGame = Cast<TAppStateGame>(FindInstanceByName("Game.Application"));
    ASSERT_NE(nullptr, pGame);
    ASSERT_NE(nullptr, pGame->GetGameLevel()) << "the press skipped the movie and the game runs";
    EXPECT_FALSE(pGame->GetGameLevel()->GetDebugMode());
}

} // namespace
