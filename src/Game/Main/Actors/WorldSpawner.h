#pragma once
// TWorldSpawner: a local spawner that also chooses its world enemy's path. It holds a list of
// relative paths; its handler "OnReset" hands the enemy the first one, each "OnStartNext" the
// next, when the game plane's flow marker passes their triggers. Switching the enemy on and
// choosing its path are separate triggers in the data. Past the end of the list it reports that
// it has run out of animations and leaves the enemy on its path.
//
// With an empty list it places the enemy instead: at initialisation the enemy's scene element
// becomes a child of the spawner's node, so the enemy stands where the spawner stands.
#include "Game/Main/Actors/LocalSpawner.h"
#include "TAV/Core/ReferenceList.h"

#include <cstdint>

class TRelativeSplineAnimationAsset;

class TWorldSpawner : public TLocalSpawner {
    TAV_DECLARE_CLASS(TWorldSpawner);
    // The local spawner's part, then "RelativeSplineAnimationList", "OnReset" and "OnStartNext".
    // The selected index is never stored.
    TAV_DECLARE_FIELDS();

public:
    TWorldSpawner();
    ~TWorldSpawner() override;

    // Selects the first path; with an empty list, hangs the enemy below this node.
    void SetupWorldEnemy() override;
    // Trigger handlers (MSplineTriggerHandler), for the game plane's marker only: the first path
    // of the list, and the next one.
    virtual void OnReset(TTriggerHandlerData* pTriggerHandlerData);
    virtual void OnStartNext(TTriggerHandlerData* pTriggerHandlerData);

    TReferenceList<TRelativeSplineAnimationAsset>& GetRelativeSplineAnimationList() { return m_RelativeSplineAnimationList; }
    // The index of the path last handed over; may lie past the end after too many "OnStartNext".
    uint32_t GetAnimationSelect() const { return m_nAnimationSelect; }

    TEventHandler m_OnReset;
    TEventHandler m_OnStartNext;

private:
    // Hands the selected path to the world enemy; nothing past the end of the list.
    void HandOverSelected();

    TReferenceList<TRelativeSplineAnimationAsset> m_RelativeSplineAnimationList;
    uint32_t m_nAnimationSelect = 0;
};
