#pragma once
// TTriggerHandlerData: what a flow trigger tells its handlers when a flow marker passes it: the
// trigger, the marker and the spline that lists the trigger. The record lives only while the
// trigger's "Trigger" event fires; handlers read it and keep nothing of it.
//
// Triggers fire for every marker that passes them. The handlers (the spawners that start waves
// and wake enemies) act only for the game plane's marker, the instance named
// "GamePlaneFlowMarker", and ignore every other.
class TFlowMarker;
class TFlowSpline;
class TFlowSplineTrigger;

struct TTriggerHandlerData {
    TFlowSplineTrigger* m_pTrigger;
    TFlowMarker* m_pFlowMarker;
    TFlowSpline* m_pFlowSpline;
};

// The signature name under which method tables list the handlers of "Trigger": methods that take
// one TTriggerHandlerData pointer (pTriggerHandlerData).
inline constexpr char MSplineTriggerHandler[] = "MSplineTriggerHandler";
