// The game event log: the lines it prints and what its listener receives, for the enemy's hits
// and explosion as play reports them.
#include "Game/Main/Application/GameEventLog.h"

#include "../Actors/EnemyFixture.h"
#include "Game/Engine/General/Timer.h"
#include "Game/Main/Actors/GamePlaneActor.h"
#include "Support/AssertionCapture.h"
#include "Support/DebugOutputCapture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Keeps what the listener receives while it lives, then puts the former listener back.
class RecordedEvents {
public:
    RecordedEvents()
        : m_fnPrevious(SetGameEventListener([this](const TGameEvent& event) { m_aEvents.push_back(event); }))
    {
    }
    ~RecordedEvents() { SetGameEventListener(std::move(m_fnPrevious)); }

    std::vector<TGameEvent> m_aEvents;

private:
    FGameEventListener m_fnPrevious;
};

using GameEventLogTest = EnemyTest;

// The plane stands away from the world's origin, so that a place in its frame differs from the
// same place in the world.
TEST_F(GameEventLogTest, AnEnemysHitsAndExplosionAreToldWithItsPlaceInThePlanesFrame)
{
    MoveTo(m_pPlane, {10.0f, 2.0f, -5.0f});
    m_pCategory->SetHealth(2.0f);
    TEnemyActor* pEnemy = Spawn({0.1f, -0.05f, 1.5f});
    TEnemyActor* pHitter = Spawn();
    pHitter->SetImpact(1.0f);

    TestSupport::DebugOutputCapture output;
    RecordedEvents recorded;
    pEnemy->OnHit(pHitter);
    pEnemy->OnHit(pHitter);
    pEnemy->Explode(); // already exploded: told once

    // The enemy's own events, then the explosion it starts.
    const EGameEvent aExpected[] = {EGameEvent::EnemyHit, EGameEvent::EnemyHit, EGameEvent::EnemyExploded,
                                    EGameEvent::ExplosionStarted};
    ASSERT_EQ(std::size(aExpected), recorded.m_aEvents.size());
    for (size_t i = 0; i < std::size(aExpected); ++i) {
        SCOPED_TRACE(i);
        const TGameEvent& event = recorded.m_aEvents[i];
        EXPECT_EQ(aExpected[i], event.eKind);
        ASSERT_TRUE(event.bHasPosition);
        if (event.eKind == EGameEvent::ExplosionStarted)
            continue;
        EXPECT_EQ(pEnemy, event.pSubject);
        EXPECT_EQ(pEnemy->GetId(), event.nSubjectId);
        EXPECT_NEAR(0.1f, event.vPosition.x, 1e-5f);
        EXPECT_NEAR(-0.05f, event.vPosition.y, 1e-5f);
        EXPECT_NEAR(1.5f, event.vPosition.z, 1e-5f);
    }

    char sId[16];
    std::snprintf(sId, sizeof(sId), "0x%08X", static_cast<unsigned>(pEnemy->GetId()));
    const std::string sHit = std::string("Game event: EnemyHit ") + sId + " (TEnemyActor) at (0.100, -0.050, 1.500)\n";
    const std::string sExploded = std::string("Game event: EnemyExploded ") + sId + " (TEnemyActor) at (0.100, -0.050, 1.500)\n";
    const std::string sText = output.Text();
    EXPECT_NE(std::string::npos, sText.find(sHit + sHit)) << sText;
    EXPECT_NE(std::string::npos, sText.find(sExploded)) << sText;
    EXPECT_EQ(sText.find(sExploded), sText.rfind(sExploded)) << sText;
}

// A subject that is no actor is told by its name and class alone.
TEST_F(GameEventLogTest, ASubjectWithoutAPlaceIsToldByNameAndClass)
{
    auto* pTimer = CreateNamed<TTimer>("Wave1.Spawner");
    TestSupport::DebugOutputCapture output;
    RecordedEvents recorded;
    ReportGameEvent(EGameEvent::WaveGroupSpawned, pTimer);
    ASSERT_EQ(1u, recorded.m_aEvents.size());
    EXPECT_FALSE(recorded.m_aEvents[0].bHasPosition);
    EXPECT_STREQ("Wave1.Spawner", recorded.m_aEvents[0].pSubjectName);
    EXPECT_NE(std::string::npos, output.Text().find("Game event: WaveGroupSpawned Wave1.Spawner (TTimer)\n"))
        << output.Text();

    TestSupport::ExpectAssertions assertions;
    ReportGameEvent(EGameEvent::EnemyHit, nullptr);
    EXPECT_EQ("pSubject != NULL", assertions.Expressions());
    EXPECT_EQ(1u, recorded.m_aEvents.size());
}

