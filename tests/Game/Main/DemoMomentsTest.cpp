// Three moments of the demo level as the game camera shows them, played headless at the fixed
// step with the autopilot at the first player's pad: a wave under the fighter's fire, the free
// canyon with its structures, and the mid-boss in its arena framing its two cannons. Each picture
// is checked for what makes the moment before it is compared with its reference. Besides, the
// first player's rocket marker shows while the rocket switch is on.
#include "Game/Main/Actors/BulletActor.h"
#include "Game/Main/Actors/FighterShootingBehavior.h"
#include "Game/Main/Actors/GameLevel.h"
#include "Game/Main/Actors/GamePlaneActor.h"
#include "Game/Main/Actors/MidbossActor.h"
#include "Game/Main/Actors/MidbossCannonActor.h"
#include "Game/Main/Actors/WaveEnemyActor.h"
#include "Game/Main/DemoData.h"
#include "Game/Main/DemoMoments.h"
#include "Game/Main/SceneElements/FlowMarker.h"
#include "Platform/Display/Display.h"
#include "Support/GoldenImage.h"
#include "TAV/Core/Cast.h"
#include "TAV/Core/InstanceNames.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace {

// Far more than a whole run of the level takes to reach any of the moments.
constexpr int DEMO_MOMENTS_MAX_FRAMES = 30 * 240;
constexpr uint32_t WIDTH = 720;
constexpr uint32_t HEIGHT = 480;
// The moments: the second wave over the approach, well into the canyon, and the mid-boss a while
// after it came.
constexpr const char* APPROACH_SECTION = "S1.Section";
constexpr float WAVE_SECONDS = 12.0f;
constexpr const char* FREE_SECTION = "S2.Section";
constexpr float FREE_SECONDS = 12.0f;
constexpr float MIDBOSS_SECONDS = 4.0f;
// The share of the picture's size that the cannons keep from its edges.
constexpr float CANNON_MARGIN = 0.1f;
// The rocket marker waits in the middle of the screen: well inside this share of the picture
// about its centre.
constexpr float MARKER_SHARE = 0.25f;

class DemoMomentsTest : public DemoDataTest {
protected:
    void SetUp() override
    {
        DemoDataTest::SetUp();
        m_pDemo = std::make_unique<TestSupport::DemoMoments>();
        ASSERT_TRUE(m_pDemo->Loaded());
    }

    void TearDown() override
    {
        m_pDemo.reset();
        DemoDataTest::TearDown();
    }

    // Whether the point shows in the picture at least fMargin (a fraction of its size) from each edge.
    bool InPicture(const RwV3d& vWorld, float fMargin) const
    {
        const std::optional<RwV2d> point = m_pDemo->PicturePoint(vWorld);
        return point && point->x >= fMargin && point->x <= 1.0f - fMargin && point->y >= fMargin &&
               point->y <= 1.0f - fMargin;
    }

    // The live actors of the level of class T for which fnCounts holds.
    template <class T, class F>
    int CountActors(F fnCounts) const
    {
        int nCount = 0;
        for (TActivity* pActivity : m_pDemo->Level()->GetDescendantList())
            if (T* pActor = Cast<T>(pActivity); pActor != nullptr && fnCounts(pActor))
                ++nCount;
        return nCount;
    }

    testing::AssertionResult MatchesGolden(const char* pName)
    {
        m_pDemo->Render();
        return TestSupport::MatchesGoldenImage(pName, Platform::DisplayReadBackBuffer(), WIDTH, HEIGHT);
    }

    std::unique_ptr<TestSupport::DemoMoments> m_pDemo;
};

TEST_F(DemoMomentsTest, AWaveUnderFire)
{
    m_pDemo->SetPiloted(true);
    ASSERT_TRUE(m_pDemo->RunToSection(APPROACH_SECTION, WAVE_SECONDS, DEMO_MOMENTS_MAX_FRAMES));

    const int nEnemies = CountActors<TWaveEnemyActor>(
        [this](TWaveEnemyActor* pEnemy) { return InPicture(pEnemy->GetWorldTransform()->pos, 0.0f); });
    EXPECT_GE(nEnemies, 2) << "the wave flies in view";
    const int nShots = CountActors<TBulletActor>([this](TBulletActor* pBullet) {
        return pBullet->IsFighterBullet() && InPicture(pBullet->GetWorldTransform()->pos, 0.0f);
    });
    EXPECT_GE(nShots, 2) << "the fighter's shots fly in view";
    EXPECT_TRUE(MatchesGolden("Game/Main/golden/demo_wave_under_fire.png"));
}

