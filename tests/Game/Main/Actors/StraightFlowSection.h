#pragma once
// A flow section for the game plane tests whose marker flies straight on along its flow frame's
// at axis by the frame's step: the plane's own steps can be seen apart from any curve.
#include "Game/Main/SceneElements/FlowSection.h"

class TStraightFlowSection : public TFlowSection {
    TAV_DECLARE_CLASS(TStraightFlowSection);

public:
    void UpdateMarker(TFlowMarker* pFlowMarker) override;
};
