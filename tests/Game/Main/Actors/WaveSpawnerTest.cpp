// The wave spawner: what starts a wave (the game plane's marker only, waves allowed by the first
// player's profile), the groups it spawns on the level clock with their indices, speeds and
// gaps, the running values after each group, a restart in the middle of a wave, and its check.
#include "Game/Main/Actors/WaveSpawner.h"

#include "Game/Engine/General/Timer.h"
#include "Game/Engine/Scene/SceneNode.h"
#include "Game/Main/Actors/GameData.h"
#include "Game/Main/Actors/GameLevel.h"
#include "Game/Main/Actors/GamePlaneActor.h"
#include "Game/Main/Actors/PickupSpawner.h"
#include "Game/Main/Actors/PlayerProfile.h"
#include "Game/Main/Application/Application.h"
#include "Game/Main/Application/GameEventLog.h"
#include "Game/Main/SceneElements/FlowMarker.h"
#include "Game/Main/SceneElements/FlowSplineTrigger.h"
#include "Game/Main/SceneElements/TriggerHandlerData.h"
#include "Support/AssertionCapture.h"
#include "TAV/ActivityFramework/ActivityFixture.h"
#include "TAV/Core/RawPtr.h"
#include "Support/UnsetRequired.h"
#include "WaveFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using WaveSpawnerTest = WaveTest;

void ExpectIndices(const std::vector<float>& aExpected, const std::vector<float>& aActual)
{
    // The size check guards the indexing below. Being an ASSERT in a helper, it leaves only this
    // function, and the calling test goes on.
    ASSERT_EQ(aExpected.size(), aActual.size());
    for (size_t i = 0; i < aExpected.size(); ++i)
        EXPECT_NEAR(aExpected[i], aActual[i], 1.0e-6f) << "enemy " << i;
}

TEST_F(WaveSpawnerTest, GroupsTakeTheirIndicesStepByStepWrappedKeepingOne)
{
    // Three groups of two: the parallel increment separates the enemies within a group, the serial
    // one the starts of successive groups. The groups start at 0.0, 0.5 and 1.0, and each second
    // enemy is 0.25 further on.
    m_pWave->SetSpawnCountSerial(3);
    m_pWave->SetSpawnCountParallel(2);
    m_pWave->SetInitialSplineIndex(0.0f);
    m_pWave->SetIncrementSplineIndexParallel(0.25f);
    m_pWave->SetIncrementSplineIndexSerial(0.5f);
    m_pWave->SetInitialSpawnInterval(1.0f);
    m_pWave->SetInitialSplineSpeed(0.05f);
    m_pWave->SetIncrementSplineSpeed(0.01f);
    Trigger();
    RunFor(5.0f);

    // 0.5 + 0.5 stays 1.0; 1.0 + 0.25 wraps to 0.25.
    ExpectIndices({0.0f, 0.25f, 0.5f, 0.75f, 1.0f, 0.25f}, Indices());
    const std::vector<TRecordedWaveSpawn>& aSpawns = m_pRecorder->m_aSpawns;
    ASSERT_EQ(6u, aSpawns.size());
    const float aSpeeds[] = {0.05f, 0.06f, 0.07f};
    for (size_t i = 0; i < aSpawns.size(); ++i) {
        SCOPED_TRACE(i);
        // Spawns are recorded group by group, two to a group, so i / 2 is the group's number:
        // records 2 and 3 belong to group 1 and share the speed 0.06.
        EXPECT_NEAR(aSpeeds[i / 2], aSpawns[i].fSplineSpeed, 1.0e-6f);
        EXPECT_EQ(m_pSpawner, aSpawns[i].pSpawner);
        EXPECT_EQ(m_pLevel, aSpawns[i].pParentActivity);
        EXPECT_EQ(m_pPlane->GetSceneElement(), aSpawns[i].pParentElement);
        EXPECT_EQ(nullptr, aSpawns[i].pPickupSpawner);
    }
    EXPECT_EQ(nullptr, m_pSpawner->GetTimer()) << "the wave is over";
    // The running values keep the state after the last group.
    EXPECT_NEAR(0.5f, m_pSpawner->GetCurrentSplineIndex(), 1.0e-6f);
    // The increments are applied after the last group too: the speed goes from 0.07 to 0.08, and
    // the index from 1.0 to 1.5, which wraps to 0.5.
    EXPECT_NEAR(0.08f, m_pSpawner->GetCurrentSplineSpeed(), 1.0e-6f);
}

