#pragma once
// Waves for the tests: the enemies' running game level, with its level clock stepped by hand, a
// wave spawner whose wave category spawns through a wave enemy category that records each spawn
// record (and the level clock's time) instead of making an enemy, and two flow markers: the game
// plane's ("GamePlaneFlowMarker") and another one.
#include "EnemyFixture.h"
#include "Game/Main/Actors/WaveCategory.h"
#include "Game/Main/Actors/WaveEnemyCategory.h"
#include "Game/Main/Actors/WaveSpawner.h"

#include <vector>

class TActivity;
class TFlowMarker;
class TFlowSplineTrigger;
class TPickupSpawner;
class TSceneElement;

// What the recording category saw of one spawn.
struct TRecordedWaveSpawn {
    float fTime = 0.0f;
    float fSplineIndex = 0.0f;
    float fSplineSpeed = 0.0f;
    TWaveSpawner* pSpawner = nullptr;
    TSceneElement* pParentElement = nullptr;
    TActivity* pParentActivity = nullptr;
    TPickupSpawner* pPickupSpawner = nullptr;
};

class TRecordingWaveEnemyCategory : public TWaveEnemyCategory {
    TAV_DECLARE_CLASS(TRecordingWaveEnemyCategory);

public:
    void PrepareInstance(TSpawnArgs& args) override;
    void SetUpInstance(TSpawnArgs&) override {}
    void InitializeInstance(TSpawnArgs&) override {}

    std::vector<TRecordedWaveSpawn> m_aSpawns;
};

class WaveTest : public EnemyTest {
protected:
    void SetUp() override;

    // The marker (the game plane's by default) passes the flow trigger, whose "Trigger" event the
    // spawner's handler "OnStart" is bound to.
    void Trigger(TFlowMarker* pMarker = nullptr);
    // One level update as far as waves see it: the clock moves on and fires what is due, then
    // the frame's garbage goes.
    void Step(float fSeconds);
    // Steps of a quarter second for the time given.
    void RunFor(float fSeconds);
    float Now() const;
    // The spline indices of the recorded spawns, in order.
    std::vector<float> Indices() const;

    TFlowMarker* m_pPlaneMarker = nullptr;
    TFlowMarker* m_pOtherMarker = nullptr;
    TFlowSplineTrigger* m_pTrigger = nullptr;
    TRecordingWaveEnemyCategory* m_pRecorder = nullptr;
    TWaveCategory* m_pWave = nullptr;
    TWaveSpawner* m_pSpawner = nullptr;
};
