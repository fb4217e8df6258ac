// The game plane: taking its fighters, riding the flow marker, keeping the fighters in the camera
// zone and panning, the scenery push-back, its start, and what its packages carry.
#include "Game/Main/Actors/GamePlaneActor.h"

#include "FighterFixture.h"
#include "Game/Engine/Scene/SceneBody.h"
#include "Game/Engine/Scene/SceneNode.h"
#include "Game/Graphics/ClumpAsset.h"
#include "Game/Main/Actors/GameLevel.h"
#include "Game/Main/Actors/SectionManager.h"
#include "Game/Main/Actors/SectionScript.h"
#include "Game/Main/SceneElements/FlowRunFixture.h"
#include "Game/Main/SceneElements/FlowMarker.h"
#include "Game/Engine/ActorSystem/LevelFiles.h"
#include "Game/Engine/Scene/SceneRoot.h"
#include "StraightFlowSection.h"
#include "Kits/RenderWare/RwTexDictionary.h"
#include "Support/AssertionCapture.h"
#include "Support/DataDrive.h"
#include "Support/DebugOutputCapture.h"
#include "Support/RecordingReporter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

class GamePlaneActorTest : public FighterTest {
protected:
    void SetUp() override
    {
        FighterTest::SetUp();
        m_pGameLevel = Create<TGameLevel>();
        m_pSectionManager = Create<TSectionManager>();
        m_pSectionScript = Create<TSectionScript>();
        m_pSectionManager->SetSectionScript(m_pSectionScript);
        m_pSection = Create<TStraightFlowSection>();
        m_pMarker = CreateNamed<TFlowMarker>("GamePlaneFlowMarker");
        m_pMarker->SetActiveSection(m_pSection);
        m_pMarker->SetFlowState(FLOW_STATE_FREE);
        m_pPlane = MakeUninitializedPlane();
    }

    // A new plane on a node of its own, linked to the level, the section manager and the marker.
    TGamePlaneActor* MakeUninitializedPlane()
    {
        m_pPlaneNode = Create<TSceneNode>();
        m_pPlaneNode->Initialize(false);
        auto* pPlane = Create<TGamePlaneActor>();
        pPlane->SetSceneElement(m_pPlaneNode);
        pPlane->SetGameLevel(m_pGameLevel);
        pPlane->SetSectionManager(m_pSectionManager);
        pPlane->SetFlowMarker(m_pMarker);
        return pPlane;
    }

    // A new plane initialised with the fighters, which hang under its node.
    void InitializePlane(const std::vector<TFighterActor*>& aFighters)
    {
        if (m_pPlane->GetFirstFighter() != nullptr || !m_pPlane->GetFighterList().empty())
            m_pPlane = MakeUninitializedPlane();
        for (TFighterActor* pFighter : aFighters)
            if (pFighter != nullptr)
                m_pPlaneNode->AddChild(pFighter->GetSceneElement(), true);
        m_pPlane->GetFighterList().assign(aFighters.begin(), aFighters.end());
        m_pPlane->Initialize(false);
    }

    // One frame of the plane as the game level runs it.
    void PlaneFrame(float fFrameTime)
    {
        m_pPlane->BeginFrame(fFrameTime);
        m_pPlane->Update(fFrameTime);
        m_pPlane->EndFrame(fFrameTime);
    }

    static RwV3d PositionOf(TActor* pActor) { return pActor->GetLocalTransform()->pos; }

    TGameLevel* m_pGameLevel = nullptr;
    TSectionManager* m_pSectionManager = nullptr;
    TSectionScript* m_pSectionScript = nullptr;
    TStraightFlowSection* m_pSection = nullptr;
    TFlowMarker* m_pMarker = nullptr;
    TSceneNode* m_pPlaneNode = nullptr;
    TGamePlaneActor* m_pPlane = nullptr;
};

TEST_F(GamePlaneActorTest, ThePlaneCarriesTheFirstFighterAndASecondOnlyOfExactlyTwo)
{
    TFighterActor* pA = MakeFighter(true);
    TFighterActor* pB = MakeFighter(true);
    TFighterActor* pC = MakeFighter(true);
    struct Case {
        std::vector<TFighterActor*> aList;
        TFighterActor* pFirst;
        TFighterActor* pSecond;
    };
    const Case aCases[] = {
        {{pA}, pA, nullptr},
        {{pA, pB}, pA, pB},
        {{pA, pB, pC}, pA, nullptr},
    };
    for (const Case& c : aCases) {
        SCOPED_TRACE(c.aList.size());
        InitializePlane(c.aList);
        EXPECT_EQ(c.pFirst, m_pPlane->GetFirstFighter());
        EXPECT_EQ(c.pSecond, m_pPlane->GetSecondFighter());
    }
}