TEST_F(WaveSpawnerTest, EachGroupIsReportedToTheGameEventLog)
{
    std::vector<const TInstance*> aSubjects;
    // The listener holds a reference to the local aSubjects, so the previous one has to be put
    // back before this test returns.
    FGameEventListener fnPrevious = SetGameEventListener([&](const TGameEvent& event) {
        if (event.eKind == EGameEvent::WaveGroupSpawned)
            aSubjects.push_back(event.pSubject);
    });
    m_pWave->SetSpawnCountSerial(2);
    m_pWave->SetSpawnCountParallel(3);
    Trigger();
    EXPECT_TRUE(aSubjects.empty()) << "a trigger spawns nothing yet";
    RunFor(2.0f);
    SetGameEventListener(fnPrevious);
    // There is one event for each group, not for each enemy: two groups of three give two entries,
    // both naming the spawner as subject.
    EXPECT_EQ((std::vector<const TInstance*>{m_pSpawner, m_pSpawner}), aSubjects);
}

TEST_F(WaveSpawnerTest, TheGapBeforeGroupRIsTheInitialIntervalPlusRIncrements)
{
    // The increment is already added before the second group, so the gaps are 1.5, 1.0, 0.5 and
    // 0.0 and the initial 2.0 itself is never waited. The groups come at 0.25, 1.75, 2.75, 3.25
    // and 3.5 seconds.
    m_pWave->SetSpawnCountSerial(5);
    m_pWave->SetInitialSpawnInterval(2.0f);
    m_pWave->SetIncrementSpawnInterval(-0.5f);
    Trigger();
    EXPECT_TRUE(m_pRecorder->m_aSpawns.empty()) << "the first group comes with the next update";
    RunFor(6.0f);

    const std::vector<TRecordedWaveSpawn>& aSpawns = m_pRecorder->m_aSpawns;
    ASSERT_EQ(5u, aSpawns.size());
    // Exact comparison works here because all these times are multiples of a quarter second, which
    // a float holds without rounding.
    EXPECT_EQ(0.25f, aSpawns[0].fTime);
    // A gap of 0.0 re-arms the timer as due at once: the last group comes with the next update.
    const float aGaps[] = {1.5f, 1.0f, 0.5f, 0.25f};
    for (size_t i = 1; i < aSpawns.size(); ++i)
        EXPECT_EQ(aGaps[i - 1], aSpawns[i].fTime - aSpawns[i - 1].fTime) << "before group " << i;
}

TEST_F(WaveSpawnerTest, NoGroupCountBelowOneStillGivesOneGroup)
{
    for (int32_t nSerial : {-3, 0, 1}) {
        SCOPED_TRACE(nSerial);
        // The recorder is shared by the three rounds, so it is emptied for the count below to be
        // this round's alone.
        m_pRecorder->m_aSpawns.clear();
        m_pWave->SetSpawnCountSerial(nSerial);
        Trigger();
        RunFor(3.0f);
        EXPECT_EQ(1u, m_pRecorder->m_aSpawns.size());
        EXPECT_EQ(nullptr, m_pSpawner->GetTimer());
    }
}

TEST_F(WaveSpawnerTest, GroupsWithoutEnemiesStillCountAndAdvance)
{
    // Both rounds use the same spawner and expect the same numbers, so the second also shows that
    // a trigger resets the running values: the index is 0.3 after the first group again, not 0.9.
    for (int32_t nParallel : {0, -2}) {
        SCOPED_TRACE(nParallel);
        m_pWave->SetSpawnCountSerial(2);
        m_pWave->SetSpawnCountParallel(nParallel);
        m_pWave->SetIncrementSplineIndexSerial(0.3f);
        m_pWave->SetIncrementSplineScale(TVector3{0.1f, 0.0f, 0.0f});
        Trigger();
        Step(0.25f);
        // A group is counted when its timer elapses, not by the enemies it made. With nothing
        // recorded, the timer and the running values are the only evidence that the first of the
        // two groups has passed.
        ASSERT_NE(nullptr, m_pSpawner->GetTimer()) << "re-armed for the second group";
        EXPECT_TRUE(m_pSpawner->GetTimer()->GetIsRunning());
        EXPECT_NEAR(0.3f, m_pSpawner->GetCurrentSplineIndex(), 1.0e-6f);
        EXPECT_NEAR(1.1f, m_pSpawner->GetCurrentSplineScale().x, 1.0e-6f);
        RunFor(1.0f);
        EXPECT_EQ(nullptr, m_pSpawner->GetTimer());
        EXPECT_NEAR(0.6f, m_pSpawner->GetCurrentSplineIndex(), 1.0e-6f);
        EXPECT_TRUE(m_pRecorder->m_aSpawns.empty());
    }
}

