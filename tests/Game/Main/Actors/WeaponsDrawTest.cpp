// What the weapons draw: the rocket marker through the shooting behaviour while the secondary
// weapon is on (nothing while it is off), red once it holds a target, and the aiming triangle's
// debug outline.
#include "Game/Main/Actors/FighterShootingBehavior.h"

#include "Game/Graphics/OpenGraphics.h"
#include "Game/Main/Actors/EnemyActor.h"
#include "Game/SolidSupport/SphereCollisionObject.h"
#include "Game/Graphics/TestCamera.h"
#include "Kits/RenderWare/RwXboxRenderState.h"
#include "Support/GoldenImage.h"
#include "TAV/ActivityFramework/ActivityFixture.h"

#include <gtest/gtest.h>

namespace {

using WeaponsDraw = OpenGraphicsWithFactories;

TEST_F(WeaponsDraw, TheMarkerAndTheAimingTriangle)
{
    // The aiming triangle as a request leaves it: camera corner, near corner, far corner.
    auto* pHandler = Create<TBulletTargetHandler>();
    const DT_Point3 aCorners[3] = {{-0.6f, -0.4f, 2.0f}, {0.2f, -0.4f, 2.0f}, {0.4f, 0.5f, 3.0f}};
    for (int i = 0; i < 3; ++i)
        *pHandler->GetTriangle()->GetVertex(i) = aCorners[i];

    auto* pMarker = Create<TScreenRectangle>();
    ASSERT_TRUE(ReadProperties(pMarker, {TestSupport::ArchiveNode::Value("Width", "0.1"),
                                         TestSupport::ArchiveNode::Value("Height", "0.15")})
                    .empty());
    pMarker->Initialize(false);
    auto* pController = Create<TRocketTargetingController>();
    pController->SetTargetRectangle(pMarker);
    pController->Initialize(false);
    auto* pBehavior = Create<TFighterShootingBehavior>();
    pBehavior->SetBulletTargetHandler(pHandler);
    pBehavior->SetRocketTargetingController(pController);
    pController->MoveTarget(0.3f, 0.2f);

    RwXboxSetCachedRenderState(Platform::RenderState::LIGHTING, 0);
    GraphicsClear(0xF3, 0xFF405060, 1.0f, 0);
    pBehavior->Render();
    const std::vector<uint8_t> empty = Platform::DisplayReadBackBuffer();
    pBehavior->SetSecondaryWeaponActive(true);
    pBehavior->Render();
    EXPECT_NE(empty, Platform::DisplayReadBackBuffer()) << "the marker shows with the weapon on";

    GraphicsClear(0xF3, 0xFF405060, 1.0f, 0);
    pBehavior->SetSecondaryWeaponActive(false);
    pBehavior->Render();
    EXPECT_EQ(empty, Platform::DisplayReadBackBuffer()) << "and only then";

    // An enemy under the marker: the marker turns red.
    auto* pEnemy = Create<TEnemyActor>();
    auto* pSphere = Create<TSphereCollisionObject>();
    pSphere->SetObserver(pEnemy);
    pController->OnCollision(pSphere);
    ASSERT_EQ(pEnemy, pController->GetTarget());

    pBehavior->SetSecondaryWeaponActive(true);
    TestSupport::SetTestCamera();
    pBehavior->DrawTargetDebug();
    pBehavior->Render();
    EXPECT_TRUE(TestSupport::MatchesGoldenImage("Game/Main/Actors/golden/weapons_marker_and_triangle.png",
                                                Platform::DisplayReadBackBuffer(), 720, 480));
}

} // namespace
