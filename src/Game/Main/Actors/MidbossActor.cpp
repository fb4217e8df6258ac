/*
 * Builds the mid-boss, brings it into and out of the flow, and runs its states. Initialize makes
 * the mixer, then the state machine, then places the cannon attachment points from the model, and
 * finally leaves a new mid-boss hidden and outside the flow. Activate and Deactivate hang it under
 * the flow marker or take it off, with the parent activity as the sole record of which side it is
 * on. The state machine passes from its global state to the idle sequence, whose entry starts the
 * endlessly looping ring animation, and a finish message moves it on to the ending state.
 */
#include "Game/Main/Actors/MidbossActor.h"

#include "Game/Engine/ActorSystem/ActorAnimations.h"
#include "Game/Engine/Scene/SceneBody.h"
#include "Game/Graphics/ClumpAsset.h"
#include "Game/Graphics/JointAsset.h"
#include "Game/Main/Actors/ActorMixer.h"
#include "Game/Main/Actors/MidbossCannonActor.h"
#include "Game/Main/Actors/RelativeSplineAnimationAsset.h"
#include "Game/Main/Application/GameEventLog.h"
#include "Game/Main/SceneElements/FlowMarker.h"
#include "TAV/ActivityFramework/AnimMixer.h"
#include "TAV/ActivityFramework/Animation.h"
#include "TAV/ActivityFramework/AnimationUtilities.h"
#include "TAV/ActivityFramework/Message.h"
#include "TAV/ActivityFramework/StateMachine.h"
#include "TAV/Core/Assert.h"
#include "TAV/Core/Cast.h"
#include "TAV/Core/Garbage.h"
#include "TAV/Design/FieldExchange.h"
#include "TAV/Design/PropertyBlock.h"

TAV_IMPLEMENT_CLASS(TMidbossActor, TWorldEnemyActor, FACTORY_PRIORITY_ACTOR, 1);
TAV_IMPLEMENT_FIELDS(TMidbossActor, TWorldEnemyActor);

TAV_REGISTER_STATIC_ID(STATE_Midboss_Starting);
TAV_REGISTER_STATIC_ID(STATE_Midboss_Ending);
TAV_REGISTER_STATIC_ID(STATE_Midboss_IdleSequence);
TAV_REGISTER_STATIC_ID(STATE_Midboss_OpenHatchSequence);
TAV_REGISTER_STATIC_ID(STATE_Midboss_FireSequence);
TAV_REGISTER_NAMED_ID(ID_Midboss_BasePosture_animdesc, "Midboss_BasePosture.animdesc");
TAV_REGISTER_NAMED_ID(ID_Midboss_RotatingRingsIdle_animdesc, "Midboss_RotatingRingsIdle.animdesc");

// The cannons and their attachment points are listed with a getter alone; ExchangeProperties below
// carries their values. The flow marker and the spline asset are not among the fields exchanged
// there.
TAV_PROPERTIES(TMidbossActor) {
    TAV_REQUIRED_PROPERTY(POINTER, "LeftCannonAtt", GetLeftCannonAtt);
    TAV_REQUIRED_PROPERTY(POINTER, "RightCannonAtt", GetRightCannonAtt);
    TAV_REQUIRED_PROPERTY(POINTER, "LeftCannon", GetLeftCannon);
    TAV_REQUIRED_PROPERTY(POINTER, "RightCannon", GetRightCannon);
    // The mid-boss comes and goes on the flow marker, along its path relative to it.
    TAV_REQUIRED_PROPERTY(POINTER, "FlowMarker", GetFlowMarker, SetFlowMarker);
    TAV_REQUIRED_PROPERTY(POINTER, "RelativeSplineAnimationAsset", GetRelativeSplineAnimationAsset,
                          SetRelativeSplineAnimationAsset);
}

namespace {

constexpr float IDLE_CROSS_FADE_SECONDS = 1.0f;

// Answers null for a null actor as well as for one whose scene element is not a body, so callers
// need a single test.
TSceneBody* BodyOf(TActor* pActor) { return pActor != nullptr ? Cast<TSceneBody>(pActor->GetSceneElement()) : nullptr; }

} // namespace

template <class TArchive>
void TMidbossActor::ExchangeProperties(TArchive* pArchive)
{
    ExchangeNamedValue(pArchive, "LeftCannonAtt", m_pLeftCannonAtt);
    ExchangeNamedValue(pArchive, "RightCannonAtt", m_pRightCannonAtt);
    ExchangeNamedValue(pArchive, "LeftCannon", m_pLeftCannon);
    ExchangeNamedValue(pArchive, "RightCannon", m_pRightCannon);
}

