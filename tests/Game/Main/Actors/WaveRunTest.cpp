// The demo level flown headless at a fixed step until the first wave has come and gone: the
// application, game and level packages load as the game state loads them, the level starts, and
// each frame a virtual pad aims the fighter's shots at the nearest enemy of the first wave and
// fires, or leaves the fighter unharmed where it stands while the wave fires at it. The game
// event log tells the run: the wave's groups spawned, its enemies hit where they flew, and
// exploding, and the enemies' shots.
#include "Game/Main/DemoData.h"
#include "Game/Main/Actors/FighterActor.h"
#include "Game/Main/Actors/GameLevel.h"
#include "Game/Main/Actors/WaveCategory.h"
#include "Game/Main/Actors/WaveEnemyCategory.h"
#include "Game/Main/Actors/WaveEnemyActor.h"
#include "Game/Main/Actors/WaveSpawner.h"
#include "Game/Main/Application/Application.h"
#include "Game/Main/Application/GameEventLog.h"
#include "Game/Main/Linux/Autopilot.h"
#include "Platform/System/PerformanceCounter.h"
#include "Support/VirtualPad.h"
#include "TAV/Core/Cast.h"
#include "TAV/Input/InputManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <vector>

namespace {

constexpr float WAVE_RUN_FRAME = 1.0f / 30.0f;
// Long enough for the flow to reach the first wave's trigger and the wave to fly its course.
constexpr int MAX_FRAMES = 60 * 30;

// One event as the run saw it: when, about whom, and where.
struct TLoggedEvent {
    int nFrame;
    EGameEvent eKind;
    uint32_t nSubjectId;
    bool bHasPosition;
    TVector3 vPosition;
};

class WaveRunTest : public DemoDataTest {
protected:
    void SetUp() override
    {
        DemoDataTest::SetUp();
        // The headless window never has the focus, without which SDL drops pad input.
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        m_pPad = std::make_unique<TestSupport::VirtualPad>();
        ASSERT_TRUE(m_pPad->Plugged());

        TestSupport::LoadDemoPackages();
        m_pLevel = Cast<TGameLevel>(FindInstanceByName("GameLevel.Game"));
        m_pFighter = Cast<TFighterActor>(FindInstanceByName("Fighter1.Game"));
        m_pFirstWave = Cast<TWaveSpawner>(FindInstanceByName("Wave1.Spawner"));
        ASSERT_NE(nullptr, m_pLevel);
        ASSERT_NE(nullptr, m_pFighter);
        ASSERT_NE(nullptr, m_pFirstWave);
        // The level's clock, on which the wave times its groups, runs on the frames' step.
        m_pPreviousCounter = Platform::SetCounterSource(&m_Counter);
        m_fnPreviousListener = SetGameEventListener([this](const TGameEvent& event) {
            m_aEvents.push_back({m_nFrame, event.eKind, event.nSubjectId, event.bHasPosition, event.vPosition});
            // Enemies of the first wave are known from the moment their group is told.
            if (event.pSubject == m_pFirstWave)
                NoteFirstWaveEnemies();
        });
        m_pLevel->Start();
    }

    void TearDown() override
    {
        SetGameEventListener(std::move(m_fnPreviousListener));
        Platform::SetCounterSource(m_pPreviousCounter);
        DemoDataTest::TearDown();
        m_pPad.reset();
    }

    // The first wave's enemies that fly now, each noted as one of the wave's.
    std::vector<TWaveEnemyActor*> NoteFirstWaveEnemies()
    {
        std::vector<TWaveEnemyActor*> aEnemies;
        for (TActivity* pActivity : m_pLevel->GetDescendantList()) {
            TWaveEnemyActor* pEnemy = Cast<TWaveEnemyActor>(pActivity);
            if (pEnemy != nullptr && pEnemy->GetSpawner() == m_pFirstWave) {
                aEnemies.push_back(pEnemy);
                m_FirstWaveIds.insert(pEnemy->GetId());
            }
        }
        return aEnemies;
    }

