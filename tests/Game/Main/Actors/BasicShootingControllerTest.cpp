// The basic shooting AI: when it fires, frame by frame, on and off the plane, close to the fighter
// and after the fighter's death; its delays drawn from the runtime's numbers; its start without a
// fighter; and a controller that a package alone makes.
#include "Game/Main/Actors/BasicShootingController.h"

#include "ShootingFixture.h"
#include "Platform/System/Random.h"
#include "Support/AssertionCapture.h"
#include "Support/DataDrive.h"
#include "TAV/ActivityFramework/StateMachine.h"
#include "TAV/Core/Cast.h"
#include "TAV/Core/Garbage.h"
#include "TAV/Xml/XmlArchive.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

using EPlace = ShootingTest::EPlace;

constexpr uint32_t FOR_FIGHTER = ID_BasicShootingController_StateWaitForFighter;
constexpr uint32_t FIRST_SHOT = ID_BasicShootingController_StateWaitForFirstShot;
constexpr uint32_t INTERVAL = ID_BasicShootingController_StateShootingInterval;

// One frame: where the enemy stands during it (or the fighter dies just before it), and what the
// controller shows afterwards.
struct Step {
    EPlace ePlace;
    float fFrameTime;
    uint32_t nState;
    size_t nShots;
    float fCurTime;
    bool bFighterDies = false;
};

// The two delays are given to the category before the controller starts. The test adds no random
// part, so the controller uses them exactly as written.
struct Scenario {
    const char* pName;
    float fFirstShotDelay;
    float fShotInterval;
    std::vector<Step> aSteps;
};

// gtest finds this by argument-dependent lookup and prints the scenario's name instead of the
// bytes of the struct.
void PrintTo(const Scenario& scenario, std::ostream* pStream) { *pStream << scenario.pName; }

// Each row follows from the one before it. In the first scenario 2.4 + 0.8 = 3.2 passes the delay
// of 3.0, so a shot is fired and 0.2 stays; later 1.0 + 0.8 = 1.8 passes the interval of 1.5 and
// leaves 0.3. With 4-second frames only one interval is taken off each time: 1.0 + 4.0 - 1.5 =
// 3.5, then 3.5 + 4.0 - 1.5 = 6.0. When the fighter dies the count is not cleared, it just stops.
const Scenario s_aScenarios[] = {
    {"the first shot comes once the delay is counted, then one each interval, the rest carried over",
     3.0f,
     1.5f,
     {
         // The first update finds the fighter and enters the first-shot wait at once; the count
         // begins with the next frame.
         {EPlace::ON_PLANE, 0.8f, FIRST_SHOT, 0, 0.0f},
         {EPlace::ON_PLANE, 0.8f, FIRST_SHOT, 0, 0.8f},
         {EPlace::ON_PLANE, 0.8f, FIRST_SHOT, 0, 1.6f},
         {EPlace::ON_PLANE, 0.8f, FIRST_SHOT, 0, 2.4f},
         {EPlace::ON_PLANE, 0.8f, INTERVAL, 1, 0.2f},
         {EPlace::ON_PLANE, 0.8f, INTERVAL, 1, 1.0f},
         {EPlace::ON_PLANE, 0.8f, INTERVAL, 2, 0.3f},
         {EPlace::ON_PLANE, 0.8f, INTERVAL, 2, 1.1f},
         {EPlace::ON_PLANE, 0.8f, INTERVAL, 3, 0.4f},
     }},
    {"a count that reaches the delay or the interval exactly fires",
     1.0f,
     0.5f,
     {
         {EPlace::ON_PLANE, 0.5f, FIRST_SHOT, 0, 0.0f},
         {EPlace::ON_PLANE, 0.5f, FIRST_SHOT, 0, 0.5f},
         {EPlace::ON_PLANE, 0.5f, INTERVAL, 1, 0.0f},
         {EPlace::ON_PLANE, 0.5f, INTERVAL, 2, 0.0f},
     }},
    {"off the plane the first count stands still; close to the fighter every count pauses",
     3.0f,
     1.5f,
     {
         {EPlace::ON_PLANE, 0.5f, FIRST_SHOT, 0, 0.0f},
         {EPlace::OFF_PLANE, 0.5f, FIRST_SHOT, 0, 0.0f},
         {EPlace::ON_PLANE, 1.0f, FIRST_SHOT, 0, 1.0f},
         {EPlace::TOO_CLOSE, 1.0f, FIRST_SHOT, 0, 1.0f},
         {EPlace::ON_PLANE, 2.0f, INTERVAL, 1, 0.0f},
         {EPlace::ON_PLANE, 1.0f, INTERVAL, 1, 1.0f},
         {EPlace::TOO_CLOSE, 1.0f, INTERVAL, 1, 1.0f},
         {EPlace::ON_PLANE, 0.25f, INTERVAL, 1, 1.25f},
     }},
    {"leaving the plane between shots starts the whole first-shot delay again",
     3.0f,
     1.5f,
     {
         {EPlace::ON_PLANE, 1.0f, FIRST_SHOT, 0, 0.0f},
         {EPlace::ON_PLANE, 3.0f, INTERVAL, 1, 0.0f},
         {EPlace::ON_PLANE, 1.0f, INTERVAL, 1, 1.0f},
         {EPlace::OFF_PLANE, 1.0f, FIRST_SHOT, 1, 0.0f},
         {EPlace::OFF_PLANE, 1.0f, FIRST_SHOT, 1, 0.0f},
         {EPlace::ON_PLANE, 2.0f, FIRST_SHOT, 1, 2.0f},
         {EPlace::ON_PLANE, 1.0f, INTERVAL, 2, 0.0f},
     }},
    {"an interval shorter than a frame fires once per frame and the surplus piles up",
     3.0f,
     1.5f,
     {
         {EPlace::ON_PLANE, 4.0f, FIRST_SHOT, 0, 0.0f},
         {EPlace::ON_PLANE, 4.0f, INTERVAL, 1, 1.0f},
         {EPlace::ON_PLANE, 4.0f, INTERVAL, 2, 3.5f},
         {EPlace::ON_PLANE, 4.0f, INTERVAL, 3, 6.0f},
     }},
    {"the fighter's death while waiting for the first shot sends it back to wait for a fighter, for good",
     3.0f,
     1.5f,
     {
         {EPlace::ON_PLANE, 1.0f, FIRST_SHOT, 0, 0.0f},
         {EPlace::ON_PLANE, 1.0f, FIRST_SHOT, 0, 1.0f},
         {EPlace::ON_PLANE, 1.0f, FOR_FIGHTER, 0, 1.0f, true},
         {EPlace::ON_PLANE, 5.0f, FOR_FIGHTER, 0, 1.0f},
     }},
    {"the fighter's death between shots sends it back to wait for a fighter",
     3.0f,
     1.5f,
     {
         {EPlace::ON_PLANE, 1.0f, FIRST_SHOT, 0, 0.0f},
         {EPlace::ON_PLANE, 3.5f, INTERVAL, 1, 0.5f},
         {EPlace::ON_PLANE, 1.0f, FOR_FIGHTER, 1, 0.5f, true},
         {EPlace::ON_PLANE, 5.0f, FOR_FIGHTER, 1, 0.5f},
     }},
};

