#pragma once
// TFlowLookAt: the point the camera looks at while the flow marker tracks a directed section,
// animated along a path of its own (see TFlowCameraPoint).
#include "Game/Main/SceneElements/FlowCameraPoint.h"
#include "TAV/Core/ClassMacros.h"

class TFlowLookAt : public TFlowCameraPoint {
    TAV_DECLARE_CLASS(TFlowLookAt);
    TAV_DECLARE_FIELDS();
};
