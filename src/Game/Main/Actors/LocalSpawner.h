#pragma once
// TLocalSpawner: a scene node of the level that switches one world enemy on and off as the game
// plane travels. Its handlers "OnActivate" and "OnDeactivate" are subscribed in the level data to
// the "Trigger" events of flow-spline triggers; when the game plane's flow marker
// ("GamePlaneFlowMarker") passes one, the spawner wakes its world enemy (Wake, which activates it)
// or calls its Deactivate.
// Any other marker passing the trigger is ignored. It creates nothing and never moves its enemy.
#include "Game/Engine/Scene/SceneNode.h"
#include "TAV/Core/EventHandler.h"
#include "TAV/Core/RawPtr.h"

struct TTriggerHandlerData;
class TWorldEnemyActor;

class TLocalSpawner : public TSceneNode {
    TAV_DECLARE_CLASS(TLocalSpawner);
    // "WorldEnemyActor", then the handlers "OnDeactivate" and "OnActivate".
    TAV_DECLARE_FIELDS();

public:
    TLocalSpawner();
    ~TLocalSpawner() override;

    // The scene node's initialisation; asserts that the world enemy is set, then sets it up.
    void Initialize(bool bPropertiesRead) override;

    // What the spawner does to its world enemy once, at initialisation; nothing here.
    virtual void SetupWorldEnemy();
    // Trigger handlers (MSplineTriggerHandler): for the game plane's marker only, the world
    // enemy's Deactivate and Wake.
    virtual void OnDeactivate(TTriggerHandlerData* pTriggerHandlerData);
    virtual void OnActivate(TTriggerHandlerData* pTriggerHandlerData);

    // The world enemy this spawner switches; NULL when unset or gone.
    TWorldEnemyActor* GetWorldEnemyActor() const;
    void SetWorldEnemyActor(TWorldEnemyActor* pActor);

    TEventHandler m_OnDeactivate;
    TEventHandler m_OnActivate;

protected:
    // Asserts the record and its marker; true when the marker is the game plane's.
    static bool IsGamePlaneMarker(const TTriggerHandlerData* pTriggerHandlerData);
    // The world enemy for a handler, asserted to be set and alive.
    TWorldEnemyActor* WorldEnemy() const;

private:
    TRawPtr<TWorldEnemyActor> m_pWorldEnemyActor;
};
