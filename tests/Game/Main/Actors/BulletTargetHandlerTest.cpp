// The bullet target handler: the category that the fighter's mutation fires, the enemy chosen
// under the aiming triangle, the shot along the aim without one, and what a dying enemy, a second
// request, a resting stick, a fighter the camera does not show and a category of the wrong kind do.
#include "Game/Main/Actors/BulletTargetHandler.h"

#include "RecordingBulletCategory.h"
#include "Support/AssertionCapture.h"
#include "Support/DebugOutputCapture.h"
#include "Support/MatrixExpectations.h"
#include "WeaponsFixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace std::string_literals;
using TestSupport::ExpectVectorNear;

class BulletTargetHandlerTest : public WeaponsTest {
protected:
    void SetUp() override
    {
        WeaponsTest::SetUp();
        for (TRecordingBulletCategory*& pCategory : m_apCategories)
            pCategory = Create<TRecordingBulletCategory>();
        m_pHandler = Create<TBulletTargetHandler>();
        m_pHandler->SetFighter(m_pFighter);
        m_pHandler->SetFullMechanicBulletCategory(m_apCategories[FULL_MECHANIC]);
        m_pHandler->SetMechanicHybridBulletCategory(m_apCategories[MECHANIC_HYBRID]);
        m_pHandler->SetOrganicHybridBulletCategory(m_apCategories[ORGANIC_HYBRID]);
        m_pHandler->SetFullOrganicBulletCategory(m_apCategories[FULL_ORGANIC]);
        m_pHandler->Initialize(false);
    }

    // The request, the frame's pass over the enemies, and the next frame's shot.
    void Shoot(const TVector2& vAim, const std::vector<TActivityContainer*>& aEnemies)
    {
        m_pHandler->RequestFire(vAim);
        LevelFrame(aEnemies, 0.02f);
        m_pHandler->Update(0.02f);
    }

    // The one shot fired so far, through the mechanic hybrid category of the unmutated fighter.
    const TRecordingBulletCategory::TSpawn& TheShot()
    {
        static const TRecordingBulletCategory::TSpawn s_None{};
        const auto& aSpawns = m_apCategories[MECHANIC_HYBRID]->m_aSpawns;
        EXPECT_EQ(1u, aSpawns.size());
        return aSpawns.empty() ? s_None : aSpawns.back();
    }

    // The unit vector from the fighter at the origin to the triangle's far corner for a screen
    // direction: the aim point 700 pixels out on the screen, 10 units beyond the fighter.
    static TVector3 AimFromOrigin(float fScreenX, float fScreenY)
    {
        const float fFocal = 360.0f / std::tan(30.0f * 3.1415927f / 180.0f);
        const float fDepth = CAMERA_DISTANCE + 10.0f;
        TVector3 vAim{700.0f * fScreenX * fDepth / fFocal, 700.0f * fScreenY * fDepth / fFocal, 10.0f};
        vAim.Normalize();
        return vAim;
    }

    enum { FULL_MECHANIC, MECHANIC_HYBRID, ORGANIC_HYBRID, FULL_ORGANIC, CATEGORY_COUNT };
    TRecordingBulletCategory* m_apCategories[CATEGORY_COUNT] = {};
    TBulletTargetHandler* m_pHandler = nullptr;
};