    // Pushes the aim stick from the fighter towards the nearest enemy of the first wave as the
    // screen shows both, as the autopilot aims, or lets it go when none flies in front of the plane.
    void AimAtTheFirstWave()
    {
        const TVector3 vFighter = m_pFighter->GetLocalTransform()->pos;
        const TWaveEnemyActor* pTarget = nullptr;
        TVector3 vTarget(0.0f, 0.0f, 0.0f);
        for (TWaveEnemyActor* pEnemy : NoteFirstWaveEnemies()) {
            const TVector3 vEnemy = pEnemy->GetLocalTransform()->pos;
            if (vEnemy.z > 0.1f && (pTarget == nullptr || vEnemy.z < vTarget.z)) {
                pTarget = pEnemy;
                vTarget = vEnemy;
            }
        }
        TVector2 vStick(0.0f, 0.0f);
        if (pTarget != nullptr)
            TAutopilot::AimTowards(vFighter, vTarget, vStick);
        m_pPad->SetAxis(SDL_CONTROLLER_AXIS_RIGHTX, static_cast<int16_t>(32767.0f * vStick.x));
        m_pPad->SetAxis(SDL_CONTROLLER_AXIS_RIGHTY, static_cast<int16_t>(-32767.0f * vStick.y));
    }

    // One frame of the main loop: the pads are read, then the level runs its frame.
    void Frame()
    {
        ++m_nFrame;
        TApplication::GetSingleton()->GetInputMgr()->Update(WAVE_RUN_FRAME);
        m_pLevel->BeginFrame(WAVE_RUN_FRAME);
        m_pLevel->Update(WAVE_RUN_FRAME);
        m_pLevel->EndFrame(WAVE_RUN_FRAME);
        TerminateGarbage();
        m_Counter.AdvanceSeconds(WAVE_RUN_FRAME);
    }

    // The events of the first wave's enemies, in order.
    std::vector<TLoggedEvent> FirstWaveEvents(EGameEvent eKind) const
    {
        std::vector<TLoggedEvent> aEvents;
        for (const TLoggedEvent& event : m_aEvents)
            if (event.eKind == eKind && m_FirstWaveIds.contains(event.nSubjectId))
                aEvents.push_back(event);
        return aEvents;
    }

    // Flies the level with the fighter at rest and unharmed until the first wave has spawned all
    // its groups and its last enemy has gone; the frames of each enemy's shots, by enemy.
    std::map<uint32_t, std::vector<int>> FlyUnderTheFirstWavesFire()
    {
        m_pFighter->SetIsGodMode(true);
        for (int i = 0; i < MAX_FRAMES; ++i) {
            Frame();
            const bool bAllSpawned =
                std::count_if(m_aEvents.begin(), m_aEvents.end(), [this](const TLoggedEvent& event) {
                    return event.eKind == EGameEvent::WaveGroupSpawned && event.nSubjectId == m_pFirstWave->GetId();
                }) == m_pFirstWave->GetWaveCategory()->GetSpawnCountSerial();
            if (bAllSpawned && NoteFirstWaveEnemies().empty())
                break;
        }
        EXPECT_TRUE(NoteFirstWaveEnemies().empty()) << "the first wave came and went within " << MAX_FRAMES << " frames";
        std::map<uint32_t, std::vector<int>> shots;
        for (const TLoggedEvent& event : FirstWaveEvents(EGameEvent::EnemyShotFired))
            shots[event.nSubjectId].push_back(event.nFrame);
        return shots;
    }

    // The first wave's enemies, under the fire of their category as a designer tuned it, fire
    // again and again, each shot within fInterval to fInterval + fIntervalRand of its previous
    // one (and a frame, at whose end the time is counted).
    void ExpectTheFirstWaveToFireEvery(float fInterval, float fIntervalRand)
    {
        const std::map<uint32_t, std::vector<int>> shots = FlyUnderTheFirstWavesFire();
        ASSERT_FALSE(m_FirstWaveIds.empty());
        EXPECT_EQ(m_FirstWaveIds.size(), shots.size()) << "every enemy of the wave fired";
        for (const auto& [nEnemy, aFrames] : shots) {
            SCOPED_TRACE(nEnemy);
            EXPECT_GE(aFrames.size(), 2u) << "again and again";
            for (size_t i = 1; i < aFrames.size(); ++i) {
                const float fApart = static_cast<float>(aFrames[i] - aFrames[i - 1]) * WAVE_RUN_FRAME;
                EXPECT_GE(fApart, fInterval - WAVE_RUN_FRAME - 1e-3f);
                EXPECT_LE(fApart, fInterval + fIntervalRand + WAVE_RUN_FRAME + 1e-3f);
            }
        }
    }

    TEnemyCategory* FirstWavesEnemies() const { return m_pFirstWave->GetWaveCategory()->GetEnemyCategory(); }

