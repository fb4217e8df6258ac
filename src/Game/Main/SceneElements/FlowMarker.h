#pragma once
// TFlowMarker: the point that travels along the level's flow and carries the play plane. It is
// always in one flow section, its active section, and holds everything that moves: how far it has
// come (ElapsedTrack), the point on the flow line (FlowPosition), the plane's offset from that
// line in the flow frame (LocalPosition, kept within Radius), the world position that results,
// the flow frame (FlowMatrix) and the camera frame (ViewMatrix) built from it.
//
// The active section moves the marker each frame by its state (EFlowState): seeking a directed
// section's spline, tracking it through the directed turtle, or flying freely. The marker owns
// the hand-over into a new section: entering a directed section it blends flow frame, speed,
// radius and camera points from the section it left to the new spline's over the gap between the
// two (BlendFactor runs from -1, all old, to 0, all new); entering a free section it keeps the
// camera where it was relative to the flow frame.
//
// The game plane drives it each frame: Advance, the container's Update (which runs UpdateSelf and
// then the sub-activities, among them the directed turtle), UpdateFlowMatrix after each change of
// LocalPosition, and last UpdateViewMatrix with the marker's WorldPosition as the eye. The section
// script puts the marker into a section and restarts it there.
#include "Game/Engine/ActorSystem/ActivityContainer.h"
#include "Game/Main/SceneElements/FlowState.h"
#include "Kits/RenderWare/RtQuat.h"
#include "TAV/Core/EventHandler.h"
#include "TAV/Core/Matrix.h"
#include "TAV/Core/RawPtr.h"
#include "TAV/Core/Vector3.h"

#include <map>

class TFlowSection;
class TFlowSpline;
class TFlowTurtle;

class TFlowMarker : public TActivityContainer {
    TAV_DECLARE_CLASS(TFlowMarker);
    // The container's part, then every property in the order of the accessors below, the two
    // handlers last. The turtle map, the seek rotations and the free view offset are never stored.
    TAV_DECLARE_FIELDS();

public:
    // One turtle per spline of the active free section; the section fills it and disposes of the
    // turtles, the marker owns neither. A turtle that died (its level went) reads as NULL.
    using TTurtleMap = std::map<TFlowSpline*, TRawPtr<TFlowTurtle>>;

    TFlowMarker();
    ~TFlowMarker() override;

    // Clears the active section a package gave, checks the directed turtle, joins the debug menu,
    // resets the movement (Restart), takes Speed and Radius as blend targets and turns
    // FreeCamGenDistance from centimetres into the units of the flow (divided by 100).
    void Initialize(bool bPropertiesRead) override;
    // The active section moves the marker by its state.
    void UpdateSelf(float fFrameTime) override;

    // The frame's step: ElapsedFragment = Speed * 10 * dt, added to ElapsedTrack.
    void Advance(float fFrameTime);
    // The flow frame of the current state (LocalPosition limited, WorldPosition recomputed); NULL
    // for a marker in no valid state. May be called several times a frame.
    RwMatrix* UpdateFlowMatrix();
    // The camera frame at the eye (the game plane passes WorldPosition); refreshes
    // ViewMatrixInverse and, while seeking, the blended Speed and Radius. NULL for a marker in no
    // valid state.
    RwMatrix* UpdateViewMatrix(const RwV3d* pEye);
    // Limits LocalPosition to Radius (directed states only) and recomputes WorldPosition.
    void ClampLocalPosition();
    // Puts the marker at the start of its active section without a blend: tracking a directed
    // section at once, or free with the identity flow frame.
    void Restart();

    TFlowSection* GetActiveSection() const { return m_pActiveSection.GetLivePtr(); }
    // Only names the section: the handlers follow it at the next BindSectionHandlers.
    void SetActiveSection(TFlowSection* pActiveSection);
    // Whether the active section is directed.
    bool IsDirected() const;
    // The turtle that stands for the spline: the directed turtle in a directed section, else the
    // spline's turtle of the map.
    TFlowTurtle* GetTurtle(TFlowSpline* pSpline);
    // Sets the curve time of the directed turtle, or of every turtle of the map, without
    // evaluating them.
    void SetTurtlePositions(float fPosition);
    // The steps of Restart and of a section change.
    void SetUpTurtles();
    void BindSectionHandlers();
    void BeginSection();
    // The active section's debug lines, then the container's debug drawing.
    void DrawDebug();

    // Operations for debugging and tools; the running game does not call them.
    bool PlaceOnStartSpline();
    void ChangeActiveSection(TFlowSection* pSection);
    void JumpToSectionEnd();

