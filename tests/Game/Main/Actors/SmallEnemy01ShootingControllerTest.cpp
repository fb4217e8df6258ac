// Small enemy 01's turrets: when the aim test lets a series start (distance, double cone, the plane,
// the first fighter only), how the series is paced on the level clock, what each volley fires, and
// what the controller asserts when it is initialised.
#include "Game/Main/Actors/SmallEnemy01ShootingController.h"

#include "ShootingFixture.h"
#include "Game/Engine/ActorSystem/Level.h"
#include "Game/Engine/General/Clock.h"
#include "Game/Engine/General/Timer.h"
#include "Game/Engine/Scene/SceneNode.h"
#include "Game/Main/Actors/SmallEnemy01Actor.h"
#include "Game/Main/Actors/SmallEnemy01Category.h"
#include "Game/Main/Application/GameEventLog.h"
#include "Support/AssertionCapture.h"
#include "Support/ScopedCounter.h"
#include "TAV/ActivityFramework/StateMachine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

constexpr uint32_t AIMING = ID_STATE_SmallEnemy01_Aiming;
constexpr uint32_t SHOOTING = ID_STATE_SmallEnemy01_Shooting;
constexpr uint32_t WAITING = ID_STATE_SmallEnemy01_Waiting;
constexpr float STEP = 0.05f;

// An orientation of the enemy whose forward (at) axis turns by the angle about the plane's
// normal, away from +x towards +y; its up axis is the plane's normal.
TMatrix FacingInPlane(float fDegrees)
{
    const float fRadians = fDegrees * 3.1415927f / 180.0f;
    TMatrix facing;
    facing.GetAt() = TVector3{std::cos(fRadians), std::sin(fRadians), 0.0f};
    facing.GetUp() = TVector3{0.0f, 0.0f, 1.0f};
    facing.GetRight() = facing.GetUp().Cross(facing.GetAt());
    return facing;
}

// The small enemy on a running level clock: the shooting fixture's world with a small enemy 01 of
// its own kind (facing +x, on the plane at the origin), its controller wired to a timer on the
// level clock as the category wires it, and a recording straight bullet category.
class SmallEnemy01ShootingTest : public ShootingTest {
protected:
    void SetUp() override
    {
        ShootingTest::SetUp();
        // The level's own initialisation gives it its clock, without its level package.
        m_pLevel->TLevel::Initialize(false);
        m_pClock = m_pLevel->GetLevelClock();
        ASSERT_NE(nullptr, m_pClock);

        m_pSmallCategory = Create<TSmallEnemy01Category>();
        m_pSmallCategory->GetShootingIntervals() = {0.5f};
        m_pSmallCategory->GetTurretEnds() = {{0.0f, 0.01f, 0.04f},
                                             {0.0f, -0.01f, 0.04f},
                                             {0.0f, 0.01f, -0.04f},
                                             {0.0f, -0.01f, -0.04f},
                                             {0.5f, 0.5f, 0.5f}};
        m_pEnemyCategory = m_pSmallCategory;
        m_pSmallEnemy = Create<TSmallEnemy01Actor>();
        m_pSmallEnemy->SetEnemyCategory(m_pSmallCategory);
        auto* pNode = Create<TSceneNode>();
        pNode->SetRoot(m_pApplication->GetSceneRoot());
        pNode->SetParent(m_pPlane->GetSceneNode());
        pNode->Initialize(false);
        m_pSmallEnemy->SetSceneElement(pNode);
        m_pEnemy = m_pSmallEnemy;
        Stand({0.0f, 0.0f, 0.0f}, 0.0f);
        MoveTo(m_pFighter, {0.5f, 0.0f, 0.0f});

        m_pStraightBullets = Create<TRecordingStraightCategory>();
        m_pSmall = Create<TSmallEnemy01ShootingController>();
        m_pTimer = Create<TTimer>();
        m_pTimer->SetClock(m_pClock);
        m_pSmall->SetTimer(m_pTimer);
        m_pSmall->SetMessageReceiver(m_pSmall->GetReceiverInterface());
        m_pTimer->Initialize(false);
        WireAndStart(m_pSmall);
        m_pSmall->SetBulletCategory(m_pStraightBullets);
    }

