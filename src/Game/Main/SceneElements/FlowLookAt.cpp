/*
 * Registers TFlowLookAt over TActor, offers its path file, a required property, and its position
 * as properties, and leaves their archiving to the shared ExchangePath.
 */
#include "Game/Main/SceneElements/FlowLookAt.h"

#include "TAV/Design/FieldExchange.h"
#include "TAV/Design/PropertyBlock.h"

TAV_IMPLEMENT_CLASS(TFlowLookAt, TActor, FACTORY_PRIORITY_ACTOR, 1);
TAV_IMPLEMENT_FIELDS(TFlowLookAt, TActor);

TAV_PROPERTIES(TFlowLookAt) {
    TAV_REQUIRED_PROPERTY(STRING, "AnimationFilename", GetAnimationFilename, SetAnimationFilename);
    TAV_PROPERTY(REAL, "Position", GetPosition, SetPosition);
}

template <class TArchive>
void TFlowLookAt::ExchangeProperties(TArchive* pArchive)
{
    ExchangePath(pArchive);
}
