// The small enemy 01 kind: what its check refuses, what packages carry, and the spawn of a small
// enemy for a wave spawner: its own actor, controller and timer, how they are wired, in which
// order the timer and the controller start, and the timer's end with its enemy.
#include "Game/Main/Actors/SmallEnemy01Category.h"

#include "EnemyFixture.h"
#include "Game/Engine/General/Clock.h"
#include "Game/Engine/General/Timer.h"
#include "Game/Main/Actors/FighterActor.h"
#include "Game/Main/Actors/GameLevel.h"
#include "Game/Main/Actors/GamePlaneActor.h"
#include "Game/Main/Actors/SmallEnemy01Actor.h"
#include "Game/Main/Actors/SmallEnemy01ShootingController.h"
#include "Game/Main/Actors/SmallEnemy01SpawnArgs.h"
#include "Game/Main/Actors/StraightBulletCategory.h"
#include "Game/Main/Actors/WaveCategory.h"
#include "Game/Main/Actors/WaveSpawner.h"
#include "Support/AssertionCapture.h"
#include "Support/RecordingReporter.h"
#include "TAV/ActivityFramework/ActivityFixture.h"
#include "TAV/ActivityFramework/StateMachine.h"
#include "TAV/Core/Cast.h"
#include "TAV/Core/Garbage.h"
#include "TAV/Core/InstanceHook.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using TestSupport::ArchiveNode;

// A small enemy 01 kind firing straight bullets in series [0.2, 0.2, 1.0] from four turrets, and
// a wave spawner of a wave without splines to spawn it for (its enemies keep still).
class SmallEnemy01CategoryTest : public EnemyTest {
protected:
    void SetUp() override
    {
        EnemyTest::SetUp();
        m_pStraightBullets = Create<TStraightBulletCategory>();
        m_pStraightBullets->Initialize(false);
        m_pSmallCategory = MakeCategory<TSmallEnemy01Category>();
        m_pSmallCategory->SetBulletCategory(m_pStraightBullets);
        m_pSmallCategory->GetShootingIntervals() = {0.2f, 0.2f, 1.0f};
        m_pSmallCategory->GetTurretEnds() = {
            {-0.018f, 0.0f, 0.04f}, {0.018f, 0.0f, 0.04f}, {-0.018f, 0.0f, -0.04f}, {0.018f, 0.0f, -0.04f}};

        m_pWave = Create<TWaveCategory>();
        m_pSpawner = Create<TWaveSpawner>();
        m_pSpawner->SetWaveCategory(m_pWave);
        m_pSmallArgs.reset(static_cast<TSmallEnemy01SpawnArgs*>(m_pSmallCategory->CreateSpawnArgs()));
        m_pSmallArgs->in_pParentElement = m_pPlane->GetSceneElement();
        m_pSmallArgs->in_pParentActivity = m_pLevel;
        m_pSmallArgs->in_pSpawner = m_pSpawner;
        m_pSmallArgs->in_fSplineSpeed = 0.05f;
        m_pSmallArgs->in_fSplineIndex = 0.3f;
    }

    // The spawn's steps with the record, its enemy put in beforehand and already given its spawner:
    // a wave enemy needs its spawner as it initialises, and the category keeps an enemy it finds.
    TSmallEnemy01Actor* SpawnSmall()
    {
        m_pSmallArgs->Reset();
        auto* pEnemy = Cast<TSmallEnemy01Actor>(TSmallEnemy01Actor::GetFactory()->CreateInstance(0));
        pEnemy->SetSpawner(m_pSpawner);
        m_pSmallArgs->out_pInstance = pEnemy;
        m_pSmallCategory->PrepareInstance(*m_pSmallArgs);
        m_pSmallCategory->SetUpInstance(*m_pSmallArgs);
        m_pSmallCategory->InitializeInstance(*m_pSmallArgs);
        return Cast<TSmallEnemy01Actor>(m_pSmallArgs->out_pInstance);
    }