// Missing links are named as the package loads (the declarations' table). An empty fighter list
// is named by the plane's check at its package line; made in code, it asserts as the plane
// initialises.
TEST_F(GamePlaneActorTest, AnEmptyFighterListIsReportedAtInitialize)
{
    m_pPlane->SetGameLevel(nullptr);
    m_pPlane->SetFlowMarker(nullptr);
    {
        TestSupport::ExpectAssertions expected;
        InitializePlane({});
        EXPECT_EQ("m_FighterList.size() > 0", expected.Expressions());
        EXPECT_EQ(nullptr, m_pPlane->GetFirstFighter());
    }
    TestSupport::ExpectAssertions expected;
    m_pPlane->Initialize(true);
    EXPECT_EQ("", expected.Expressions());
    TestSupport::RecordingReporter reporter;
    m_pPlane->Check(&reporter);
    EXPECT_TRUE(reporter.Reported("FighterList lists no fighter: nobody plays")) << reporter.Joined();
}

// A fighter that dies before the plane leaves its place empty: the plane never reaches it again.
TEST_F(GamePlaneActorTest, AFighterThatDiesLeavesItsPlaceEmpty)
{
    TFighterActor* pFirst = MakeFighter(true);
    TFighterActor* pSecond = MakeFighter(true);
    InitializePlane({pFirst, pSecond});
    ASSERT_EQ(pSecond, m_pPlane->GetSecondFighter());
    // The package's list is the package's: it is read again with the package.
    m_pPlane->GetFighterList().clear();
    {
        TestSupport::DebugOutputCapture quiet;
        pSecond->Destroy();
    }
    PlaneFrame(0.1f);
    EXPECT_EQ(pFirst, m_pPlane->GetFirstFighter());
    EXPECT_EQ(nullptr, m_pPlane->GetSecondFighter());
}

TEST_F(GamePlaneActorTest, TheRayTableIsASpiralOnTheSphereBuiltOnce)
{
    for (float fRadius : {0.6f, 0.0f}) {
        SCOPED_TRACE(fRadius);
        m_pPlane = MakeUninitializedPlane();
        m_pPlane->SetCollisionSphereRadius(fRadius);
        InitializePlane({MakeFighter(true)});
        const std::vector<RwV3d>& aRays = m_pPlane->GetCollisionSphere();
        ASSERT_EQ(1024u, aRays.size());
        for (const RwV3d& vRay : aRays)
            EXPECT_NEAR(fRadius, std::sqrt(vRay.x * vRay.x + vRay.y * vRay.y + vRay.z * vRay.z), 1e-6f);
        // The winding angle starts and ends at 0: both ends point along +z.
        EXPECT_FLOAT_EQ(fRadius, aRays.front().z);
        EXPECT_FLOAT_EQ(fRadius, aRays.back().z);
        // Rays fan out in every direction.
        float fMinX = 0.0f;
        float fMaxY = 0.0f;
        for (const RwV3d& vRay : aRays) {
            fMinX = std::fmin(fMinX, vRay.x);
            fMaxY = std::fmax(fMaxY, vRay.y);
        }
        EXPECT_NEAR(-fRadius, fMinX, fRadius * 0.05f);
        EXPECT_NEAR(fRadius, fMaxY, fRadius * 0.05f);
    }
    m_pPlane->SetCollisionSphereRadius(2.0f);
    EXPECT_EQ(0.0f, m_pPlane->GetCollisionSphere()[100].x) << "a later radius does not rebuild the table";
}

TEST_F(GamePlaneActorTest, StartBeginsTheSectionScriptAndStandsAtTheMarker)
{
    auto* pListener = Create<TFlowEventLog>();
    pListener->m_OnFlowEvent.Subscribe(&m_pSectionScript->m_BeginOfSectionScriptEvent);
    TMatrix turned;
    turned.right = {0.0f, 0.0f, -1.0f};
    turned.at = {1.0f, 0.0f, 0.0f};
    m_pPlane->SetLocalTransform(&turned);
    InitializePlane({MakeFighter(true)});
    m_pMarker->SetLocalPosition({2.0f, 3.0f, 0.0f});
    m_pMarker->ClampLocalPosition();

    m_pPlane->Start();
    EXPECT_EQ(std::vector<TFlowMarker*>{m_pMarker}, pListener->m_aHeard);
    const RwMatrix* pLocal = m_pPlane->GetLocalTransform();
    EXPECT_FLOAT_EQ(2.0f, pLocal->pos.x);
    EXPECT_FLOAT_EQ(3.0f, pLocal->pos.y);
    EXPECT_FLOAT_EQ(1.0f, pLocal->at.x) << "the plane keeps its rotation";
}