// The fire of each pair of mutation levels: full categories for level 3 or more on one side and
// none on the other, the organic hybrid for an organic lean, the mechanic hybrid otherwise.
TEST_F(BulletTargetHandlerTest, TheMutationLevelsChooseTheCategory)
{
    struct Case {
        int nOrganic;
        int nMechanic;
        int nCategory;
    };
    const Case aCases[] = {
        {0, 0, MECHANIC_HYBRID}, {1, 0, ORGANIC_HYBRID},  {2, 0, ORGANIC_HYBRID},  {3, 0, FULL_ORGANIC},
        {4, 0, FULL_ORGANIC},    {0, 1, MECHANIC_HYBRID}, {0, 2, MECHANIC_HYBRID}, {0, 3, FULL_MECHANIC},
        {0, 4, FULL_MECHANIC},   {1, 1, MECHANIC_HYBRID}, {3, 3, MECHANIC_HYBRID}, {2, 1, ORGANIC_HYBRID},
        {4, 3, ORGANIC_HYBRID},  {1, 2, MECHANIC_HYBRID}, {1, 4, MECHANIC_HYBRID},
    };
    for (const Case& c : aCases) {
        SCOPED_TRACE(testing::Message() << "organic " << c.nOrganic << ", mechanic " << c.nMechanic);
        EXPECT_EQ(m_apCategories[c.nCategory],
                  m_pHandler->SelectBulletCategory(static_cast<float>(c.nOrganic) / 4.0f,
                                                   static_cast<float>(c.nMechanic) / 4.0f));
    }

    // Through a shot: the fighter's own mutation level chooses.
    m_pFighter->GetMutationLevel()->SetOrganicPoints(100);
    Shoot({0.0f, 1.0f}, {});
    EXPECT_EQ(1u, m_apCategories[FULL_ORGANIC]->m_aSpawns.size());
}

// Of the enemies under the triangle the one nearest to the fighter within the game plane is the
// target, whatever its depth; of two equally near, the first reported stays.
TEST_F(BulletTargetHandlerTest, TheNearestEnemyInThePlaneIsTheTarget)
{
    TEnemyActor* pNearInDepth = MakeEnemy({0.0f, 0.3f, 1.0f});
    TEnemyActor* pNearInPlane = MakeEnemy({0.0f, 0.2f, 5.0f});
    TEnemyActor* pAsNear = MakeEnemy({0.0f, 0.2f, 3.0f});
    TEnemyActor* pBeside = MakeEnemy({0.1f, 0.05f, 1.0f}); // nearer, but off the triangle
    Shoot({0.0f, 1.0f}, {pNearInDepth, pNearInPlane, pAsNear, pBeside});
    EXPECT_EQ(pNearInPlane, TheShot().pTarget);
    EXPECT_NEAR(0.2f, m_pHandler->GetNearestDistance(), 1e-5f);
}

// Without an enemy under the triangle the bullet goes untargeted from the fighter towards the
// point one unit along the aim, in the game plane's frame; the record names the scene root, the
// level and the fighter's transform.
TEST_F(BulletTargetHandlerTest, WithoutAnEnemyTheShotGoesAlongTheAim)
{
    Shoot({0.0f, 1.0f}, {});
    const TRecordingBulletCategory::TSpawn& shot = TheShot();
    EXPECT_EQ(nullptr, shot.pTarget);
    ExpectVectorNear(AimFromOrigin(0.0f, 1.0f), shot.TargetPos);
    ExpectVectorNear({0.0f, 0.0f, 0.0f}, shot.SourcePos);
    EXPECT_EQ(m_pRoot, shot.pParentSceneElement);
    EXPECT_EQ(m_pGameLevel, shot.pParentActivity);
    ExpectVectorNear(m_pFighter->GetWorldTransform()->pos, shot.Transform.pos);

    // The stick's x runs against the screen's: a right push aims towards the plane's -x here.
    m_apCategories[MECHANIC_HYBRID]->m_aSpawns.clear();
    Shoot({1.0f, 0.0f}, {});
    ExpectVectorNear(AimFromOrigin(-1.0f, 0.0f), TheShot().TargetPos);
}

// A game camera that a package left without its scene view has no picture to aim on, and a
// level may have no game camera at all: the fighter holds its fire without a word, each frame
// (the packages' checks named what is missing when they loaded).
TEST_F(BulletTargetHandlerTest, WithoutAGameCameraThatDrawsTheFighterHoldsItsFire)
{
    auto* pViewless = Create<TSceneCamera>();
    pViewless->SetRoot(m_pRoot);
    pViewless->Initialize(false);
    for (TSceneCamera* pCamera : {pViewless, static_cast<TSceneCamera*>(nullptr)}) {
        SCOPED_TRACE(pCamera != nullptr ? "a camera without its view" : "no camera");
        m_pGameLevel->SetGameCamera(pCamera);
        Shoot({0.0f, 1.0f}, {});
        Shoot({0.0f, 1.0f}, {});
        EXPECT_TRUE(m_apCategories[MECHANIC_HYBRID]->m_aSpawns.empty());
    }
}