    // The enemy at the position, facing as FacingInPlane says.
    void Stand(const RwV3d& vPosition, float fDegrees)
    {
        TMatrix placed = FacingInPlane(fDegrees);
        placed.GetPos() = vPosition;
        m_pSmallEnemy->SetLocalTransform(&placed);
    }

    // One level frame as the level runs it: the clock moves by the step and fires what is due,
    // then the enemy runs its controller.
    void LevelFrame()
    {
        m_Counter->AdvanceSeconds(STEP);
        m_pClock->Update();
        m_pClock->FireDueTimers();
        Frame(STEP);
    }

    size_t Bullets() const { return m_pStraightBullets->m_aShots.size(); }

    TestSupport::ScopedCounter m_Counter{1000000, 0};
    TClock* m_pClock = nullptr;
    TSmallEnemy01Category* m_pSmallCategory = nullptr;
    TSmallEnemy01Actor* m_pSmallEnemy = nullptr;
    TRecordingStraightCategory* m_pStraightBullets = nullptr;
    TSmallEnemy01ShootingController* m_pSmall = nullptr;
    TTimer* m_pTimer = nullptr;
};

TEST_F(SmallEnemy01ShootingTest, AFreshControllerAimsAndStartsASeriesAtItsFirstUpdate)
{
    EXPECT_EQ(AIMING, State());
    EXPECT_FALSE(m_pTimer->GetIsRunning());
    LevelFrame();
    EXPECT_EQ(SHOOTING, State());
    EXPECT_TRUE(m_pTimer->GetIsRunning()) << "due at once, for the next frame";
    EXPECT_EQ(0u, Bullets());
}

// The enemy at the origin facing +x, the fighter placed around it; the series starts only for a
// fighter beyond the minimum distance inside the double cone.
TEST_F(SmallEnemy01ShootingTest, TheAimTestWantsTheFighterBeyondTheMinimumDistanceInsideTheDoubleCone)
{
    struct Case {
        const char* pName;
        float fDistance;
        float fDegrees;
        bool bStarts;
    };
    const Case aCases[] = {
        {"ahead", 0.5f, 0.0f, true},
        {"straight behind", 0.5f, 180.0f, true},
        {"at a right angle", 0.5f, 90.0f, false},
        {"at the other right angle", 0.5f, -90.0f, false},
        {"exactly at the minimum distance", 0.15f, 0.0f, false},
        {"just beyond the minimum distance", 0.151f, 0.0f, true},
        {"close inside the minimum distance", 0.05f, 0.0f, false},
        {"just inside the cone", 0.5f, 9.9f, true},
        {"just outside the cone", 0.5f, 10.1f, false},
        {"just inside the cone behind", 0.5f, 170.1f, true},
        {"just outside the cone behind", 0.5f, 169.9f, false},
    };
    for (const Case& c : aCases) {
        SCOPED_TRACE(c.pName);
        m_pMachine->Restart();
        ASSERT_EQ(AIMING, State());
        const float fRadians = c.fDegrees * 3.1415927f / 180.0f;
        MoveTo(m_pFighter, {c.fDistance * std::cos(fRadians), c.fDistance * std::sin(fRadians), 0.0f});
        LevelFrame();
        EXPECT_EQ(c.bStarts ? SHOOTING : AIMING, State());
    }
}

