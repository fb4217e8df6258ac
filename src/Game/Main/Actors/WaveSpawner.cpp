/*
 * Turns a flow trigger into timed groups of enemies. OnStart checks that waves are allowed and
 * that the game plane's marker passed, copies the wave category's starting values into the running
 * values and arms a timer. Each elapse enters OnSpawnCountElapsed, which spawns a group from those
 * values, advances them, and either starts the same timer again or releases it. The timer thus
 * both marks a running wave and keeps the count of its groups.
 */
#include "Game/Main/Actors/WaveSpawner.h"

#include "Game/Engine/General/Clock.h"
#include "Game/Engine/General/Timer.h"
#include "Game/Engine/Scene/SceneNode.h"
#include "Game/Main/Actors/GameLevel.h"
#include "Game/Main/Actors/GamePlaneActor.h"
#include "Game/Main/Actors/PickupSpawner.h"
#include "Game/Main/Actors/WaveCategory.h"
#include "Game/Main/Actors/WaveEnemyCategory.h"
#include "Game/Main/Actors/WaveEnemySpawnArgs.h"
#include "Game/Main/Actors/WrapUnit.h"
#include "Game/Main/Application/Application.h"
#include "Game/Main/Application/ApplicationIds.h"
#include "Game/Main/Application/GameEventLog.h"
#include "Game/Main/SceneElements/FlowMarker.h"
#include "Game/Main/SceneElements/TriggerHandlerData.h"
#include "TAV/Core/EventKind.h"
#include "TAV/Design/EventHandlerValue.h"
#include "TAV/Design/FieldExchange.h"
#include "TAV/Design/PropertyBlock.h"

#include <memory>

namespace {

// The constructor takes its handlers from this table by position, entry 0 for the elapse and entry
// 1 for the start, so these rows must keep their order. The null row marks the end, as the array
// is handed on without a length.
const TMethodEntry s_aWaveSpawnerMethods[] = {
    MethodEntry("OnSpawnCountElapsed", "MTimerElapsed", &TWaveSpawner::OnSpawnCountElapsed),
    MethodEntry("OnStart", MSplineTriggerHandler, &TWaveSpawner::OnStart),
    {nullptr, nullptr, nullptr, nullptr},
};

} // namespace

TAV_IMPLEMENT_CLASS_WITH_TABLES(TWaveSpawner, TInstance, FACTORY_PRIORITY_DATA, 1, s_aWaveSpawnerMethods, nullptr);
TAV_IMPLEMENT_FIELDS(TWaveSpawner, TInstance);

TAV_PROPERTIES(TWaveSpawner) {
    TAV_REQUIRED_PROPERTY(POINTER, "WaveCategory", GetWaveCategory, SetWaveCategory);
    TAV_PROPERTY(POINTER, "Timer", GetTimer);
    TAV_PROPERTY(REAL, "CurrentSpawnInterval", GetCurrentSpawnInterval, SetCurrentSpawnInterval);
    TAV_PROPERTY(REAL, "CurrentSplineSpeed", GetCurrentSplineSpeed, SetCurrentSplineSpeed);
    TAV_PROPERTY(VECTOR, "CurrentSplineScale", GetCurrentSplineScale, SetCurrentSplineScale);
    TAV_PROPERTY(REAL, "CurrentSplineIndex", GetCurrentSplineIndex, SetCurrentSplineIndex);
    TAV_PROPERTY(POINTER, "SpawnedParent", GetSpawnedParent, SetSpawnedParent);
    TAV_PROPERTY(POINTER, "PickupSpawner", GetPickupSpawner, SetPickupSpawner);
}

TWaveSpawner::TWaveSpawner()
    : m_OnSpawnCountElapsed(this, s_aWaveSpawnerMethods[0].m_pMethod), m_OnStart(this, s_aWaveSpawnerMethods[1].m_pMethod)
{
}

TWaveSpawner::~TWaveSpawner() = default;

template <class TArchive>
void TWaveSpawner::ExchangeProperties(TArchive* pArchive)
{
    ExchangeNamedValue(pArchive, "WaveCategory", m_pWaveCategory);
    ExchangeOwnedPointer(pArchive, "Timer", m_pTimer);
    ExchangeNamedValue(pArchive, "CurrentSpawnInterval", m_fCurrentSpawnInterval);
    ExchangeNamedValue(pArchive, "CurrentSplineSpeed", m_fCurrentSplineSpeed);
    ExchangeNamedValue(pArchive, "CurrentSplineScale", m_vCurrentSplineScale);
    ExchangeNamedValue(pArchive, "CurrentSplineIndex", m_fCurrentSplineIndex);
    ExchangeNamedValue(pArchive, "SpawnedParent", m_pSpawnedParent);
    ExchangeNamedValue(pArchive, "PickupSpawner", m_pPickupSpawner);
    ExchangeNamedValue(pArchive, "OnSpawnCountElapsed", m_OnSpawnCountElapsed);
    ExchangeNamedValue(pArchive, "OnStart", m_OnStart);
}