TEST_F(GamePlaneActorTest, EachFramePlacesThePlaneOnTheMarkersViewFrameAndRunsTheFighters)
{
    TFighterActor* pFighter = MakeFighter(true, {0.05f, -0.05f, 0.0f});
    TFighterActor* pIdle = MakeFighter(false, {0.0f, 0.0f, 0.0f});
    InitializePlane({pFighter, pIdle});
    m_pMarker->SetSpeed(1.0f);
    m_pPlane->Start();

    for (int i = 1; i <= 3; ++i) {
        SCOPED_TRACE(i);
        PlaneFrame(0.1f);
        // Speed 1: one unit per frame of 0.1 s along the flow frame's at axis, +z.
        EXPECT_FLOAT_EQ(static_cast<float>(i), m_pMarker->GetWorldPosition().z);
        const RwMatrix* pWorld = m_pPlane->GetWorldTransform();
        EXPECT_FLOAT_EQ(static_cast<float>(i), pWorld->pos.z);
        EXPECT_FLOAT_EQ(m_pMarker->GetViewMatrix().at.z, pWorld->at.z);
        TMatrix identity;
        identity.Multiply(*pWorld, *m_pPlane->GetWorldTransformInverse());
        EXPECT_NEAR(0.0f, identity.pos.z, 1e-5f) << "the inverse follows the plane";
        // The enabled fighter was updated and set up for the collision pass; the idle one not.
        EXPECT_FLOAT_EQ(0.1f * static_cast<float>(i), pFighter->GetCurHitTime());
        EXPECT_FLOAT_EQ(99999.0f, pIdle->GetCurHitTime());
        EXPECT_TRUE(pFighter->GetCollisionObject()->GetIsSetupForSimulation());
        EXPECT_FALSE(pIdle->GetCollisionObject()->GetIsSetupForSimulation());
        pFighter->GetCollisionObject()->SetIsSetupForSimulation(false);
        // The fighter rides the plane: its world position is the plane's plus its own offset.
        EXPECT_FLOAT_EQ(static_cast<float>(i), pFighter->GetWorldTransform()->pos.z);
    }
}