TEST_F(SmallEnemy01ShootingTest, TheConeThresholdIsTheCosineOfTheConeAngle)
{
    // With the default cone of 10 degrees a cosine of 0.98480775 is inside: the fighter stands
    // where the direction's cosine with the forward axis is just that.
    EXPECT_FLOAT_EQ(0.17453292f, m_pSmallCategory->GetFighterConeAngle());
    EXPECT_FLOAT_EQ(0.98480775f, std::cos(m_pSmallCategory->GetFighterConeAngle()));
    struct Case {
        float fConeDegrees;
        float fFighterDegrees;
        bool bStarts;
    };
    const Case aCases[] = {{30.0f, 29.0f, true}, {30.0f, 31.0f, false}, {30.0f, 149.0f, false},
                           {30.0f, 151.0f, true}, {90.0f, 89.0f, true}};
    for (const Case& c : aCases) {
        SCOPED_TRACE(c.fConeDegrees);
        SCOPED_TRACE(c.fFighterDegrees);
        m_pSmallCategory->SetFighterConeAngle(c.fConeDegrees * 3.1415927f / 180.0f);
        m_pMachine->Restart();
        const float fRadians = c.fFighterDegrees * 3.1415927f / 180.0f;
        MoveTo(m_pFighter, {0.5f * std::cos(fRadians), 0.5f * std::sin(fRadians), 0.0f});
        LevelFrame();
        EXPECT_EQ(c.bStarts ? SHOOTING : AIMING, State());
    }
}

TEST_F(SmallEnemy01ShootingTest, AnEnemyOffThePlaneNeverStartsASeries)
{
    Stand({0.0f, 0.0f, 0.5f}, 0.0f);
    MoveTo(m_pFighter, {0.5f, 0.0f, 0.5f});
    for (int i = 0; i < 5; ++i)
        LevelFrame();
    EXPECT_EQ(AIMING, State());
    EXPECT_EQ(0u, Bullets());
}

// Only the first entry of the plane's fighter list counts, whatever stands behind it; without
// one the enemy keeps aiming, quietly.
TEST_F(SmallEnemy01ShootingTest, OnlyTheFirstFighterIsLookedAt)
{
    auto* pSecond = Create<TFighterActor>();
    auto* pNode = Create<TSceneNode>();
    pNode->SetRoot(m_pApplication->GetSceneRoot());
    pNode->SetParent(m_pPlane->GetSceneNode());
    pNode->Initialize(false);
    pSecond->SetSceneElement(pNode);
    MoveTo(pSecond, {0.5f, 0.0f, 0.0f});
    MoveTo(m_pFighter, {0.0f, 0.5f, 0.0f});

    TReferenceList<TFighterActor>& aFighters = m_pPlane->GetFighterList();
    aFighters = {m_pFighter, pSecond};
    LevelFrame();
    EXPECT_EQ(AIMING, State()) << "fighter 1 in the cone does not count";

    aFighters = {nullptr, pSecond};
    LevelFrame();
    EXPECT_EQ(AIMING, State());

    aFighters.clear();
    LevelFrame();
    EXPECT_EQ(AIMING, State());

    aFighters = {pSecond, m_pFighter};
    LevelFrame();
    EXPECT_EQ(SHOOTING, State());
}

// What a run at the fixed step shows: the clock's time in each frame, in the frames that fired a
// volley and in those that went back to Aiming.
struct Trace {
    std::vector<float> aFrameTimes;
    std::vector<float> aVolleyTimes;
    std::vector<float> aAimingTimes;

    // A delay started in the frame at fFrom ends in the first frame whose clock time reaches
    // fFrom + fDelay.
    float FrameReaching(float fFrom, float fDelay) const
    {
        for (float fTime : aFrameTimes)
            if (fTime >= fFrom + fDelay)
                return fTime;
        return -1.0f;
    }
};

class SmallEnemy01PacingTest : public SmallEnemy01ShootingTest {
public:
    Trace Run(float fSeconds)
    {
        Trace trace;
        uint32_t nPrevious = State();
        for (int i = 0; i < static_cast<int>(fSeconds / STEP); ++i) {
            const size_t nBefore = Bullets();
            LevelFrame();
            trace.aFrameTimes.push_back(m_pClock->GetTotalTime());
            const size_t nFired = Bullets() - nBefore;
            EXPECT_TRUE(nFired == 0 || nFired == 4) << nFired << " bullets in one frame";
            if (nFired == 4)
                trace.aVolleyTimes.push_back(m_pClock->GetTotalTime());
            if (State() == AIMING && nPrevious != AIMING)
                trace.aAimingTimes.push_back(m_pClock->GetTotalTime());
            if (State() == AIMING || State() == WAITING) {
                EXPECT_EQ(0, m_pSmall->GetIntervalIndex()) << "at " << m_pClock->GetTotalTime();
            }
            nPrevious = State();
        }
        return trace;
    }
};

