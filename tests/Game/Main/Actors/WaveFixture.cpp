/*
 * Drives a wave from trigger to recorded spawn without making an enemy. Trigger fires the event
 * that the spawner's OnStart handler is subscribed to, which at most arms a timer; Step then moves
 * the level clock and fires what is due, and each enemy of a due group arrives at PrepareInstance
 * as one record. SetUp builds from the inside out, so the recorder, the wave category and the
 * spawner each have their references set before their own Initialize runs.
 */
#include "WaveFixture.h"

#include "Game/Engine/General/Clock.h"
#include "Game/Main/Actors/GameLevel.h"
#include "Game/Main/Actors/WaveEnemySpawnArgs.h"
#include "Game/Main/SceneElements/FlowMarker.h"
#include "Game/Main/SceneElements/FlowSplineTrigger.h"
#include "TAV/Core/Garbage.h"

TAV_IMPLEMENT_CLASS(TRecordingWaveEnemyCategory, TWaveEnemyCategory, FACTORY_PRIORITY_DATA, 1);

void TRecordingWaveEnemyCategory::PrepareInstance(TSpawnArgs& args)
{
    // The cast is unchecked: whoever spawns through this category must pass TWaveEnemySpawnArgs.
    auto& waveArgs = static_cast<TWaveEnemySpawnArgs&>(args);
    TRecordedWaveSpawn spawn;
    spawn.fTime = TGameLevel::GetCurrent()->GetLevelClock()->GetTotalTime();
    spawn.fSplineIndex = waveArgs.in_fSplineIndex;
    spawn.fSplineSpeed = waveArgs.in_fSplineSpeed;
    spawn.pSpawner = waveArgs.in_pSpawner;
    spawn.pParentElement = waveArgs.in_pParentElement;
    spawn.pParentActivity = waveArgs.in_pParentActivity;
    spawn.pPickupSpawner = waveArgs.in_pPickupSpawner;
    m_aSpawns.push_back(spawn);
}

void WaveTest::SetUp()
{
    EnemyTest::SetUp();
    // The markers are told apart by their ids, as the data names them.
    m_pPlaneMarker = Create<TFlowMarker>();
    m_pPlaneMarker->SetId(StaticNameId("GamePlaneFlowMarker"));
    m_pOtherMarker = Create<TFlowMarker>();
    m_pOtherMarker->SetId(StaticNameId("OtherFlowMarker"));
    m_pRecorder = Create<TRecordingWaveEnemyCategory>();
    m_pRecorder->Initialize(false);
    m_pWave = Create<TWaveCategory>();
    m_pWave->SetEnemyCategory(m_pRecorder);
    m_pWave->Initialize(false);
    m_pSpawner = Create<TWaveSpawner>();
    m_pSpawner->SetWaveCategory(m_pWave);
    m_pSpawner->Initialize(false);
    m_pTrigger = Create<TFlowSplineTrigger>();
    m_pSpawner->m_OnStart.Subscribe(&m_pTrigger->m_TriggerEvent);
}

void WaveTest::Trigger(TFlowMarker* pMarker)
{
    TTriggerHandlerData data{m_pTrigger, pMarker != nullptr ? pMarker : m_pPlaneMarker, nullptr};
    m_pTrigger->m_TriggerEvent.Fire(&data);
}

void WaveTest::Step(float fSeconds)
{
    TClock* pClock = m_pLevel->GetLevelClock();
    pClock->SetTotalTime(pClock->GetTotalTime() + fSeconds);
    // Firing comes after the clock has moved, so a timer due exactly at the new time elapses
    // within this step.
    pClock->FireDueTimers();
    TerminateGarbage();
}

void WaveTest::RunFor(float fSeconds)
{
    // Time is rounded up to whole steps: 0.6 seconds takes three steps and moves the clock by
    // 0.75.
    for (float fRun = 0.0f; fRun < fSeconds; fRun += 0.25f)
        Step(0.25f);
}

float WaveTest::Now() const { return m_pLevel->GetLevelClock()->GetTotalTime(); }

std::vector<float> WaveTest::Indices() const
{
    std::vector<float> aIndices;
    for (const TRecordedWaveSpawn& spawn : m_pRecorder->m_aSpawns)
        aIndices.push_back(spawn.fSplineIndex);
    return aIndices;
}
