// The wave enemy: which two splines its index picks, the pose it takes in the game plane's space
// (position, scale, turn towards its direction of travel), when it leaves and when it wraps round,
// what its body learns of the plane, and that its path outlives a re-read of the spline asset.
#include "Game/Main/Actors/WaveEnemyActor.h"

#include "EnemyFixture.h"
#include "Game/Engine/Scene/SceneNode.h"
#include "Game/Main/Actors/GameLevel.h"
#include "Game/Main/Actors/GamePlaneActor.h"
#include "Game/Main/Actors/WaveCategory.h"
#include "Game/Main/Actors/WaveEnemyCategory.h"
#include "Game/Main/Actors/WaveEnemySpawnArgs.h"
#include "Game/Main/Actors/WaveSpawner.h"
#include "Game/Main/Actors/WaveSplinesAsset.h"
#include "Game/Main/SceneElements/FlowMarker.h"
#include "Game/Main/SceneElements/SceneBodyOnPlane.h"
#include "Support/AssertionCapture.h"
#include "Support/MatrixExpectations.h"
#include "TAV/ActivityFramework/ActivityFixture.h"
#include "TAV/Core/Cast.h"
#include "TAV/Core/Garbage.h"
#include "TAV/Core/MemoryArchive.h"
#include "TAV/Core/RawPtr.h"
#include "TAV/Splines/SplineFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

using TestSupport::ExpectMatrixNear;
using TestSupport::ExpectVectorNear;
using TestSupport::MakeMatrix;

// A straight path along x at the height y, from x = 0 at parameter 0 to x = fLength at 1.
std::string LineAlongX(float fHeight, float fLength = 1.0f)
{
    const std::string sH = std::to_string(fHeight);
    const std::string sL = std::to_string(fLength);
    return "hermite\n"
           "knot 0 " + sH + " 0   " + sL + " 0 0   " + sL + " 0 0\n"
           "knot " + sL + " " + sH + " 0   " + sL + " 0 0   " + sL + " 0 0\n";
}

class WaveEnemyActorTest : public EnemyTest {
protected:
    void SetUp() override
    {
        EnemyTest::SetUp();
        m_pMarker = Create<TFlowMarker>();
        m_pPlane->SetFlowMarker(m_pMarker);
        m_pWaveEnemies = MakeCategory<TWaveEnemyCategory>();
        m_pAsset = Create<TWaveSplinesAsset>();
        m_pWave = Create<TWaveCategory>();
        m_pWave->SetSplinesAsset(m_pAsset);
        m_pWave->SetEnemyCategory(m_pWaveEnemies);
        m_pWave->SetFlowSpeedFactor(0.0f);
        m_pSpawner = Create<TWaveSpawner>();
        m_pSpawner->SetWaveCategory(m_pWave);
        m_pSpawner->SetCurrentSplineScale({1.0f, 1.0f, 1.0f});
        m_pWaveArgs.reset(static_cast<TWaveEnemySpawnArgs*>(m_pWaveEnemies->CreateSpawnArgs()));
        m_pWaveArgs->in_pParentActivity = m_pLevel;
        m_pWaveArgs->in_pParentElement = m_pPlane->GetSceneElement();
        m_pWaveArgs->in_pSpawner = m_pSpawner;
    }

    // Writes each text as a spline file "Data/Waves/<name>.hsv3" (".tcbf" for a pace curve).
    void WriteSpline(const std::string& sName, const std::string& sText, const char* pExtension = ".hsv3")
    {
        m_Drive.WriteFile("Data/Waves/" + sName + pExtension, TestSupport::SplineBytes(sText.c_str()));
    }
    // The asset reads the named files as a package that searches "Data\Waves\" reads them.
    void LoadSplines(const std::vector<std::string>& aNames)
    {
        const TestSupport::ArchiveNode root = TestSupport::ArchiveNode::Group("", {ItemList("SplineAssetPaths", aNames)});
        TestSupport::MemoryArchiveReader reader(root);
        reader.m_SearchPaths = {"Data\\Waves\\"};
        m_pAsset->ReadProperties(&reader);
        ASSERT_TRUE(reader.m_Errors.empty()) << reader.m_Errors.front();
        ASSERT_EQ(static_cast<int>(aNames.size()), m_pAsset->GetNumSplines());
    }
    // n paths "line0".."line<n-1>", path k at the height 10 k.
    void LoadLines(int nLines)
    {
        std::vector<std::string> aNames;
        for (int k = 0; k < nLines; ++k) {
            aNames.push_back("line" + std::to_string(k));
            WriteSpline(aNames.back(), LineAlongX(10.0f * k));
        }
        LoadSplines(aNames);
    }