// A game camera at the fighters' depth (put at the game plane's origin), or nearer to them than
// its near clipping plane, or in front of them, has no picture of the fighter to aim on: the
// fighter holds its fire, said once in a line, and fires again once the camera shows it.
TEST_F(BulletTargetHandlerTest, AFighterThePictureDoesNotShowHoldsItsFire)
{
    const auto PlaceCamera = [this](float fZ) {
        TMatrix mCamera;
        mCamera.GetPos() = {0.0f, 0.0f, fZ};
        m_pCamera->SetLocalTransform(&mCamera);
    };
    const struct {
        const char* pName;
        float fCameraZ;
        const char* pDepth;
    } cases[] = {
        {"the camera at the plane's origin", 0.0f, "0"},
        {"the fighter within the near clipping plane", -0.005f, "0.005"},
        {"the fighter behind the camera", 0.5f, "-0.5"},
    };
    MoveTo(m_pFighter, {0.1f, 0.05f, 0.0f});
    const auto& aSpawns = m_apCategories[MECHANIC_HYBRID]->m_aSpawns;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pName);
        PlaceCamera(c.fCameraZ);
        const TestSupport::DebugOutputCapture output;
        Shoot({0.0f, 1.0f}, {});
        Shoot({1.0f, 0.0f}, {});
        EXPECT_TRUE(aSpawns.empty());
        EXPECT_FALSE(m_pHandler->IsAiming());
        EXPECT_EQ("TFighterActor holds its fire: it stands "s + c.pDepth +
                      " in front of the game camera TSceneCamera, not beyond the camera's near clipping plane (0.01); "
                      "the aim is taken on the picture, which does not show the fighter.\n",
                  output.Text());

        PlaceCamera(-CAMERA_DISTANCE);
        Shoot({0.0f, 1.0f}, {});
        ASSERT_EQ(1u, aSpawns.size());
        const TVector3 vTarget = aSpawns.back().TargetPos;
        EXPECT_TRUE(std::isfinite(vTarget.x) && std::isfinite(vTarget.y) && std::isfinite(vTarget.z));
        m_apCategories[MECHANIC_HYBRID]->m_aSpawns.clear();
    }
}

// The plane's frame at the request counts: the target point is in plane coordinates, beside the
// fighter's own position there.
TEST_F(BulletTargetHandlerTest, TheTargetPointIsInThePlanesFrame)
{
    TMatrix mPlane;
    RwMatrixRotate(&mPlane, &TVector3::UnitY, 90.0f, rwCOMBINEREPLACE);
    mPlane.GetPos() = {5.0f, 0.0f, 0.0f};
    m_pGamePlane->SetLocalTransform(&mPlane);
    MoveTo(m_pFighter, {0.0f, 0.1f, 0.0f});
    Shoot({0.0f, 0.0f}, {});
    const TRecordingBulletCategory::TSpawn& shot = TheShot();
    ExpectVectorNear({0.0f, 0.1f, 0.0f}, shot.SourcePos);
    // A resting stick aims straight into the screen, through the fighter: no NaN anywhere.
    TVector3 vInto{0.0f, 0.1f, CAMERA_DISTANCE};
    vInto.Normalize();
    ExpectVectorNear(vInto + TVector3{0.0f, 0.1f, 0.0f}, shot.TargetPos);
}

