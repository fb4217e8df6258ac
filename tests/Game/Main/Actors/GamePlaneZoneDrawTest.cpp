// The game plane's debug drawing of its camera zone: four triangles from the zone's edges to its
// origin, the edge facing the last push-back lit, the others fading out.
#include "Game/Main/Actors/GamePlaneActor.h"

#include "FighterFixture.h"
#include "Game/Main/Actors/GameLevel.h"
#include "Game/Engine/ActorSystem/LevelFiles.h"
#include "Game/Engine/Scene/SceneNode.h"
#include "Game/Engine/Scene/SceneRoot.h"
#include "Game/Graphics/OpenGraphics.h"
#include "Game/Graphics/TestCamera.h"
#include "Game/Main/Actors/SectionManager.h"
#include "Game/Main/Actors/SectionScript.h"
#include "Game/Main/SceneElements/FlowMarker.h"
#include "Kits/RenderWare/RwRenderState.h"
#include "Kits/RenderWare/RwXboxRenderState.h"
#include "StraightFlowSection.h"
#include "Support/GoldenImage.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using GamePlaneZoneDraw = OpenGraphicsOnDrive;

TEST_F(GamePlaneZoneDraw, TheEdgeFacingThePushBackLightsUpAndFades)
{
    // A wall at x = 0.3 beside the marker, in a level of its own.
    auto* pRoot = Create<TSceneRoot>();
    pRoot->Initialize(false);
    auto* pLevel = Create<TGameLevel>();
    pLevel->SetSceneRoot(pRoot);
    m_Drive.WriteFile("Data/Wall.lvl", LevelFiles::LevelChunk({LevelFiles::PartBytes(LevelFiles::OneLeafPart(
                                           {{{0.3f, -2.0f, -2.0f}, {0.3f, 2.0f, -2.0f}, {0.3f, 0.0f, 2.0f}}}))}));
    ASSERT_TRUE(pLevel->Load("D:\\Data\\Wall.lvl"));

    auto* pManager = Create<TSectionManager>();
    pManager->SetSectionScript(Create<TSectionScript>());
    auto* pMarker = Create<TFlowMarker>();
    pMarker->SetActiveSection(Create<TStraightFlowSection>());
    pMarker->SetFlowState(FLOW_STATE_FREE);
    FighterFixture::MakeExplosionSound();
    auto* pNode = Create<TSceneNode>();
    pNode->Initialize(false);
    auto* pPlane = Create<TGamePlaneActor>();
    pPlane->SetSceneElement(pNode);
    pPlane->SetGameLevel(pLevel);
    pPlane->SetSectionManager(pManager);
    pPlane->SetFlowMarker(pMarker);
    pPlane->SetCollisionSphereRadius(0.5f);
    pPlane->GetFighterList() = {FighterFixture::MakeFighter(false, {0.0f, 0.0f, 0.0f})};
    pPlane->Initialize(false);

    pMarker->ClampLocalPosition();
    pPlane->CollideWithScenery();
    ASSERT_TRUE(pPlane->GetCollided());
    // The plane one unit in front of the test camera, facing it.
    TMatrix placed;
    placed.GetPos() = {0.0f, 0.0f, 1.0f};
    pPlane->SetLocalTransform(&placed);

    // The device as the level's passes leave it for the debug drawing: unlit, blending by alpha.
    RwXboxSetCachedRenderState(Platform::RenderState::LIGHTING, 0);
    RwXboxSetCachedRenderState(Platform::RenderState::SRC_BLEND, Platform::BLEND_SRC_ALPHA);
    RwXboxSetCachedRenderState(Platform::RenderState::DEST_BLEND, Platform::BLEND_INV_SRC_ALPHA);
    GraphicsClear(0xF3, 0xFF000000, 1.0f, 0);
    TestSupport::SetTestCamera();
    pPlane->RenderDebug();
    EXPECT_TRUE(TestSupport::MatchesGoldenImage("Game/Main/Actors/golden/plane_zone_push_right.png",
                                                Platform::DisplayReadBackBuffer(), 720, 480));
    int32_t nVertexAlpha = -1;
    RwRenderStateGet(rwRENDERSTATEVERTEXALPHAENABLE, &nVertexAlpha);
    EXPECT_EQ(0, nVertexAlpha) << "switched off again";

    // A frame without a push: the lit edge keeps 0.8 of its colour per drawing.
    pMarker->SetLocalPosition({0.0f, 0.0f, 0.0f});
    pMarker->SetFlowPosition({-5.0f, 0.0f, 0.0f});
    pPlane->Update(0.0f);
    pPlane->SetLocalTransform(&placed);
    ASSERT_FALSE(pPlane->GetCollided());
    auto brightestRed = [] {
        const std::vector<uint8_t> pixels = Platform::DisplayReadBackBuffer();
        uint8_t nMax = 0;
        for (size_t i = 0; i < pixels.size(); i += 4)
            nMax = std::max(nMax, pixels[i]);
        return nMax;
    };
    GraphicsClear(0xF3, 0xFF000000, 1.0f, 0);
    pPlane->RenderDebug();
    const int nOnce = brightestRed();
    GraphicsClear(0xF3, 0xFF000000, 1.0f, 0);
    pPlane->RenderDebug();
    const int nTwice = brightestRed();
    EXPECT_NEAR(255 * 0.8 * 0.8, nOnce, 3.0);
    EXPECT_NEAR(255 * 0.8 * 0.8 * 0.8 * 0.8, nTwice, 3.0) << "faded once more";
}

} // namespace
