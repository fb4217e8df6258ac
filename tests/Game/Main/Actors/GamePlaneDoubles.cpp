#include "GamePlaneDoubles.h"

#include "Game/Main/Actors/SectionManager.h"
#include "Game/Main/Actors/SectionScript.h"
#include "Game/Main/SceneElements/FlowMarker.h"

namespace {

const TMethodEntry s_aListenerMethods[] = {
    {"OnFlowEvent", "MEndOfSectionScriptHandler", ToMethod(&TFlowEventListener::OnFlowEvent)},
    {nullptr, nullptr, nullptr},
};

} // namespace

TAV_IMPLEMENT_CLASS(TStraightFlowSection, TFlowSection, FACTORY_PRIORITY_ACTOR, 1);

void TStraightFlowSection::UpdateMarker(TFlowMarker* pFlowMarker)
{
    TVector3 vFlowPosition = pFlowMarker->GetFlowPosition();
    vFlowPosition.AddScaled(pFlowMarker->GetFlowMatrix().GetAt(), pFlowMarker->GetElapsedFragment());
    pFlowMarker->SetFlowPosition(vFlowPosition);
}

TAV_IMPLEMENT_CLASS_WITH_TABLES(TFlowEventListener, TInstance, FACTORY_PRIORITY_DATA, 1, s_aListenerMethods, nullptr);

TFlowEventListener::TFlowEventListener() : m_OnFlowEvent(this, s_aListenerMethods[0].m_pMethod) {}

// Markers are kept in arrival order, repeats included.
void TFlowEventListener::OnFlowEvent(TFlowMarker* pFlowMarker) { m_aHeard.push_back(pFlowMarker); }