    TWaveEnemyActor* SpawnWaveEnemy(float fSplineIndex, float fSplineSpeed = 0.0f)
    {
        m_pWaveArgs->in_fSplineIndex = fSplineIndex;
        m_pWaveArgs->in_fSplineSpeed = fSplineSpeed;
        return Cast<TWaveEnemyActor>(m_pWaveEnemies->Spawn(*m_pWaveArgs));
    }

    static const RwMatrix& LocalOf(TWaveEnemyActor* pEnemy) { return *pEnemy->GetLocalTransform(); }

    TFlowMarker* m_pMarker = nullptr;
    TWaveEnemyCategory* m_pWaveEnemies = nullptr;
    TWaveSplinesAsset* m_pAsset = nullptr;
    TWaveCategory* m_pWave = nullptr;
    TWaveSpawner* m_pSpawner = nullptr;
    std::unique_ptr<TWaveEnemySpawnArgs> m_pWaveArgs;
};

// The index scales to the number of splines; its floor picks the lower spline and the next one
// round, its fraction the blend. Indices outside 0 to 1 count round the splines both ways.
TEST(WaveSplineChoiceTest, TheIndexPicksTwoNeighbouringSplinesAndTheirBlend)
{
    struct TCase {
        int nSplines;
        float fIndex;
        int nLower;
        int nUpper;
        float fBlend;
    };
    const float fNaN = std::numeric_limits<float>::quiet_NaN();
    const float fInfinity = std::numeric_limits<float>::infinity();
    const TCase aCases[] = {
        {4, 0.5f, 2, 3, 0.0f},   {4, 0.9f, 3, 0, 0.6f},  {4, 1.0f, 0, 1, 0.0f},     {4, 0.0f, 0, 1, 0.0f},
        {4, 0.3f, 1, 2, 0.2f},   {1, 0.0f, 0, 0, 0.0f},  {1, 0.7f, 0, 0, 0.7f},     {1, 1.0f, 0, 0, 0.0f},
        {3, 1.25f, 0, 1, 0.75f}, {4, -0.1f, 3, 0, 0.6f}, {4, -0.25f, 3, 0, 0.0f},   {4, -2.5f, 2, 3, 0.0f},
        {4, 1.0e30f, 0, 1, 0.0f}, {4, -1.0e30f, 0, 1, 0.0f}, {4, fNaN, 0, 1, 0.0f}, {4, fInfinity, 0, 1, 0.0f}, {4, 3.0e38f, 0, 1, 0.0f},
        {0, 0.5f, 0, 0, 0.0f},   {-3, 0.5f, 0, 0, 0.0f},
    };
    for (const TCase& c : aCases) {
        SCOPED_TRACE(testing::Message() << c.nSplines << " splines, index " << c.fIndex);
        const TWaveSplineChoice choice = ChooseWaveSplines(c.nSplines, c.fIndex);
        EXPECT_EQ(c.nLower, choice.nLower);
        EXPECT_EQ(c.nUpper, choice.nUpper);
        EXPECT_NEAR(c.fBlend, choice.fBlend, 1e-5f);
    }
}