using BasicShootingControllerTest = ShootingTest;

TEST_F(BasicShootingControllerTest, StartsWaitingForTheFighterWithTheCategorysDelaysAndTheFirstFighterAsTarget)
{
    // Set before Spawn, because the controller works out its delays once, when it starts.
    m_pEnemyCategory->SetFirstShotDelay(2.0f);
    m_pEnemyCategory->SetShotInterval(0.75f);
    auto* pController = Spawn<TBasicShootingController>();
    // No frame has run yet. The target is already known, but the state changes only with the first
    // update.
    EXPECT_EQ(FOR_FIGHTER, State());
    EXPECT_EQ(m_pFighter, pController->GetTarget());
    EXPECT_EQ(0.0f, pController->GetCurTime());
    EXPECT_EQ(2.0f, pController->GetRandomizedFirstShotDelay());
    EXPECT_EQ(0.75f, pController->GetRandomizedShotInterval());
    EXPECT_EQ(nullptr, pController->GetStateMachine()) << "only data names a state machine";
}

// ShootingTest is already a gtest fixture, so only the parameter interface is added to it.
class BasicShootingTableTest : public ShootingTest, public testing::WithParamInterface<Scenario> {};

TEST_P(BasicShootingTableTest, FollowsItsTransitionTable)
{
    const Scenario& scenario = GetParam();
    m_pEnemyCategory->SetFirstShotDelay(scenario.fFirstShotDelay);
    m_pEnemyCategory->SetShotInterval(scenario.fShotInterval);
    auto* pController = Spawn<TBasicShootingController>();
    int nFrame = 0;
    for (const Step& step : scenario.aSteps) {
        SCOPED_TRACE("frame " + std::to_string(++nFrame));
        if (step.bFighterDies) {
            // The fighter goes before the frame is run, so the update below already finds the
            // target null and falls back to waiting for a fighter.
            MarkAsGarbage(m_pFighter);
            TerminateGarbage();
            EXPECT_EQ(nullptr, pController->GetTarget()) << "dropped as the fighter died";
        }
        // The place has to be set first, since the frame decides by it whether to count, pause or
        // start over.
        Place(step.ePlace);
        Frame(step.fFrameTime);
        EXPECT_EQ(step.nState, State());
        EXPECT_EQ(step.nShots, m_pBullets->m_aShots.size());
        // Sums of steps such as 0.8 are not exact in float, hence the tolerance.
        EXPECT_NEAR(step.fCurTime, pController->GetCurTime(), 1e-5f);
    }
}

