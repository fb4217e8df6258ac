/*
 * Exposes the up point to the property and field systems: an animation file that must be given, an
 * optional position, and the path fields exchanged through ExchangePath.
 */
#include "Game/Main/SceneElements/FlowUpVector.h"

#include "TAV/Design/FieldExchange.h"
#include "TAV/Design/PropertyBlock.h"

TAV_IMPLEMENT_CLASS(TFlowUpVector, TActor, FACTORY_PRIORITY_ACTOR, 1);
TAV_IMPLEMENT_FIELDS(TFlowUpVector, TActor);

TAV_PROPERTIES(TFlowUpVector) {
    TAV_REQUIRED_PROPERTY(STRING, "AnimationFilename", GetAnimationFilename, SetAnimationFilename);
    TAV_PROPERTY(REAL, "Position", GetPosition, SetPosition);
}

template <class TArchive>
void TFlowUpVector::ExchangeProperties(TArchive* pArchive)
{
    ExchangePath(pArchive);
}