TEST_F(SmallEnemy01PacingTest, OneIntervalGivesOneVolleyInTheNextFrameThenWaitsAndAimsAgain)
{
    m_pSmallCategory->GetShootingIntervals() = {0.5f};
    LevelFrame();
    ASSERT_EQ(SHOOTING, State());
    const float fStart = m_pClock->GetTotalTime();
    LevelFrame();
    EXPECT_EQ(4u, Bullets()) << "the volley comes in the frame after the series started";
    EXPECT_EQ(WAITING, State());
    EXPECT_FLOAT_EQ(fStart + STEP, m_pClock->GetTotalTime());

    const Trace trace = Run(0.6f);
    ASSERT_FALSE(trace.aAimingTimes.empty());
    EXPECT_EQ(trace.FrameReaching(fStart + STEP, 0.5f), trace.aAimingTimes[0]);
    EXPECT_LT(trace.aAimingTimes[0], fStart + STEP + 0.5f + STEP);
    // The next series starts in the first frame of Aiming and fires one frame later.
    ASSERT_FALSE(trace.aVolleyTimes.empty());
    EXPECT_FLOAT_EQ(trace.aAimingTimes[0] + 2 * STEP, trace.aVolleyTimes[0]);
}

TEST_F(SmallEnemy01PacingTest, ThreeIntervalsGiveThreeVolleysTwoTenthsApartThenASecondsPause)
{
    m_pSmallCategory->GetShootingIntervals() = {0.2f, 0.2f, 1.0f};
    const Trace trace = Run(3.0f);
    ASSERT_GE(trace.aVolleyTimes.size(), 4u);
    ASSERT_GE(trace.aAimingTimes.size(), 1u);
    const std::vector<float>& t = trace.aVolleyTimes;
    EXPECT_FLOAT_EQ(2 * STEP, t[0]) << "aim in the first frame, fire in the second";
    EXPECT_EQ(trace.FrameReaching(t[0], 0.2f), t[1]);
    EXPECT_EQ(trace.FrameReaching(t[1], 0.2f), t[2]);
    EXPECT_EQ(trace.FrameReaching(t[2], 1.0f), trace.aAimingTimes[0]);
    EXPECT_FLOAT_EQ(trace.aAimingTimes[0] + 2 * STEP, t[3]) << "the next series";
}

TEST_F(SmallEnemy01PacingTest, AStartedSeriesRunsToItsEndWhateverTheFighterAndTheEnemyDo)
{
    m_pSmallCategory->GetShootingIntervals() = {0.2f, 0.2f, 1.0f};
    LevelFrame();
    ASSERT_EQ(SHOOTING, State());
    // Out of sight and off the plane from now on.
    MoveTo(m_pFighter, {0.0f, 0.5f, 0.0f});
    Stand({0.0f, 0.0f, 0.5f}, 0.0f);
    const Trace trace = Run(2.0f);
    EXPECT_EQ(3u, trace.aVolleyTimes.size());
    EXPECT_EQ(1u, trace.aAimingTimes.size());
    EXPECT_EQ(AIMING, State());
}

