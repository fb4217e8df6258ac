// The rocket targeting controller: the marker's travel and reset, the wedge it lays from the game
// camera through the marker, the target and the marker's colour that the collision pass gives,
// and the target's death.
#include "Game/Main/Actors/RocketTargetingController.h"

#include "Support/AssertionCapture.h"
#include "Support/MatrixExpectations.h"
#include "TAV/Core/Cast.h"
#include "WeaponsFixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr uint32_t WHITE = 0xFFFFFFFF;
constexpr uint32_t RED = 0xFFFF0000;

class RocketTargetingControllerTest : public WeaponsTest {
protected:
    void SetUp() override
    {
        WeaponsTest::SetUp();
        m_pMarker = MakeMarker(0.5f, 0.5f);
        m_pController = Create<TRocketTargetingController>();
        m_pController->SetTargetRectangle(m_pMarker);
        m_pController->Initialize(false);
    }

    TScreenRectangle* MakeMarker(float fWidth, float fHeight)
    {
        auto* pRectangle = Create<TScreenRectangle>();
        const std::vector<std::string> aErrors =
            ReadProperties(pRectangle, {TestSupport::ArchiveNode::Value("Width", std::to_string(fWidth)),
                                        TestSupport::ArchiveNode::Value("Height", std::to_string(fHeight))});
        EXPECT_TRUE(aErrors.empty());
        pRectangle->Initialize(false);
        return pRectangle;
    }

    // A frame of the active weapon: the search under the marker, then the level's frame of the
    // enemies with the soup's pass.
    void SearchFrame(const std::vector<TActivityContainer*>& aEnemies)
    {
        m_pController->SearchTarget();
        LevelFrame(aEnemies, 0.02f);
    }

    uint32_t MarkerColor() const { return m_pMarker->GetVertex(0).nColor; }

    TScreenRectangle* m_pMarker = nullptr;
    TRocketTargetingController* m_pController = nullptr;
};

// The stick moves the marker by its travel times the speed and never lets it leave the game
// camera's picture, the middle three quarters of the screen's height; the marker rectangle follows.
TEST_F(RocketTargetingControllerTest, TheStickMovesTheMarkerWhollyInsideThePicture)
{
    struct Case {
        const char* pWhat;
        float fStartX, fStartY;
        float fDeltaX, fDeltaY;
        float fSpeedX, fSpeedY;
        float fExpectedX, fExpectedY;
    };
    // The marker is half the screen wide and high: its centre stays within 0.25..0.75 across and
    // 0.375..0.625 down.
    const Case aCases[] = {
        {"a small step", 0.5f, 0.5f, 0.1f, -0.05f, 1.0f, 1.0f, 0.6f, 0.45f},
        {"the speed scales it", 0.5f, 0.5f, 0.1f, 0.1f, 2.0f, 0.5f, 0.7f, 0.55f},
        {"a full-stick second stops at the right edge", 0.5f, 0.5f, 1.0f, 0.0f, 1.0f, 1.0f, 0.75f, 0.5f},
        {"and at the left and bottom edges", 0.3f, 0.55f, -1.0f, 1.0f, 1.0f, 1.0f, 0.25f, 0.625f},
        {"and at the picture's top edge", 0.5f, 0.5f, 0.0f, -1.0f, 1.0f, 1.0f, 0.5f, 0.375f},
        {"a marker outside is brought in", 0.1f, 0.95f, 0.0f, 0.0f, 1.0f, 1.0f, 0.25f, 0.625f},
    };
    for (const Case& c : aCases) {
        SCOPED_TRACE(c.pWhat);
        m_pController->SetTargetPos(c.fStartX, c.fStartY);
        m_pController->SetTargetSpeedX(c.fSpeedX);
        m_pController->SetTargetSpeedY(c.fSpeedY);
        m_pController->MoveTarget(c.fDeltaX, c.fDeltaY);
        EXPECT_FLOAT_EQ(c.fExpectedX, m_pController->GetTargetPosX());
        EXPECT_FLOAT_EQ(c.fExpectedY, m_pController->GetTargetPosY());
        EXPECT_FLOAT_EQ(c.fExpectedX, m_pMarker->GetPosX());
        EXPECT_FLOAT_EQ(c.fExpectedY, m_pMarker->GetPosY());
    }
}