    // Handlers of the active section's events (signatures "MBeginOfSectionHandler" and
    // "MEndOfSectionHandler"). The end of a section is the entry into the next one.
    void OnBeginOfSection(TFlowMarker* pFlowMarker);
    void OnEndOfSection(TFlowMarker* pFlowMarker);

    float GetSpeed() const { return m_fSpeed; }
    void SetSpeed(float fSpeed) { m_fSpeed = fSpeed; }
    float GetRadius() const { return m_fRadius; }
    void SetRadius(float fRadius) { m_fRadius = fRadius; }
    float GetMomentumFactor() const { return m_fMomentumFactor; }
    void SetMomentumFactor(float fMomentumFactor) { m_fMomentumFactor = fMomentumFactor; }
    float GetFreeCamGenDistance() const { return m_fFreeCamGenDistance; }
    void SetFreeCamGenDistance(float fDistance) { m_fFreeCamGenDistance = fDistance; }
    float GetBlendFactor() const { return m_fBlendFactor; }
    void SetBlendFactor(float fBlendFactor) { m_fBlendFactor = fBlendFactor; }
    float GetElapsedTrack() const { return m_fElapsedTrack; }
    void SetElapsedTrack(float fElapsedTrack) { m_fElapsedTrack = fElapsedTrack; }
    float GetElapsedFragment() const { return m_fElapsedFragment; }
    void SetElapsedFragment(float fElapsedFragment) { m_fElapsedFragment = fElapsedFragment; }
    const TVector3& GetFlowPosition() const { return m_vFlowPosition; }
    void SetFlowPosition(const RwV3d& v) { m_vFlowPosition = v; }
    const TVector3& GetLocalPosition() const { return m_vLocalPosition; }
    void SetLocalPosition(const RwV3d& v) { m_vLocalPosition = v; }
    // FlowPosition + LocalPosition rotated by FlowMatrix, as of the last ClampLocalPosition.
    const TVector3& GetWorldPosition() const { return m_vWorldPosition; }
    const TMatrix& GetFlowMatrix() const { return m_mFlowMatrix; }
    void SetFlowMatrix(const RwMatrix& m) { m_mFlowMatrix.Assign(m); }
    const TMatrix& GetViewMatrix() const { return m_mViewMatrix; }
    void SetViewMatrix(const RwMatrix& m) { m_mViewMatrix.Assign(m); }
    const TMatrix& GetViewMatrixInverse() const { return m_mViewMatrixInverse; }
    void SetViewMatrixInverse(const RwMatrix& m) { m_mViewMatrixInverse.Assign(m); }
    // Animation frame of the current spline; the spline sets it while the marker tracks it.
    float GetRelativeAnimationTime() const { return m_fRelativeAnimationTime; }
    void SetRelativeAnimationTime(float fTime) { m_fRelativeAnimationTime = fTime; }
    // NULL when unset or dead.
    TFlowTurtle* GetFlowTurtleDirected() const { return m_pFlowTurtleDirected.GetLivePtr(); }
    void SetFlowTurtleDirected(TFlowTurtle* pTurtle);
    // Whether a package read the marker: a turtle it left unset was named at its line.
    bool GetReadFromPackage() const { return m_bReadFromPackage; }
    const TVector3& GetUpVectorBlendTo() const { return m_vUpVectorBlendTo; }
    void SetUpVectorBlendTo(const RwV3d& v) { m_vUpVectorBlendTo = v; }
    const TVector3& GetLookAtBlendTo() const { return m_vLookAtBlendTo; }
    void SetLookAtBlendTo(const RwV3d& v) { m_vLookAtBlendTo = v; }
    float GetSpeedBlendTo() const { return m_fSpeedBlendTo; }
    void SetSpeedBlendTo(float fSpeed) { m_fSpeedBlendTo = fSpeed; }
    float GetRadiusBlendTo() const { return m_fRadiusBlendTo; }
    void SetRadiusBlendTo(float fRadius) { m_fRadiusBlendTo = fRadius; }
    // Each first holds the section it left (its up point, look-at point, end point, speed and
    // radius); entering a directed section turns them into the differences the seek blends over.
    const TVector3& GetUpVectorToPreviousSection() const { return m_vUpVectorToPreviousSection; }
    void SetUpVectorToPreviousSection(const RwV3d& v) { m_vUpVectorToPreviousSection = v; }
    const TVector3& GetLookAtToPreviousSection() const { return m_vLookAtToPreviousSection; }
    void SetLookAtToPreviousSection(const RwV3d& v) { m_vLookAtToPreviousSection = v; }
    const TVector3& GetEOSToPreviousSection() const { return m_vEOSToPreviousSection; }
    void SetEOSToPreviousSection(const RwV3d& v) { m_vEOSToPreviousSection = v; }
    float GetSpeedToPreviousSection() const { return m_fSpeedToPreviousSection; }
    void SetSpeedToPreviousSection(float fSpeed) { m_fSpeedToPreviousSection = fSpeed; }
    float GetRadiusToPreviousSection() const { return m_fRadiusToPreviousSection; }
    void SetRadiusToPreviousSection(float fRadius) { m_fRadiusToPreviousSection = fRadius; }
    EFlowState GetFlowState() const { return m_eFlowState; }
    void SetFlowState(EFlowState eFlowState) { m_eFlowState = eFlowState; }
    // The seek target of the current section has been taken from its start spline.
    bool GetActiveSectionSynched() const { return m_bActiveSectionSynched; }
    void SetActiveSectionSynched(bool bSynched) { m_bActiveSectionSynched = bSynched; }