// The chosen enemy dies between the pass and the shot: the bullet goes without a target.
TEST_F(BulletTargetHandlerTest, AnEnemyDestroyedBeforeTheShotLeavesItUntargeted)
{
    TEnemyActor* pEnemy = MakeEnemy({0.0f, 0.2f, 1.0f});
    m_pHandler->RequestFire({0.0f, 1.0f});
    LevelFrame({pEnemy}, 0.02f);
    ASSERT_EQ(pEnemy, m_pHandler->GetNearestEnemy());
    pEnemy->Destroy();
    EXPECT_EQ(nullptr, m_pHandler->GetNearestEnemy());
    m_pHandler->Update(0.02f);
    EXPECT_EQ(nullptr, TheShot().pTarget);
}

// A second request before the shot changes nothing; reports outside a request are ignored; the
// triangle pairs with enemies only.
TEST_F(BulletTargetHandlerTest, ASecondRequestBeforeTheShotChangesNothing)
{
    TEnemyActor* pEnemy = MakeEnemy({0.0f, 0.2f, 1.0f});
    EXPECT_NE(nullptr, m_pHandler->CreateCollisionPair(pEnemy->GetCollisionObject()));
    EXPECT_EQ(nullptr, m_pHandler->CreateCollisionPair(m_pFighter->GetCollisionObject()));
    m_pHandler->OnCollision(pEnemy->GetCollisionObject());
    EXPECT_EQ(nullptr, m_pHandler->GetNearestEnemy()) << "no request";

    m_pHandler->RequestFire({0.0f, 1.0f});
    const TVector3 vAim = m_pHandler->GetAimVector();
    m_pHandler->RequestFire({1.0f, 0.0f});
    ExpectVectorNear(vAim, m_pHandler->GetAimVector());
    m_pHandler->OnCollision(m_pFighter->GetCollisionObject());
    EXPECT_EQ(nullptr, m_pHandler->GetNearestEnemy()) << "not an enemy";
    m_pHandler->Update(0.02f);
    m_pHandler->Update(0.02f);
    EXPECT_EQ(1u, m_apCategories[MECHANIC_HYBRID]->m_aSpawns.size()) << "one request, one shot";
}

// A category that hands out straight records, or none at all, is reported and fires nothing; one
// that a package left unset was named at load, and fires nothing quietly.
TEST_F(BulletTargetHandlerTest, ACategoryOfTheWrongKindIsReportedAndFiresNothing)
{
    m_apCategories[MECHANIC_HYBRID]->m_bStraight = true;
    {
        TestSupport::ExpectAssertions expected;
        Shoot({0.0f, 1.0f}, {});
        EXPECT_EQ("pHomingArgs != NULL", expected.Expressions());
    }
    m_pHandler->SetMechanicHybridBulletCategory(nullptr);
    {
        TestSupport::ExpectAssertions expected;
        Shoot({0.0f, 1.0f}, {});
        EXPECT_EQ("pCategory != NULL", expected.Expressions());
    }
    EXPECT_TRUE(m_apCategories[MECHANIC_HYBRID]->m_aSpawns.empty());

    // A handler whose package left the category unset was named at load: it fires nothing, quietly.
    m_pHandler = Create<TBulletTargetHandler>();
    m_pHandler->SetFighter(m_pFighter);
    m_pHandler->Initialize(true);
    TestSupport::ExpectAssertions expected;
    Shoot({0.0f, 1.0f}, {});
    EXPECT_EQ("", expected.Expressions());
}

// The handler leaves the soup with its triangle when it dies.
TEST_F(BulletTargetHandlerTest, TheTriangleLeavesTheSoupWithTheHandler)
{
    TTriangleCollisionObject* pTriangle = m_pHandler->GetTriangle();
    EXPECT_EQ(static_cast<ICollisionObserver*>(m_pHandler), pTriangle->GetObserver());
    m_pHandler->RequestFire({0.0f, 1.0f});
    m_pHandler->Destroy();
    EXPECT_EQ(nullptr, pTriangle->GetObserver());
    TEnemyActor* pEnemy = MakeEnemy({0.0f, 0.2f, 1.0f});
    LevelFrame({pEnemy}, 0.02f);
}

} // namespace