TEST_F(DemoMomentsTest, TheFreeCanyon)
{
    m_pDemo->SetPiloted(true);
    ASSERT_TRUE(m_pDemo->RunToSection(FREE_SECTION, FREE_SECONDS, DEMO_MOMENTS_MAX_FRAMES))
        << "the flow reaches the canyon";

    EXPECT_EQ(FLOW_STATE_FREE, m_pDemo->Plane()->GetFlowMarker()->GetFlowState());
    EXPECT_TRUE(MatchesGolden("Game/Main/golden/demo_free_canyon.png"));
}

TEST_F(DemoMomentsTest, TheMidbossFramesItsCannons)
{
    auto* pMidboss = Cast<TMidbossActor>(FindInstanceByName("Midboss.Level01"));
    ASSERT_NE(nullptr, pMidboss);
    m_pDemo->SetPiloted(true);
    ASSERT_TRUE(m_pDemo->RunUntil([pMidboss] { return pMidboss->GetParentActivity() != nullptr; },
                                  DEMO_MOMENTS_MAX_FRAMES))
        << "the mid-boss comes; at frame " << m_pDemo->Frames() << " in " << m_pDemo->ActiveSection();
    m_pDemo->RunFor(MIDBOSS_SECONDS);

    // Both cannons well inside the picture, not at its edge.
    ASSERT_NE(nullptr, pMidboss->GetLeftCannon());
    ASSERT_NE(nullptr, pMidboss->GetRightCannon());
    EXPECT_TRUE(InPicture(pMidboss->GetLeftCannon()->GetWorldTransform()->pos, CANNON_MARGIN));
    EXPECT_TRUE(InPicture(pMidboss->GetRightCannon()->GetWorldTransform()->pos, CANNON_MARGIN));
    EXPECT_TRUE(MatchesGolden("Game/Main/golden/demo_midboss_cannons.png"));
}

TEST_F(DemoMomentsTest, TheRocketMarkerShowsWhileTheRocketSwitchIsOn)
{
    auto* pBehavior = Cast<TFighterShootingBehavior>(FindInstanceByName("Fighter1.ShootingBehavior"));
    ASSERT_NE(nullptr, pBehavior);
    m_pDemo->RunFor(1.0f);
    m_pDemo->Render();
    const std::vector<uint8_t> off = Platform::DisplayReadBackBuffer();
    pBehavior->SetSecondaryWeaponActive(true);
    m_pDemo->Render();
    const std::vector<uint8_t> on = Platform::DisplayReadBackBuffer();
    pBehavior->SetSecondaryWeaponActive(false);
    ASSERT_EQ(off.size(), on.size());

    // The same frame drawn twice: only the marker tells the pictures apart.
    int nChanged = 0;
    int nAstray = 0;
    for (uint32_t y = 0; y < HEIGHT; ++y)
        for (uint32_t x = 0; x < WIDTH; ++x) {
            const size_t i = (size_t{y} * WIDTH + x) * 4;
            if (off[i] == on[i] && off[i + 1] == on[i + 1] && off[i + 2] == on[i + 2])
                continue;
            ++nChanged;
            const float fX = (static_cast<float>(x) + 0.5f) / WIDTH - 0.5f;
            const float fY = (static_cast<float>(y) + 0.5f) / HEIGHT - 0.5f;
            if (std::abs(fX) > MARKER_SHARE / 2.0f || std::abs(fY) > MARKER_SHARE / 2.0f)
                ++nAstray;
        }
    EXPECT_GT(nChanged, 100) << "the marker shows";
    EXPECT_EQ(0, nAstray) << "nothing but the marker in the middle of the picture changed";
}

} // namespace
