#pragma once
// TFlowSection: one stretch of the level's flow, a scene node that groups one or more flow
// splines, names the spline the marker starts on and belongs to the level's section script.
//
// A section is directed when it has exactly one spline and that spline carries a camera (a
// look-at and an up-vector actor): the marker seeks the spline, then tracks it through its
// directed turtle. Every other section is free: the marker flies straight along its flow frame,
// each spline has a turtle of its own that follows the marker's projection onto it, and the flow
// frame is steered towards the weighted orientations of the turtles whose influence region holds
// the marker.
//
// The section hands the marker on: when one of its splines ends and names a following section,
// it records in the marker where and how the old section ended, makes the next section the active
// one and fires EndOfSectionEvent; when a directed section's spline ends without one, it tells the
// section script that the script has ended. The section owns neither its splines, its script nor
// the turtles it makes for the marker.
#include "Game/Engine/Scene/SceneNode.h"
#include "TAV/Core/Event.h"
#include "TAV/Core/EventHandler.h"
#include "TAV/Core/RawPtr.h"
#include "TAV/Core/ReferenceList.h"

class TFlowMarker;
class TFlowSpline;
class TSectionScript;

class TFlowSection : public TSceneNode {
    TAV_DECLARE_CLASS(TFlowSection);
    // The node's part, then "SplineList", "SectionScript", "StartSpline", "Used" and the two
    // handlers "OnBeginOfSpline" and "OnEndOfSpline".
    TAV_DECLARE_FIELDS();

public:
    TFlowSection();
    ~TFlowSection() override;

    // Links the node, takes the first spline as start spline when none is named, decides whether
    // the section is directed and subscribes its handlers to every spline's begin and end, dropping
    // the subscriptions a package gave them.
    void Initialize(bool bPropertiesRead) override;
    // Names, at the section's line, a package that listed no spline at all.
    void Check(IErrorReporter* pReporter) override;
    void CollectCookies(TCookieList* pCookies) override;

    // Decided once at Initialize; false before.
    bool IsDirected() const { return m_bDirected; }
    // NULL before Initialize when the package named none.
    TFlowSpline* GetStartSpline() const { return m_pStartSpline.GetLivePtr(); }

    // Directed only: whether the start spline has put the seeking marker on itself.
    virtual bool PlaceMarker(TFlowMarker* pFlowMarker);
    // Directed only: the start spline's camera frame at the eye.
    virtual RwMatrix* GetCameraFrame(const RwV3d* pPosition);
    // Free only: replaces the marker's turtles by one new, enabled turtle per spline.
    virtual void CreateTurtles(TFlowMarker* pFlowMarker);
    // The marker's step of one frame, by its state.
    virtual void UpdateMarker(TFlowMarker* pFlowMarker);
    // The free flight of one frame: the marker flies on, the turtles follow it, the flow frame is
    // steered and a spline that ends hands the marker on.
    virtual void FindNearestFlowPosition(TFlowMarker* pFlowMarker);

    // FlowPosition at the start spline's start, or near its end (curve time 0.99).
    void SetMarkerToStart(TFlowMarker* pFlowMarker);
    void SetMarkerToEnd(TFlowMarker* pFlowMarker);
    // Each spline's debug drawing and a line from the marker to the spline's turtle.
    void RenderDebug(TFlowMarker* pFlowMarker);

    // Handlers of the splines' events (signatures "MBeginOfSplineHandler", "MEndOfSplineHandler").
    void OnBeginOfSpline(TFlowMarker* pFlowMarker, TFlowSpline* pFlowSpline);
    void OnEndOfSpline(TFlowMarker* pFlowMarker, TFlowSpline* pFlowSpline);

    TReferenceList<TFlowSpline>& GetSplineList() { return m_SplineList; }
    // NULL when unset or dead.
    TSectionScript* GetSectionScript() const { return m_pSectionScript.GetLivePtr(); }
    void SetSectionScript(TSectionScript* pSectionScript);
    void SetStartSpline(TFlowSpline* pStartSpline);
    // Kept for the data files; nothing reads it.
    bool GetUsed() const { return m_bUsed; }
    void SetUsed(bool bUsed) { m_bUsed = bUsed; }

    // Both carry the marker. The marker hears the end of the section it leaves while its active
    // section already is the next one.
    TEvent<TFlowMarker*> m_BeginOfSectionEvent;
    TEvent<TFlowMarker*> m_EndOfSectionEvent;

    TEventHandler m_OnBeginOfSpline;
    TEventHandler m_OnEndOfSpline;

private:
    // Records in the marker where and how this section ended, as the next section blends from.
    void RecordEndOfSection(TFlowMarker* pFlowMarker);
    // The seeking marker's step: placed on the start spline it starts tracking, else flies on.
    void SeekStartSpline(TFlowMarker* pFlowMarker);
    // The start spline, asserting on none only for a section made in code.
    TFlowSpline* StartSplineToFollow() const;

    TReferenceList<TFlowSpline> m_SplineList;
    TRawPtr<TSectionScript> m_pSectionScript;
    TRawPtr<TFlowSpline> m_pStartSpline;
    bool m_bUsed = false;
    bool m_bDirected = false;
    bool m_bReadFromPackage = false;
    bool m_bPackageListedNone = false;
};
