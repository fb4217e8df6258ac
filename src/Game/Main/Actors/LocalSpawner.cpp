/*
 * Turns trigger events from the flow into Wake and Deactivate calls on one linked enemy. Both
 * handlers take the same path: the trigger's record is tested for the game plane's marker, then
 * the enemy link is read afresh, and a failed test or a dead link ends the call without effect.
 * The constructor ties the two event handlers to this node through the method table, and the
 * destructor cuts their subscriptions again.
 */
#include "Game/Main/Actors/LocalSpawner.h"

#include "Game/Main/Actors/WorldEnemyActor.h"
#include "Game/Main/Application/ApplicationIds.h"
#include "Game/Main/SceneElements/FlowMarker.h"
#include "Game/Main/SceneElements/TriggerHandlerData.h"
#include "TAV/Core/EventKind.h"
#include "TAV/Design/EventHandlerValue.h"
#include "TAV/Design/FieldExchange.h"
#include "TAV/Design/PropertyBlock.h"

namespace {

// The constructor picks its methods from this table by position, 0 for OnDeactivate and 1 for
// OnActivate, so swapping the rows would swap waking and deactivating. The row of nulls closes the
// table.
const TMethodEntry s_aLocalSpawnerMethods[] = {
    MethodEntry("OnDeactivate", MSplineTriggerHandler, &TLocalSpawner::OnDeactivate),
    MethodEntry("OnActivate", MSplineTriggerHandler, &TLocalSpawner::OnActivate),
    {nullptr, nullptr, nullptr, nullptr},
};

} // namespace

TAV_IMPLEMENT_CLASS_WITH_TABLES(TLocalSpawner, TSceneNode, FACTORY_PRIORITY_SPAWNER, 1, s_aLocalSpawnerMethods, nullptr);
TAV_IMPLEMENT_FIELDS(TLocalSpawner, TSceneNode);

TAV_PROPERTIES(TLocalSpawner) {
    TAV_REQUIRED_PROPERTY(POINTER, "WorldEnemyActor", GetWorldEnemyActor, SetWorldEnemyActor);
}

template <class TArchive>
void TLocalSpawner::ExchangeProperties(TArchive* pArchive)
{
    ExchangeNamedValue(pArchive, "WorldEnemyActor", m_pWorldEnemyActor);
    ExchangeNamedValue(pArchive, "OnDeactivate", m_OnDeactivate);
    ExchangeNamedValue(pArchive, "OnActivate", m_OnActivate);
}

TLocalSpawner::TLocalSpawner()
    : m_OnDeactivate(this, s_aLocalSpawnerMethods[0].m_pMethod),
      m_OnActivate(this, s_aLocalSpawnerMethods[1].m_pMethod)
{
}

TLocalSpawner::~TLocalSpawner()
{
    // Both handlers were built with this node's address; a subscription that outlived the node
    // would call into freed memory.
    m_OnDeactivate.UnsubscribeAll();
    m_OnActivate.UnsubscribeAll();
}

TWorldEnemyActor* TLocalSpawner::GetWorldEnemyActor() const { return m_pWorldEnemyActor.GetLivePtr(); }
void TLocalSpawner::SetWorldEnemyActor(TWorldEnemyActor* pActor) { m_pWorldEnemyActor.Assign(pActor); }

void TLocalSpawner::Initialize(bool bPropertiesRead)
{
    TSceneNode::Initialize(bPropertiesRead);
    // Without its enemy (the package's load named it) the spawner stands idle.
    if (WorldEnemy() == nullptr)
        return;
    // Runs after the base initialisation and with a live enemy, so an override may use
    // WorldEnemy() here without a test of its own.
    SetupWorldEnemy();
}

void TLocalSpawner::SetupWorldEnemy() {}

bool TLocalSpawner::IsGamePlaneMarker(const TTriggerHandlerData* pTriggerHandlerData)
{
    if (!TAV_ASSERT(pTriggerHandlerData != NULL))
        return false;
    // The marker is read through the record, so the record has to be tested first. A null in
    // either place counts as a foreign marker and the handlers do nothing.
    if (!TAV_ASSERT(pTriggerHandlerData -> m_pFlowMarker != NULL))
        return false;
    return pTriggerHandlerData->m_pFlowMarker->GetId() == ID_GamePlaneFlowMarker;
}

TWorldEnemyActor* TLocalSpawner::WorldEnemy() const { return GetWorldEnemyActor(); }

void TLocalSpawner::OnDeactivate(TTriggerHandlerData* pTriggerHandlerData)
{
    if (!IsGamePlaneMarker(pTriggerHandlerData))
        return;
    if (TWorldEnemyActor* pActor = WorldEnemy())
        pActor->Deactivate();
}

void TLocalSpawner::OnActivate(TTriggerHandlerData* pTriggerHandlerData)
{
    if (!IsGamePlaneMarker(pTriggerHandlerData))
        return;
    if (TWorldEnemyActor* pActor = WorldEnemy())
        pActor->Wake();
}