void TMidbossActor::Initialize(bool bPropertiesRead)
{
    TWorldEnemyActor::Initialize(bPropertiesRead);
    // Read back over itself (a saved mid-boss loaded again), it keeps its mixer, its state machine
    // and its place in the flow. What the mid-boss lacks of its package's references was named as
    // the package loaded: without its body it neither animates nor carries its cannons, without its
    // flow marker it never comes.
    const bool bAgain = m_pMixer.GetLivePtr() != nullptr;
    TSceneBody* pSceneBody = BodyOf(this);
    if (pSceneBody != nullptr && !bAgain) {
        m_pMixer.Assign(StartActorMixer(this, pSceneBody));
        // The idle state plays its animation through the mixer, so without a mixer no state
        // machine is made and the entry into that state never comes to its asserts.
        if (m_pMixer != nullptr)
            CreateStateMachine();
    }
    // A body without its model (its file named at its package's line) carries no cannons. Without
    // its mixer no joint of the model stands at its frame: a mid-boss read from a package, whose
    // base posture's file was named at its line, leaves its cannons where they stand.
    const bool bJointsPlaced = m_pMixer.GetLivePtr() != nullptr || !bPropertiesRead;
    // For example, a mid-boss made in code (bPropertiesRead false) has its attachment points
    // updated even without a mixer, while one read from a package needs the mixer for it.
    if (pSceneBody != nullptr && pSceneBody->GetRpClump() != nullptr && bJointsPlaced) {
        for (TAttachmentPoint* pAttachmentPoint : {GetLeftCannonAtt(), GetRightCannonAtt()})
            if (pAttachmentPoint != nullptr)
                pAttachmentPoint->UpdateFromClump(pSceneBody->GetRpClump());
    }
    // Just the first initialisation sends it away. One loaded over itself while in the flow would
    // otherwise be taken off its marker and reported as gone.
    if (!bAgain)
        Deactivate();
}

void TMidbossActor::Destroy()
{
    // The mixer lets the animations it plays go without ending them: the rings go with the
    // mid-boss, and the actor animations no longer name its mixer.
    if (TAnimation* pIdle = GetIdleAnimation())
        MarkAsGarbage(pIdle);
    // Comes before the base class's Destroy, while the mixer link can still be read.
    ForgetActorMixer(this, m_pMixer.GetLivePtr());
    TWorldEnemyActor::Destroy();
}

// The receiver and the handler are set before the machine is initialised, so that its first
// message finds them. As a sub-activity the machine hangs under the mid-boss, which itself hangs
// under the flow marker while it is active.
void TMidbossActor::CreateStateMachine()
{
    TStateMachine* pMachine = TStateMachine::Create();
    if (!TAV_ASSERT(pMachine != NULL))
        return;
    m_pStateMachine.Assign(pMachine);
    pMachine->SetMessageReceiver(GetReceiverInterface());
    pMachine->SetInClassProcessStateMachine(this, &TMidbossActor::HandleStateEvent);
    pMachine->Initialize(false);
    AddSubActivity(pMachine);
}

// Returns true for a message it has dealt with and false for the rest. A normal run is: entry into
// GLOBAL_STATE requests the idle sequence, entry there starts the rings, MSG_Finished requests the
// ending, and from the ending no further state is requested. m_pHandledStateName keeps the name of
// the last state that had a case here; the default branch leaves it as it was.
bool TMidbossActor::HandleStateEvent(TStateMachine*, TStateMachineInfo* pInfo, const TMessage* pMessage)
{
    switch (pInfo->nCurrentState) {
    case GLOBAL_STATE:
        m_pHandledStateName = "GLOBAL_STATE";
        if (pMessage->nId != MSG_Entry)
            return false;
        pInfo->RequestState(ID_STATE_Midboss_IdleSequence);
        return true;
    case ID_STATE_Midboss_IdleSequence:
        m_pHandledStateName = "ID_STATE_Midboss_IdleSequence";
        switch (pMessage->nId) {
        case MSG_Entry:
            StartIdleAnimation();
            return true;
        case MSG_Finished:
            pInfo->RequestState(ID_STATE_Midboss_Ending);
            return true;
        // Taken as handled without a change of state: the rings loop endlessly, so the end of an
        // animation does not finish the sequence.
        case MSG_Update:
        case MSG_AnimationEnd:
            return true;
        default:
            return false;
        }
    case ID_STATE_Midboss_Ending:
        m_pHandledStateName = "ID_STATE_Midboss_Ending";
        return pMessage->nId == MSG_Entry;
    default:
        return false;
    }
}