// Four bullets: from turret ends 0 to 3 moved by the enemy's local transform (a fifth end is not
// used), the first two along the forward axis flattened into the plane, the other two the opposite
// way, all with the enemy's velocity in the plane; under the plane's node and run by the level.
TEST_F(SmallEnemy01ShootingTest, AVolleyFiresFourStraightBulletsFromTheTurretEnds)
{
    LevelFrame();
    ASSERT_EQ(SHOOTING, State());
    // Before the volley the enemy turns its nose 45 degrees out of the plane, about its right
    // axis, and moves: its forward axis flattened is +x again, its velocity has a z part.
    TMatrix tilted;
    tilted.GetRight() = TVector3{0.0f, -1.0f, 0.0f};
    tilted.GetUp() = TVector3{-0.70710678f, 0.0f, 0.70710678f};
    tilted.GetAt() = TVector3{0.70710678f, 0.0f, 0.70710678f};
    tilted.GetPos() = TVector3{0.1f, 0.2f, 0.05f};
    m_pSmallEnemy->ResetLocalTransform(&tilted);
    m_pSmallEnemy->SetIsFirstFrame(false);
    m_pSmallEnemy->BeginFrame(STEP);
    tilted.GetPos() = TVector3{0.1f + 0.3f * STEP, 0.2f - 0.1f * STEP, 0.05f + 0.2f * STEP};
    m_pSmallEnemy->SetLocalTransform(&tilted);
    m_pSmallEnemy->TActor::UpdateSelf(STEP);
    const TVector3 vVelocity = m_pSmallEnemy->GetLocalVelocity();
    ASSERT_NEAR(0.2f, vVelocity.z, 1e-3f);

    const uint32_t nShotsBefore = GetGameEventSummary().GetCount(EGameEvent::EnemyShotFired);
    LevelFrame();
    const std::vector<TRecordedShot>& aShots = m_pStraightBullets->m_aShots;
    ASSERT_EQ(4u, aShots.size());
    EXPECT_EQ(nShotsBefore + 4, GetGameEventSummary().GetCount(EGameEvent::EnemyShotFired)) << "each bullet counted";
    const TVector3 vForward{1.0f, 0.0f, 0.0f};
    for (size_t i = 0; i < aShots.size(); ++i) {
        SCOPED_TRACE(i);
        const TRecordedShot& shot = aShots[i];
        const TVector3 vEnd = tilted.TransformPoint(m_pSmallCategory->GetTurretEnds()[i]);
        EXPECT_NEAR(vEnd.x, shot.Transform.GetPos().x, 1e-6f);
        EXPECT_NEAR(vEnd.y, shot.Transform.GetPos().y, 1e-6f);
        EXPECT_NEAR(vEnd.z, shot.Transform.GetPos().z, 1e-6f);
        EXPECT_FLOAT_EQ(tilted.GetAt().x, shot.Transform.GetAt().x);
        EXPECT_FLOAT_EQ(tilted.GetAt().z, shot.Transform.GetAt().z);
        EXPECT_FLOAT_EQ(tilted.GetUp().x, shot.Transform.GetUp().x);
        const float fSign = i < 2 ? 1.0f : -1.0f;
        EXPECT_NEAR(fSign * vForward.x, shot.Direction.x, 1e-6f);
        EXPECT_NEAR(0.0f, shot.Direction.y, 1e-6f);
        EXPECT_EQ(0.0f, shot.Direction.z);
        EXPECT_FLOAT_EQ(vVelocity.x, shot.BaseVelocity.x);
        EXPECT_FLOAT_EQ(vVelocity.y, shot.BaseVelocity.y);
        EXPECT_EQ(0.0f, shot.BaseVelocity.z);
        EXPECT_EQ(m_pPlane->GetSceneNode(), shot.pParentSceneElement);
        EXPECT_EQ(m_pLevel, shot.pParentActivity);
    }
}

TEST_F(SmallEnemy01ShootingTest, AHomingBulletCategoryIsRefusedAndFiresNothing)
{
    m_pSmall->SetBulletCategory(m_pBullets);
    LevelFrame();
    ASSERT_EQ(SHOOTING, State());
    TestSupport::ExpectAssertions expected;
    LevelFrame();
    EXPECT_TRUE(expected.Saw("pArgs != NULL")) << expected.Expressions();
    EXPECT_TRUE(m_pBullets->m_aShots.empty());
    EXPECT_EQ(WAITING, State()) << "the series goes on without bullets";
}

