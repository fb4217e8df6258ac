#pragma once
// TFlowSpline: one stretch of a level's flow, the line along which the game plane flies. It owns
// the path read from its spline file and the keypoints placed along it, and it moves a flow
// marker along the path by the marker's distance travelled ("ElapsedTrack"): each frame it puts
// the marker's turtle at the matching curve time, the camera's look-at and up-vector points at the
// matching animation frame, and fires the triggers the marker passed. Reaching its end it fires
// "EndOfSplineEvent", the flow section it belongs to hands the marker to the section named by
// "EndOfSplineSection", and the distance beyond the end carries over. It also answers how far the
// plane may leave the flow line here (radius keypoints), how large its influence region is in a
// free section (influence keypoints) and the camera frame of its look-at and up-vector points.
//
// Two times run along a spline: fractions of its length (trigger positions, the marker's
// progress) and curve times (turtles, radius and influence positions); both run from 0 to 1.
// Trigger positions are turned into curve times once, when the spline is read.
#include "Game/Engine/Scene/SceneNode.h"
#include "Game/Main/SceneElements/FlowLookAt.h"
#include "Game/Main/SceneElements/FlowUpVector.h"
#include "TAV/Core/ClassMacros.h"
#include "TAV/Core/Event.h"
#include "TAV/Core/FixedString.h"
#include "TAV/Core/Matrix.h"
#include "TAV/Core/RawPtr.h"
#include "TAV/Core/ReferenceList.h"
#include "TAV/Core/Vector3.h"

#include <map>
#include <memory>

class TBezier;
class TFlowMarker;
class TFlowSection;
class TFlowSplineInfluence;
class TFlowSplineRadius;
class TFlowSplineSpeed;
class TFlowSplineTrigger;
class TFlowTurtle;

class TFlowSpline : public TSceneNode {
    TAV_DECLARE_CLASS(TFlowSpline);
    TAV_DECLARE_FIELDS();

public:
    TFlowSpline();
    ~TFlowSpline() override;

    // Links the node under its parent, then reads the path and orders the keypoints, once:
    // initialised again (read back over itself), the spline keeps them.
    void Initialize(bool bPropertiesRead) override;
    void CollectCookies(TCookieList* pCookies) override;
    // A spline steers the flow by its look-at and up-vector paths, or else by two influence
    // keypoints or more: one of the two must be whole.
    void Check(IErrorReporter* pReporter) override;

    // Reads the path named by "SplineFilename" and orders the keypoints by curve time; once only.
    // A file that cannot be read leaves the spline without a path (ReadFlowPathFile tells when it
    // asserts).
    void Load(bool bPropertiesRead);

    // For a marker seeking the spline: true once the marker has passed the plane through the
    // spline's start, and then the marker stands on the spline at its nearest point and its turtle
    // at the start. The first call of a seek takes the spline's start frame as the marker's seek
    // target.
    virtual bool PlaceMarker(TFlowMarker* pFlowMarker);
    // The frame's step of a marker tracking the spline: turtle, camera points and triggers follow
    // the marker's "ElapsedTrack"; at the end, the remaining triggers and "EndOfSplineEvent".
    // A spline without a path, seeking or tracking, fires "EndOfSplineEvent" at once: its section
    // is left out.
    void Advance(TFlowMarker* pFlowMarker);
    // Fires, in order of curve time, the triggers from fFrom up to (not including) fTo: each fires
    // once per forward pass, on the frame whose step first covers it. A step back (fTo below
    // fFrom) fires nothing, so a marker moving backwards does not fire the same triggers again
    // every frame; passing a trigger forward again is a new pass and fires it again.
    virtual void FireTriggers(float fTo, float fFrom, TFlowMarker* pFlowMarker);
    // The influence radii at a curve time, interpolated between the influence keypoints (and
    // extended beyond them); zero with fewer than two keypoints, asserted for a spline made in
    // code (a package's check names its spline).
    virtual TVector3 GetInfluence(float fPosition);
    // The marker speed at which the spline takes its animation frames' time: one frame per
    // thirtieth of a second; 0 without a path.
    virtual float GetSpeedFactor();
    // The radius at a curve time, interpolated between the radius keypoints (and extended beyond
    // them); 0 with fewer than two keypoints.
    virtual float GetRadius(float fPosition);
    // The camera frame at the eye: looking at the look-at point, up towards the up-vector point.
    // The matrix is the spline's own and holds until the next call of this or PlaceMarker; without
    // both points it stays as it was.
    virtual RwMatrix* GetCameraFrame(const RwV3d* pEye);
    // Where the look-at and up-vector actors stand in the world; false unless both do (an actor
    // without its scene element, which its initialisation named, stands nowhere).
    bool GetCameraPoints(RwV3d& vLookAt, RwV3d& vUpVector);

