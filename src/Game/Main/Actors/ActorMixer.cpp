#include "Game/Main/Actors/ActorMixer.h"

#include "Game/Engine/ActorSystem/Actor.h"
#include "Game/Engine/ActorSystem/ActorAnimations.h"
#include "Game/Engine/Scene/SceneBody.h"
#include "Game/Graphics/ClumpAsset.h"
#include "TAV/ActivityFramework/AnimMixer.h"
#include "TAV/ActivityFramework/AnimationAsset.h"
#include "TAV/Core/Cast.h"

TAnimMixer* StartActorMixer(TActor* pActor, TSceneBody* pBody)
{
    auto* pAnimations = Cast<TActorAnimations>(pActor->GetActorAnimations());
    if (pAnimations == nullptr)
        return nullptr;
    // A body without its model, or a base posture without its animation, leaves the actor
    // unanimated: the file that is not there, or of another kind, was named at its package's line.
    const TAnimationAsset* pBasePosture = pAnimations->GetBasePostureAnimation();
    if (pBody->GetRpClump() == nullptr || pBasePosture == nullptr || pBasePosture->GetAnim() == nullptr)
        return nullptr;
    auto* pMixer = Cast<TAnimMixer>(TAnimMixer::GetFactory()->CreateInstance(0));
    pMixer->SetClump(pBody->GetRpClump());
    pMixer->SetMessageReceiver(pActor->GetReceiverInterface());
    pMixer->SetBasePosture(pAnimations->GetBasePostureAnimation(), 0.0f);
    pMixer->Initialize(false);
    pActor->AddSubActivity(pMixer);
    pAnimations->SetAnimMixer(pMixer);
    return pMixer;
}

void ForgetActorMixer(TActor* pActor, const TAnimMixer* pMixer)
{
    if (auto* pAnimations = Cast<TActorAnimations>(pActor->GetActorAnimations()))
        if (pMixer != nullptr && pAnimations->GetAnimMixer() == pMixer)
            pAnimations->SetAnimMixer(nullptr);
}