TEST_F(GamePlaneActorTest, FightersBeyondTheZoneAreClampedAndPanTheMarker)
{
    struct Case {
        const char* pName;
        std::vector<RwV3d> aFighters;
        uint32_t nFlags;
        std::vector<RwV3d> aClamped;
        RwV3d vExcess;
    };
    const Case aCases[] = {
        {"inside", {{0.1f, -0.1f, 0.0f}}, 0, {{0.1f, -0.1f, 0.0f}}, {0.0f, 0.0f, 0.0f}},
        {"exactly on both edges", {{0.2f, -0.2f, 0.0f}}, 0, {{0.2f, -0.2f, 0.0f}}, {0.0f, 0.0f, 0.0f}},
        {"beyond the right edge", {{0.3f, 0.0f, 0.0f}}, 1, {{0.2f, 0.0f, 0.0f}}, {0.1f, 0.0f, 0.0f}},
        {"beyond a corner", {{-0.5f, 0.25f, 0.1f}}, 1, {{-0.2f, 0.2f, 0.1f}}, {-0.3f, 0.05f, 0.0f}},
        {"two fighters beyond two edges",
         {{0.3f, 0.0f, 0.0f}, {0.0f, -0.4f, 0.0f}},
         3,
         {{0.2f, 0.0f, 0.0f}, {0.0f, -0.2f, 0.0f}},
         {0.1f, -0.2f, 0.0f}},
        {"only the second beyond", {{0.0f, 0.0f, 0.0f}, {0.0f, 0.3f, 0.0f}}, 2, {{0.0f, 0.0f, 0.0f}, {0.0f, 0.2f, 0.0f}},
         {0.0f, 0.1f, 0.0f}},
    };
    for (const Case& c : aCases) {
        SCOPED_TRACE(c.pName);
        std::vector<TFighterActor*> aFighters;
        for (const RwV3d& vPosition : c.aFighters)
            aFighters.push_back(MakeFighter(true, vPosition));
        InitializePlane(aFighters);
        m_pMarker->SetLocalPosition({1.0f, 0.0f, 0.0f});

        m_pPlane->UpdateCameraZone(0.1f);
        EXPECT_EQ(c.nFlags, m_pPlane->GetCameraZoneFlags());
        for (size_t i = 0; i < aFighters.size(); ++i) {
            const RwV3d vAt = PositionOf(aFighters[i]);
            EXPECT_FLOAT_EQ(c.aClamped[i].x, vAt.x) << i;
            EXPECT_FLOAT_EQ(c.aClamped[i].y, vAt.y) << i;
            EXPECT_FLOAT_EQ(c.aClamped[i].z, vAt.z) << i;
        }
        const TVector3& vLocal = m_pMarker->GetLocalPosition();
        if (c.nFlags == 0) {
            EXPECT_FLOAT_EQ(0.5f, m_pPlane->GetPanVelocity());
            EXPECT_FLOAT_EQ(0.0f, m_pPlane->GetPan());
            EXPECT_FLOAT_EQ(1.0f, vLocal.x) << "no pan";
            continue;
        }
        // A new plane has neither pan velocity nor pan: velocity 0.1 * 0.1, pan 0.1 * 0.01; the
        // step is the excess times 5 * pan, with no frame time, added to where the marker stood.
        EXPECT_FLOAT_EQ(0.01f, m_pPlane->GetPanVelocity());
        EXPECT_FLOAT_EQ(0.001f, m_pPlane->GetPan());
        EXPECT_NEAR(1.0f + c.vExcess.x * 0.005f, vLocal.x, 1e-7f);
        EXPECT_NEAR(c.vExcess.y * 0.005f, vLocal.y, 1e-7f);
        EXPECT_EQ(0.0f, vLocal.z);
    }
}

TEST_F(GamePlaneActorTest, ThePanGathersSpeedWhileAnEdgeIsPressedAndSnapsBackOnRelease)
{
    TFighterActor* pFighter = MakeFighter(true);
    InitializePlane({pFighter});
    m_pPlane->UpdateCameraZone(0.5f);
    float fVelocity = 0.5f;
    float fPan = 0.0f;
    for (int i = 0; i < 40; ++i) {
        MoveTo(pFighter, {0.25f, 0.0f, 0.0f});
        m_pPlane->UpdateCameraZone(0.5f);
        fVelocity = std::fmin(fVelocity + 0.05f, 1.0f);
        fPan = std::fmin(fPan + 0.5f * fVelocity, 1.0f);
        EXPECT_FLOAT_EQ(fVelocity, m_pPlane->GetPanVelocity()) << i;
        EXPECT_FLOAT_EQ(fPan, m_pPlane->GetPan()) << i;
    }
    EXPECT_EQ(1.0f, m_pPlane->GetPanVelocity()) << "limited by PanMaxVelocity";
    EXPECT_EQ(1.0f, m_pPlane->GetPan()) << "limited by PanMax";

    m_pPlane->UpdateCameraZone(0.5f);
    EXPECT_EQ(0.5f, m_pPlane->GetPanVelocity()) << "back to PanStartVelocity at once";
    EXPECT_EQ(0.0f, m_pPlane->GetPan()) << "back to PanStart at once";
}

TEST_F(GamePlaneActorTest, ThePanTurnsWithTheInverseViewFrame)
{
    TFighterActor* pFighter = MakeFighter(true, {0.3f, 0.0f, 0.0f});
    InitializePlane({pFighter});
    // The view turned a quarter about its at axis: its inverse turns plane x into -y.
    TMatrix inverse;
    inverse.right = {0.0f, -1.0f, 0.0f};
    inverse.up = {1.0f, 0.0f, 0.0f};
    m_pMarker->SetViewMatrixInverse(inverse);
    m_pPlane->SetPanScale(10.0f);
    m_pPlane->UpdateCameraZone(1.0f);
    // Pan 1.0 * (0 + 0.1) = 0.1; step 0.1 * 10 * 0.1 along -y.
    EXPECT_NEAR(0.0f, m_pMarker->GetLocalPosition().x, 1e-6f);
    EXPECT_NEAR(-0.1f, m_pMarker->GetLocalPosition().y, 1e-6f);
}

