#include "ShellDoubles.h"

#include "Game/Graphics/OpenGraphics.h"
#include "Game/Main/Application/Application.h"
#include "Platform/System/Session.h"
#include "Support/AssertionCapture.h"
#include "TAV/Sound/SoundMgrXBox.h"
#include "Support/DataDrive.h"
#include "Support/ScopedCounter.h"
#include "Support/TestDisplay.h"
#include "TAV/Core/FactoryRegistry.h"
#include "TAV/Core/Garbage.h"
#include "TAV/Core/InstanceWalks.h"
#include "TAV/Debugging/DebugDisplay.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// The main loop with the graphics layer open: an application whose game sub-state is the real
// game state, which loads a game package from the test's drive.
class GameLevelLoopTest : public OpenGraphics {
protected:
    void SetUp() override
    {
        OpenGraphics::SetUp();
        CreateAllFactories();
        TTestState::s_aLog.clear();
        g_pShellTestCounter = &*m_Counter;
        TTestGameLevel::s_fLoadSeconds = 5;
        TTestGameLevel::s_fRenderSeconds = 0.25;
        TTestGameLevel::s_nQuitAtUpdate = 0;

        m_pGameState = static_cast<TAppStateGame*>(TAppStateGame::GetFactory()->CreateInstance());
        m_pGameState->SetName("Game.Test");
        m_pMain = static_cast<TProbeMainState*>(TProbeMainState::GetFactory()->CreateInstance());
        m_pMain->SetStateAttractMode(MakeState("attract"));
        m_pMain->SetStateGame(m_pGameState);
        m_pMain->SetStateEndMode(MakeState("end"));
        m_pApplication = static_cast<TApplication*>(TApplication::GetFactory()->CreateInstance());
        m_pApplication->SetAppStateMain(m_pMain);
        m_pApplication->SetSoundMgr(static_cast<TSoundMgrXBox*>(TSoundMgrXBox::GetFactory()->CreateInstance()));
        m_pApplication->Initialize(false);
    }

    void TearDown() override
    {
        g_pShellTestCounter = nullptr;
        Platform::SessionStop();
        DestroyInstances(ALL_CONTEXTS);
        TerminateAllFactories();
        OpenGraphics::TearDown();
    }

    static TTestState* MakeState(const char* pName)
    {
        auto* pState = static_cast<TTestState*>(TTestState::GetFactory()->CreateInstance());
        pState->m_sName = pName;
        pState->m_nDoneAtUpdate = 1;
        return pState;
    }

    void WriteGamePackage(const char* pInstances)
    {
        m_Drive.WriteFile("Data/_packages/_Game.xmp",
                          std::string("<tavPackage ContextMask='0x2'>\n") + pInstances + "</tavPackage>\n");
    }

    // The test level is a partial one: the package reader names each reference a game level
    // needs and the package leaves unset, once, in declaration order, and the loop runs on.
    static std::vector<std::string> UnsetReferenceReports(const TestSupport::ExpectAssertions& expected)
    {
        std::vector<std::string> reports;
        for (const auto& captured : expected.Captured())
            reports.push_back(captured.sMessage);
        return reports;
    }
    static std::vector<std::string> LevelReferencesNotSet()
    {
        std::vector<std::string> reports;
        for (const char* pName :
             {"SceneCamera", "SceneRoot", "CollisionSoup", "GamePlaneActor", "BulletPool", "GameCamera", "HUD", "DemoMusic",
              "GameOverRectangle"})
            reports.push_back(std::string("$00000010: ") + pName + " is not set");
        return reports;
    }

    static void RunFrames(TApplication* pApplication, uint32_t nFrames)
    {
        Platform::SessionSettings settings;
        settings.nFrameCap = nFrames;
        Platform::SessionStart(settings);
        pApplication->Run();
    }

    TestSupport::DataDrive m_Drive;
    TestSupport::ScopedCounter m_Counter;
    TAppStateGame* m_pGameState = nullptr;
    TProbeMainState* m_pMain = nullptr;
    TApplication* m_pApplication = nullptr;
};

// The game package loads inside the main state's update and the level starts after it: the new
// level gets the end of that frame and its render, but no begin and no update. The next frame
// begins with the reset the level asked for and two ticks, so the time its loading took does not
// reach the first update.
TEST_F(GameLevelLoopTest, LevelJoinsInTheLoadFrameAndStartsWithAReset)
{
    WriteGamePackage("<TTestGameLevel ID='$00000010' Context='1'><AppStateGame>REF:Game.Test</AppStateGame>"
                     "</TTestGameLevel>\n");
    TestSupport::ExpectAssertions expected;
    RunFrames(m_pApplication, 4);
    EXPECT_EQ(LevelReferencesNotSet(), UnsetReferenceReports(expected));

    EXPECT_EQ("attract:entry "
              "attract:reset attract:begin attract:update main:end main:render "
              "main:begin main:update level:start level:end 0 level:render level:renderdebug "
              "level:reset level:begin 0 level:update 0 level:end 0 level:render level:renderdebug "
              "level:begin 0.25 level:update 0.25 level:end 0.25 level:render level:renderdebug",
              TakeLog());
    EXPECT_EQ(m_pGameState->GetGameLevel(), m_pApplication->GetCurLevel());
    EXPECT_FALSE(m_pGameState->GetIsDone());
}

