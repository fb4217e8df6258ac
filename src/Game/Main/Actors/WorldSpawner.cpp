/*
 * Moves a world enemy along a list of relative paths as the game plane's marker passes triggers.
 * One index is the state that the steps share: set-up and OnReset return it to the first path,
 * OnStartNext advances it, and HandOverSelected turns it into a path set on the enemy. Both
 * handlers ignore other markers.
 */
#include "Game/Main/Actors/WorldSpawner.h"

#include "Game/Main/Actors/RelativeSplineAnimationAsset.h"
#include "Game/Main/Actors/WorldEnemyActor.h"
#include "Game/Main/SceneElements/TriggerHandlerData.h"
#include "TAV/Core/EventKind.h"
#include "TAV/Design/EventHandlerValue.h"
#include "TAV/Design/FieldExchange.h"
#include "TAV/Design/PropertyBlock.h"

namespace {

// The constructor picks its methods from this table by position, 0 for OnReset and 1 for
// OnStartNext, so the rows must keep this order. The row of nulls ends the table.
const TMethodEntry s_aWorldSpawnerMethods[] = {
    MethodEntry("OnReset", MSplineTriggerHandler, &TWorldSpawner::OnReset),
    MethodEntry("OnStartNext", MSplineTriggerHandler, &TWorldSpawner::OnStartNext),
    {nullptr, nullptr, nullptr, nullptr},
};

} // namespace

TAV_IMPLEMENT_CLASS_WITH_TABLES(TWorldSpawner, TLocalSpawner, FACTORY_PRIORITY_SPAWNER, 1, s_aWorldSpawnerMethods, nullptr);
TAV_IMPLEMENT_FIELDS(TWorldSpawner, TLocalSpawner);

TAV_PROPERTIES(TWorldSpawner) {
    TAV_LIST_PROPERTY(POINTER, "RelativeSplineAnimationList", GetRelativeSplineAnimationList);
}

template <class TArchive>
void TWorldSpawner::ExchangeProperties(TArchive* pArchive)
{
    ExchangeNamedValue(pArchive, "RelativeSplineAnimationList", "Item", m_RelativeSplineAnimationList);
    ExchangeNamedValue(pArchive, "OnReset", m_OnReset);
    ExchangeNamedValue(pArchive, "OnStartNext", m_OnStartNext);
}

TWorldSpawner::TWorldSpawner()
    : m_OnReset(this, s_aWorldSpawnerMethods[0].m_pMethod),
      m_OnStartNext(this, s_aWorldSpawnerMethods[1].m_pMethod)
{
}

// Both handlers were built with a pointer to this spawner, so they are unsubscribed before it
// goes.
TWorldSpawner::~TWorldSpawner()
{
    m_OnReset.UnsubscribeAll();
    m_OnStartNext.UnsubscribeAll();
}

void TWorldSpawner::SetupWorldEnemy()
{
    // With paths in the list only the index is set here; the enemy gets its first path from
    // OnReset.
    m_nAnimationSelect = 0;
    if (!m_RelativeSplineAnimationList.empty())
        return;
    // Without paths the enemy stands where the spawner stands.
    if (TWorldEnemyActor* pActor = WorldEnemy())
        if (TSceneElement* pElement = pActor->GetSceneElement())
            AddChild(pElement, true);
}

void TWorldSpawner::OnReset(TTriggerHandlerData* pTriggerHandlerData)
{
    if (!IsGamePlaneMarker(pTriggerHandlerData))
        return;
    m_nAnimationSelect = 0;
    HandOverSelected();
}

void TWorldSpawner::OnStartNext(TTriggerHandlerData* pTriggerHandlerData)
{
    if (!IsGamePlaneMarker(pTriggerHandlerData))
        return;
    // The index moves before the check. With three paths, the third call after a reset makes it 3:
    // that is reported and the enemy keeps path 2. Later calls go on counting until OnReset.
    ++m_nAnimationSelect;
    if (!TAV_ASSERT_MSG(m_nAnimationSelect < m_RelativeSplineAnimationList . size ( ),
                        "The world-enemy spawner has run out of animations!"))
        return;
    HandOverSelected();
}

void TWorldSpawner::HandOverSelected()
{
    // Also covers OnReset with an empty list, where index 0 is already past the end.
    if (m_nAnimationSelect >= m_RelativeSplineAnimationList.size())
        return;
    if (TWorldEnemyActor* pActor = WorldEnemy())
        pActor->SetRelativeSplineAnimationAsset(m_RelativeSplineAnimationList[m_nAnimationSelect]);
}