TEST_F(GamePlaneActorTest, SettingsThatTheStepsIgnoreChangeNothing)
{
    for (bool bIgnored : {false, true}) {
        SCOPED_TRACE(bIgnored);
        TFighterActor* pFighter = MakeFighter(true);
        InitializePlane({pFighter});
        m_pPlane->SetFrameByFrame(bIgnored);
        EXPECT_TRUE(ReadProperties(m_pPlane, {TestSupport::ArchiveNode::Value("PanDeacceleration", bIgnored ? "50" : "0")})
                        .empty());
        m_pMarker->SetLocalPosition({0.0f, 0.0f, 0.0f});
        MoveTo(pFighter, {0.0f, 0.5f, 0.0f});
        m_pPlane->UpdateCameraZone(0.25f);
        EXPECT_FLOAT_EQ(0.3f * 5.0f * 0.25f * 0.025f, m_pMarker->GetLocalPosition().y);
    }
}

TEST_F(GamePlaneActorTest, PackagesCarryThePropertiesThenTheHandler)
{
    InitializePlane({MakeFighter(true)});
    const std::string sWritten = WrittenProperties(m_pPlane);
    size_t nAt = 0;
    for (const char* pName : {"FighterList", "SectionManager", "FlowMarker", "CameraZoneWidth", "CameraZoneHeight",
                              "PanScale", "PanAcceleration", "PanDeacceleration", "PanMaxVelocity",
                              "PanStartVelocity", "PanMax", "PanStart", "GameLevel", "CollisionSphereRadius",
                              "FrameByFrame", "OnEndOfSectionScript"}) {
        const size_t nFound = sWritten.find(pName, nAt);
        EXPECT_NE(std::string::npos, nFound) << pName << " in order in\n" << sWritten;
        nAt = nFound == std::string::npos ? nAt : nFound;
    }
    EXPECT_NE(std::string::npos, sWritten.find("TGamePlaneActor.OnEndOfSectionScript")) << "bound to the plane";
}

using TTriangles = std::vector<std::vector<RwV3d>>;

class GamePlaneSceneryTest : public GamePlaneActorTest {
protected:
    void TearDown() override
    {
        RwTexDictionarySetCurrent(nullptr);
        GamePlaneActorTest::TearDown();
    }

    // A new level for the plane with parts, one per list of polygons.
    void LoadParts(const std::vector<TTriangles>& aParts)
    {
        auto* pRoot = Create<TSceneRoot>();
        pRoot->Initialize(false);
        m_pGameLevel = Create<TGameLevel>();
        m_pPlane->SetGameLevel(m_pGameLevel);
        m_pGameLevel->SetSceneRoot(pRoot);
        std::vector<std::string> aPartBytes;
        for (const TTriangles& polygons : aParts)
            aPartBytes.push_back(LevelFiles::PartBytes(LevelFiles::OneLeafPart(polygons)));
        m_Drive.WriteFile("Data/Plane.lvl", LevelFiles::LevelChunk(aPartBytes));
        ASSERT_TRUE(m_pGameLevel->Load("D:\\Data\\Plane.lvl"));
    }

    // A wall across the x axis at x, as two triangles reaching 2 units up, down, forward and back.
    static TTriangles WallAt(float x)
    {
        return {{{x, -2.0f, -2.0f}, {x, 2.0f, -2.0f}, {x, 2.0f, 2.0f}}, {{x, -2.0f, -2.0f}, {x, 2.0f, 2.0f}, {x, -2.0f, 2.0f}}};
    }

    // The push that a wall at x gives: the first ray of the table that points furthest towards
    // it meets it first; the marker moves by that whole ray, backwards, in the flow frame's xy.
    RwV3d PushFrom(float x) const
    {
        const RwV3d* pNearest = nullptr;
        for (const RwV3d& vRay : m_pPlane->GetCollisionSphere())
            if (pNearest == nullptr || vRay.x * x > pNearest->x * x)
                pNearest = &vRay;
        const float fRadius = m_pPlane->GetCollisionSphereRadius();
        return {-fRadius * pNearest->x, -fRadius * pNearest->y, 0.0f};
    }

    TestSupport::DataDrive m_Drive;
};

