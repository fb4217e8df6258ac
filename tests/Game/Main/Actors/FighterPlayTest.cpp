// Player 1 plays the demo level on a pad: the application, game and level packages load as the
// game state loads them, the level starts, and each frame the input manager reads the pad before
// the level updates, as the main loop does. The left stick flies the fighter across the plane,
// the right stick aims and fires, and the frame shows the fighter with its bullets.
#include "Game/Graphics/Graphics.h"
#include "Game/Graphics/OpenGraphics.h"
#include "Game/Engine/ParticleSystem/ParticlePool.h"
#include "Game/Engine/Scene/SceneCamera.h"
#include "Game/Main/Actors/FighterActor.h"
#include "Game/Main/Actors/GameLevel.h"
#include "Game/Main/Application/Application.h"
#include "Game/Main/Application/GameMain.h"
#include "Game/Main/DemoData.h"
#include "Platform/Display/Display.h"
#include "Support/DataDrive.h"
#include "Support/GoldenImage.h"
#include "Support/VirtualPad.h"
#include "TAV/Core/Cast.h"
#include "TAV/Core/Garbage.h"
#include "TAV/Core/InstanceNames.h"
#include "TAV/Input/InputManager.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

constexpr float FIGHTER_PLAY_FRAME = 1.0f / 30.0f;

class FighterPlayTest : public OpenGraphicsWithFactories {
protected:
    void SetUp() override
    {
        OpenGraphicsWithFactories::SetUp();
        TestSupport::CopyDemoData(m_Drive);
        // The first pad plugged in is pad 1. The headless window never has the focus, without which
        // SDL drops pad input.
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        m_pPad = std::make_unique<TestSupport::VirtualPad>();
        ASSERT_TRUE(m_pPad->Plugged());

        TestSupport::LoadDemoPackages();
        m_pLevel = Cast<TGameLevel>(FindInstanceByName("GameLevel.Game"));
        m_pFighter = Cast<TFighterActor>(FindInstanceByName("Fighter1.Game"));
        ASSERT_NE(nullptr, m_pLevel);
        ASSERT_NE(nullptr, m_pFighter);
        ASSERT_NE(nullptr, TApplication::GetSingleton());
        m_pLevel->Start();
    }

    void TearDown() override
    {
        // The level takes its bullets with it, as when a game ends, before the sound objects go.
        if (m_pLevel != nullptr)
            MarkAsGarbage(m_pLevel);
        TerminateGarbage();
        // Then the game's and the level's packages, whose world enemies own sound sources that
        // play through the application's sound templates, as at the program's end.
        DestroyInstances(ALL_CONTEXTS & ~APPLICATION_CONTEXT_MASK);
        OpenGraphicsWithFactories::TearDown();
        m_pPad.reset();
    }

    // One frame of the main loop: the pads are read, then the level runs its frame.
    void Frame()
    {
        TApplication::GetSingleton()->GetInputMgr()->Update(FIGHTER_PLAY_FRAME);
        m_pLevel->BeginFrame(FIGHTER_PLAY_FRAME);
        m_pLevel->Update(FIGHTER_PLAY_FRAME);
        m_pLevel->EndFrame(FIGHTER_PLAY_FRAME);
        TerminateGarbage();
    }

    // The fighter's place in the game plane.
    TVector3 FighterPosition() const { return TVector3(m_pFighter->GetLocalTransform()->pos); }

    int32_t LiveBullets() const { return m_pLevel->GetBulletPool()->GetParticleCount(); }

    TestSupport::DataDrive m_Drive;
    std::unique_ptr<TestSupport::VirtualPad> m_pPad;
    TGameLevel* m_pLevel = nullptr;
    TFighterActor* m_pFighter = nullptr;
};

TEST_F(FighterPlayTest, ThePadFliesTheFighterAndFiresAtTheAim)
{
    // The protected phase after the start lets the fighter move but not fire.
    for (int i = 0; i < 3; ++i)
        Frame();
    ASSERT_TRUE(m_pFighter->GetIsAlive());
    ASSERT_TRUE(m_pFighter->GetIsInputControlled());
    const TVector3 vStart = FighterPosition();

    // Left stick to the right: the fighter goes towards the plane's negative x.
    m_pPad->SetAxis(SDL_CONTROLLER_AXIS_LEFTX, 32767);
    for (int i = 0; i < 10; ++i)
        Frame();
    m_pPad->SetAxis(SDL_CONTROLLER_AXIS_LEFTX, 0);
    const TVector3 vMoved = FighterPosition();
    EXPECT_LT(vMoved.x, vStart.x - 0.05f);
    EXPECT_NEAR(vStart.y, vMoved.y, 1e-4f);

    // Right stick up: once protected time is over, bullets leave at the fire delay.
    EXPECT_EQ(0, LiveBullets());
    m_pPad->SetAxis(SDL_CONTROLLER_AXIS_RIGHTY, -32767);
    for (int i = 0; i < 15; ++i)
        Frame();
    ASSERT_TRUE(m_pFighter->GetIsFiring());
    EXPECT_GE(LiveBullets(), 3);

    GraphicsClear(0xF3, 0xFF000000, 1.0f, 0);
    const RwRGBA background{0, 0, 0, 255};
    RwCameraClear(m_pLevel->GetSceneCamera()->GetRwCamera(), &background, rwCAMERACLEARIMAGE | rwCAMERACLEARZ);
    m_pLevel->RenderAll();
    EXPECT_TRUE(TestSupport::MatchesGoldenImage("Game/Main/Actors/golden/fighter_fires.png",
                                                Platform::DisplayReadBackBuffer(), 720, 480));
}

} // namespace