    // A fresh small enemy at the plane's origin, facing the fighter 0.5 ahead, after its first
    // frame.
    TSmallEnemy01Actor* SpawnAndRunOneFrameFacingTheFighter()
    {
        TSmallEnemy01Actor* pEnemy = SpawnSmall();
        if (pEnemy == nullptr)
            return nullptr;
        MoveTo(pEnemy, {0.0f, 0.0f, 0.0f});
        MoveTo(m_pFighter, {0.0f, 0.0f, 0.5f});
        Frame(pEnemy, 1.0f / 60.0f);
        return pEnemy;
    }

    TStraightBulletCategory* m_pStraightBullets = nullptr;
    TSmallEnemy01Category* m_pSmallCategory = nullptr;
    TWaveCategory* m_pWave = nullptr;
    TWaveSpawner* m_pSpawner = nullptr;
    std::unique_ptr<TSmallEnemy01SpawnArgs> m_pSmallArgs;
};

// Remembers the order in which the instances it watches are initialised.
class WatchedInitialisations final : public TInstanceHook {
public:
    explicit WatchedInitialisations(std::vector<const TInstance*> aWatched)
        : TInstanceHook(0), m_aWatched(std::move(aWatched))
    {
        Register();
    }
    ~WatchedInitialisations() override { Unregister(); }
    void OnInitialize(TInstance* pInstance) override
    {
        for (const TInstance* pWatched : m_aWatched)
            if (pWatched == pInstance)
                m_aOrder.push_back(pInstance);
    }
    void OnDestroy(TInstance*) override {}

    std::vector<const TInstance*> m_aWatched;
    std::vector<const TInstance*> m_aOrder;
};

TEST_F(SmallEnemy01CategoryTest, TheCheckRefusesNoDelaysTooFewTurretsAndBulletsThatAreNotStraight)
{
    struct Case {
        const char* pName;
        size_t nIntervals;
        size_t nTurrets;
        bool bStraight;
        std::vector<std::string> aConditions;
    };
    const Case aCases[] = {
        {"all usable", 1, 4, true, {}},
        {"a fifth turret is more than needed", 3, 5, true, {}},
        {"no delays", 0, 4, true, {": ShootingIntervals lists no interval"}},
        {"three turrets", 1, 3, true, {": TurretEnds lists fewer than 4 turret ends"}},
        {"homing bullets", 1, 4, false, {": BulletCategory must be a TStraightBulletCategory"}},
        {"nothing usable",
         0,
         0,
         false,
         {": ShootingIntervals lists no interval", ": TurretEnds lists fewer than 4 turret ends",
          ": BulletCategory must be a TStraightBulletCategory"}},
    };
    for (const Case& c : aCases) {
        SCOPED_TRACE(c.pName);
        m_pSmallCategory->GetShootingIntervals().assign(c.nIntervals, 0.5f);
        m_pSmallCategory->GetTurretEnds().assign(c.nTurrets, TVector3{0.0f, 0.0f, 0.0f});
        m_pSmallCategory->SetBulletCategory(c.bStraight ? static_cast<TBulletCategory*>(m_pStraightBullets)
                                                        : m_pEnemyBullets);
        TestSupport::RecordingReporter reporter;
        m_pSmallCategory->Check(&reporter);
        ASSERT_EQ(c.aConditions.size(), reporter.m_aErrors.size()) << reporter.Joined();
        for (size_t i = 0; i < c.aConditions.size(); ++i)
            EXPECT_NE(std::string::npos, reporter.m_aErrors[i].find(c.aConditions[i])) << reporter.m_aErrors[i];
    }
}