// The enemy flies the blend of its two splines: with four paths at heights 0, 10, 20 and 30,
// index 0.5 flies path 2 exactly, 0.9 blends path 3 with path 0 by 0.6, and 1.0 flies path 0.
TEST_F(WaveEnemyActorTest, TheEnemyFliesTheBlendOfTheSplinesItsIndexPicks)
{
    LoadLines(4);
    struct TCase {
        float fIndex;
        float fHeight;
        float fBlend;
    };
    for (const TCase& c : {TCase{0.5f, 20.0f, 0.0f}, TCase{0.9f, 12.0f, 0.6f}, TCase{1.0f, 0.0f, 0.0f},
                           TCase{0.0f, 0.0f, 0.0f}, TCase{0.3f, 12.0f, 0.2f}}) {
        SCOPED_TRACE(testing::Message() << "index " << c.fIndex);
        TWaveEnemyActor* pEnemy = SpawnWaveEnemy(c.fIndex, 0.5f);
        ASSERT_NE(nullptr, pEnemy);
        EXPECT_NEAR(c.fBlend, pEnemy->GetSplineBlend(), 1e-5f);
        ExpectVectorNear({0.0f, c.fHeight, 0.0f}, LocalOf(pEnemy).pos);
        Frame(pEnemy, 1.0f);
        EXPECT_EQ(0.5f, pEnemy->GetSplineParam());
        Frame(pEnemy, 0.1f);
        {
            SCOPED_TRACE("the pose of the frame's start");
            ExpectVectorNear({0.5f, c.fHeight, 0.0f}, LocalOf(pEnemy).pos);
        }
    }
}

TEST_F(WaveEnemyActorTest, WithOneSplineEveryIndexFliesIt)
{
    LoadLines(1);
    for (float fIndex : {0.0f, 0.4f, 0.99f, 1.0f}) {
        TWaveEnemyActor* pEnemy = SpawnWaveEnemy(fIndex);
        ExpectVectorNear({0.0f, 0.0f, 0.0f}, LocalOf(pEnemy).pos);
    }
}

// The pose in hand-computed cases. The flow looks along +z; a path along x turns the enemy a
// quarter turn about y, a share of the flow's speed turns it back towards +z, and the scale
// multiplies positions and tangents per axis before the turn is taken.
TEST_F(WaveEnemyActorTest, TheEnemyFacesAlongItsSplineTangentPlusTheFlowShare)
{
    WriteSpline("along", LineAlongX(2.0f, 4.0f));
    LoadSplines({"along"});
    const float fHalf = std::sqrt(0.5f);
    struct TCase {
        const char* pWhat;
        RwV3d vScale;
        float fFlowSpeed;
        float fFlowSpeedFactor;
        RwMatrix expected;
    };
    const TCase aCases[] = {
        {"along the tangent only", {1, 1, 1}, 8.0f, 0.0f, MakeMatrix({0, 0, -1}, {0, 1, 0}, {1, 0, 0}, {0, 2, 0})},
        {"tangent (4,0,0) and flow (0,0,4)", {1, 1, 1}, 8.0f, 0.5f,
         MakeMatrix({fHalf, 0, -fHalf}, {0, 1, 0}, {fHalf, 0, fHalf}, {0, 2, 0})},
        {"scale (2,1,1): tangent (8,0,0) and flow (0,0,4)", {2, 1, 1}, 8.0f, 0.5f,
         MakeMatrix({1 / std::sqrt(5.0f), 0, -2 / std::sqrt(5.0f)}, {0, 1, 0}, {2 / std::sqrt(5.0f), 0, 1 / std::sqrt(5.0f)},
                    {0, 2, 0})},
        {"scale (1,3,1) moves the height", {1, 3, 1}, 0.0f, 0.5f, MakeMatrix({0, 0, -1}, {0, 1, 0}, {1, 0, 0}, {0, 6, 0})},
    };
    for (const TCase& c : aCases) {
        SCOPED_TRACE(c.pWhat);
        m_pSpawner->SetCurrentSplineScale(c.vScale);
        m_pMarker->SetSpeed(c.fFlowSpeed);
        m_pWave->SetFlowSpeedFactor(c.fFlowSpeedFactor);
        TWaveEnemyActor* pEnemy = SpawnWaveEnemy(0.0f);
        ExpectMatrixNear(c.expected, LocalOf(pEnemy));
    }
    m_pSpawner->SetCurrentSplineScale({2, 1, 1});
    TWaveEnemyActor* pEnemy = SpawnWaveEnemy(0.0f);
    pEnemy->SetSplineParam(0.5f);
    pEnemy->UpdatePose();
    {
        SCOPED_TRACE("x doubled halfway along");
        ExpectVectorNear({4.0f, 2.0f, 0.0f}, LocalOf(pEnemy).pos);
    }
}

