// The demo switched to two players as README tells a player to switch it: the application names
// the two-player game data and player 2's fighter is enabled. Each fighter then flies on its own
// pad: pad 1 moves player 1's, pad 2 player 2's.
#include "Game/Main/DemoData.h"
#include "Game/Main/Actors/FighterActor.h"
#include "Game/Main/Actors/GameData.h"
#include "Game/Main/Actors/GameLevel.h"
#include "Game/Main/Application/Application.h"
#include "Support/VirtualPad.h"
#include "TAV/Core/Cast.h"
#include "TAV/Input/InputManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

constexpr float TWO_PLAYER_FRAME = 1.0f / 30.0f;
constexpr int FRAMES_PUSHED = 10;

class TwoPlayerTest : public DemoDataTest {
protected:
    void SetUp() override
    {
        DemoDataTest::SetUp();
        // The headless window never has the focus, without which SDL drops pad input.
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        m_pPad1 = std::make_unique<TestSupport::VirtualPad>();
        m_pPad2 = std::make_unique<TestSupport::VirtualPad>();
        ASSERT_TRUE(m_pPad1->Plugged());
        ASSERT_TRUE(m_pPad2->Plugged());
        ASSERT_NO_FATAL_FAILURE(TestSupport::EditDemoFile(m_Drive, "Data/_packages/_Application_Xbox.xmp",
                                                          "<GameData>REF:GameData.Application</GameData>",
                                                          "<GameData>REF:GameData2P.Application</GameData>"));
        ASSERT_NO_FATAL_FAILURE(TestSupport::EditDemoFile(m_Drive, "Data/_packages/_Game.xmp",
                                                          "<IsEnabled>false</IsEnabled>", "<IsEnabled>true</IsEnabled>"));
        TestSupport::LoadDemoPackages();
        m_pLevel = Cast<TGameLevel>(FindInstanceByName("GameLevel.Game"));
        m_apFighters[0] = Cast<TFighterActor>(FindInstanceByName("Fighter1.Game"));
        m_apFighters[1] = Cast<TFighterActor>(FindInstanceByName("Fighter2.Game"));
        ASSERT_NE(nullptr, m_pLevel);
        ASSERT_NE(nullptr, m_apFighters[0]);
        ASSERT_NE(nullptr, m_apFighters[1]);
        m_pLevel->Start();
    }

    void TearDown() override
    {
        DemoDataTest::TearDown();
        m_pPad2.reset();
        m_pPad1.reset();
    }

    // Frames of the main loop as the level sees them: the pads are read, then the level runs.
    void RunFrames(int nFrames)
    {
        for (int i = 0; i < nFrames; ++i) {
            TApplication::GetSingleton()->GetInputMgr()->Update(TWO_PLAYER_FRAME);
            m_pLevel->BeginFrame(TWO_PLAYER_FRAME);
            m_pLevel->Update(TWO_PLAYER_FRAME);
            m_pLevel->EndFrame(TWO_PLAYER_FRAME);
            TerminateGarbage();
        }
    }

    // How far the fighter has moved on the plane from where it stood.
    static float Moved(TFighterActor* pFighter, const TVector3& vFrom)
    {
        const TVector3 vNow = pFighter->GetLocalTransform()->pos;
        return std::hypot(vNow.x - vFrom.x, vNow.y - vFrom.y);
    }

    std::unique_ptr<TestSupport::VirtualPad> m_pPad1;
    std::unique_ptr<TestSupport::VirtualPad> m_pPad2;
    TGameLevel* m_pLevel = nullptr;
    TFighterActor* m_apFighters[2] = {nullptr, nullptr};
};

TEST_F(TwoPlayerTest, BothFightersPlayAndEachFliesOnItsOwnPad)
{
    TGameData* pGameData = TApplication::GetSingleton()->GetGameData();
    ASSERT_NE(nullptr, pGameData);
    EXPECT_EQ(2u, pGameData->GetCurPlayerProfileList().size());
    for (TFighterActor* pFighter : m_apFighters)
        EXPECT_TRUE(pFighter->GetIsEnabled()) << pFighter->GetName();
    RunFrames(2);

    struct Case {
        const char* pPushed;
        TestSupport::VirtualPad* pPad;
        size_t nMoves;
    };
    const Case aCases[] = {{"pad 1", m_pPad1.get(), 0}, {"pad 2", m_pPad2.get(), 1}};
    for (const Case& c : aCases) {
        SCOPED_TRACE(c.pPushed);
        const TVector3 avFrom[2] = {m_apFighters[0]->GetLocalTransform()->pos, m_apFighters[1]->GetLocalTransform()->pos};
        c.pPad->SetAxis(SDL_CONTROLLER_AXIS_LEFTX, 32767);
        c.pPad->SetAxis(SDL_CONTROLLER_AXIS_LEFTY, -32767);
        RunFrames(FRAMES_PUSHED);
        c.pPad->SetAxis(SDL_CONTROLLER_AXIS_LEFTX, 0);
        c.pPad->SetAxis(SDL_CONTROLLER_AXIS_LEFTY, 0);
        for (size_t i = 0; i < 2; ++i) {
            const float fMoved = Moved(m_apFighters[i], avFrom[i]);
            if (i == c.nMoves)
                EXPECT_GT(fMoved, 0.05f) << m_apFighters[i]->GetName() << " follows its pad";
            else
                EXPECT_LT(fMoved, 0.001f) << m_apFighters[i]->GetName() << " stays";
        }
        RunFrames(2);
    }
}

} // namespace