// The update in which the level asks to quit ends the game state; the main state goes on to the
// end mode one frame later, and the level is neither updated nor drawn again.
TEST_F(GameLevelLoopTest, TheUpdateThatSetsQuitGameEndsTheState)
{
    WriteGamePackage("<TTestGameLevel ID='$00000010' Context='1'><AppStateGame>REF:Game.Test</AppStateGame>"
                     "</TTestGameLevel>\n");
    TTestGameLevel::s_nQuitAtUpdate = 2;
    TestSupport::ExpectAssertions expected;
    RunFrames(m_pApplication, 5);
    EXPECT_EQ(LevelReferencesNotSet(), UnsetReferenceReports(expected));

    EXPECT_EQ("attract:entry "
              "attract:reset attract:begin attract:update main:end main:render "
              "main:begin main:update level:start level:end 0 level:render level:renderdebug "
              "level:reset level:begin 0 level:update 0 level:end 0 level:render level:renderdebug "
              "level:begin 0.25 level:update 0.25 quit main:end main:render "
              "main:begin main:update end:entry end:end end:render",
              TakeLog());
    EXPECT_TRUE(m_pGameState->GetIsDone());
}

// A game package without a game level leaves no game to play: the game state says so once, the
// frame in which it loaded is the last, and the program is to fail.
TEST_F(GameLevelLoopTest, WithoutGameLevelTheGameStops)
{
    WriteGamePackage("");
    TestSupport::ExpectAssertions expected;
    m_pApplication->Run();

    EXPECT_EQ("attract:entry "
              "attract:reset attract:begin attract:update main:end main:render "
              "main:begin main:update",
              TakeLog());
    ASSERT_EQ(1u, expected.Count()) << expected.Expressions();
    EXPECT_NE(std::string::npos,
              expected.Captured()[0].sMessage.find(
                  ": no TGameLevel of _Game.xmp names this state in its AppStateGame: there is no game to play"))
        << expected.Captured()[0].sMessage;
    EXPECT_TRUE(m_pApplication->HasUnreadablePackage());
}

// The debug display watches the instance count of the latest frame's end.
TEST_F(GameLevelLoopTest, InstanceWatchShowsTheCountOfTheLastFrame)
{
    WriteGamePackage("");
    TestSupport::ExpectAssertions expected;
    m_pApplication->Run();

    TDebugDisplay* pDisplay = TDebugDisplay::Get();
    ASSERT_NE(nullptr, pDisplay);
    const TDebugWatch* pWatch = nullptr;
    for (int i = 0; i < pDisplay->GetWatchCount(); ++i)
        if (std::strcmp(pDisplay->GetWatch(i).m_pName, "TAVInstances") == 0)
            pWatch = &pDisplay->GetWatch(i);
    ASSERT_NE(nullptr, pWatch);
    char sLine[64];
    FormatDebugWatch(*pWatch, sLine);
    EXPECT_EQ("TAVInstances: " + std::to_string(m_pApplication->GetNumInstances()), sLine);
}

class WireFrameTest : public OpenGraphics, public testing::WithParamInterface<bool> {};

// Wire-frame renders on dark grey, solid on black.
TEST_P(WireFrameTest, FillModeAndBackground)
{
    const bool bWireFrame = GetParam();
    CreateAllFactories();
    auto* pApplication = static_cast<TApplication*>(TApplication::GetFactory()->CreateInstance());
    pApplication->SetWireFrame(bWireFrame);
    GraphicsClear(0xF3, 0xFF0000C8, 1.0f, 0);
    pApplication->BeginRender();

    EXPECT_EQ(bWireFrame ? 0x1B01u : 0x1B02u, GraphicsGetRenderState(139));
    std::vector<uint8_t> pixels = Platform::DisplayReadBackBuffer();
    const TestSupport::Pixel expected = bWireFrame ? TestSupport::Pixel{0x10, 0x10, 0x10, 0xFF}
                                                   : TestSupport::Pixel{0, 0, 0, 0xFF};
    for (uint32_t nX : {0u, 360u, 719u})
        EXPECT_TRUE(TestSupport::PixelNear(TestSupport::PixelAt(pixels, 720, nX, 240), expected))
            << TestSupport::PixelAt(pixels, 720, nX, 240);
    pApplication->EndRender();
    DestroyInstances(ALL_CONTEXTS);
    TerminateAllFactories();
}

INSTANTIATE_TEST_SUITE_P(Application, WireFrameTest, testing::Bool());

} // namespace