TEST_F(WaveSpawnerTest, TheScaleGrowsAfterEachGroupForTheWholeWave)
{
    m_pWave->SetSpawnCountSerial(3);
    m_pWave->SetInitialSplineScale(TVector3{2.0f, 1.0f, 0.5f});
    m_pWave->SetIncrementSplineScale(TVector3{0.1f, 0.0f, -0.25f});
    Trigger();
    EXPECT_EQ(2.0f, m_pSpawner->GetCurrentSplineScale().x) << "the trigger takes the initial scale";
    const float aX[] = {2.1f, 2.2f, 2.3f};
    // The scale is not held at zero: 0.5 falls by 0.25 after each group, to 0.25, 0.0 and then
    // -0.25.
    const float aZ[] = {0.25f, 0.0f, -0.25f};
    for (size_t nGroup = 0; nGroup < 3; ++nGroup) {
        SCOPED_TRACE(nGroup);
        const size_t nBefore = m_pRecorder->m_aSpawns.size();
        // Steps until the next group is recorded, so the scale is read right after that group,
        // however long the gap before it was.
        while (m_pRecorder->m_aSpawns.size() == nBefore)
            Step(0.25f);
        EXPECT_NEAR(aX[nGroup], m_pSpawner->GetCurrentSplineScale().x, 1.0e-6f);
        EXPECT_EQ(1.0f, m_pSpawner->GetCurrentSplineScale().y);
        EXPECT_NEAR(aZ[nGroup], m_pSpawner->GetCurrentSplineScale().z, 1.0e-6f);
    }
}

// The four running values as a trigger that changed nothing leaves them.
void ExpectUntouched(const TWaveSpawner* pSpawner)
{
    // These are the values of a spawner that no wave has started yet, so this check suits only one
    // that has not been triggered with success before.
    EXPECT_EQ(nullptr, pSpawner->GetTimer());
    EXPECT_EQ(0.0f, pSpawner->GetCurrentSpawnInterval());
    EXPECT_EQ(0.0f, pSpawner->GetCurrentSplineSpeed());
    EXPECT_EQ(1.0f, pSpawner->GetCurrentSplineScale().x);
    EXPECT_EQ(0.0f, pSpawner->GetCurrentSplineIndex());
}

TEST_F(WaveSpawnerTest, OnlyTheGamePlanesMarkerStartsAWave)
{
    // The index is set away from 0.0, the untouched value, so that a refused trigger can be told
    // from one that took over the wave's initial values.
    m_pWave->SetInitialSplineIndex(0.4f);
    Trigger(m_pOtherMarker);
    ExpectUntouched(m_pSpawner);
    RunFor(1.0f);
    EXPECT_TRUE(m_pRecorder->m_aSpawns.empty());

    Trigger(m_pPlaneMarker);
    EXPECT_EQ(0.4f, m_pSpawner->GetCurrentSplineIndex());
    // The interval was not set by this test: 0.5 is the wave category's own default, which the
    // trigger copies as it stands.
    EXPECT_EQ(0.5f, m_pSpawner->GetCurrentSpawnInterval());
    ASSERT_NE(nullptr, m_pSpawner->GetTimer());
    EXPECT_EQ(m_pLevel->GetLevelClock(), m_pSpawner->GetTimer()->GetClock());
    RunFor(1.0f);
    EXPECT_EQ(1u, m_pRecorder->m_aSpawns.size());
}