INSTANTIATE_TEST_SUITE_P(Scenarios, BasicShootingTableTest, testing::ValuesIn(s_aScenarios));

TEST_F(BasicShootingControllerTest, DrawsItsIntervalThenItsDelayFromTheRuntimesNumbers)
{
    // The category's own defaults: 3.0 s plus up to 0.5 s, then 1.5 s plus up to 0.5 s.
    m_pEnemyCategory->SetFirstShotDelayRand(0.5f);
    // Set after the delay's random part but drawn first: the checks below tie the interval to the
    // first number and the delay to the second.
    m_pEnemyCategory->SetShotIntervalRand(0.5f);
    for (unsigned int nSeed : {1u, 7u, 2024u}) {
        SCOPED_TRACE(nSeed);
        // Seeding, reading two numbers and seeding again lets the test know in advance what the
        // controller will draw. Any other draw between the second seeding and Spawn would break
        // this.
        Platform::SeedRand(nSeed);
        const int nFirst = Platform::Rand();
        const int nSecond = Platform::Rand();
        Platform::SeedRand(nSeed);
        // The bullet category is shared by all three seeds, so shots of the previous round must
        // go.
        m_pBullets->m_aShots.clear();
        auto* pController = Spawn<TBasicShootingController>();

        const float fInterval = pController->GetRandomizedShotInterval();
        const float fDelay = pController->GetRandomizedFirstShotDelay();
        // The draw keeps three digits of the number: 1234 gives 0.234, and so 1.5 + 0.5 * 0.234 =
        // 1.617 seconds. The fraction reaches at most 0.999, which is why the upper bounds below
        // are strict.
        EXPECT_FLOAT_EQ(1.5f + 0.5f * static_cast<float>((nFirst % 1000) / 1000.0), fInterval);
        EXPECT_FLOAT_EQ(3.0f + 0.5f * static_cast<float>((nSecond % 1000) / 1000.0), fDelay);
        EXPECT_GE(fDelay, 3.0f);
        EXPECT_LT(fDelay, 3.5f);
        EXPECT_GE(fInterval, 1.5f);
        EXPECT_LT(fInterval, 2.0f);

        // In steps of 10 ms: the first shot within a step of the delay, then one per interval.
        constexpr float STEP = 0.01f;
        // This frame only finds the fighter and enters the first-shot wait. Nothing is counted in
        // it, so fTime starts at 0 after it.
        Frame(STEP);
        std::vector<float> aShotTimes;
        float fTime = 0.0f;
        // Seven seconds are enough for two shots at the longest draws: the first comes before 3.5
        // s and the second less than 2 s later.
        while (fTime < 7.0f) {
            const size_t nBefore = m_pBullets->m_aShots.size();
            Frame(STEP);
            fTime += STEP;
            if (m_pBullets->m_aShots.size() != nBefore)
                aShotTimes.push_back(fTime);
        }
        ASSERT_GE(aShotTimes.size(), 2u);
        // A shot is noticed only at the end of its step, so it may seem up to one step late; the
        // extra 1e-3 covers the rounding of the summed times.
        EXPECT_NEAR(fDelay, aShotTimes[0], STEP + 1e-3f);
        // The surplus of each interval is carried over, so lateness does not add up and every gap
        // can be held to the same tolerance.
        for (size_t i = 1; i < aShotTimes.size(); ++i)
            EXPECT_NEAR(fInterval, aShotTimes[i] - aShotTimes[i - 1], STEP + 1e-3f) << "shot " << i;
    }
}

TEST_F(BasicShootingControllerTest, AnswersOnlyItsOwnStatesAndTheFirstEntry)
{
    auto* pController = Spawn<TBasicShootingController>();
    // Left as constructed, the info names no state of the controller, which stands for the global
    // state in the first check.
    TStateMachineInfo info;
    float fFrameTime = 0.5f;
    // The message carries a pointer to the frame time, so fFrameTime must outlive it.
    const TMessage update(MSG_Update, nullptr, nullptr, &fFrameTime);
    const TMessage exit(MSG_Exit, nullptr, nullptr);
    EXPECT_FALSE(pController->HandleStateEvent(m_pMachine, &info, &update)) << "the global state takes only entry";
    info.nCurrentState = StaticNameId("SomeoneElsesState");
    EXPECT_FALSE(pController->HandleStateEvent(m_pMachine, &info, &update));
    // The controller's own three states take even an exit message, while a state it does not know
    // leaves an update unanswered.
    for (uint32_t nState : {FOR_FIGHTER, FIRST_SHOT, INTERVAL}) {
        info.nCurrentState = nState;
        EXPECT_TRUE(pController->HandleStateEvent(m_pMachine, &info, &exit)) << nState;
    }
}