// The reset puts the marker at the centre as it is told, even a marker wider than the screen,
// which the stick would push out of its bounds.
TEST_F(RocketTargetingControllerTest, TheResetPlacesTheMarkerUnclamped)
{
    m_pController->SetTargetRectangle(MakeMarker(1.5f, 0.2f));
    m_pController->SetTargetPos(0.5f, 0.5f);
    EXPECT_EQ(0.5f, m_pController->GetTargetPosX());
    EXPECT_EQ(0.5f, m_pController->GetTargetPosY());
    EXPECT_EQ(0.5f, m_pController->GetTargetRectangle()->GetPosX());
}

// The wedge: from the camera through the marker's right and left edges at its centre height, as
// the camera's picture shows those points, 3 units long. The picture is the middle three quarters
// of the screen's height, seen at 16:9 with the camera's 60 degree field of view.
TEST_F(RocketTargetingControllerTest, TheWedgeReachesFromTheCameraThroughTheMarkersEdges)
{
    m_pController->SetTargetPos(0.75f, 0.25f);
    m_pController->SearchTarget();
    TTriangleCollisionObject* pTriangle = m_pController->GetCollTriangle();
    ASSERT_NE(nullptr, pTriangle);
    EXPECT_TRUE(pTriangle->GetIsSetupForSimulation());

    const TVector3 vCamera{0.0f, 0.0f, -CAMERA_DISTANCE};
    // Screen x 1.0 and 0.5 are the picture's left edge (the camera's x points left) and centre;
    // screen y 0.25 lies a third of the way from the picture's top to its centre.
    const float fHalfWidth = std::tan(30.0f * 3.1415927f / 180.0f);
    const float fHalfHeight = fHalfWidth * 9.0f / 16.0f;
    const TVector3 aDirections[2] = {{-fHalfWidth, 2.0f / 3.0f * fHalfHeight, 1.0f},
                                     {0.0f, 2.0f / 3.0f * fHalfHeight, 1.0f}};
    const DT_Point3& vApex = *pTriangle->GetVertex(0);
    EXPECT_FLOAT_EQ(vCamera.z, vApex.z);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        TVector3 vRay = aDirections[i];
        vRay.Normalize();
        const DT_Point3& vCorner = *pTriangle->GetVertex(i + 1);
        EXPECT_NEAR(vCamera.x + 3.0f * vRay.x, vCorner.x, 1e-5f);
        EXPECT_NEAR(vCamera.y + 3.0f * vRay.y, vCorner.y, 1e-5f);
        EXPECT_NEAR(vCamera.z + 3.0f * vRay.z, vCorner.z, 1e-5f);
    }
}

// Wherever the marker stands in the picture (the middle, high, low, at the sides), an enemy drawn
// on its centre line between its edges locks, and one drawn just beside, above or below the
// marker does not: the wedge lies under the marker as the picture shows it.
TEST_F(RocketTargetingControllerTest, TheMarkerLocksWhatItCoversAnywhereInThePicture)
{
    // The game's marker: 0.08 of the screen's width, 0.12 of its height.
    m_pController->SetTargetRectangle(MakeMarker(0.08f, 0.12f));
    // The world point that the picture shows at the screen point, fDepth in front of the camera.
    const float fHalfWidth = std::tan(30.0f * 3.1415927f / 180.0f);
    const float fHalfHeight = fHalfWidth * 9.0f / 16.0f;
    auto shownAt = [&](float fX, float fY, float fDepth) {
        const float fAcross = 2.0f * fX - 1.0f;
        const float fUp = 1.0f - 2.0f * (fY - 0.125f) / 0.75f;
        return RwV3d{-fAcross * fHalfWidth * fDepth, fUp * fHalfHeight * fDepth, fDepth - CAMERA_DISTANCE};
    };
    struct Case {
        const char* pWhat;
        float fX, fY;
    };
    const Case aCases[] = {
        {"in the middle", 0.5f, 0.5f}, {"high", 0.5f, 0.2f},  {"low", 0.5f, 0.8f},
        {"left", 0.1f, 0.5f},          {"right", 0.9f, 0.5f}, {"high on the right", 0.85f, 0.25f},
    };
    constexpr float DEPTH = 1.5f;
    for (const Case& c : aCases) {
        SCOPED_TRACE(c.pWhat);
        m_pController->SetTargetPos(c.fX, c.fY);
        TEnemyActor* pInside = MakeEnemy(shownAt(c.fX + 0.03f, c.fY, DEPTH));
        SearchFrame({pInside});
        EXPECT_EQ(pInside, m_pController->GetTarget()) << "under the marker near its edge";
        pInside->Destroy();
        for (const RwV3d& vBeside : {shownAt(c.fX + 0.06f, c.fY, DEPTH), shownAt(c.fX - 0.06f, c.fY, DEPTH),
                                     shownAt(c.fX, c.fY - 0.09f, DEPTH), shownAt(c.fX, c.fY + 0.09f, DEPTH)}) {
            TEnemyActor* pBeside = MakeEnemy(vBeside);
            SearchFrame({pBeside});
            EXPECT_EQ(nullptr, m_pController->GetTarget()) << "beside the marker";
            pBeside->Destroy();
        }
    }
}