TEST_F(WaveSpawnerTest, TheFirstCurrentProfileCanTurnWavesOff)
{
    struct Case {
        const char* pName;
        bool bGameData;
        std::vector<bool> aTurnOffWaves; // one current profile per entry
        bool bStarts;
    };
    // The two-player cases are mirror images, so only a check of the first entry gives both
    // results: {false, true} starts a wave and {true, false} does not.
    const Case aCases[] = {
        {"no game data", false, {}, true},
        {"no current player", true, {}, true},
        {"first player allows waves", true, {false, true}, true},
        {"first player turns them off", true, {true, false}, false},
    };
    for (const Case& c : aCases) {
        SCOPED_TRACE(c.pName);
        auto* pGameData = Create<TGameData>();
        for (bool bTurnOff : c.aTurnOffWaves) {
            auto* pProfile = Create<TPlayerProfile>();
            pProfile->SetTurnOffWaves(bTurnOff);
            pGameData->GetCurPlayerProfileList().push_back(pProfile);
        }
        m_pApplication->SetGameData(c.bGameData ? pGameData : nullptr);
        // Each case gets its own spawner, since ExpectUntouched needs one whose running values no
        // earlier case has changed. The fixture's spawner hears the same trigger, but nothing here
        // looks at it.
        auto* pSpawner = Create<TWaveSpawner>();
        pSpawner->SetWaveCategory(m_pWave);
        pSpawner->Initialize(false);
        pSpawner->m_OnStart.Subscribe(&m_pTrigger->m_TriggerEvent);
        Trigger();
        if (c.bStarts)
            EXPECT_NE(nullptr, pSpawner->GetTimer());
        else
            ExpectUntouched(pSpawner);
        // The trigger outlives the case, so this spawner is taken off its event before the next
        // case fires it.
        pSpawner->m_OnStart.UnsubscribeAll();
    }
}

TEST_F(WaveSpawnerTest, ASecondTriggerRestartsTheWaveAndTheOldTimerNeverElapsesAgain)
{
    m_pWave->SetSpawnCountSerial(3);
    m_pWave->SetInitialSpawnInterval(1.0f);
    m_pWave->SetInitialSplineIndex(0.1f);
    m_pWave->SetIncrementSplineIndexSerial(0.2f);
    Trigger();
    Step(0.25f);
    ASSERT_EQ(1u, m_pRecorder->m_aSpawns.size());
    // The raw pointer watches the timer without keeping it alive: GetLivePtr gives null once the
    // timer is gone, while GetPtr still gives the address for comparing.
    TRawPtr<TTimer> pOldTimer(m_pSpawner->GetTimer());
    ASSERT_TRUE(pOldTimer.GetLivePtr() != nullptr);
    // The first group came at 0.25 and the gap is 1.0, so the second would be due at 1.25. The
    // steps below bring the clock to 1.0 before the second trigger, and the next step lands
    // exactly on that time.
    EXPECT_EQ(1.25f, pOldTimer.GetLivePtr()->GetSchedule());

    RunFor(0.75f);
    Trigger();
    EXPECT_EQ(0.1f, m_pSpawner->GetCurrentSplineIndex()) << "back to the initial values";
    // The addresses are compared before the next step, while the old timer still exists, so the
    // new one cannot have been given the same memory.
    EXPECT_NE(pOldTimer.GetPtr(), m_pSpawner->GetTimer());
    // The old timer still waits on the clock, due in this very update: it must spawn nothing.
    Step(0.25f);
    EXPECT_EQ(nullptr, pOldTimer.GetLivePtr()) << "the old timer left with the frame's garbage";
    RunFor(10.0f);
    // One group of the first wave, then the three groups of the restarted one from the start.
    ExpectIndices({0.1f, 0.1f, 0.3f, 0.5f}, Indices());
    EXPECT_EQ(1.25f, m_pRecorder->m_aSpawns[1].fTime) << "one update after the second trigger";
}

TEST_F(WaveSpawnerTest, EnemiesHangUnderTheGamePlaneWithTheWavesPickupSpawner)
{
    EXPECT_EQ(m_pPlane->GetSceneNode(), m_pSpawner->GetSpawnedParent()) << "filled when the data left it out";

    // SpawnedParent is set to a node other than the plane's. Initialize keeps it, yet the spawn
    // record below still names the plane's scene element as the parent.
    auto* pOtherNode = MakeNode(m_pRoot, m_pRoot);
    auto* pPickups = Create<TPickupSpawner>();
    auto* pSpawner = Create<TWaveSpawner>();
    pSpawner->SetWaveCategory(m_pWave);
    pSpawner->SetSpawnedParent(pOtherNode);
    pSpawner->SetPickupSpawner(pPickups);
    pSpawner->Initialize(false);
    EXPECT_EQ(pOtherNode, pSpawner->GetSpawnedParent());
    pSpawner->m_OnStart.Subscribe(&m_pTrigger->m_TriggerEvent);
    // Both spawners share the wave category and so the recorder. Without this the trigger would
    // start both, and two spawns would be recorded instead of one.
    m_pSpawner->m_OnStart.UnsubscribeAll();
    Trigger();
    Step(0.25f);
    ASSERT_EQ(1u, m_pRecorder->m_aSpawns.size());
    EXPECT_EQ(m_pPlane->GetSceneElement(), m_pRecorder->m_aSpawns[0].pParentElement);
    EXPECT_EQ(pPickups, m_pRecorder->m_aSpawns[0].pPickupSpawner);
    EXPECT_EQ(pSpawner, m_pRecorder->m_aSpawns[0].pSpawner);
}