// Every kind is counted and reaches the listener; a shot, the most frequent, prints no line of
// its own. The summary prints every kind in order with its count, zeros included.
TEST_F(GameEventLogTest, EveryKindIsCountedAndTheSummaryPrintsEachCount)
{
    struct Case {
        EGameEvent eKind;
        const char* pName;
        bool bLine;
    };
    const Case aCases[] = {
        {EGameEvent::WaveGroupSpawned, "WaveGroupSpawned", true},
        {EGameEvent::EnemyHit, "EnemyHit", true},
        {EGameEvent::EnemyExploded, "EnemyExploded", true},
        {EGameEvent::SectionEntered, "SectionEntered", true},
        {EGameEvent::WaveStarted, "WaveStarted", true},
        {EGameEvent::EnemySpawned, "EnemySpawned", true},
        {EGameEvent::ShotFired, "ShotFired", false},
        {EGameEvent::RocketFired, "RocketFired", true},
        {EGameEvent::PickupCollected, "PickupCollected", true},
        {EGameEvent::ExplosionStarted, "ExplosionStarted", true},
        {EGameEvent::MidbossOn, "MidbossOn", true},
        {EGameEvent::MidbossOff, "MidbossOff", true},
        {EGameEvent::LifeLost, "LifeLost", true},
        {EGameEvent::EnemyShotFired, "EnemyShotFired", false},
    };
    ASSERT_EQ(GAME_EVENT_KIND_COUNT, std::size(aCases)) << "a case for every kind";
    auto* pSubject = CreateNamed<TTimer>("Subject.Test");
    ResetGameEventSummary();
    RecordedEvents recorded;
    std::string sSummary;
    for (size_t i = 0; i < std::size(aCases); ++i) {
        const Case& c = aCases[i];
        SCOPED_TRACE(c.pName);
        EXPECT_STREQ(c.pName, GetGameEventName(c.eKind));
        TestSupport::DebugOutputCapture output;
        // Kind i is reported i times, so that each count is told apart.
        for (size_t n = 0; n < i; ++n)
            ReportGameEvent(c.eKind, pSubject);
        EXPECT_EQ(i, GetGameEventSummary().GetCount(c.eKind));
        const std::string sLine = std::string("Game event: ") + c.pName + " Subject.Test (TTimer)\n";
        EXPECT_EQ(c.bLine && i > 0, output.Text().find(sLine) != std::string::npos) << output.Text();
        sSummary += std::string("Game events: ") + c.pName + " " + std::to_string(i) + "\n";
    }
    EXPECT_EQ(GAME_EVENT_KIND_COUNT * (GAME_EVENT_KIND_COUNT - 1) / 2, recorded.m_aEvents.size());

    TestSupport::DebugOutputCapture output;
    PrintGameEventSummary();
    EXPECT_EQ(sSummary, output.Text());

    ResetGameEventSummary();
    for (const Case& c : aCases)
        EXPECT_EQ(0u, GetGameEventSummary().GetCount(c.eKind)) << c.pName;
}

// Each fighter's lives are kept under its name (its id without one) as last reported, in the
// order in which the fighters came; the summary prints them after the counts.
TEST_F(GameEventLogTest, TheSummaryEndsWithTheLivesEachFighterHasLeft)
{
    auto* pFirst = CreateNamed<TTimer>("Fighter1.Test");
    auto* pSecond = Create<TTimer>();
    ResetGameEventSummary();
    ReportLivesLeft(pFirst, 3);
    ReportLivesLeft(pSecond, 3);
    ReportLivesLeft(pFirst, 2);

    TestSupport::DebugOutputCapture output;
    PrintGameEventSummary();
    char sSecond[16];
    std::snprintf(sSecond, sizeof(sSecond), "0x%08X", static_cast<unsigned>(pSecond->GetId()));
    if (pSecond->GetName() != nullptr)
        std::snprintf(sSecond, sizeof(sSecond), "%s", pSecond->GetName());
    const std::string sLives =
        "Game events: EnemyShotFired 0\nGame events: LivesLeft Fighter1.Test 2\nGame events: LivesLeft " +
        std::string(sSecond) + " 3\n";
    EXPECT_EQ(output.Text().size() - sLives.size(), output.Text().find(sLives)) << output.Text();

    TestSupport::ExpectAssertions assertions;
    ReportLivesLeft(nullptr, 1);
    EXPECT_EQ("pFighter != NULL", assertions.Expressions());
    ResetGameEventSummary();
    EXPECT_TRUE(GetGameEventSummary().GetLivesLeft().empty());
}

} // namespace