// Each failed assert leaves the mid-boss without its rings but does not stop the state change,
// since the caller reports the entry as handled either way.
void TMidbossActor::StartIdleAnimation()
{
    auto* pAnimations = Cast<TActorAnimations>(GetActorAnimations());
    if (!TAV_ASSERT(pAnimations != NULL))
        return;
    TAnimMixer* pMixer = pAnimations->GetAnimMixer();
    TSceneBody* pSceneBody = BodyOf(this);
    if (!TAV_ASSERT(pMixer != NULL) || !TAV_ASSERT(pSceneBody != NULL))
        return;
    auto* pAnimation = Cast<TAnimation>(TAnimation::GetFactory()->CreateInstance(0));
    if (!TAV_ASSERT(pAnimation != NULL))
        return;
    // Destroy finds the animation through this link and marks it as garbage, because the mixer
    // does not end what it plays.
    m_pIdleAnimation.Assign(pAnimation);
    pAnimation->SetClump(pSceneBody->GetRpClump());
    pAnimation->SetAnimationAsset(FindAnimationAsset(ID_Midboss_RotatingRingsIdle_animdesc));
    pAnimation->Initialize(false);
    // The same receiver as the state machine's, so the messages of both arrive in one place.
    pAnimation->SetMessageReceiver(GetReceiverInterface());
    pAnimation->SetSpeed(1.0f);
    pAnimation->SetLoopCount(TAnimation::LOOP_ENDLESS);
    pMixer->PlayAnimation(pAnimation, IDLE_CROSS_FADE_SECONDS);
}

void TMidbossActor::Activate()
{
    TFlowMarker* pFlowMarker = GetFlowMarker();
    if (pFlowMarker == nullptr)
        return;
    // No parent means it is not in the flow yet. A second Activate shows the bodies again but
    // neither adds the mid-boss twice nor reports MidbossOn twice. The parent has to be read
    // before AddSubActivity, which changes it.
    const bool bComes = GetParentActivity() == nullptr;
    if (bComes)
        pFlowMarker->AddSubActivity(this);
    ShowBodies(true);
    if (bComes)
        ReportGameEvent(EGameEvent::MidbossOn, this);
}

void TMidbossActor::Deactivate()
{
    TFlowMarker* pFlowMarker = GetFlowMarker();
    if (pFlowMarker == nullptr)
        return;
    // Mirrors Activate. The call from Initialize on a mid-boss that has no parent yet only hides
    // the bodies and reports no MidbossOff.
    const bool bGoes = GetParentActivity() != nullptr;
    if (bGoes)
        pFlowMarker->RemoveSubActivity(this);
    ShowBodies(false);
    if (bGoes)
        ReportGameEvent(EGameEvent::MidbossOff, this);
}

void TMidbossActor::ShowBodies(bool bVisible)
{
    // The cannons are actors with bodies of their own, so hiding the mid-boss's body alone would
    // leave them in view. A cannon that is unset or dead is passed over by BodyOf.
    for (TActor* pActor : {static_cast<TActor*>(this), static_cast<TActor*>(GetLeftCannon()),
                           static_cast<TActor*>(GetRightCannon())})
        if (TSceneBody* pBody = BodyOf(pActor))
            pBody->SetVisible(bVisible);
}

// These getters answer null once the object linked to is gone, so the result needs a test at each
// use and should not be kept across updates.
TAttachmentPoint* TMidbossActor::GetLeftCannonAtt() const { return m_pLeftCannonAtt.GetLivePtr(); }
TAttachmentPoint* TMidbossActor::GetRightCannonAtt() const { return m_pRightCannonAtt.GetLivePtr(); }
TMidbossCannonActor* TMidbossActor::GetLeftCannon() const { return m_pLeftCannon.GetLivePtr(); }
TMidbossCannonActor* TMidbossActor::GetRightCannon() const { return m_pRightCannon.GetLivePtr(); }
void TMidbossActor::SetLeftCannonAtt(TAttachmentPoint* pAttachmentPoint) { m_pLeftCannonAtt.Assign(pAttachmentPoint); }
void TMidbossActor::SetRightCannonAtt(TAttachmentPoint* pAttachmentPoint) { m_pRightCannonAtt.Assign(pAttachmentPoint); }
void TMidbossActor::SetLeftCannon(TMidbossCannonActor* pCannon) { m_pLeftCannon.Assign(pCannon); }
void TMidbossActor::SetRightCannon(TMidbossCannonActor* pCannon) { m_pRightCannon.Assign(pCannon); }
TAnimation* TMidbossActor::GetIdleAnimation() const { return m_pIdleAnimation.GetLivePtr(); }
TStateMachine* TMidbossActor::GetStateMachine() const { return m_pStateMachine.GetLivePtr(); }
