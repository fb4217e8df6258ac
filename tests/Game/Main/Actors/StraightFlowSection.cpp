/*
 * Each update rewrites the marker's flow position and sets nothing else: with an at axis of
 * (0,0,1) and an elapsed fragment of 0.5, z grows by 0.5.
 */
#include "StraightFlowSection.h"

#include "Game/Main/Actors/SectionManager.h"
#include "Game/Main/Actors/SectionScript.h"
#include "Game/Main/SceneElements/FlowMarker.h"

TAV_IMPLEMENT_CLASS(TStraightFlowSection, TFlowSection, FACTORY_PRIORITY_ACTOR, 1);

void TStraightFlowSection::UpdateMarker(TFlowMarker* pFlowMarker)
{
    TVector3 vFlowPosition = pFlowMarker->GetFlowPosition();
    vFlowPosition.AddScaled(pFlowMarker->GetFlowMatrix().GetAt(), pFlowMarker->GetElapsedFragment());
    pFlowMarker->SetFlowPosition(vFlowPosition);
}
