// The mid-boss of the demo level as the packages give it: loaded hidden and out of the flow with
// its two cannons, then switched on as its spawner switches it on, and seen from the game camera
// once its rings have faded in.
#include "Game/Engine/Scene/SceneBody.h"
#include "Game/Engine/Scene/SceneCamera.h"
#include "Game/Graphics/Graphics.h"
#include "Game/Main/Actors/GameLevel.h"
#include "Game/Main/Actors/MidbossActor.h"
#include "Game/Main/Actors/MidbossCannonActor.h"
#include "Game/Main/Application/Application.h"
#include "Game/Main/DemoData.h"
#include "Game/Main/SceneElements/FlowMarker.h"
#include "Platform/Display/Display.h"
#include "Support/GoldenImage.h"
#include "TAV/ActivityFramework/AnimMixer.h"
#include "TAV/ActivityFramework/Animation.h"
#include "TAV/Core/Cast.h"
#include "TAV/Core/InstanceNames.h"

#include <gtest/gtest.h>


namespace {

constexpr float MIDBOSS_DEMO_FRAME = 1.0f / 30.0f;

class MidbossDemoTest : public DemoDataTest {
protected:
    void SetUp() override
    {
        DemoDataTest::SetUp();
        TestSupport::LoadDemoPackages();
        m_pLevel = Cast<TGameLevel>(FindInstanceByName("GameLevel.Game"));
        m_pMidboss = Cast<TMidbossActor>(FindInstanceByName("Midboss.Level01"));
        ASSERT_NE(nullptr, m_pLevel);
        ASSERT_NE(nullptr, m_pMidboss);
        m_pLevel->Start();
    }

    void Frame()
    {
        m_pLevel->BeginFrame(MIDBOSS_DEMO_FRAME);
        m_pLevel->Update(MIDBOSS_DEMO_FRAME);
        m_pLevel->EndFrame(MIDBOSS_DEMO_FRAME);
        TerminateGarbage();
    }

    std::vector<bool> Visibility() const
    {
        std::vector<bool> visible;
        for (TActor* pActor : {static_cast<TActor*>(m_pMidboss), static_cast<TActor*>(m_pMidboss->GetLeftCannon()),
                               static_cast<TActor*>(m_pMidboss->GetRightCannon())}) {
            auto* pBody = pActor != nullptr ? Cast<TSceneBody>(pActor->GetSceneElement()) : nullptr;
            visible.push_back(pBody != nullptr && pBody->GetVisible());
        }
        return visible;
    }

    TGameLevel* m_pLevel = nullptr;
    TMidbossActor* m_pMidboss = nullptr;
};

TEST_F(MidbossDemoTest, ShownWithItsCannonsFromTheGameCamera)
{
    // Loaded: hidden with its cannons, out of the flow, its rings waiting on its mixer.
    EXPECT_EQ((std::vector<bool>{false, false, false}), Visibility());
    EXPECT_EQ(nullptr, m_pMidboss->GetParentActivity());
    TAnimation* pRings = m_pMidboss->GetIdleAnimation();
    ASSERT_NE(nullptr, pRings);
    Frame();
    EXPECT_EQ(0.0f, pRings->GetTime());

    // Switched on as its spawner does when the plane's marker passes the trigger.
    m_pMidboss->Activate();
    EXPECT_EQ(m_pMidboss->GetFlowMarker(), m_pMidboss->GetParentActivity());
    EXPECT_EQ((std::vector<bool>{true, true, true}), Visibility());
    for (int i = 0; i < 45; ++i)
        Frame();
    EXPECT_GT(pRings->GetTime(), 1.0f);

    GraphicsClear(0xF3, 0xFF000000, 1.0f, 0);
    const RwRGBA background{0, 0, 0, 255};
    RwCameraClear(m_pLevel->GetSceneCamera()->GetRwCamera(), &background, rwCAMERACLEARIMAGE | rwCAMERACLEARZ);
    m_pLevel->RenderAll();
    EXPECT_TRUE(TestSupport::MatchesGoldenImage("Game/Main/Actors/golden/midboss_with_cannons.png",
                                                Platform::DisplayReadBackBuffer(), 720, 480));
}

} // namespace
