#pragma once
// A listener to the flow's events for the tests, bound as level packages bind spawners and
// sections: its handler "OnTrigger" (method "OnTrigger", signature MSplineTriggerHandler)
// subscribes to triggers' "Trigger" events, "OnBeginOfSpline" and "OnEndOfSpline" to a spline's
// two events. It writes down what it hears, in order, and may run a step of the test's own.
#include "Game/Main/SceneElements/TriggerHandlerData.h"
#include "TAV/Core/ClassMacros.h"
#include "TAV/Core/EventHandler.h"
#include "TAV/Core/Instance.h"

#include <functional>
#include <string>
#include <vector>

class TFlowListener : public TInstance {
    TAV_DECLARE_CLASS(TFlowListener);

public:
    TFlowListener();

    void ReadProperties(IArchiveReader* pReader) override;
    void WriteProperties(IArchiveWriter* pWriter) override;

    void OnTrigger(TTriggerHandlerData* pTriggerHandlerData);
    void OnBeginOfSpline(TFlowMarker* pFlowMarker, TFlowSpline* pFlowSpline);
    void OnEndOfSpline(TFlowMarker* pFlowMarker, TFlowSpline* pFlowSpline);

    TEventHandler m_OnTrigger;
    TEventHandler m_OnBeginOfSpline;
    TEventHandler m_OnEndOfSpline;
    // The records of the triggers heard.
    std::vector<TTriggerHandlerData> m_Heard;
    // "trigger P" with the trigger's position, "begin", "end".
    std::vector<std::string> m_Log;
    std::function<void(TTriggerHandlerData*)> m_fnOnTrigger;
    std::function<void(TFlowMarker*, TFlowSpline*)> m_fnOnEndOfSpline;
};
