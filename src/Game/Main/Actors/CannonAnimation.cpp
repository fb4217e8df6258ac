#include "Game/Main/Actors/CannonAnimation.h"

#include "Game/Engine/ActorSystem/Actor.h"
#include "Game/Engine/ActorSystem/ActorAnimations.h"
#include "Game/Engine/Scene/SceneBody.h"
#include "Game/Graphics/ClumpAsset.h"
#include "TAV/ActivityFramework/AnimMixer.h"
#include "TAV/ActivityFramework/ProcAnimation.h"
#include "TAV/Core/Cast.h"
#include "TAV/Core/Factory.h"
#include "TAV/Core/Garbage.h"

TSceneBody* TCannonAnimation::Start(TActor* pCannon, TFactory* pTurnFactory)
{
    auto* pSceneBody = Cast<TSceneBody>(pCannon->GetSceneElement());
    if (!TAV_ASSERT(pSceneBody != NULL))
        return nullptr;
    auto* pAnimations = Cast<TActorAnimations>(pCannon->GetActorAnimations());
    if (pAnimations == nullptr)
        return pSceneBody;
    auto* pMixer = static_cast<TAnimMixer*>(TAnimMixer::GetFactory()->CreateInstance());
    pMixer->SetClump(pSceneBody->GetRpClump());
    pMixer->SetMessageReceiver(pCannon);
    pMixer->SetBasePosture(pAnimations->GetBasePostureAnimation(), 0.0f);
    pMixer->Initialize(false);
    pCannon->AddSubActivity(pMixer);
    pAnimations->SetAnimMixer(pMixer);

    auto* pTurn = static_cast<TProcAnimation*>(pTurnFactory->CreateInstance());
    pTurn->SetIsActive(true);
    pTurn->SetMessageReceiver(pCannon);
    pTurn->Initialize(false);
    pMixer->AddProcAnimation(pTurn);
    m_pTurnAnimation.Assign(pTurn);
    return pSceneBody;
}

void TCannonAnimation::End(TActor* pCannon)
{
    TProcAnimation* pTurn = GetTurnAnimation();
    if (pTurn == nullptr)
        return;
    m_pTurnAnimation.Reset();
    if (auto* pAnimations = Cast<TActorAnimations>(pCannon->GetActorAnimations()))
        if (pAnimations->GetAnimMixer() == pTurn->GetParentActivity())
            pAnimations->SetAnimMixer(nullptr);
    MarkAsGarbage(pTurn);
}
