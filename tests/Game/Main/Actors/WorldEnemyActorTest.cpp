// The world enemy: its place on a relative path (the flow time clamped to the path, the frame
// that looks along the turtle, upright), the data's transform kept without a marker, a new path
// taken at the same flow time, the single explosion that leaves it in the level, and the path
// asset's reading of its file.
#include "Game/Main/Actors/WorldEnemyActor.h"

#include "Game/Engine/Scene/Bezier.h"
#include "Game/Engine/Scene/CurveFixture.h"
#include "Game/Main/Actors/GameLevel.h"
#include "Game/Main/Actors/RelativeSplineAnimationAsset.h"
#include "Game/Main/Application/GameEventLog.h"
#include "Game/Main/SceneElements/FlowMarker.h"
#include "RecordingPickupSpawner.h"
#include "Support/AssertionCapture.h"
#include "Support/MatrixExpectations.h"
#include "TAV/ActivityFramework/ActivityFixture.h"
#include "TAV/Core/Garbage.h"
#include "TAV/Core/MemoryArchive.h"
#include "TAV/Core/RawPtr.h"
#include "WorldEnemyFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <utility>

namespace {

using TestSupport::ExpectMatrixNear;
using TestSupport::ExpectVectorNear;
using TestSupport::MakeMatrix;

// From (1, 0, 0) at flow time 10 to (3, 0, 0) at 20, in a straight line at even speed.
constexpr char LINE_PATH[] = "animation 10 20\n"
                             "key 10  1 0 0  0 0 0\n"
                             "key 20  3 0 0  0 0 0\n";
// From (0, 5, 0) to (0, 7, 0) over the same times.
constexpr char RISE_PATH[] = "animation 10 20\n"
                             "key 10  0 5 0  0 0 0\n"
                             "key 20  0 7 0  0 0 0\n";
// Standing at (1, 2, 3) of the turtle's frame.
constexpr char STAND_PATH[] = "animation 0 1\n"
                              "key 0  1 2 3  0 0 0\n"
                              "key 1  1 2 3  0 0 0\n";

const RwMatrix IDENTITY = MakeMatrix({1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, 0});

class WorldEnemyActorTest : public WorldEnemyTest {
protected:
    // An enemy on the asset's path, driven by a marker whose turtle stands at the frame.
    TTestWorldEnemy* MakeOnPath(TRelativeSplineAnimationAsset* pAsset, const RwMatrix& mTurtle = IDENTITY)
    {
        TTestWorldEnemy* pEnemy = MakeWorldEnemy();
        pEnemy->SetRelativeSplineAnimationAsset(pAsset);
        pEnemy->SetFlowMarker(MakeMarker("PathMarker", mTurtle));
        return pEnemy;
    }
    static void FrameAt(TTestWorldEnemy* pEnemy, float fFlowTime)
    {
        pEnemy->GetFlowMarker()->SetRelativeAnimationTime(fFlowTime);
        Frame(pEnemy, 1.0f / 60.0f);
    }
};

// The end bound is applied first, then the start bound: inside the path the flow time is used as
// it is, before and after it the enemy rests at the first or last point.
TEST_F(WorldEnemyActorTest, TheFlowTimeIsClampedToThePathsTimes)
{
    TTestWorldEnemy* pEnemy = MakeOnPath(MakePathAsset("Line", LINE_PATH));
    struct Case {
        float fFlowTime;
        float fPathTime;
        float fX;
    };
    for (const Case& c : {Case{5.0f, 10.0f, 1.0f}, Case{10.0f, 10.0f, 1.0f}, Case{15.0f, 15.0f, 2.0f},
                          Case{20.0f, 20.0f, 3.0f}, Case{25.0f, 20.0f, 3.0f}}) {
        SCOPED_TRACE(c.fFlowTime);
        FrameAt(pEnemy, c.fFlowTime);
        EXPECT_FLOAT_EQ(c.fPathTime, pEnemy->GetAnimationTime());
        ExpectVectorNear({c.fX, 0.0f, 0.0f}, pEnemy->GetSplinePosition());
        ExpectVectorNear({c.fX, 0.0f, 0.0f}, pEnemy->GetWorldTransform()->pos);
    }
}

// A path file whose start time lies after its end time: whatever the flow time, the start wins.
TEST_F(WorldEnemyActorTest, APathThatStartsAfterItsEndAlwaysYieldsItsStart)
{
    std::string sBytes = TestSupport::CurveBytes(LINE_PATH);
    // The header's begin and end times follow the key count and the type byte.
    float fBegin = 0.0f, fEnd = 0.0f;
    std::memcpy(&fBegin, sBytes.data() + 5, sizeof(float));
    std::memcpy(&fEnd, sBytes.data() + 9, sizeof(float));
    std::memcpy(sBytes.data() + 5, &fEnd, sizeof(float));
    std::memcpy(sBytes.data() + 9, &fBegin, sizeof(float));
    m_Drive.WriteFile("Data/Game/Paths/Reversed.curve", sBytes);
    TRelativeSplineAnimationAsset* pAsset = nullptr;
    {
        TestSupport::ExpectAssertions expected; // each key lies outside the reversed times
        pAsset = MakeAsset("Data/Game/Paths/Reversed.curve");
    }
    ASSERT_NE(nullptr, pAsset->GetBezier());
    ASSERT_GT(pAsset->GetBezier()->GetStartTime(), pAsset->GetBezier()->GetEndTime());

    TTestWorldEnemy* pEnemy = MakeOnPath(pAsset);
    for (float fFlowTime : {0.0f, 15.0f, 30.0f}) {
        SCOPED_TRACE(fFlowTime);
        FrameAt(pEnemy, fFlowTime);
        EXPECT_FLOAT_EQ(20.0f, pEnemy->GetAnimationTime());
        ExpectVectorNear({3.0f, 0.0f, 0.0f}, pEnemy->GetWorldTransform()->pos);
    }
}

// The point of the path is carried by the turtle (rotation and position); the enemy looks along
// the turtle's at vector and stands upright against the world's y axis however the turtle banks.
// Looking straight up or down it takes the world's z axis for reference: a whole frame, no NaN.
TEST_F(WorldEnemyActorTest, TheEnemyLooksAlongTheTurtleUprightAtItsPointOfThePath)
{
    constexpr float C = 0.8660254f; // cos 30
    constexpr float S = 0.5f;       // sin 30
    struct Case {
        const char* pName;
        RwMatrix mTurtle;
        RwMatrix mExpected;
    };
    const Case aCases[] = {
        {"level", IDENTITY, MakeMatrix({1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 2, 3})},
        {"turned right, moved",
         MakeMatrix({0, 0, -1}, {0, 1, 0}, {1, 0, 0}, {10, 0, 0}),
         MakeMatrix({0, 0, -1}, {0, 1, 0}, {1, 0, 0}, {13, 2, -1})},
        {"banked 30 degrees",
         MakeMatrix({C, S, 0}, {-S, C, 0}, {0, 0, 1}, {0, 0, 0}),
         MakeMatrix({1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {C - 2 * S, S + 2 * C, 3})},
        {"climbing, at of length 2",
         MakeMatrix({1, 0, 0}, {0, 0.8f, -0.6f}, {0, 1.2f, 1.6f}, {0, 0, 0}),
         MakeMatrix({1, 0, 0}, {0, 0.8f, -0.6f}, {0, 0.6f, 0.8f}, {1, 1.6f + 3.6f, -1.2f + 4.8f})},
        {"straight up",
         MakeMatrix({1, 0, 0}, {0, 0, -1}, {0, 1, 0}, {0, 0, 0}),
         MakeMatrix({-1, 0, 0}, {0, 0, 1}, {0, 1, 0}, {1, 3, -2})},
        {"straight down",
         MakeMatrix({1, 0, 0}, {0, 0, 1}, {0, -1, 0}, {0, 0, 0}),
         MakeMatrix({1, 0, 0}, {0, 0, 1}, {0, -1, 0}, {1, -3, 2})},
    };
    TRelativeSplineAnimationAsset* pAsset = MakePathAsset("Stand", STAND_PATH);
    for (const Case& c : aCases) {
        SCOPED_TRACE(c.pName);
        TTestWorldEnemy* pEnemy = MakeOnPath(pAsset, c.mTurtle);
        FrameAt(pEnemy, 0.5f);
        const RwMatrix& mWorld = *pEnemy->GetWorldTransform();
        ExpectMatrixNear(c.mExpected, mWorld);
        ExpectMatrixNear(c.mExpected, pEnemy->GetWorkingTransform());
        for (const RwV3d* pAxis : {&mWorld.right, &mWorld.up, &mWorld.at})
            EXPECT_NEAR(1.0f, std::sqrt(pAxis->x * pAxis->x + pAxis->y * pAxis->y + pAxis->z * pAxis->z), 1e-5f);
    }
}

// Without a marker the enemy is not moved by its path: the data's transform stays, frame after
// frame, and nothing is asserted even with a path set.
TEST_F(WorldEnemyActorTest, WithoutAMarkerTheEnemyKeepsTheTransformItWasGiven)
{
    TTestWorldEnemy* pEnemy = MakeWorldEnemy();
    EXPECT_EQ(nullptr, pEnemy->GetFlowMarker());
    pEnemy->SetRelativeSplineAnimationAsset(MakePathAsset("Line", LINE_PATH));
    const RwMatrix mGiven = MakeMatrix({0, 0, -1}, {0, 1, 0}, {1, 0, 0}, {4, 5, 6});
    pEnemy->ResetLocalTransform(&mGiven);
    for (int i = 0; i < 3; ++i)
        Frame(pEnemy, 1.0f / 60.0f);
    ExpectMatrixNear(mGiven, *pEnemy->GetWorldTransform());
    SCOPED_TRACE("the working transform: identity since the initialisation");
    ExpectMatrixNear(IDENTITY, pEnemy->GetWorkingTransform());
}

// A marker without a turtle is reported, and the enemy stays where it is; so it stays without a
// path, in silence (a package's mid-boss has its path named as it loads).
TEST_F(WorldEnemyActorTest, AMissingPathOrTurtleLeavesTheEnemyWhereItIs)
{
    TTestWorldEnemy* pWithoutPath = MakeOnPath(nullptr);
    TTestWorldEnemy* pWithoutTurtle = MakeOnPath(MakePathAsset("Line", LINE_PATH));
    pWithoutTurtle->GetFlowMarker()->SetFlowTurtleDirected(nullptr);
    const RwMatrix mGiven = MakeMatrix({1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {7, 8, 9});
    struct Case {
        TTestWorldEnemy* pEnemy;
        const char* pExpression;
    };
    for (const Case& c : {Case{pWithoutPath, ""}, Case{pWithoutTurtle, "pFlowTurtle != NULL"}}) {
        SCOPED_TRACE(c.pExpression);
        c.pEnemy->ResetLocalTransform(&mGiven);
        TestSupport::ExpectAssertions expected;
        FrameAt(c.pEnemy, 15.0f);
        EXPECT_EQ(c.pExpression, expected.Expressions());
        ExpectMatrixNear(mGiven, *c.pEnemy->GetWorldTransform());
    }
}

// A new path takes effect at the next update, at the same flow time, without a blend.
TEST_F(WorldEnemyActorTest, ANewPathIsTakenAtOnceAtTheSameFlowTime)
{
    TTestWorldEnemy* pEnemy = MakeOnPath(MakePathAsset("Line", LINE_PATH));
    FrameAt(pEnemy, 15.0f);
    ExpectVectorNear({2.0f, 0.0f, 0.0f}, pEnemy->GetWorldTransform()->pos);
    pEnemy->SetRelativeSplineAnimationAsset(MakePathAsset("Rise", RISE_PATH));
    FrameAt(pEnemy, 15.0f);
    ExpectVectorNear({0.0f, 6.0f, 0.0f}, pEnemy->GetWorldTransform()->pos);
}

// The hit that uses up the health explodes the enemy (one level explosion) and lets its pickup
// spawner try one drop. The enemy stays in the level and is still placed on its path, but dead:
// later hits and explosions bring neither another explosion nor another drop.
TEST_F(WorldEnemyActorTest, AWorldEnemyExplodesOnceAndStaysInTheLevel)
{
    TTestWorldEnemy* pEnemy = MakeOnPath(MakePathAsset("Line", LINE_PATH));
    pEnemy->SetHealth(1.0f);
    auto* pSpawner = Create<TRecordingPickupSpawner>();
    pEnemy->SetPickupSpawner(pSpawner);
    TTestWorldEnemy* pHitter = MakeWorldEnemy();
    pHitter->SetImpact(1.0f);
    TRawPtr<TTestWorldEnemy> pWatch(pEnemy);
    int nLoggedExplosions = 0;
    FGameEventListener fnPrevious = SetGameEventListener([&](const TGameEvent& event) {
        nLoggedExplosions += event.eKind == EGameEvent::EnemyExploded && event.pSubject == pEnemy;
    });

    pEnemy->OnHit(pHitter);
    EXPECT_EQ(1u, CountExplosions());
    EXPECT_EQ(1, pSpawner->m_nRequests);
    pEnemy->OnHit(pHitter);
    pEnemy->Explode();
    EXPECT_EQ(1u, CountExplosions()) << "dead once";
    EXPECT_EQ(1, pSpawner->m_nRequests) << "one drop";
    EXPECT_EQ(1, nLoggedExplosions) << "the game event log hears of it once";
    SetGameEventListener(std::move(fnPrevious));
    EXPECT_EQ(0.0f, pEnemy->GetHealth());

    TerminateGarbage();
    ASSERT_EQ(pEnemy, pWatch.GetLivePtr()) << "it stays in the level";
    const auto aChildren = ChildrenOf(m_pLevel);
    EXPECT_NE(aChildren.end(), std::find(aChildren.begin(), aChildren.end(), pEnemy));
    FrameAt(pEnemy, 20.0f);
    SCOPED_TRACE("still placed on its path");
    ExpectVectorNear({3.0f, 0.0f, 0.0f}, pEnemy->GetWorldTransform()->pos);
}

// Packages carry the enemy's part, then the path and the marker; the working state is never
// stored.
TEST_F(WorldEnemyActorTest, PackagesCarryThePathAndTheMarkerAfterTheEnemysPart)
{
    TTestWorldEnemy* pEnemy = MakeOnPath(MakePathAsset("Line", LINE_PATH));
    const std::string sWritten = WrittenProperties(pEnemy);
    const size_t nPickup = sWritten.find("PickupSpawner=");
    const size_t nPath = sWritten.find("RelativeSplineAnimationAsset=");
    const size_t nMarker = sWritten.find("FlowMarker=");
    ASSERT_NE(std::string::npos, nPickup);
    EXPECT_LT(nPickup, nPath);
    EXPECT_LT(nPath, nMarker);
    for (const char* pWorking : {"AnimationTime", "SplinePosition", "WorkingTransform"})
        EXPECT_EQ(std::string::npos, sWritten.find(pWorking)) << pWorking;
}

using RelativeSplineAnimationAssetTest = WorldEnemyTest;

// The asset reads its path once, at initialisation; a name left at "notset", a file that cannot
// be read and a path leaving the data drive leave it without a path, each reported.
TEST_F(RelativeSplineAnimationAssetTest, AnAssetReadsItsPathFileOnceAtInitialisation)
{
    TRelativeSplineAnimationAsset* pAsset = MakePathAsset("Line", LINE_PATH);
    ASSERT_NE(nullptr, pAsset->GetBezier());
    EXPECT_EQ(10.0f, pAsset->GetBezier()->GetStartTime());
    EXPECT_EQ(20.0f, pAsset->GetBezier()->GetEndTime());
    TBezier* pRead = pAsset->GetBezier();
    {
        TestSupport::ExpectAssertions expected;
        pAsset->Load(false);
        EXPECT_TRUE(expected.Saw("m_pBezier == NULL")) << expected.Expressions();
    }
    EXPECT_EQ(pRead, pAsset->GetBezier()) << "the path read first stays";

    struct Case {
        const char* pFilename;
        const char* pExpression;
    };
    // A name never set was named as the package loaded: it gives no path in silence.
    for (const Case& c : {Case{nullptr, ""}, Case{"Data/Game/Paths/Missing.curve", "bLoaded != false"},
                          Case{"../Outside.curve", "bLoaded != false"}}) {
        SCOPED_TRACE(c.pExpression);
        auto* pBad = Create<TRelativeSplineAnimationAsset>();
        if (c.pFilename != nullptr)
            pBad->SetAnimationFilename(c.pFilename);
        TestSupport::ExpectAssertions expected;
        pBad->Initialize(false);
        EXPECT_TRUE(*c.pExpression == '\0' ? expected.Count() == 0 : expected.Saw(c.pExpression)) << expected.Expressions();
        EXPECT_EQ(nullptr, pBad->GetBezier());
    }
}

// A name too long for the asset is refused, from code and from a package: cut short, it would
// name another file. The name stays as it was.
TEST_F(RelativeSplineAnimationAssetTest, ANameOf256CharactersOrMoreIsRefused)
{
    const std::string sLongest(255, 'a');
    const std::string sTooLong = "Data/Game/Paths/" + std::string(240, 'b') + ".curve";
    auto* pAsset = Create<TRelativeSplineAnimationAsset>();
    EXPECT_STREQ("notset", pAsset->GetAnimationFilename());
    pAsset->SetAnimationFilename(sLongest.c_str());
    EXPECT_EQ(sLongest, pAsset->GetAnimationFilename());
    {
        TestSupport::ExpectAssertions expected;
        pAsset->SetAnimationFilename(sTooLong.c_str());
        EXPECT_EQ(1u, expected.Count()) << expected.Expressions();
    }
    EXPECT_EQ(sLongest, pAsset->GetAnimationFilename());
    {
        TestSupport::ExpectAssertions expected;
        ReadProperties(pAsset, {TestSupport::ArchiveNode::Value("AnimationFilename", sTooLong)});
        EXPECT_EQ(1u, expected.Count()) << expected.Expressions();
    }
    EXPECT_EQ(sLongest, pAsset->GetAnimationFilename());
    ReadProperties(pAsset, {TestSupport::ArchiveNode::Value("AnimationFilename", "Data/Game/Paths/Line.curve")});
    EXPECT_STREQ("Data/Game/Paths/Line.curve", pAsset->GetAnimationFilename());
    EXPECT_NE(std::string::npos, WrittenProperties(pAsset).find("AnimationFilename=Data/Game/Paths/Line.curve"));
}

} // namespace