// A direction of travel along the flow's forward axis, or too short to have a direction, leaves
// the enemy in the flow's frame as the plane sees it: here the plane stands turned a quarter
// about y and moved, and the flow looks along world +z.
TEST_F(WaveEnemyActorTest, WithoutATurnTheEnemyTakesTheFlowFrameInThePlanesSpace)
{
    WriteSpline("still", "hermite\nknot 1 2 3  0 0 0  0 0 0\nknot 1 2 3  0 0 0  0 0 0\n");
    WriteSpline("alongflow", "hermite\nknot 1 2 3  -4 0 0  -4 0 0\nknot -3 2 3  -4 0 0  -4 0 0\n");
    LoadSplines({"still", "alongflow"});
    const RwMatrix planeWorld = MakeMatrix({0, 0, -1}, {0, 1, 0}, {1, 0, 0}, {100, 0, 0});
    m_pPlane->ResetLocalTransform(&planeWorld);
    TMatrix flow;
    flow.GetPos() = TVector3{5.0f, 5.0f, 5.0f};
    m_pMarker->SetFlowMatrix(flow);
    // World +z seen from the plane is its -x; world +x is its +z.
    const RwMatrix expectedFrame = MakeMatrix({0, 0, 1}, {0, 1, 0}, {-1, 0, 0}, {1, 2, 3});
    struct TCase {
        const char* pWhat;
        float fIndex;
        float fFlowSpeed;
        float fFlowSpeedFactor;
    };
    for (const TCase& c : {TCase{"a motionless path, the flow at rest", 0.0f, 0.0f, 0.5f},
                           TCase{"a motionless path, no flow share", 0.0f, 8.0f, 0.0f},
                           TCase{"a path and a flow share along the flow's forward axis", 0.5f, 8.0f, 0.5f}}) {
        SCOPED_TRACE(c.pWhat);
        m_pMarker->SetSpeed(c.fFlowSpeed);
        m_pWave->SetFlowSpeedFactor(c.fFlowSpeedFactor);
        TWaveEnemyActor* pEnemy = SpawnWaveEnemy(c.fIndex);
        ExpectMatrixNear(expectedFrame, LocalOf(pEnemy));
    }
}

// A spline with a pace curve runs the enemy's parameter through it first: the pace curve maps
// 1.0 to 0.5, so at its end the enemy stands halfway along the path.
TEST_F(WaveEnemyActorTest, APaceCurveMapsTheParameterBeforeThePath)
{
    WriteSpline("paced", LineAlongX(0.0f, 4.0f));
    WriteSpline("paced", "tcb\nkey 0  0 0 0  0\nkey 1  0 0 0  0.5\n", ".tcbf");
    WriteSpline("unpaced", LineAlongX(0.0f, 4.0f));
    LoadSplines({"paced", "unpaced"});
    for (auto [fIndex, fEndX] : {std::pair{0.0f, 2.0f}, std::pair{0.5f, 4.0f}}) {
        TWaveEnemyActor* pEnemy = SpawnWaveEnemy(fIndex);
        pEnemy->SetSplineParam(1.0f);
        pEnemy->UpdatePose();
        ExpectVectorNear({fEndX, 0.0f, 0.0f}, LocalOf(pEnemy).pos);
    }
}