TEST_F(SmallEnemy01CategoryTest, PackagesCarryTheDelaysTheTurretEndsAndTheConeInDegrees)
{
    auto* pCategory = Create<TSmallEnemy01Category>();
    EXPECT_TRUE(pCategory->GetShootingIntervals().empty());
    EXPECT_TRUE(pCategory->GetTurretEnds().empty());
    EXPECT_FLOAT_EQ(0.17453292f, pCategory->GetFighterConeAngle());

    const std::vector<std::string> aErrors = ReadProperties(
        pCategory,
        {ArchiveNode::Value("Health", "3"),
         ArchiveNode::Group("ShootingIntervals", {ArchiveNode::Value("Interval", "0.25"), ArchiveNode::Value("Interval", "1.5")}),
         ArchiveNode::Group("TurretEnds", {ArchiveNode::Value("Pos", "1 2 3"), ArchiveNode::Value("Pos", "-1 0 0.5")}),
         ArchiveNode::Value("FighterConeAngle", "30")});
    EXPECT_TRUE(aErrors.empty()) << (aErrors.empty() ? "" : aErrors[0]);
    EXPECT_EQ(3.0f, pCategory->GetHealth());
    EXPECT_EQ((std::vector<float>{0.25f, 1.5f}), pCategory->GetShootingIntervals());
    ASSERT_EQ(2u, pCategory->GetTurretEnds().size());
    EXPECT_EQ(2.0f, pCategory->GetTurretEnds()[0].y);
    EXPECT_EQ(0.5f, pCategory->GetTurretEnds()[1].z);
    EXPECT_FLOAT_EQ(30.0f * 3.1415927f / 180.0f, pCategory->GetFighterConeAngle());

    // Written after the enemy kind's own, in declaration order, the cone in degrees again.
    const std::string sWritten = WrittenProperties(pCategory);
    size_t nAt = sWritten.find("ShotIntervalRand=");
    ASSERT_NE(std::string::npos, nAt);
    for (const char* pText : {"ShootingIntervals", "Interval=0.25", "Interval=1.5", "TurretEnds", "Pos=1  2  3",
                              "Pos=-1  0  0.5", "FighterConeAngle=30"}) {
        SCOPED_TRACE(pText);
        const size_t nNext = sWritten.find(pText, nAt);
        ASSERT_NE(std::string::npos, nNext) << sWritten;
        nAt = nNext;
    }
}

TEST_F(SmallEnemy01CategoryTest, ASpawnMakesTheSmallEnemyWithItsControllerAndATimerOnTheLevelClock)
{
    TSmallEnemy01Actor* pEnemy = SpawnSmall();
    ASSERT_NE(nullptr, pEnemy);
    const TSmallEnemy01SpawnArgs& args = *m_pSmallArgs;
    auto* pController = Cast<TSmallEnemy01ShootingController>(args.out_pShootingController);
    TTimer* pTimer = args.out_pTimer;
    ASSERT_NE(nullptr, pController);
    ASSERT_NE(nullptr, pTimer);

    // The enemy: of this kind, hanging right under the plane's node.
    EXPECT_EQ(m_pSmallCategory, pEnemy->GetEnemyCategory());
    EXPECT_EQ(m_pPlane->GetSceneNode(), pEnemy->GetSceneElement()->GetParent());

    // The controller: the enemy's, owning the timer, its own receiver, listening to the timer.
    EXPECT_EQ(pController, pEnemy->GetShootingController());
    EXPECT_EQ(pEnemy, pController->GetEmitter());
    EXPECT_EQ(m_pStraightBullets, pController->GetBulletCategory());
    EXPECT_EQ(pTimer, pController->GetTimer());
    EXPECT_EQ(OWNERSHIP_Owned, pTimer->GetOwnership());
    EXPECT_EQ(pController->GetReceiverInterface(), pController->GetMessageReceiver());
    EXPECT_NE(nullptr, pController->m_OnTimerElapsed.Find(&pTimer->m_ElapsedEvent));
    EXPECT_EQ(m_pLevel->GetLevelClock(), pTimer->GetClock());
    EXPECT_FALSE(pTimer->GetIsRunning());

    // Its machine has entered Aiming; the kind's first-shot delays play no part.
    auto* pMachine = Cast<TStateMachine>(args.out_pStateMachine);
    ASSERT_NE(nullptr, pMachine);
    EXPECT_EQ(ID_STATE_SmallEnemy01_Aiming, pMachine->GetStateMachineInfo().nCurrentState);
    EXPECT_EQ(0, pController->GetIntervalIndex());
}