TWaveCategory* TWaveSpawner::GetWaveCategory() const { return m_pWaveCategory.GetLivePtr(); }
void TWaveSpawner::SetWaveCategory(TWaveCategory* pCategory) { m_pWaveCategory.Assign(pCategory); }
TTimer* TWaveSpawner::GetTimer() const { return m_pTimer.GetLivePtr(); }
TSceneNode* TWaveSpawner::GetSpawnedParent() const { return m_pSpawnedParent.GetLivePtr(); }
void TWaveSpawner::SetSpawnedParent(TSceneNode* pNode) { m_pSpawnedParent.Assign(pNode); }
TPickupSpawner* TWaveSpawner::GetPickupSpawner() const { return m_pPickupSpawner.GetLivePtr(); }
void TWaveSpawner::SetPickupSpawner(TPickupSpawner* pSpawner) { m_pPickupSpawner.Assign(pSpawner); }

void TWaveSpawner::Initialize(bool bPropertiesRead)
{
    TInstance::Initialize(bPropertiesRead);
    m_bReadFromPackage = bPropertiesRead;
    // A live parent from the data stays. Without a current game plane the field stays null, and
    // waves can still run, since each group takes its parent node from the plane found at spawn
    // time.
    if (GetSpawnedParent() == nullptr)
        if (TGamePlaneActor* pPlane = TGameLevel::GetCurrentGamePlane())
            SetSpawnedParent(pPlane->GetSceneNode());
}

TWaveCategory* TWaveSpawner::FollowWaveCategory() const
{
    // A category that died was reported by its pointer, and one that the package left unset at
    // its line as it loaded; only code that made the spawner without one has no other report.
    if (m_pWaveCategory == 0 && !m_bReadFromPackage)
        TAV_ASSERT(m_pWaveCategory != NULL);
    return GetWaveCategory();
}

bool TWaveSpawner::AreWavesOn()
{
    TApplication* pApplication = TApplication::GetSingleton();
    TGameData* pGameData = pApplication != nullptr ? pApplication->GetGameData() : nullptr;
    // The empty list is ruled out before element 0 is read. Only that first profile counts: with
    // two players, the second one's setting has no effect.
    if (pGameData == nullptr || pGameData->GetCurPlayerProfileList().empty())
        return true;
    const TPlayerProfile* pProfile = pGameData->GetCurPlayerProfileList()[0];
    return pProfile == nullptr || !pProfile->GetTurnOffWaves();
}

void TWaveSpawner::OnStart(TTriggerHandlerData* pTriggerHandlerData)
{
    if (!AreWavesOn())
        return;
    if (!TAV_ASSERT(pTriggerHandlerData != NULL) || !TAV_ASSERT(pTriggerHandlerData -> m_pFlowMarker != NULL))
        return;
    if (pTriggerHandlerData->m_pFlowMarker->GetId() != ID_GamePlaneFlowMarker)
        return;
    TWaveCategory* pWaveCategory = FollowWaveCategory();
    if (pWaveCategory == nullptr)
        return;
    // These last checks come before any member is changed, so a start refused here or above leaves
    // a running wave as it was.
    TGameLevel* pLevel = TGameLevel::GetCurrent();
    TClock* pClock = pLevel != nullptr ? pLevel->GetLevelClock() : nullptr;
    if (!TAV_ASSERT_MSG(pClock != NULL, "a wave starts only in a running game level"))
        return;

    m_fCurrentSpawnInterval = pWaveCategory->GetInitialSpawnInterval();
    m_fCurrentSplineSpeed = pWaveCategory->GetInitialSplineSpeed();
    m_vCurrentSplineScale = pWaveCategory->GetInitialSplineScale();
    m_fCurrentSplineIndex = pWaveCategory->GetInitialSplineIndex();

    // A wave that was running stops here: its timer leaves with the frame's garbage, and no
    // elapse of it reaches the spawner again in the meantime.
    m_OnSpawnCountElapsed.UnsubscribeAll();
    // A new timer instead of the old one restarted: OnSpawnCountElapsed compares the timer's
    // elapsed count with the number of groups, and a new wave must not inherit the count of the
    // interrupted one.
    auto* pTimer = static_cast<TTimer*>(TTimer::GetFactory()->CreateInstance(0));
    m_pTimer.Assign(pTimer);
    pTimer->SetClock(pClock);
    pTimer->SetInterval(0.0f);
    pTimer->Initialize(false);
    // Subscribed before Start, so that the zero interval cannot elapse unheard.
    m_OnSpawnCountElapsed.Subscribe(&pTimer->m_ElapsedEvent);
    // Due at once: the first group comes with the level's next update.
    pTimer->Start();
    ReportGameEvent(EGameEvent::WaveStarted, this);
}