TEST_F(GamePlaneSceneryTest, TheMarkerIsPushedBackFromScenery)
{
    // A triangle whose box meets the query box but whose plane lies 0.57 from the marker.
    const TTriangles farSlant = {{{0.8f, 0.0f, -1.0f}, {0.0f, 0.8f, -1.0f}, {0.4f, 0.4f, 1.0f}}};
    // A quadrilateral whose first three corners hold every point the rays can reach.
    const TTriangles quad = {{{0.3f, -2.0f, -2.0f}, {0.3f, 2.0f, -2.0f}, {0.3f, 0.0f, 2.0f}, {0.3f, -2.0f, 2.0f}}};
    struct Case {
        const char* pName;
        std::vector<TTriangles> aParts;
        float fRadius;
        std::vector<float> aPushingWalls;
        const char* pAssertions;
    };
    const Case aCases[] = {
        {"a wall inside the sphere", {WallAt(0.3f)}, 0.5f, {0.3f}, ""},
        {"a wall on the other side", {WallAt(-0.45f)}, 0.5f, {-0.45f}, ""},
        {"a wall beyond the sphere", {WallAt(0.55f)}, 0.5f, {}, ""},
        {"a polygon in the box outside the sphere", {farSlant}, 0.5f, {}, ""},
        {"no radius", {WallAt(0.0f)}, 0.0f, {}, ""},
        {"no parts", {}, 0.5f, {}, ""},
        {"a wall in each of two parts", {WallAt(0.3f), WallAt(-0.2f)}, 0.5f, {0.3f, -0.2f}, ""},
        {"a quadrilateral, tested as its first triangle", {quad}, 0.5f, {0.3f}, "cnt == 3"},
        {"a negative radius", {WallAt(0.3f)}, -0.5f, {}, "aabb.IsOK()"},
    };
    for (const Case& c : aCases) {
        SCOPED_TRACE(c.pName);
        m_pPlane = MakeUninitializedPlane();
        m_pPlane->SetCollisionSphereRadius(std::fabs(c.fRadius));
        InitializePlane({MakeFighter(true)});
        m_pPlane->SetCollisionSphereRadius(c.fRadius);
        LoadParts(c.aParts);
        m_pMarker->SetLocalPosition({0.0f, 0.0f, 0.0f});
        m_pMarker->ClampLocalPosition();

        TestSupport::ExpectAssertions expected;
        m_pPlane->CollideWithScenery();
        EXPECT_EQ(c.pAssertions, expected.Expressions());

        TVector3 vExpected{0.0f, 0.0f, 0.0f};
        for (float x : c.aPushingWalls)
            vExpected += PushFrom(x);
        const TVector3& vLocal = m_pMarker->GetLocalPosition();
        EXPECT_EQ(!c.aPushingWalls.empty(), m_pPlane->GetCollided());
        EXPECT_NEAR(vExpected.x, vLocal.x, 1e-6f);
        EXPECT_NEAR(vExpected.y, vLocal.y, 1e-6f);
        EXPECT_EQ(0.0f, vLocal.z);
        EXPECT_EQ(vLocal.x, m_pPlane->GetLastCollisionPosition().x);
        if (!c.aPushingWalls.empty()) {
            EXPECT_LT(std::fabs(vLocal.x), 0.25f + 1e-6f) << "no push is longer than the radius squared";
        }
    }
}

TEST_F(GamePlaneSceneryTest, APushBackIsReportedByTheDebugDrawingOfItsFrame)
{
    m_pPlane->SetCollisionSphereRadius(0.5f);
    InitializePlane({MakeFighter(true)});
    LoadParts({WallAt(0.3f)});
    m_pMarker->SetSpeed(0.0f);

    TestSupport::DebugOutputCapture output;
    PlaneFrame(0.1f);
    m_pPlane->RenderDebug();
    const RwV3d vPush = PushFrom(0.3f);
    char sExpected[128];
    std::snprintf(sExpected, sizeof(sExpected), "\nCollision of Plane with Scenery ( %f, %f )\n", static_cast<double>(vPush.x),
                  static_cast<double>(vPush.y));
    EXPECT_NE(std::string::npos, output.Text().find(sExpected)) << output.Text();
    // Free flight folds the push into the flow line: the plane stands where the push put it.
    EXPECT_NEAR(vPush.x, m_pPlane->GetWorldTransform()->pos.x, 1e-6f);

    // The next frame stands clear of the wall (0.55 away): no push, no message.
    TestSupport::DebugOutputCapture quiet;
    PlaneFrame(0.1f);
    m_pPlane->RenderDebug();
    EXPECT_FALSE(m_pPlane->GetCollided());
    EXPECT_EQ(std::string::npos, quiet.Text().find("Collision of Plane")) << quiet.Text();
}

} // namespace