// One frame from a parameter at a speed: whether the enemy leaves at the frame's garbage pass and
// where its parameter stands. Steps of 0.25 keep the sums exact.
TEST_F(WaveEnemyActorTest, TheEnemyLeavesBeyondTheEndsUnlessItsWaveIsCyclic)
{
    LoadLines(1);
    struct TCase {
        const char* pWhat;
        bool bCyclic;
        float fParam;
        float fSpeed;
        bool bLeaves;
        float fParamAfter;
    };
    const TCase aCases[] = {
        {"reaching exactly 1.0", false, 0.75f, 2.0f, false, 1.0f},
        {"passing 1.0", false, 1.0f, 2.0f, true, 0.25f},
        {"falling below 0.0", false, 0.0f, -2.0f, true, 0.75f},
        {"standing at 0.0", false, 0.0f, 0.0f, false, 0.0f},
        {"cyclic, passing 1.0", true, 0.77f, 2.0f, false, 0.02f},
        {"cyclic, falling below 0.0", true, 0.0f, -2.0f, false, 0.75f},
        {"cyclic, reaching exactly 1.0", true, 0.75f, 2.0f, false, 1.0f},
    };
    for (const TCase& c : aCases) {
        SCOPED_TRACE(c.pWhat);
        m_pWave->SetIsCyclic(c.bCyclic);
        TRawPtr<TWaveEnemyActor> pEnemy(SpawnWaveEnemy(0.0f, c.fSpeed));
        pEnemy.GetPtr()->SetSplineParam(c.fParam);
        Frame(pEnemy.GetPtr(), 0.125f);
        EXPECT_NEAR(c.fParamAfter, pEnemy.GetPtr()->GetSplineParam(), 1e-5f);
        TerminateGarbage();
        EXPECT_EQ(c.bLeaves, pEnemy.GetLivePtr() == nullptr);
    }
}

// At 0.05 per second and 50 frames a second the parameter grows by 0.001 a frame; the enemy
// leaves in the frame in which the parameter first exceeds 1.0, after about 20 seconds.
TEST_F(WaveEnemyActorTest, AtTheDefaultSpeedTheEnemyLeavesAfterAboutTwentySeconds)
{
    LoadLines(1);
    TRawPtr<TWaveEnemyActor> pEnemy(SpawnWaveEnemy(0.0f, 0.05f));
    int nFrames = 0;
    while (pEnemy.GetLivePtr() != nullptr && nFrames < 2000) {
        const float fBefore = pEnemy.GetPtr()->GetSplineParam();
        Frame(pEnemy.GetPtr(), 0.02f);
        ++nFrames;
        const bool bPassed = fBefore + 0.02f * 0.05f > 1.0f;
        TerminateGarbage();
        ASSERT_EQ(bPassed, pEnemy.GetLivePtr() == nullptr) << "frame " << nFrames;
    }
    EXPECT_NEAR(1000, nFrames, 2);
}

// The spawner's scale is read every frame: a change moves every living enemy of the wave in the
// next frame, those spawned before it too.
TEST_F(WaveEnemyActorTest, AChangeOfTheSpawnersScaleMovesTheLivingEnemiesNextFrame)
{
    WriteSpline("along", LineAlongX(2.0f, 4.0f));
    LoadSplines({"along"});
    TWaveEnemyActor* pEarly = SpawnWaveEnemy(0.0f, 0.25f);
    Frame(pEarly, 1.0f);
    TWaveEnemyActor* pLate = SpawnWaveEnemy(0.0f, 0.25f);
    m_pSpawner->SetCurrentSplineScale({2.0f, 3.0f, 1.0f});
    Frame(pEarly, 1.0f);
    Frame(pLate, 1.0f);
    ExpectVectorNear({2.0f, 6.0f, 0.0f}, LocalOf(pEarly).pos);
    ExpectVectorNear({0.0f, 6.0f, 0.0f}, LocalOf(pLate).pos);
}

// The body on the plane learns its distance in units of the category's activation distance,
// signed: positive behind the plane (the plane looks along +z).
TEST_F(WaveEnemyActorTest, TheBodyOnThePlaneLearnsItsRelativeDistance)
{
    WriteSpline("behind", "hermite\nknot 0 0 -30  0 0 0  0 0 0\nknot 0 0 -30  0 0 0  0 0 0\n");
    LoadSplines({"behind"});
    m_pWaveEnemies->SetGamePlaneActivationDistance(60.0f);
    m_pWaveEnemies->OnPropertiesChanged();
    TWaveEnemyActor* pEnemy = SpawnWaveEnemy(0.0f);
    auto* pBody = Cast<TSceneBodyOnPlane>(pEnemy->GetSceneElement());
    ASSERT_NE(nullptr, pBody);
    Frame(pEnemy, 0.02f);
    EXPECT_NEAR(0.5f, pBody->GetRelativeDistanceToPlane(), 1e-5f);
}