    float GetLength() const { return m_fLength; }
    // NULL until the path is read.
    TBezier* GetBezier() const { return m_pBezier.get(); }
    // The marker's "FlowPosition" becomes the path's start, or its point at curve time 0.99;
    // without a path it stays.
    void SetMarkerToStart(TFlowMarker* pFlowMarker);
    void SetMarkerToEnd(TFlowMarker* pFlowMarker);
    // A new turtle on a new scene node under the current game level's scene root, at time 0,
    // disabled and without a path: the caller gives it this spline's.
    TFlowTurtle* CreateTurtle();
    // Draws the path, its influence region and the camera paths while the first current player's
    // profile asks for spline drawing.
    void RenderDebug();

    TReferenceList<TFlowSplineTrigger>& GetTriggerList() { return m_TriggerList; }
    TReferenceList<TFlowSplineRadius>& GetRadiusList() { return m_RadiusList; }
    TReferenceList<TFlowSplineSpeed>& GetSpeedList() { return m_SpeedList; }
    TReferenceList<TFlowSplineInfluence>& GetInfluenceList() { return m_InfluenceList; }
    const char* GetSplineFilename() const { return m_sSplineFilename; }
    void SetSplineFilename(const char* pSplineFilename) { m_sSplineFilename.Assign(pSplineFilename); }
    // NULL when unset or dead.
    TFlowLookAt* GetFlowLookAt() const { return m_pFlowLookAt.GetLivePtr(); }
    void SetFlowLookAt(TFlowLookAt* pFlowLookAt) { m_pFlowLookAt.Assign(pFlowLookAt); }
    TFlowUpVector* GetFlowUpVector() const { return m_pFlowUpVector.GetLivePtr(); }
    void SetFlowUpVector(TFlowUpVector* pFlowUpVector) { m_pFlowUpVector.Assign(pFlowUpVector); }
    TFlowSection* GetEndOfSplineSection() const;
    void SetEndOfSplineSection(TFlowSection* pEndOfSplineSection);
    float GetSplineStartFrame() const { return m_fSplineStartFrame; }
    void SetSplineStartFrame(float fSplineStartFrame) { m_fSplineStartFrame = fSplineStartFrame; }
    float GetSplineEndFrame() const { return m_fSplineEndFrame; }
    void SetSplineEndFrame(float fSplineEndFrame) { m_fSplineEndFrame = fSplineEndFrame; }

    // Both carry the marker, then this spline. "BeginOfSplineEvent" fires on each frame at which
    // the marker stands at the spline's start; "EndOfSplineEvent" when it runs past the end.
    TEvent<TFlowMarker*, TFlowSpline*>& GetBeginOfSplineEvent() { return m_BeginOfSplineEvent; }
    TEvent<TFlowMarker*, TFlowSpline*>& GetEndOfSplineEvent() { return m_EndOfSplineEvent; }
    TEvent<TFlowMarker*, TFlowSpline*> m_BeginOfSplineEvent;
    TEvent<TFlowMarker*, TFlowSpline*> m_EndOfSplineEvent;

private:
    // Hands the marker on as at the spline's end.
    void PassWithoutPath(TFlowMarker* pFlowMarker);

    TReferenceList<TFlowSplineTrigger> m_TriggerList;
    TReferenceList<TFlowSplineRadius> m_RadiusList;
    TReferenceList<TFlowSplineSpeed> m_SpeedList;
    TReferenceList<TFlowSplineInfluence> m_InfluenceList;
    TFixedString<256> m_sSplineFilename{"notset"};
    TRawPtr<TFlowLookAt> m_pFlowLookAt;
    TRawPtr<TFlowUpVector> m_pFlowUpVector;
    TRawPtr<TFlowSection> m_pEndOfSplineSection;
    float m_fSplineStartFrame = 0.0f;
    float m_fSplineEndFrame = 0.0f;

    // The keypoints by curve time; of two at one time the first listed is kept. The triggers
    // stay registered, to fire their events; of the others the value read at load is kept.
    std::map<float, TRawPtr<TFlowSplineTrigger>> m_TriggerMap;
    std::map<float, float> m_RadiusMap;
    std::map<float, float> m_SpeedMap;
    std::map<float, TVector3> m_InfluenceMap;
    std::unique_ptr<TBezier> m_pBezier;
    float m_fLength = 0.0f;
    float m_fFrameSpan = 0.0f;
    float m_fSpeedFactor = 0.0f;
    bool m_bReadFromPackage = false;
    // The start frame while a marker seeks the spline, the camera frame after GetCameraFrame.
    TMatrix m_mSplineFrame;
};