    std::unique_ptr<TestSupport::VirtualPad> m_pPad;
    Platform::ManualCounter m_Counter;
    Platform::CounterSource* m_pPreviousCounter = nullptr;
    TGameLevel* m_pLevel = nullptr;
    TFighterActor* m_pFighter = nullptr;
    TWaveSpawner* m_pFirstWave = nullptr;
    FGameEventListener m_fnPreviousListener;
    int m_nFrame = 0;
    std::vector<TLoggedEvent> m_aEvents;
    std::set<uint32_t> m_FirstWaveIds;
};

TEST_F(WaveRunTest, TheFirstWaveSpawnsFliesIsShotAndExplodes)
{
    for (int i = 0; i < MAX_FRAMES && FirstWaveEvents(EGameEvent::EnemyExploded).empty(); ++i) {
        AimAtTheFirstWave();
        Frame();
    }

    const auto nGroups = std::count_if(m_aEvents.begin(), m_aEvents.end(), [this](const TLoggedEvent& event) {
        return event.eKind == EGameEvent::WaveGroupSpawned && event.nSubjectId == m_pFirstWave->GetId();
    });
    ASSERT_GE(nGroups, 1) << "the flow passed the first wave's trigger";
    ASSERT_FALSE(m_FirstWaveIds.empty()) << "the first group brought enemies";

    const std::vector<TLoggedEvent> aExploded = FirstWaveEvents(EGameEvent::EnemyExploded);
    ASSERT_FALSE(aExploded.empty()) << "an enemy of the first wave was shot down within " << MAX_FRAMES << " frames";

    // The enemy that exploded was hit before, wherever it flew, and each time in front of the
    // plane, within the picture.
    const uint32_t nDowned = aExploded.front().nSubjectId;
    std::vector<TLoggedEvent> aTrack;
    for (const TLoggedEvent& event : FirstWaveEvents(EGameEvent::EnemyHit))
        if (event.nSubjectId == nDowned)
            aTrack.push_back(event);
    ASSERT_FALSE(aTrack.empty()) << "the explosion followed hits";
    aTrack.push_back(aExploded.front());
    for (const TLoggedEvent& event : aTrack) {
        ASSERT_TRUE(event.bHasPosition);
        EXPECT_GT(event.vPosition.z, 0.0f);
        EXPECT_LT(event.vPosition.z, 5.0f);
    }

    // Flying: the wave's enemies were told at different places from frame to frame.
    std::map<uint32_t, TLoggedEvent> firstSeen;
    bool bMoved = false;
    for (const TLoggedEvent& event : m_aEvents) {
        if (!m_FirstWaveIds.contains(event.nSubjectId))
            continue;
        auto [it, bNew] = firstSeen.emplace(event.nSubjectId, event);
        if (!bNew && event.nFrame != it->second.nFrame) {
            TVector3 vStep = event.vPosition;
            vStep -= it->second.vPosition;
            bMoved = bMoved || vStep.Length() > 1e-3f;
        }
    }
    EXPECT_TRUE(bMoved) << "an enemy of the first wave was told at two places";
}

// The wave's enemies never come nearer than half a unit in front of the plane; their category
// counts them as on the plane, where they fire, for the second half of their flight.
TEST_F(WaveRunTest, TheFirstWaveFiresAtTheFighterAsItsCategorySays)
{
    const TEnemyCategory* pEnemies = FirstWavesEnemies();
    ExpectTheFirstWaveToFireEvery(pEnemies->GetShotInterval(), pEnemies->GetShotIntervalRand());
    for (const TLoggedEvent& event : FirstWaveEvents(EGameEvent::EnemyShotFired)) {
        ASSERT_TRUE(event.bHasPosition);
        EXPECT_LE(event.vPosition.z, pEnemies->GetGamePlaneActivationDistance() + 0.01f) << "fired on the plane";
    }
}

TEST_F(WaveRunTest, ADesignersQuickerFireShowsInTheWave)
{
    TEnemyCategory* pEnemies = FirstWavesEnemies();
    pEnemies->SetFirstShotDelay(0.5f);
    pEnemies->SetFirstShotDelayRand(0.0f);
    pEnemies->SetShotInterval(0.25f);
    pEnemies->SetShotIntervalRand(0.0f);
    ExpectTheFirstWaveToFireEvery(0.25f, 0.0f);
}

} // namespace
