/*
 * Builds a cannon's turn animation on its actor mixer in Start and takes it down in End. The
 * pointer to the turn animation is the only state kept between the two; End finds the mixer again
 * as that animation's parent.
 */
#include "Game/Main/Actors/CannonAnimation.h"

#include "Game/Engine/ActorSystem/Actor.h"
#include "Game/Engine/Scene/SceneBody.h"
#include "Game/Graphics/ClumpAsset.h"
#include "Game/Main/Actors/ActorMixer.h"
#include "TAV/ActivityFramework/AnimMixer.h"
#include "TAV/ActivityFramework/ProcAnimation.h"
#include "TAV/Core/Cast.h"
#include "TAV/Core/Factory.h"
#include "TAV/Core/Garbage.h"

TSceneBody* TCannonAnimation::Start(TActor* pCannon, TFactory* pTurnFactory)
{
    // Without its scene element (the package's load named it) the cannon is not animated.
    TSceneElement* pElement = pCannon->GetSceneElement();
    if (pElement == nullptr)
        return nullptr;
    auto* pSceneBody = Cast<TSceneBody>(pElement);
    if (!TAV_ASSERT(pSceneBody != NULL))
        return nullptr;
    TAnimMixer* pMixer = StartActorMixer(pCannon, pSceneBody);
    // The body is still answered, so a null result points to the scene element, not to a lack of
    // animation.
    if (pMixer == nullptr)
        return pSceneBody;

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
    // Once this is reset, a second End finds no animation and returns.
    m_pTurnAnimation.Reset();
    ForgetActorMixer(pCannon, Cast<TAnimMixer>(pTurn->GetParentActivity()));
    MarkAsGarbage(pTurn);
}
