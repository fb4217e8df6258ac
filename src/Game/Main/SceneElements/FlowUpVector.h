#pragma once
// TFlowUpVector: the point above the camera that gives the camera its up direction while the
// flow marker tracks a directed section, animated along a path of its own (see TFlowCameraPoint).
// It must never lie on the line from the eye to the look-at point, where no up direction is left.
#include "Game/Main/SceneElements/FlowCameraPoint.h"
#include "TAV/Core/ClassMacros.h"

class TFlowUpVector : public TFlowCameraPoint {
    TAV_DECLARE_CLASS(TFlowUpVector);
    TAV_DECLARE_FIELDS();
};
