// An enemy's explosion half a second after the blast, seeded and drawn through a camera that
// rides the game plane as the game camera does: the blue ripple and shock wave, the debris
// spreading out and the first sparks fading in, additive over a dark background.
#include "Game/Main/Actors/Explosion.h"

#include "ExplosionFixture.h"
#include "Game/Engine/Scene/SceneCamera.h"
#include "Game/Engine/Scene/SceneView.h"
#include "Game/Graphics/OpenGraphics.h"
#include "Game/Main/Actors/GameLevel.h"
#include "Game/Main/Actors/GamePlaneActor.h"
#include "Game/Main/Application/Application.h"
#include "Platform/Display/Display.h"
#include "Platform/System/Random.h"
#include "Support/DataDrive.h"
#include "Support/GoldenImage.h"
#include "TAV/ActivityFramework/ActivityFixture.h"
#include "TAV/Core/Cast.h"

#include <gtest/gtest.h>

namespace {

class ExplosionDrawTest : public OpenGraphicsWithFactories {
protected:
    TestSupport::DataDrive m_Drive;
};

TEST_F(ExplosionDrawTest, AnEnemyExplosionFrameMatchesItsReference)
{
    ExplosionFixture::CopyExplosionTextures(m_Drive);
    Create<TApplication>()->Initialize(false);
    const ExplosionFixture::TStage stage = ExplosionFixture::MakeStage();
    auto* pView = Create<TSceneView>();
    pView->Initialize(false);
    auto* pCamera = Create<TSceneCamera>();
    pCamera->SetRoot(stage.pRoot);
    pCamera->SetParent(stage.pPlane->GetSceneNode());
    pCamera->SetSceneView(pView);
    TMatrix mBack;
    mBack.GetPos() = {0.0f, 0.0f, -0.7f};
    pCamera->SetLocalTransform(&mBack);
    pCamera->Initialize(false);

    Platform::SeedRand(7);
    stage.pLevel->SpawnExplosion(TMatrix(), true);
    auto* pExplosion = Cast<TExplosion>(ChildrenOf(stage.pLevel).back());
    ASSERT_NE(nullptr, pExplosion);
    ExplosionFixture::LevelFrame(stage.pLevel, 1.0f / 32.0f);
    for (int i = 0; i < 16; ++i)
        ExplosionFixture::LevelFrame(stage.pLevel, 1.0f / 32.0f);
    ASSERT_FLOAT_EQ(0.5f, pExplosion->GetTotalElapsedTime());

    GraphicsClear(0xF3, 0xFF000000, 1.0f, 0);
    const RwRGBA background{10, 12, 30, 255};
    RwCameraClear(pCamera->GetRwCamera(), &background, rwCAMERACLEARIMAGE | rwCAMERACLEARZ);
    ASSERT_TRUE(pCamera->BeginUpdate());
    pExplosion->Render();
    pCamera->EndUpdate();
    EXPECT_TRUE(TestSupport::MatchesGoldenImage("Game/Main/Actors/golden/enemy_explosion.png",
                                                Platform::DisplayReadBackBuffer(), 720, 480));
}

} // namespace