void TWaveSpawner::OnSpawnCountElapsed(TTimer*)
{
    // A wave that cannot spawn its group ends here, reported, instead of waiting on a timer
    // that nothing re-arms.
    TWaveCategory* pWaveCategory = FollowWaveCategory();
    if (pWaveCategory == nullptr) {
        m_pTimer.Reset();
        return;
    }
    TWaveEnemyCategory* pEnemyCategory = pWaveCategory->GetEnemyCategory();
    TGameLevel* pLevel = TGameLevel::GetCurrent();
    TGamePlaneActor* pPlane = pLevel != nullptr ? pLevel->GetGamePlaneActor() : nullptr;
    // A wave category that a package read named its missing enemy category at its line: the wave
    // ends without a report of its own.
    if (pEnemyCategory == nullptr && !pWaveCategory->IsReadFromPackage())
        TAV_ASSERT(pEnemyCategory != NULL);
    if (pEnemyCategory == nullptr ||
        !TAV_ASSERT_MSG(pPlane != NULL, "a wave spawns only in a running game level with its game plane")) {
        m_pTimer.Reset();
        return;
    }

    // Owns the record until the method returns, on every path. pArgs is only a typed view of it,
    // null when the enemy category makes another kind of record.
    std::unique_ptr<TSpawnArgs> pRecord(pEnemyCategory->CreateSpawnArgs());
    auto* pArgs = dynamic_cast<TWaveEnemySpawnArgs*>(pRecord.get());
    if (!TAV_ASSERT_MSG(pArgs != NULL, "not a wave enemy spawn record")) {
        m_pTimer.Reset();
        return;
    }
    pArgs->in_pParentActivity = pLevel;
    pArgs->in_pParentElement = pPlane->GetSceneNode();
    pArgs->in_pSpawner = this;
    pArgs->in_fSplineIndex = m_fCurrentSplineIndex;
    pArgs->in_fSplineSpeed = m_fCurrentSplineSpeed;
    pArgs->in_pPickupSpawner = GetPickupSpawner();
    // One record serves the whole group, and only its spline index moves between spawns. From 0.25
    // with a parallel step of 0.25 and a count of 3, the enemies get 0.25, 0.5 and 0.75, as far as
    // WrapUnit leaves these values alone. A count of zero spawns none, yet the group is still
    // reported and the wave goes on.
    for (int32_t i = 0; i < pWaveCategory->GetSpawnCountParallel(); ++i) {
        pEnemyCategory->Spawn(*pArgs);
        pArgs->in_fSplineIndex += pWaveCategory->GetIncrementSplineIndexParallel();
        WrapUnit(pArgs->in_fSplineIndex);
    }
    ReportGameEvent(EGameEvent::WaveGroupSpawned, this);

    // Advanced after the spawn but before the timer is set: the first group uses the starting
    // speed and index, while the first gap already includes one increment. An initial interval of
    // 2.0 with an increment of -0.5 gives gaps of 1.5, then 1.0.
    m_fCurrentSpawnInterval += pWaveCategory->GetIncrementSpawnInterval();
    m_fCurrentSplineSpeed += pWaveCategory->GetIncrementSplineSpeed();
    m_vCurrentSplineScale += pWaveCategory->GetIncrementSplineScale();
    // Counts from the group's first index, not from where the parallel steps ended: after a group
    // begun at 0.25, a serial step of 0.125 starts the next at 0.375, however many enemies the
    // group had.
    m_fCurrentSplineIndex += pWaveCategory->GetIncrementSplineIndexSerial();
    WrapUnit(m_fCurrentSplineIndex);

    TTimer* pTimer = GetTimer();
    // With a serial count of 3, the timer is started again while its elapsed count is 1 or 2 and
    // released at 3.
    if (pTimer != nullptr && pTimer->GetElapsedCount() < pWaveCategory->GetSpawnCountSerial()) {
        pTimer->SetInterval(m_fCurrentSpawnInterval);
        pTimer->Start();
    } else {
        m_pTimer.Reset();
    }
}