// An enemy whose body is a plain node flies as any other; only the step for the body is left out.
TEST_F(WaveEnemyActorTest, AnEnemyWithABodyOffThePlaneFliesWithoutIt)
{
    LoadLines(2);
    auto* pEnemy = Create<TWaveEnemyActor>();
    pEnemy->SetSceneElement(MakeNode(m_pRoot, m_pPlane->GetSceneNode()));
    pEnemy->SetParentActivity(m_pLevel);
    pEnemy->SetSpawner(m_pSpawner);
    pEnemy->SetSplineIndex(0.5f);
    pEnemy->SetSplineSpeed(0.5f);
    pEnemy->Initialize(false);
    Frame(pEnemy, 1.0f);
    Frame(pEnemy, 1.0f);
    ExpectVectorNear({0.5f, 10.0f, 0.0f}, LocalOf(pEnemy).pos);
}

// Without a path (a wave whose asset holds no spline) the enemy stays where it was spawned and
// leaves at its first update; nothing divides by the number of splines.
TEST_F(WaveEnemyActorTest, AnEnemyOfAWaveWithoutSplinesLeavesAtItsFirstUpdate)
{
    TRawPtr<TWaveEnemyActor> pEnemy(SpawnWaveEnemy(0.5f, 0.05f));
    ASSERT_NE(nullptr, pEnemy.GetPtr());
    EXPECT_FALSE(pEnemy.GetPtr()->HasSplines());
    Frame(pEnemy.GetPtr(), 0.02f);
    TerminateGarbage();
    EXPECT_EQ(nullptr, pEnemy.GetLivePtr());
}

// Re-reading the spline asset builds new curves; an enemy in flight keeps the curves it flies.
TEST_F(WaveEnemyActorTest, ReReadingTheSplineAssetLeavesFlyingEnemiesOnTheirPaths)
{
    LoadLines(2);
    TWaveEnemyActor* pEnemy = SpawnWaveEnemy(0.5f, 0.25f);
    Frame(pEnemy, 1.0f);
    WriteSpline("line1", LineAlongX(-50.0f));
    LoadSplines({"line1"});
    Frame(pEnemy, 1.0f);
    {
        SCOPED_TRACE("the path it was spawned on");
        ExpectVectorNear({0.25f, 10.0f, 0.0f}, LocalOf(pEnemy).pos);
    }
    TWaveEnemyActor* pNew = SpawnWaveEnemy(0.5f);
    {
        SCOPED_TRACE("a new enemy flies the new path");
        ExpectVectorNear({0.0f, -50.0f, 0.0f}, LocalOf(pNew).pos);
    }
}

// A negative index from the data counts back from the last spline, as its wrapped value would.
TEST_F(WaveEnemyActorTest, ANegativeIndexCountsBackFromTheLastSpline)
{
    LoadLines(4);
    TWaveEnemyActor* pEnemy = SpawnWaveEnemy(-0.1f);
    EXPECT_NEAR(0.6f, pEnemy->GetSplineBlend(), 1e-5f);
    ExpectVectorNear({0.0f, 12.0f, 0.0f}, LocalOf(pEnemy).pos);
}

TEST_F(WaveEnemyActorTest, PackagesCarryTheSpawnerAndTheSplineValuesOnly)
{
    LoadLines(2);
    TWaveEnemyActor* pEnemy = SpawnWaveEnemy(0.75f, 0.125f);
    pEnemy->SetSplineParam(0.5f);
    const std::string sWritten = WrittenProperties(pEnemy);
    const std::string sTail = "Spawner=" + PointerText(m_pSpawner) + "\nSplineParam=0.5\nSplineSpeed=0.125\nSplineIndex=0.75\n";
    ASSERT_GE(sWritten.size(), sTail.size());
    EXPECT_EQ(sTail, sWritten.substr(sWritten.size() - sTail.size()));
    EXPECT_EQ(std::string::npos, sWritten.find("SplineBlend"));
    EXPECT_EQ(std::string::npos, sWritten.find("Banking"));
}

} // namespace
