#pragma once
// TFlowSplineTrigger: a flow spline keypoint that fires its "Trigger" event when a flow marker
// passes it. Level designers bind the handlers of spawners to it; this is how the flight through a
// level starts waves and wakes enemies. Its "Position" is a fraction of the spline's length. The
// spline fires it once as the marker passes it going forward (see TFlowSpline::FireTriggers) and
// never for a position outside the spline.
#include "Game/Main/SceneElements/FlowSplineKeypoint.h"
#include "Game/Main/SceneElements/TriggerHandlerData.h"
#include "TAV/Core/Event.h"

class TFlowSplineTrigger : public TFlowSplineKeypoint {
    TAV_DECLARE_CLASS(TFlowSplineTrigger);

public:
    void CollectCookies(TCookieList* pCookies) override;

    TEvent<TTriggerHandlerData*>& GetTriggerEvent() { return m_TriggerEvent; }

    // Its handlers take the record of the passing (signature MSplineTriggerHandler).
    TEvent<TTriggerHandlerData*> m_TriggerEvent;
};
