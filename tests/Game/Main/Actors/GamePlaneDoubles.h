#pragma once
// Doubles of the game plane tests: a flow section whose marker flies straight on along its flow
// frame's at axis by the frame's step, and a listener that records the markers that the flow's
// events carry.
#include "Game/Main/SceneElements/FlowSection.h"
#include "TAV/Core/EventHandler.h"

#include <vector>

class TStraightFlowSection : public TFlowSection {
    TAV_DECLARE_CLASS(TStraightFlowSection);

public:
    void UpdateMarker(TFlowMarker* pFlowMarker) override;
};

class TFlowEventListener : public TInstance {
    TAV_DECLARE_CLASS(TFlowEventListener);

public:
    TFlowEventListener();

    // Handler "OnFlowEvent": records the marker.
    void OnFlowEvent(TFlowMarker* pFlowMarker);

    TEventHandler m_OnFlowEvent;
    std::vector<TFlowMarker*> m_aHeard;
};