    TTurtleMap& GetTurtleMap() { return m_TurtleMap; }
    // The rotation of the flow frame when the previous section ended; set by the section left.
    const RtQuat& GetSeekFrom() const { return m_SeekFrom; }
    void SetSeekFrom(const RtQuat& q) { m_SeekFrom = q; }
    // The rotation of the new start spline's frame at its start, which the seek turns the flow
    // frame to; set by the spline when it first sees the marker seeking.
    const RtQuat& GetSeekTo() const { return m_SeekTo; }
    void SetSeekTo(const RtQuat& q) { m_SeekTo = q; }

    TEventHandler m_OnBeginOfSection;
    TEventHandler m_OnEndOfSection;

private:
    // The active section, asserted to be set and alive.
    TFlowSection* ActiveSection() const;
    // The directed turtle, asserted to be set; NULL while it has no scene element to stand in.
    TFlowTurtle* DirectedTurtle() const;
    // The start spline of the active section, asserted with the section.
    TFlowSpline* ActiveStartSpline() const;
    // The entry into a directed section: the differences the seek blends over.
    void SetUpSeek();
    // The flow frame while seeking, turned from the old section's frame to the new spline's.
    void BlendSeekFlowMatrix();
    // The camera frame while seeking, from the blended look-at and up points.
    void BlendSeekViewMatrix(const RwV3d& vEye);

    float m_fSpeed = 0.0f;
    float m_fRadius = 0.0f;
    float m_fMomentumFactor = 0.95f;
    float m_fFreeCamGenDistance = 40000.0f;
    float m_fBlendFactor = 0.0f;
    float m_fElapsedTrack = 0.0f;
    float m_fElapsedFragment = 0.0f;
    TVector3 m_vFlowPosition{0.0f, 0.0f, 0.0f};
    TVector3 m_vLocalPosition{0.0f, 0.0f, 0.0f};
    TVector3 m_vWorldPosition{0.0f, 0.0f, 0.0f};
    TMatrix m_mFlowMatrix;
    TMatrix m_mViewMatrix;
    TMatrix m_mViewMatrixInverse;
    float m_fRelativeAnimationTime = 0.0f;
    TRawPtr<TFlowTurtle> m_pFlowTurtleDirected;
    TVector3 m_vUpVectorBlendTo{0.0f, 0.0f, 0.0f};
    TVector3 m_vLookAtBlendTo{0.0f, 0.0f, 0.0f};
    float m_fSpeedBlendTo = 0.0f;
    float m_fRadiusBlendTo = 0.0f;
    TVector3 m_vUpVectorToPreviousSection{0.0f, 0.0f, 0.0f};
    TVector3 m_vLookAtToPreviousSection{0.0f, 0.0f, 0.0f};
    TVector3 m_vEOSToPreviousSection{0.0f, 0.0f, 0.0f};
    float m_fSpeedToPreviousSection = 0.0f;
    float m_fRadiusToPreviousSection = 0.0f;
    EFlowState m_eFlowState = FLOW_STATE_INVALID;
    TRawPtr<TFlowSection> m_pActiveSection;
    bool m_bActiveSectionSynched = false;

    TTurtleMap m_TurtleMap;
    RtQuat m_SeekFrom{{0.0f, 0.0f, 0.0f}, 1.0f};
    RtQuat m_SeekTo{{0.0f, 0.0f, 0.0f}, 1.0f};
    // The camera frame relative to the flow frame while free.
    TMatrix m_mFreeViewOffset;
    // Set while a section's first step runs inside its entry.
    bool m_bEnteringSection = false;
    bool m_bReadFromPackage = false;
};