// What lies under the marker after the collision pass: an enemy in the wedge locks (red marker),
// the last one reported wins; nothing, a fighter, or enemies beyond the wedge's reach or above
// it leave the marker white and no target.
TEST_F(RocketTargetingControllerTest, TheCollisionPassLocksTheEnemyUnderTheMarker)
{
    TEnemyActor* pNear = MakeEnemy({0.0f, 0.0f, 0.5f});
    TEnemyActor* pNearer = MakeEnemy({0.0f, 0.0f, 0.2f});
    TEnemyActor* pFar = MakeEnemy({0.0f, 0.0f, 3.0f});
    TEnemyActor* pAbove = MakeEnemy({0.0f, 0.2f, 0.5f});

    SearchFrame({pFar, pAbove});
    EXPECT_EQ(nullptr, m_pController->GetTarget()) << "beyond the wedge's reach or above it";
    EXPECT_EQ(WHITE, MarkerColor());
    m_pController->OnCollision(m_pFighter->GetCollisionObject());
    m_pController->OnCollision(nullptr);
    EXPECT_EQ(nullptr, m_pController->GetTarget()) << "a fighter in the wedge";
    EXPECT_EQ(WHITE, MarkerColor());

    SearchFrame({pNear});
    EXPECT_EQ(pNear, m_pController->GetTarget());
    EXPECT_EQ(RED, MarkerColor());

    SearchFrame({pNear, pNearer});
    EXPECT_EQ(pNearer, m_pController->GetTarget()) << "the last one reported";

    // The next search drops the target and whitens the marker until the pass reports again.
    m_pController->SearchTarget();
    EXPECT_EQ(nullptr, m_pController->GetTarget());
    EXPECT_EQ(WHITE, MarkerColor());
}

// The wedge is tested only in the pass after a search: an idle controller keeps its target.
TEST_F(RocketTargetingControllerTest, AnIdleControllerKeepsItsTargetUntilTheNextSearch)
{
    TEnemyActor* pEnemy = MakeEnemy({0.0f, 0.0f, 0.5f});
    SearchFrame({pEnemy});
    LevelFrame({pEnemy}, 0.02f);
    LevelFrame({pEnemy}, 0.02f);
    EXPECT_EQ(pEnemy, m_pController->GetTarget());
}

// A held target that dies is dropped at once; a target set twice is heard once.
TEST_F(RocketTargetingControllerTest, ATargetThatDiesIsDroppedAtOnce)
{
    TEnemyActor* pEnemy = MakeEnemy({0.0f, 0.0f, 0.5f});
    m_pController->SetTarget(pEnemy);
    m_pController->SetTarget(pEnemy);
    EXPECT_EQ(pEnemy, m_pController->GetTarget());
    pEnemy->Destroy();
    EXPECT_EQ(nullptr, m_pController->GetTarget());
}

// The wedge pairs with enemies only; the controller answers as the wedge's observer.
TEST_F(RocketTargetingControllerTest, TheWedgePairsWithEnemiesOnly)
{
    TEnemyActor* pEnemy = MakeEnemy({0.0f, 0.0f, 0.5f});
    EXPECT_NE(nullptr, m_pController->CreateCollisionPair(pEnemy->GetCollisionObject()));
    EXPECT_EQ(nullptr, m_pController->CreateCollisionPair(m_pFighter->GetCollisionObject()));
    EXPECT_EQ(static_cast<ICollisionObserver*>(m_pController), m_pController->GetCollTriangle()->GetObserver());
    EXPECT_EQ(static_cast<ICollisionObserver*>(m_pController), Cast<ICollisionObserver>(m_pController));
}

// Drawing follows Visible; the marker stays where it is when the controller dies, and the
// triangle leaves the soup with the controller.
TEST_F(RocketTargetingControllerTest, TheControllerTakesItsTriangleAlongWhenItDies)
{
    TTriangleCollisionObject* pTriangle = m_pController->GetCollTriangle();
    m_pController->Destroy();
    EXPECT_EQ(nullptr, pTriangle->GetObserver());
    TEnemyActor* pEnemy = MakeEnemy({0.0f, 0.0f, 0.5f});
    LevelFrame({pEnemy}, 0.02f); // nothing reports to the dead controller
}

} // namespace