TEST_F(WaveSpawnerTest, MissingPiecesAreReportedAndNothingStarts)
{
    auto* pSpawner = Create<TWaveSpawner>();
    EXPECT_EQ("WaveCategory", TestSupport::UnsetRequired(pSpawner));

    TTriggerHandlerData noMarker{m_pTrigger, nullptr, nullptr};
    TTriggerHandlerData planeMarker{m_pTrigger, m_pPlaneMarker, nullptr};
    struct Case {
        TTriggerHandlerData* pData;
        const char* pExpression;
    };
    // Each case gets one check further than the one before: no data, data without a marker, then
    // the right marker but no wave category. OnStart is called directly, as the trigger's event
    // would supply complete data.
    const Case aCases[] = {
        {nullptr, "pTriggerHandlerData != NULL"},
        {&noMarker, "pTriggerHandlerData -> m_pFlowMarker != NULL"},
        {&planeMarker, "m_pWaveCategory != NULL"},
    };
    for (const Case& c : aCases) {
        SCOPED_TRACE(c.pExpression);
        TestSupport::ExpectAssertions expected;
        pSpawner->OnStart(c.pData);
        // Exactly one assertion means that OnStart stops at the first missing piece and does not
        // go on to the later checks.
        ASSERT_EQ(1u, expected.Count()) << expected.Expressions();
        EXPECT_EQ(c.pExpression, expected.Captured()[0].sExpression);
        ExpectUntouched(pSpawner);
    }
    // Read from a package, whose load named the missing category at its line, it says no more.
    pSpawner->Initialize(true);
    TestSupport::ExpectAssertions expected;
    pSpawner->OnStart(&planeMarker);
    EXPECT_EQ("", expected.Expressions());
    ExpectUntouched(pSpawner);
}

// The wave ends at its first group. A wave category read from a package named the gap at its
// line as it loaded; only one made in code is reported here.
TEST_F(WaveSpawnerTest, AWaveWithoutEnemyCategoryEndsAtItsFirstGroup)
{
    // With three groups asked for, the timer would be armed again after the first one, so a null
    // timer after a single step shows that the wave was cut short.
    m_pWave->SetSpawnCountSerial(3);
    TWaveEnemyCategory* pEnemies = m_pWave->GetEnemyCategory();
    for (const bool bReadFromPackage : {false, true}) {
        SCOPED_TRACE(bReadFromPackage ? "read from a package" : "made in code");
        m_pWave->SetEnemyCategory(pEnemies);
        m_pWave->Initialize(bReadFromPackage);
        Trigger();
        // The category is taken away only after the trigger, so the wave starts normally and meets
        // the gap when its first group is due. The next round puts it back from pEnemies.
        m_pWave->SetEnemyCategory(nullptr);
        {
            // The inner block limits the capture to this one step, the only place where the
            // missing category may be reported.
            TestSupport::ExpectAssertions expected;
            Step(0.25f);
            EXPECT_EQ(bReadFromPackage ? "" : "pEnemyCategory != NULL", expected.Expressions());
        }
        EXPECT_EQ(nullptr, m_pSpawner->GetTimer()) << "the wave ended";
        RunFor(3.0f);
        EXPECT_TRUE(m_pRecorder->m_aSpawns.empty());
    }
}

TEST_F(WaveSpawnerTest, PackagesCarryTheTenMembersInOrder)
{
    // A started wave gives the spawner a timer and running values of its own before its properties
    // are written.
    Trigger();
    const std::string sWritten = WrittenProperties(m_pSpawner);
    size_t nAt = 0;
    for (const char* pName : {"WaveCategory=", "Timer=", "CurrentSpawnInterval=", "CurrentSplineSpeed=",
                              "CurrentSplineScale=", "CurrentSplineIndex=", "SpawnedParent=", "PickupSpawner=",
                              "OnSpawnCountElapsed", "OnStart"}) {
        SCOPED_TRACE(pName);
        // Each search begins where the previous name was found, so a name written too early is
        // missed and the check fails. Other text between the names does no harm.
        const size_t nNext = sWritten.find(pName, nAt);
        ASSERT_NE(std::string::npos, nNext) << sWritten;
        nAt = nNext;
    }
}

} // namespace