TEST_F(SmallEnemy01CategoryTest, TheTimerIsInitialisedBeforeTheControllerAndTheControllerBeforeTheEnemy)
{
    auto* pEnemy = Cast<TSmallEnemy01Actor>(TSmallEnemy01Actor::GetFactory()->CreateInstance(0));
    pEnemy->SetSpawner(m_pSpawner);
    m_pSmallArgs->out_pInstance = pEnemy;
    m_pSmallCategory->PrepareInstance(*m_pSmallArgs);
    m_pSmallCategory->SetUpInstance(*m_pSmallArgs);
    WatchedInitialisations watched(
        {m_pSmallArgs->out_pTimer, m_pSmallArgs->out_pShootingController, m_pSmallArgs->out_pInstance});
    m_pSmallCategory->InitializeInstance(*m_pSmallArgs);
    EXPECT_EQ(watched.m_aWatched, watched.m_aOrder);
}

// A freshly spawned small enemy aims in its first update and may start a series at once.
TEST_F(SmallEnemy01CategoryTest, AFreshSmallEnemyStartsASeriesInItsFirstUpdateWhenTheFighterIsInSight)
{
    ASSERT_NE(nullptr, SpawnAndRunOneFrameFacingTheFighter());
    EXPECT_EQ(ID_STATE_SmallEnemy01_Shooting,
              Cast<TStateMachine>(m_pSmallArgs->out_pStateMachine)->GetStateMachineInfo().nCurrentState);
}

TEST_F(SmallEnemy01CategoryTest, OneRecordServesSeveralSpawnsEachWithItsOwnTimer)
{
    TSmallEnemy01Actor* pFirst = SpawnSmall();
    TTimer* pFirstTimer = m_pSmallArgs->out_pTimer;
    TSmallEnemy01Actor* pSecond = SpawnSmall();
    TTimer* pSecondTimer = m_pSmallArgs->out_pTimer;
    ASSERT_NE(nullptr, pFirst);
    ASSERT_NE(nullptr, pSecond);
    EXPECT_NE(pFirst, pSecond);
    ASSERT_NE(nullptr, pSecondTimer);
    EXPECT_NE(pFirstTimer, pSecondTimer);

    m_pSmallArgs->Reset();
    EXPECT_EQ(nullptr, m_pSmallArgs->out_pTimer);
    EXPECT_EQ(nullptr, m_pSmallArgs->out_pShootingController);
    EXPECT_EQ(m_pSpawner, m_pSmallArgs->in_pSpawner);
    EXPECT_EQ(m_pLevel, m_pSmallArgs->in_pParentActivity);
}

TEST_F(SmallEnemy01CategoryTest, ARecordOfAnotherKindIsRefusedAndMakesNothing)
{
    TWaveEnemySpawnArgs waveArgs;
    waveArgs.in_pParentElement = m_pPlane->GetSceneElement();
    waveArgs.in_pParentActivity = m_pLevel;
    waveArgs.in_pSpawner = m_pSpawner;
    TestSupport::ExpectAssertions expected;
    EXPECT_EQ(nullptr, m_pSmallCategory->Spawn(waveArgs));
    EXPECT_TRUE(expected.Saw("pArgs != NULL")) << expected.Expressions();
    EXPECT_EQ(nullptr, waveArgs.out_pShootingController);
}

// The timer belongs to the controller: when the enemy goes, it goes too, and leaves the clock.
TEST_F(SmallEnemy01CategoryTest, TheTimerEndsWithItsEnemyAndLeavesTheLevelClock)
{
    TSmallEnemy01Actor* pEnemy = SpawnAndRunOneFrameFacingTheFighter();
    ASSERT_NE(nullptr, pEnemy);
    TTimer* pTimer = m_pSmallArgs->out_pTimer;
    ASSERT_TRUE(pTimer->GetIsRunning()) << "the series waits for its first volley";
    TClock* pClock = m_pLevel->GetLevelClock();
    MarkAsGarbage(pEnemy);
    TerminateGarbage();
    TerminateGarbage();
    EXPECT_TRUE(pClock->GetTimers().IsEmpty());
    pClock->FireDueTimers();
}

} // namespace