// A kind whose data its check refuses keeps aiming without a word, instead of indexing lists that
// are too short.
TEST_F(SmallEnemy01ShootingTest, AKindWithoutDelaysOrWithTooFewTurretsHoldsItsFire)
{
    m_pSmallCategory->GetShootingIntervals().clear();
    LevelFrame();
    EXPECT_EQ(AIMING, State());

    m_pSmallCategory->GetShootingIntervals() = {0.5f};
    m_pSmallCategory->GetTurretEnds().resize(3);
    LevelFrame();
    EXPECT_EQ(AIMING, State());
    EXPECT_EQ(0u, Bullets());
}

TEST_F(SmallEnemy01ShootingTest, TheTimerDrivesTheControllerOnlyThroughItsMark)
{
    EXPECT_FALSE(m_pSmall->ConsumeTimerElapsed());
    m_pTimer->Fire();
    EXPECT_TRUE(m_pSmall->GetIsTimerElapsed());
    EXPECT_TRUE(m_pSmall->ConsumeTimerElapsed());
    EXPECT_FALSE(m_pSmall->ConsumeTimerElapsed()) << "consumed once";
    // Entering Aiming clears a mark left over and takes the timer off the clock.
    m_pTimer->Start();
    m_pTimer->Fire();
    m_pTimer->Start();
    m_pMachine->Restart();
    EXPECT_FALSE(m_pSmall->GetIsTimerElapsed());
    EXPECT_FALSE(m_pTimer->GetIsRunning());
}

TEST_F(SmallEnemy01ShootingTest, InitialisationAssertsAnEmitterHangingRightUnderThePlane)
{
    const char* const pParent =
        "m_pEmitter->GetSceneElement()->GetParent() == TGameLevel::GetCurrent()->GetGamePlaneActor()->GetSceneNode()";
    {
        auto* pController = Create<TSmallEnemy01ShootingController>();
        pController->SetBulletCategory(m_pStraightBullets);
        TestSupport::ExpectAssertions expected;
        pController->Initialize(false);
        EXPECT_TRUE(expected.Saw("m_pEmitter != NULL")) << expected.Expressions();
    }
    {
        // Hung under the scene root instead of the plane's node.
        auto* pNode = Create<TSceneNode>();
        pNode->SetRoot(m_pApplication->GetSceneRoot());
        pNode->SetParent(m_pApplication->GetSceneRoot());
        pNode->Initialize(false);
        auto* pElsewhere = Create<TSmallEnemy01Actor>();
        pElsewhere->SetSceneElement(pNode);
        auto* pController = Create<TSmallEnemy01ShootingController>();
        pController->SetBulletCategory(m_pStraightBullets);
        pController->SetEmitter(pElsewhere);
        TestSupport::ExpectAssertions expected;
        pController->Initialize(true);
        EXPECT_TRUE(expected.Saw(pParent)) << expected.Expressions();
        EXPECT_EQ(1u, expected.Count());
    }
}

TEST_F(SmallEnemy01ShootingTest, ASpawnedControllerListensToItsTimerAndStoresItsStateInPackages)
{
    EXPECT_NE(nullptr, m_pSmall->m_OnTimerElapsed.Find(&m_pTimer->m_ElapsedEvent));
    m_pSmall->SetIntervalIndex(2);
    const std::string sWritten = WrittenProperties(m_pSmall);
    size_t nAt = sWritten.find("BulletCategory=");
    ASSERT_NE(std::string::npos, nAt);
    for (const char* pName : {"IntervalIndex=2", "Timer=REF:", "OnTimerElapsed\n", "TSmallEnemy01ShootingController.OnTimerElapsed",
                          "TTimer.ElapsedEvent"}) {
        SCOPED_TRACE(pName);
        const size_t nNext = sWritten.find(pName, nAt);
        ASSERT_NE(std::string::npos, nNext) << sWritten;
        nAt = nNext;
    }
    EXPECT_EQ(std::string::npos, sWritten.find("IsTimerElapsed"));
}

} // namespace