TEST_F(BasicShootingControllerTest, WithoutAFighterOrACategoryItAssertsAndWaits)
{
    // The controller takes its target from this list when it starts, so it has to be emptied
    // before Spawn.
    m_pPlane->GetFighterList().clear();
    TBasicShootingController* pController = nullptr;
    {
        // The inner scope ends this capture before the frames run and before the second capture is
        // made.
        TestSupport::ExpectAssertions assertions;
        pController = Spawn<TBasicShootingController>();
        EXPECT_EQ("m_pTarget != NULL", assertions.Expressions());
    }
    // Each frame is longer than the category's default delay of 3.0 s, so a controller that
    // counted without a target would have fired by now.
    Frame(5.0f);
    Frame(5.0f);
    EXPECT_EQ(FOR_FIGHTER, State());
    EXPECT_TRUE(m_pBullets->m_aShots.empty());
    // Given a target later, it starts counting.
    pController->SetTarget(m_pFighter);
    Frame(1.0f);
    EXPECT_EQ(FIRST_SHOT, State());

    // Nothing here has refilled the fighter list, yet the text expected below holds the category's
    // assertion alone and not the one about the target.
    m_pEnemy->SetEnemyCategory(nullptr);
    TestSupport::ExpectAssertions assertions;
    Spawn<TBasicShootingController>();
    EXPECT_EQ("pCategory != NULL", assertions.Expressions());
}

TEST_F(BasicShootingControllerTest, APackageAloneMakesAControllerThatKeepsItsValuesAndFires)
{
    // The package refers to these three by name, so they need their names before it is loaded.
    m_pEnemy->SetName("Enemy");
    m_pFighter->SetName("Fighter");
    m_pBullets->SetName("Bullets");
    TestSupport::DataDrive drive;
    // The names are the instances' own: the package binds none again.
    drive.WriteFile("Data/Shooting.xmp", std::string("<tavPackage ContextMask='0x00000002'>\n") + R"(
	<TBasicShootingController ID="$00000040">
		<Emitter>REF:Enemy</Emitter>
		<Target>REF:Fighter</Target>
		<StateMachine>REF:$00000041</StateMachine>
		<BulletCategory>REF:Bullets</BulletCategory>
		<CurTime>2.5</CurTime>
		<RandomizedShotInterval>1.25</RandomizedShotInterval>
		<RandomizedFirstShotDelay>2</RandomizedFirstShotDelay>
	</TBasicShootingController>
	<TStateMachine ID="$00000041"><ParentActivity>REF:$00000040</ParentActivity></TStateMachine>
</tavPackage>
)");
    // The generator is seeded again after one look ahead. If loading drew a number, the Rand call
    // below would return the second one instead of nFirst.
    Platform::SeedRand(5);
    const int nFirst = Platform::Rand();
    Platform::SeedRand(5);
    TXmlArchive archive;
    archive.LoadFromFile("Data\\Shooting.xmp", ELoadMode::LOAD_AUTO);
    // The package writes its ids in hexadecimal after a dollar sign, so $00000040 is found as
    // 0x40.
    auto* pController = Cast<TBasicShootingController>(TInstance::FindInstance(0x40));
    ASSERT_NE(nullptr, pController);
    EXPECT_EQ(nFirst, Platform::Rand()) << "a loaded controller draws nothing";
    EXPECT_EQ(2.5f, pController->GetCurTime());
    EXPECT_EQ(1.25f, pController->GetRandomizedShotInterval());
    EXPECT_EQ(2.0f, pController->GetRandomizedFirstShotDelay());
    EXPECT_EQ(m_pFighter, pController->GetTarget());

    // Spawn did not make this controller, so the fixture is given it and its state machine by hand
    // for Frame and State to work on.
    m_pController = pController;
    m_pMachine = pController->GetStateMachine();
    ASSERT_NE(nullptr, m_pMachine);
    // The first frame only enters the wait. The next one, 2.0 s, meets the loaded delay of 2 and
    // fires; the last, 1.25 s, meets the loaded interval and fires the second shot.
    Frame(1.0f);
    EXPECT_EQ(FIRST_SHOT, State());
    Frame(2.0f);
    EXPECT_EQ(INTERVAL, State());
    Frame(1.25f);
    EXPECT_EQ(2u, m_pBullets->m_aShots.size());

    // A target read from a package is watched as one set in code.
    MarkAsGarbage(m_pFighter);
    TerminateGarbage();
    EXPECT_EQ(nullptr, pController->GetTarget());
}

} // namespace
