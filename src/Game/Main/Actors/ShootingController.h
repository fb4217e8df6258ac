#pragma once
// TShootingController: the shooting AI of one enemy. It binds the enemy that fires (the emitter)
// to the actor it fires at (the target) and to the kind of bullet it fires, forgets the target as
// soon as the target dies, and fires one bullet when asked. When to fire is the derived
// controller's decision, taken in its state handler: the enemy's category gives each enemy a state
// machine that runs as the controller's sub-activity and calls HandleStateEvent, and the enemy
// updates the controller once per frame.
//
// A shot starts at the emitter's place and flies towards the point where the target was when it
// was fired: a homing bullet is given both points in the frame that enemies and fighters share
// under the game plane, a straight bullet the direction from one to the other.
//
// A controller that a package gives a "StateMachine" binds that machine's handler to itself when it
// is initialised, so that data alone can make a controller that fires.
#include "Game/Engine/ActorSystem/ActorController.h"
#include "TAV/Core/EventHandler.h"
#include "TAV/Core/RawPtr.h"

class TActor;
class TBulletCategory;
class TBulletSpawnArgs;
class TEnemyActor;
class TStateMachine;
struct TMessage;
struct TStateMachineInfo;

class TShootingController : public TActorController {
    TAV_DECLARE_CLASS(TShootingController);
    // The activity's part, then "Emitter", "Target", "StateMachine", "BulletCategory" and the
    // handler "OnTargetDestructed".
    TAV_DECLARE_FIELDS();

public:
    TShootingController();
    ~TShootingController() override;

    // The activity's initialisation, then asserts the bullet category of a controller made in code
    // (a package names a missing one at its line); a target read from a
    // package is watched for its death, and a machine named by "StateMachine" gets this
    // controller's handler.
    void Initialize(bool bPropertiesRead) override;

    // Fires one bullet of the bullet category from the emitter at the target's present place.
    // Asserts and fires nothing without emitter, target or category.
    void Fire();

    // Handler "OnTargetDestructed" (signature "MActorDestructed"), subscribed to the target's
    // "DestructedEvent": the controller has no target from then on.
    virtual void OnTargetDestructed(TActor* pActor);
    // The state handler of the controller's state machine: branches on the current state and the
    // message (MSG_Entry, MSG_Exit, MSG_Update with the frame time), answers whether it handled
    // it, and requests a switch through the state information.
    virtual bool HandleStateEvent(TStateMachine* pMachine, TStateMachineInfo* pInfo, const TMessage* pMessage) = 0;

    // NULL when unset or dead.
    TEnemyActor* GetEmitter() const;
    void SetEmitter(TEnemyActor* pEmitter);
    TActor* GetTarget() const;
    // Moves the handler's subscription from the old target's "DestructedEvent" to the new one's.
    void SetTarget(TActor* pTarget);
    TStateMachine* GetStateMachine() const;
    void SetStateMachine(TStateMachine* pStateMachine);
    TBulletCategory* GetBulletCategory() const;
    void SetBulletCategory(TBulletCategory* pBulletCategory);
    // Set up by a category that a package read: what the category hands on, or leaves unset, was
    // named at its line, as the controller's own properties would be.
    void MarkAsSetUpFromPackage() { m_bReadFromPackage = true; }

    TEventHandler m_OnTargetDestructed;

private:
    // Fills the homing or straight record that the category made with the shot from the emitter
    // at the target, the kind's own fields only. False, after an assertion, for a record of
    // another kind or a straight shot without a game plane: the shot is left out.
    static bool AimRecord(TBulletSpawnArgs* pArgs, TEnemyActor* pEmitter, TActor* pTarget);

protected:
    // The emitter, asserting when code made the controller without one: one that the package left
    // unset was named at load, and the controller holds its fire quietly.
    TEnemyActor* FollowEmitter() const;

    // Derived controllers read the emitter and the target through the asserting access.
    TRawPtr<TEnemyActor> m_pEmitter;
    TRawPtr<TActor> m_pTarget;
    TRawPtr<TStateMachine> m_pStateMachine;
    TRawPtr<TBulletCategory> m_pBulletCategory;

private:
    bool m_bReadFromPackage = false;
};
