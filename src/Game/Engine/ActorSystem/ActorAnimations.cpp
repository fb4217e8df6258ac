/*
 * Registers the animation set with its base posture as the one value that is stored and exposed;
 * the mixer pointer is in neither table, so it stays NULL until SetAnimMixer is called.
 */
#include "Game/Engine/ActorSystem/ActorAnimations.h"

#include "TAV/Design/FieldExchange.h"
#include "TAV/Design/PropertyBlock.h"

TAV_IMPLEMENT_CLASS(TActorAnimations, TInstance, FACTORY_PRIORITY_SCENE_NODE, 1);
TAV_IMPLEMENT_FIELDS(TActorAnimations, TInstance);

TAV_PROPERTIES(TActorAnimations) {
    TAV_REQUIRED_PROPERTY(POINTER, "BasePostureAnimation", GetBasePostureAnimation, SetBasePostureAnimation);
}

template <class TArchive>
void TActorAnimations::ExchangeProperties(TArchive* pArchive)
{
    ExchangeNamedValue(pArchive, "BasePostureAnimation", m_pBasePostureAnimation);
}

void TActorAnimations::Initialize(bool bPropertiesRead)
{
    TInstance::Initialize(bPropertiesRead);
}
