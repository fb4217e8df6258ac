// Three moments of the demo level as the game camera shows them, played headless at the fixed
// step with the autopilot at the first player's pad: a wave under the fighter's fire, the free
// canyon with its structures, and the mid-boss in its arena framing its two cannons. Each picture
// is checked for what makes the moment before it is compared with its reference. Besides, the
// first player's rocket marker shows while the rocket switch is on, and, held over an enemy of the
// wave at any frame rate, locks it in the frame that shows it there.
#include "Game/Engine/Scene/SceneBody.h"
#include "Game/Engine/Scene/SceneCamera.h"
#include "Game/Main/Actors/BulletActor.h"
#include "Game/Main/Actors/EnemyActor.h"
#include "Game/Main/Actors/FighterShootingBehavior.h"
#include "Game/Main/Actors/GameLevel.h"
#include "Game/Main/Actors/GamePlaneActor.h"
#include "Game/Main/Actors/MidbossActor.h"
#include "Game/Main/Actors/MidbossCannonActor.h"
#include "Game/Main/Actors/WaveEnemyActor.h"
#include "Game/Main/HUD/HUD.h"
#include "Game/Main/DemoData.h"
#include "Game/Main/DemoMoments.h"
#include "Game/Main/SceneElements/FlowMarker.h"
#include "Game/SolidSupport/SphereCollisionObject.h"
#include "Platform/Display/Display.h"
#include "Support/GoldenImage.h"
#include "TAV/Core/Cast.h"
#include "TAV/Core/InstanceNames.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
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
// The rocket marker is held over the wave's enemies this long.
constexpr float MARKER_HOLD_SECONDS = 3.0f;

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

    // The level's picture as a game frame draws it, read back from the display.
    std::vector<uint8_t> Drawn()
    {
        m_pDemo->Render();
        return Platform::DisplayReadBackBuffer();
    }

    testing::AssertionResult MatchesGolden(const char* pName)
    {
        return TestSupport::MatchesGoldenImage(pName, Drawn(), WIDTH, HEIGHT);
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
    const std::vector<uint8_t> off = Drawn();
    pBehavior->SetSecondaryWeaponActive(true);
    const std::vector<uint8_t> on = Drawn();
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

// The pixels in which two pictures of the same frame differ, by whether they do.
std::vector<bool> Differences(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b)
{
    std::vector<bool> aDiffer(size_t{WIDTH} * HEIGHT);
    for (size_t i = 0; i < aDiffer.size() && i * 4 + 2 < std::min(a.size(), b.size()); ++i)
        aDiffer[i] = a[i * 4] != b[i * 4] || a[i * 4 + 1] != b[i * 4 + 1] || a[i * 4 + 2] != b[i * 4 + 2];
    return aDiffer;
}

// The number of pixels of aFirst that lie within nGap pixels of a pixel of aSecond.
int PixelsWithin(const std::vector<bool>& aFirst, const std::vector<bool>& aSecond, int nGap)
{
    int nNear = 0;
    for (int y = 0; y < static_cast<int>(HEIGHT); ++y)
        for (int x = 0; x < static_cast<int>(WIDTH); ++x) {
            if (!aFirst[static_cast<size_t>(y) * WIDTH + static_cast<size_t>(x)])
                continue;
            bool bNear = false;
            for (int v = std::max(0, y - nGap); v <= std::min(static_cast<int>(HEIGHT) - 1, y + nGap) && !bNear; ++v)
                for (int u = std::max(0, x - nGap); u <= std::min(static_cast<int>(WIDTH) - 1, x + nGap) && !bNear; ++u)
                    bNear = aSecond[static_cast<size_t>(v) * WIDTH + static_cast<size_t>(u)];
            nNear += bNear ? 1 : 0;
        }
    return nNear;
}

// The number of pixels set.
int Count(const std::vector<bool>& aPixels) { return static_cast<int>(std::count(aPixels.begin(), aPixels.end(), true)); }

// The lowest row in which a pixel is set; -1 when none is.
int LowestRow(const std::vector<bool>& aPixels)
{
    for (int y = static_cast<int>(HEIGHT) - 1; y >= 0; --y)
        for (size_t x = 0; x < WIDTH; ++x)
            if (aPixels[static_cast<size_t>(y) * WIDTH + x])
                return y;
    return -1;
}

// Held as far up and to either side as the fighter goes, the fighter stays clear of the HUD's
// panels: the pixels that the fighter changes and those the HUD changes keep a gap between them.
// The panels, their translucent rims included, change nothing in the level's picture: every pixel
// they change lies in the band above it.
TEST_F(DemoMomentsTest, TheFighterAtTheEdgesOfItsReachStaysClearOfTheHud)
{
    TGameLevel* pLevel = m_pDemo->Level();
    THUD* pHUD = pLevel->GetHUD();
    auto* pFighter = Cast<TActor>(FindInstanceByName("Fighter1.Game"));
    ASSERT_NE(nullptr, pHUD);
    ASSERT_NE(nullptr, pFighter);
    auto* pBody = Cast<TSceneBody>(pFighter->GetSceneElement());
    ASSERT_NE(nullptr, pBody);
    constexpr int PIXEL_GAP = 4;
    constexpr int16_t FULL = 32767;
    const TSceneCamera* pCamera = pLevel->GetSceneCamera();
    ASSERT_NE(nullptr, pCamera);
    const int nPictureTop = static_cast<int>(std::lround(pCamera->GetViewPortOffsetY() * static_cast<float>(HEIGHT)));
    ASSERT_GT(nPictureTop, 0) << "the level's picture leaves a band above it";

    for (const int16_t nAcross : {static_cast<int16_t>(-FULL), FULL}) {
        SCOPED_TRACE(nAcross < 0 ? "up and left" : "up and right");
        Platform::PadState held{};
        held.nPacketNumber = 1;
        held.nThumbLX = nAcross;
        held.nThumbLY = FULL;
        m_pDemo->SetHeldPad(held);
        m_pDemo->RunFor(3.0f);

        const std::vector<uint8_t> whole = Drawn();
        pLevel->SetHUD(nullptr);
        const std::vector<uint8_t> withoutHud = Drawn();
        pBody->SetVisible(false);
        const std::vector<uint8_t> withoutEither = Drawn();
        pBody->SetVisible(true);
        pLevel->SetHUD(pHUD);

        const std::vector<bool> aHud = Differences(whole, withoutHud);
        const std::vector<bool> aFighter = Differences(withoutHud, withoutEither);
        EXPECT_GT(Count(aHud), 1000) << "the HUD shows";
        EXPECT_GT(Count(aFighter), 100) << "the fighter shows";
        EXPECT_EQ(0, PixelsWithin(aFighter, aHud, PIXEL_GAP)) << "fighter pixels at the HUD";
        EXPECT_LT(LowestRow(aHud), nPictureTop) << "the HUD reaches into the level's picture, which starts at row "
                                                << nPictureTop;
    }
}

// The fighter's search under the rocket marker runs before the game plane moves the camera in
// the frame; the frame's collision pass still tests the marker as the frame's picture shows it.
// The player holds the marker on the nearest enemy within the wedge's reach where the last picture
// showed it; whenever the enemy shows under the marker's centre line (within its sphere's drawn
// radius) after the frame, that frame's pass has locked an enemy, at every frame rate.
class DemoRocketLockTest : public DemoDataTest, public testing::WithParamInterface<float> {
protected:
    void SetUp() override
    {
        DemoDataTest::SetUp();
        m_pDemo = std::make_unique<TestSupport::DemoMoments>(GetParam());
        ASSERT_TRUE(m_pDemo->Loaded());
        m_pCamera = m_pDemo->Level()->GetGameCamera();
        ASSERT_NE(nullptr, m_pCamera);
    }

    void TearDown() override
    {
        m_pDemo.reset();
        DemoDataTest::TearDown();
    }

    // The live enemy nearest to the camera within the wedge's reach whose centre shows in the
    // picture, with its display point; NULL when there is none.
    TEnemyActor* EnemyInReach(TVector2& vDisplay) const
    {
        TEnemyActor* pNearest = nullptr;
        float fNearest = TRocketTargetingController::WEDGE_LENGTH - 0.2f;
        const TVector3 vCamera = m_pCamera->GetWorldTransform()->pos;
        for (TActivity* pActivity : m_pDemo->Level()->GetDescendantList()) {
            auto* pEnemy = Cast<TEnemyActor>(pActivity);
            const RwMatrix* pWorld = pEnemy != nullptr ? pEnemy->GetWorldTransform() : nullptr;
            TVector2 vPoint(0.0f, 0.0f);
            if (pWorld == nullptr || pEnemy->GetHealth() <= 0.0f || !m_pCamera->GetDisplayPoint(pWorld->pos, vPoint) ||
                vPoint.x < 0.1f || vPoint.x > 0.9f || vPoint.y < 0.2f || vPoint.y > 0.8f)
                continue;
            const float fDistance = (TVector3(pWorld->pos) - vCamera).Length();
            if (fDistance < fNearest) {
                fNearest = fDistance;
                pNearest = pEnemy;
                vDisplay = vPoint;
            }
        }
        return pNearest;
    }

    // Whether some live enemy within reach shows under the marker: its centre between the marker's
    // edges and its sphere, as drawn, over the marker's centre line.
    bool EnemyUnderTheMarker(const TRocketTargetingController& targeting) const
    {
        const TScreenRectangle* pMarker = targeting.GetTargetRectangle();
        const float fHalfWidth = pMarker->GetWidth() / 2.0f;
        const TVector3 vCamera = m_pCamera->GetWorldTransform()->pos;
        for (TActivity* pActivity : m_pDemo->Level()->GetDescendantList()) {
            auto* pEnemy = Cast<TEnemyActor>(pActivity);
            const RwMatrix* pWorld = pEnemy != nullptr ? pEnemy->GetWorldTransform() : nullptr;
            const auto* pSphere = pEnemy != nullptr ? Cast<TSphereCollisionObject>(pEnemy->GetCollisionObject()) : nullptr;
            if (pWorld == nullptr || pSphere == nullptr || pEnemy->GetHealth() <= 0.0f ||
                (TVector3(pWorld->pos) - vCamera).Length() > TRocketTargetingController::WEDGE_LENGTH - 0.2f)
                continue;
            // The sphere's top as the camera shows it, a little inside, for the rounding of the test.
            TVector3 vTop = pWorld->pos;
            vTop.AddScaled(TVector3(m_pCamera->GetWorldTransform()->up), 0.8f * pSphere->GetRadius());
            TVector2 vCentre(0.0f, 0.0f);
            TVector2 vTopPoint(0.0f, 0.0f);
            if (!m_pCamera->GetDisplayPoint(pWorld->pos, vCentre) || !m_pCamera->GetDisplayPoint(vTop, vTopPoint))
                continue;
            if (std::abs(vCentre.x - pMarker->GetPosX()) < 0.8f * fHalfWidth &&
                std::abs(vCentre.y - pMarker->GetPosY()) < vCentre.y - vTopPoint.y)
                return true;
        }
        return false;
    }

    std::unique_ptr<TestSupport::DemoMoments> m_pDemo;
    TSceneCamera* m_pCamera = nullptr;
};

TEST_P(DemoRocketLockTest, TheMarkerHeldOverAnEnemyLocksItInTheFrameThatShowsIt)
{
    auto* pBehavior = Cast<TFighterShootingBehavior>(FindInstanceByName("Fighter1.ShootingBehavior"));
    ASSERT_NE(nullptr, pBehavior);
    TRocketTargetingController* pTargeting = pBehavior->GetRocketTargetingController();
    ASSERT_NE(nullptr, pTargeting);
    ASSERT_TRUE(m_pDemo->RunToSection(APPROACH_SECTION, WAVE_SECONDS, DEMO_MOMENTS_MAX_FRAMES));

    pBehavior->SetSecondaryWeaponActive(true);
    int nUnder = 0;
    int nLocked = 0;
    for (int nFrame = static_cast<int>(MARKER_HOLD_SECONDS / GetParam()); nFrame > 0; --nFrame) {
        TVector2 vEnemy(0.0f, 0.0f);
        if (EnemyInReach(vEnemy) != nullptr)
            pTargeting->SetTargetPos(vEnemy.x, vEnemy.y);
        m_pDemo->Frame();
        if (EnemyUnderTheMarker(*pTargeting)) {
            ++nUnder;
            nLocked += pTargeting->GetTarget() != nullptr ? 1 : 0;
        }
    }
    EXPECT_GE(nUnder, 10) << "the marker was held over the wave";
    EXPECT_EQ(nUnder, nLocked) << "frames with an enemy under the marker, and locked ones";
}

INSTANTIATE_TEST_SUITE_P(Steps, DemoRocketLockTest, testing::Values(1.0f / 30.0f, 0.05f, 0.1f),
                         [](const testing::TestParamInfo<float>& info) {
                             return std::to_string(static_cast<int>(std::lround(1.0f / info.param))) + "fps";
                         });

} // namespace
