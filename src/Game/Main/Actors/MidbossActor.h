#pragma once
// TMidbossActor: the mid-boss, a large world enemy that carries two cannons on attachment points
// of its model. While it is on, it follows its relative path with the flow beside the game plane,
// its rings turn endlessly over its base posture, and its cannons show and fire. A local spawner
// switches it on and off: on, it becomes a sub-activity of its flow marker, so that the flow
// updates it, and it shows itself and its cannons; off, it leaves the flow marker and hides them
// all. It starts off. Its animation, its state machine and its cannons' turning keep their state
// while it is off and go on where they stood when it is switched on again.
//
// A small state machine starts the ring animation: from the global state it enters the idle
// sequence, whose entry hands the endless rings animation to the mixer with a cross-fade of a
// second from the base posture; a MSG_Finished there (of its mixer, machine or animation, none of
// which finishes by itself) moves it to the ending state, which does nothing, for good.
//
// Like every world enemy it is hit by the fighters' fire and explodes without leaving the level:
// a dead mid-boss keeps flying its path, turning its rings and showing its cannons.
#include "Game/Graphics/JointAsset.h"
#include "Game/Main/Actors/MidbossCannonActor.h"
#include "Game/Main/Actors/RelativeSplineAnimationAsset.h"
#include "Game/Main/Actors/WorldEnemyActor.h"
#include "TAV/ActivityFramework/AnimMixer.h"
#include "TAV/ActivityFramework/Animation.h"
#include "TAV/ActivityFramework/StateMachine.h"
#include "TAV/Core/RawPtr.h"

class TSceneBody;
struct TMessage;

TAV_STATE_ID(STATE_Midboss_Starting, "STATE_Midboss_Starting");
TAV_STATE_ID(STATE_Midboss_Ending, "STATE_Midboss_Ending");
TAV_STATE_ID(STATE_Midboss_IdleSequence, "STATE_Midboss_IdleSequence");
TAV_STATE_ID(STATE_Midboss_OpenHatchSequence, "STATE_Midboss_OpenHatchSequence");
TAV_STATE_ID(STATE_Midboss_FireSequence, "STATE_Midboss_FireSequence");
// The animation asset instances of the mid-boss's animations, by name.
inline constexpr uint32_t ID_Midboss_BasePosture_animdesc = StaticNameId("Midboss_BasePosture.animdesc");
inline constexpr uint32_t ID_Midboss_RotatingRingsIdle_animdesc = StaticNameId("Midboss_RotatingRingsIdle.animdesc");

class TMidbossActor : public TWorldEnemyActor {
    TAV_DECLARE_CLASS(TMidbossActor);
    // The world enemy's part, then "LeftCannonAtt", "RightCannonAtt", "LeftCannon" and
    // "RightCannon". The idle animation and the state machine are never stored.
    TAV_DECLARE_FIELDS();

public:
    // The world enemy's initialisation; with actor animations a mixer on the base posture and the
    // started state machine (the idle animation is then handed to the mixer); the attachment
    // points placed once on their joints of the model as it is posed now; then switched off.
    // Asserts that the scene element is a body and that the four references are set.
    void Initialize(bool bPropertiesRead) override;
    void Destroy() override;

    // Joins the flow marker's sub-activities, unless it has a parent already, and shows itself
    // and its cannons.
    void Activate() override;
    // Leaves the flow marker's sub-activities, if it has a parent, and hides itself and its
    // cannons.
    void Deactivate() override;

    // The state handler of the mid-boss's state machine (see the class comment); true for the
    // messages it handles.
    virtual bool HandleStateEvent(TStateMachine* pMachine, TStateMachineInfo* pInfo, const TMessage* pMessage);

    // The references the data gives; NULL when unset or gone.
    TAttachmentPoint* GetLeftCannonAtt() const;
    TAttachmentPoint* GetRightCannonAtt() const;
    TMidbossCannonActor* GetLeftCannon() const;
    TMidbossCannonActor* GetRightCannon() const;
    void SetLeftCannonAtt(TAttachmentPoint* pAttachmentPoint);
    void SetRightCannonAtt(TAttachmentPoint* pAttachmentPoint);
    void SetLeftCannon(TMidbossCannonActor* pCannon);
    void SetRightCannon(TMidbossCannonActor* pCannon);

    // The rings animation, NULL before the idle sequence was entered or once it is gone.
    TAnimation* GetIdleAnimation() const;
    // NULL without actor animations.
    TStateMachine* GetStateMachine() const;
    // The name of the state the handler last handled, for debugging only.
    const char* GetHandledStateName() const { return m_pHandledStateName; }

private:
    // The state machine bound to HandleStateEvent and started, a sub-activity of the mid-boss.
    void CreateStateMachine();
    // Creates the endless rings animation and plays it on the actor animations' mixer.
    void StartIdleAnimation();
    // Shows or hides the mid-boss's body and its cannons' bodies; an element that is no body is
    // left alone.
    void ShowBodies(bool bVisible);

    TRawPtr<TAttachmentPoint> m_pLeftCannonAtt;
    TRawPtr<TAttachmentPoint> m_pRightCannonAtt;
    TRawPtr<TMidbossCannonActor> m_pLeftCannon;
    TRawPtr<TMidbossCannonActor> m_pRightCannon;
    TRawPtr<TAnimMixer> m_pMixer;
    TRawPtr<TAnimation> m_pIdleAnimation;
    TRawPtr<TStateMachine> m_pStateMachine;
    const char* m_pHandledStateName = "";
};
