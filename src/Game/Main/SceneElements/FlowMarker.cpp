/*
 * Moves a marker through a chain of flow sections and derives from it the frame the plane flies in
 * and the camera frame. A frame's data runs one way: Advance adds to the distance flown,
 * UpdateSelf lets the active section act on it, UpdateFlowMatrix turns the result into flow frame
 * and world position, and UpdateViewMatrix builds the camera from those, so calling them out of
 * order mixes values of two frames. A section change arrives through OnEndOfSection, which rebinds
 * the handlers, prepares the turtles and sets up either a blended seek or free flight. Restart
 * does the same without a blend. The state, the blend factor and the values kept from the section
 * left are shared by all these steps.
 */
#include "Game/Main/SceneElements/FlowMarker.h"

#include "Game/Graphics/DebugDisplay.h"
#include "Game/Main/Actors/GameLevel.h"
#include "Game/Main/Actors/GamePlaneActor.h"
#include "Game/Main/Application/GameEventLog.h"
#include "Game/Main/SceneElements/FlowLookAt.h"
#include "Game/Main/SceneElements/FlowSection.h"
#include "Game/Main/SceneElements/FlowSpline.h"
#include "Game/Main/SceneElements/FlowTurtle.h"
#include "Game/Main/SceneElements/FlowUpVector.h"
#include "TAV/Core/EventKind.h"
#include "TAV/Design/EventHandlerValue.h"
#include "TAV/Design/FieldExchange.h"
#include "TAV/Design/PropertyBlock.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

namespace {

// The single-precision machine epsilon: below it a length or a seek distance counts as none.
constexpr float MARKER_EPSILON = 1.1920929e-07f;
constexpr float FLOW_MARKER_PI = 3.1415927f;
// FreeCamGenDistance: the package's centimetres in one unit of the flow.
constexpr float CENTIMETRES_PER_FLOW_UNIT = 100.0f;

// The constructor picks its handlers from this table by index, 0 for the begin and 1 for the end
// of a section, so the order of the rows matters.
const TMethodEntry s_aFlowMarkerMethods[] = {
    MethodEntry("OnBeginOfSection", "MBeginOfSectionHandler", &TFlowMarker::OnBeginOfSection),
    MethodEntry("OnEndOfSection", "MEndOfSectionHandler", &TFlowMarker::OnEndOfSection),
    {nullptr, nullptr, nullptr, nullptr},
};

} // namespace

TAV_IMPLEMENT_CLASS_WITH_TABLES(TFlowMarker, TActivityContainer, FACTORY_PRIORITY_LEVEL, 1, s_aFlowMarkerMethods, nullptr);
TAV_IMPLEMENT_FIELDS(TFlowMarker, TActivityContainer);

TAV_PROPERTIES(TFlowMarker) {
    TAV_PROPERTY(REAL, "Speed", GetSpeed, SetSpeed);
    TAV_PROPERTY(REAL, "Radius", GetRadius, SetRadius);
    TAV_PROPERTY(REAL, "MomentumFactor", GetMomentumFactor, SetMomentumFactor);
    // Reads and writes the member as it stands, without the conversion that archives and
    // Initialize apply: after Initialize the value counts in flow units.
    TAV_PROPERTY(REAL, "FreeCamGenDistance", GetFreeCamGenDistance, SetFreeCamGenDistance);
    TAV_PROPERTY(REAL, "BlendFactor", GetBlendFactor, SetBlendFactor);
    TAV_PROPERTY(REAL, "ElapsedTrack", GetElapsedTrack, SetElapsedTrack);
    TAV_PROPERTY(REAL, "ElapsedFragment", GetElapsedFragment, SetElapsedFragment);
    TAV_PROPERTY(VECTOR, "FlowPosition", GetFlowPosition, SetFlowPosition);
    TAV_PROPERTY(VECTOR, "LocalPosition", GetLocalPosition, SetLocalPosition);
    // Has no setter because the value is derived: ClampLocalPosition overwrites it from the flow
    // frame, the flow position and the local offset.
    TAV_PROPERTY(VECTOR, "WorldPosition", GetWorldPosition);
    TAV_PROPERTY(MATRIX, "FlowMatrix", GetFlowMatrix, SetFlowMatrix);
    TAV_PROPERTY(MATRIX, "ViewMatrix", GetViewMatrix, SetViewMatrix);
    TAV_PROPERTY(MATRIX, "ViewMatrixInverse", GetViewMatrixInverse, SetViewMatrixInverse);
    TAV_PROPERTY(REAL, "RelativeAnimationTime", GetRelativeAnimationTime, SetRelativeAnimationTime);
    // The one property here declared as required: without this turtle a directed section can
    // neither be tracked nor sought.
    TAV_REQUIRED_PROPERTY(POINTER, "FlowTurtleDirected", GetFlowTurtleDirected, SetFlowTurtleDirected);
    TAV_PROPERTY(POSITION, "UpVectorBlendTo", GetUpVectorBlendTo, SetUpVectorBlendTo);
    TAV_PROPERTY(POSITION, "LookAtBlendTo", GetLookAtBlendTo, SetLookAtBlendTo);
    TAV_PROPERTY(REAL, "SpeedBlendTo", GetSpeedBlendTo, SetSpeedBlendTo);
    TAV_PROPERTY(REAL, "RadiusBlendTo", GetRadiusBlendTo, SetRadiusBlendTo);
    TAV_PROPERTY(POSITION, "UpVectorToPreviousSection", GetUpVectorToPreviousSection, SetUpVectorToPreviousSection);
    TAV_PROPERTY(POSITION, "LookAtToPreviousSection", GetLookAtToPreviousSection, SetLookAtToPreviousSection);
    TAV_PROPERTY(POSITION, "EOSToPreviousSection", GetEOSToPreviousSection, SetEOSToPreviousSection);
    TAV_PROPERTY(REAL, "SpeedToPreviousSection", GetSpeedToPreviousSection, SetSpeedToPreviousSection);
    TAV_PROPERTY(REAL, "RadiusToPreviousSection", GetRadiusToPreviousSection, SetRadiusToPreviousSection);
    TAV_ENUM_PROPERTY("FlowState", g_FlowStateTable, GetFlowState, SetFlowState);
    TAV_PROPERTY(POINTER, "ActiveSection", GetActiveSection, SetActiveSection);
    TAV_PROPERTY(BOOLEAN, "ActiveSectionSynched", GetActiveSectionSynched, SetActiveSectionSynched);
}

// One body serves both reading and writing, with the archive type choosing the branch at compile
// time. The names match those of the property table above, so a renamed property has to change in
// both places.
template <class TArchive>
void TFlowMarker::ExchangeProperties(TArchive* pArchive)
{
    ExchangeNamedValue(pArchive, "Speed", m_fSpeed);
    ExchangeNamedValue(pArchive, "Radius", m_fRadius);
    ExchangeNamedValue(pArchive, "MomentumFactor", m_fMomentumFactor);
    // Packages give it in centimetres, which Initialize turns into the flow's units: a saved marker
    // writes it as its package gives it, so that it reads back as it was.
    if constexpr (std::is_same_v<TArchive, IArchiveWriter>) {
        // Scales a local copy so that saving leaves the running marker unchanged: a distance of
        // 400 in the flow is written as 40000.
        float fCentimetres = m_fFreeCamGenDistance * CENTIMETRES_PER_FLOW_UNIT;
        ExchangeNamedValue(pArchive, "FreeCamGenDistance", fCentimetres);
    } else {
        ExchangeNamedValue(pArchive, "FreeCamGenDistance", m_fFreeCamGenDistance);
    }
    ExchangeNamedValue(pArchive, "BlendFactor", m_fBlendFactor);
    ExchangeNamedValue(pArchive, "ElapsedTrack", m_fElapsedTrack);
    ExchangeNamedValue(pArchive, "ElapsedFragment", m_fElapsedFragment);
    ExchangeNamedValue(pArchive, "FlowPosition", m_vFlowPosition);
    ExchangeNamedValue(pArchive, "LocalPosition", m_vLocalPosition);
    ExchangeNamedValue(pArchive, "WorldPosition", m_vWorldPosition);
    ExchangeNamedValue(pArchive, "FlowMatrix", m_mFlowMatrix);
    ExchangeNamedValue(pArchive, "ViewMatrix", m_mViewMatrix);
    ExchangeNamedValue(pArchive, "ViewMatrixInverse", m_mViewMatrixInverse);
    ExchangeNamedValue(pArchive, "RelativeAnimationTime", m_fRelativeAnimationTime);
    ExchangeNamedValue(pArchive, "FlowTurtleDirected", m_pFlowTurtleDirected);
    // AsPosition matches the POSITION type these values have in the property table, whereas the
    // plain vectors above are declared as VECTOR.
    ExchangeNamedValue(pArchive, "UpVectorBlendTo", AsPosition(m_vUpVectorBlendTo));
    ExchangeNamedValue(pArchive, "LookAtBlendTo", AsPosition(m_vLookAtBlendTo));
    ExchangeNamedValue(pArchive, "SpeedBlendTo", m_fSpeedBlendTo);
    ExchangeNamedValue(pArchive, "RadiusBlendTo", m_fRadiusBlendTo);
    ExchangeNamedValue(pArchive, "UpVectorToPreviousSection", AsPosition(m_vUpVectorToPreviousSection));
    ExchangeNamedValue(pArchive, "LookAtToPreviousSection", AsPosition(m_vLookAtToPreviousSection));
    ExchangeNamedValue(pArchive, "EOSToPreviousSection", AsPosition(m_vEOSToPreviousSection));
    ExchangeNamedValue(pArchive, "SpeedToPreviousSection", m_fSpeedToPreviousSection);
    ExchangeNamedValue(pArchive, "RadiusToPreviousSection", m_fRadiusToPreviousSection);
    ExchangeNamedValue(pArchive, "FlowState", AsEnum(m_eFlowState, g_FlowStateTable));
    // A section read here does not survive Initialize, which resets the pointer before it restarts
    // the marker.
    ExchangeNamedValue(pArchive, "ActiveSection", m_pActiveSection);
    ExchangeNamedValue(pArchive, "ActiveSectionSynched", m_bActiveSectionSynched);
    ExchangeNamedValue(pArchive, "OnBeginOfSection", m_OnBeginOfSection);
    ExchangeNamedValue(pArchive, "OnEndOfSection", m_OnEndOfSection);
}

TFlowMarker::TFlowMarker()
    : m_OnBeginOfSection(this, s_aFlowMarkerMethods[0].m_pMethod),
      m_OnEndOfSection(this, s_aFlowMarkerMethods[1].m_pMethod)
{
}

// The handlers hold this marker as their target, so both leave their events while it is still
// whole.
TFlowMarker::~TFlowMarker()
{
    m_OnBeginOfSection.UnsubscribeAll();
    m_OnEndOfSection.UnsubscribeAll();
}

void TFlowMarker::Initialize(bool bPropertiesRead)
{
    TActivityContainer::Initialize(bPropertiesRead);
    m_bReadFromPackage = bPropertiesRead;
    // With no section left, the Restart below only clears the movement and returns before it
    // touches handlers or turtles.
    m_pActiveSection.Reset();
    DebugMenuAddInstance(this, nullptr);
    Restart();
    // Has to follow Restart, which fills both blend targets from the values of the previous
    // section.
    m_fSpeedBlendTo = m_fSpeed;
    m_fRadiusBlendTo = m_fRadius;
    // Runs on every call, so the value must be in centimetres each time: the default of 40000
    // becomes 400.
    m_fFreeCamGenDistance /= CENTIMETRES_PER_FLOW_UNIT;
}

void TFlowMarker::SetFlowTurtleDirected(TFlowTurtle* pTurtle) { m_pFlowTurtleDirected.Assign(pTurtle); }

void TFlowMarker::Advance(float fFrameTime)
{
    // The step is replaced each frame while the track adds up: speed 3 at a frame time of 0.02
    // gives a step of 3 * 10 * 0.02 = 0.6.
    m_fElapsedFragment = m_fSpeed * 10.0f * fFrameTime;
    m_fElapsedTrack += m_fElapsedFragment;
}

// Clears the movement first and then enters the active section in a fixed order: state, handlers,
// turtles, start position. BeginSection relies on the turtles that SetUpTurtles has prepared.
void TFlowMarker::Restart()
{
    m_vLocalPosition = TVector3::Zero;
    m_vFlowPosition = TVector3::Zero;
    m_vWorldPosition = TVector3::Zero;
    m_vUpVectorToPreviousSection = TVector3::Zero;
    m_vLookAtToPreviousSection = TVector3::Zero;
    m_vEOSToPreviousSection = TVector3::Zero;
    m_fElapsedTrack = 0.0f;
    m_fElapsedFragment = 0.0f;
    m_fBlendFactor = 0.0f;
    m_bActiveSectionSynched = false;
    m_fSpeedBlendTo = m_fSpeedToPreviousSection;
    m_fRadiusBlendTo = m_fRadiusToPreviousSection;
    RwMatrixSetIdentity(&m_mFreeViewOffset);

    // Asks without the assertion of ActiveSection, because having no section is normal when
    // Initialize calls this.
    TFlowSection* pSection = GetActiveSection();
    if (pSection == nullptr)
        return;
    if (pSection->IsDirected()) {
        // Holds only for the steps below: BeginSection switches to tracking once the section has
        // put the marker at its start.
        m_eFlowState = FLOW_STATE_DIRECTED_SEEKING;
    } else {
        m_eFlowState = FLOW_STATE_FREE;
        if (TFlowTurtle* pTurtle = DirectedTurtle())
            pTurtle->SetEnabled(false);
        RwMatrixSetIdentity(&m_mFlowMatrix);
        // RenderWare flags an identity matrix and may take shortcuts with it. The update drops
        // that flag, since UpdateFlowMatrix later writes the position straight into this matrix.
        RwMatrixUpdate(&m_mFlowMatrix);
    }
    BindSectionHandlers();
    SetUpTurtles();
    BeginSection();
}

void TFlowMarker::BindSectionHandlers()
{
    // Leaving the old events first keeps the marker from hearing a section it has left, or hearing
    // the same one twice when it is bound again.
    m_OnBeginOfSection.UnsubscribeAll();
    m_OnEndOfSection.UnsubscribeAll();
    if (TFlowSection* pSection = GetActiveSection()) {
        m_OnBeginOfSection.Subscribe(&pSection->m_BeginOfSectionEvent);
        m_OnEndOfSection.Subscribe(&pSection->m_EndOfSectionEvent);
    }
}

void TFlowMarker::SetUpTurtles()
{
    TFlowSection* pSection = ActiveSection();
    if (pSection == nullptr)
        return;
    if (pSection->IsDirected()) {
        TFlowSpline* pSpline = ActiveStartSpline();
        TFlowTurtle* pTurtle = DirectedTurtle();
        if (pSpline != nullptr && pTurtle != nullptr) {
            // The turtle gets the new curve before it is enabled, so it does not run along the
            // curve of the section before.
            pTurtle->SetBezier(pSpline->GetBezier());
            pTurtle->SetEnabled(true);
        }
    } else {
        // The section fills the turtle map here, so this has to come before SetTurtlePositions
        // below, which walks that map.
        pSection->CreateTurtles(this);
        if (TFlowTurtle* pTurtle = DirectedTurtle())
            pTurtle->SetEnabled(false);
    }
    // Marks the seek target as not yet taken, since the one at hand belongs to the section before.
    m_bActiveSectionSynched = false;
    SetTurtlePositions(0.0f);
}

void TFlowMarker::BeginSection()
{
    TFlowSection* pSection = ActiveSection();
    if (pSection == nullptr)
        return;
    SetTurtlePositions(0.0f);
    pSection->SetMarkerToStart(this);
    if (pSection->IsDirected())
        m_eFlowState = FLOW_STATE_DIRECTED_TRACKING;
    // Zeroed last, so the distance counts from the start of the section whatever the steps above
    // left in it.
    m_fElapsedTrack = 0.0f;
    m_fElapsedFragment = 0.0f;
}

void TFlowMarker::UpdateSelf(float fFrameTime)
{
    // The section acts before the container's own update. If it hands over to another section
    // meanwhile, OnEndOfSection calls this method again from inside this call.
    if (TFlowSection* pSection = ActiveSection())
        pSection->UpdateMarker(this);
    TActivityContainer::UpdateSelf(fFrameTime);
}

void TFlowMarker::SetActiveSection(TFlowSection* pActiveSection)
{
    if (!TAV_ASSERT(pActiveSection != NULL))
        return;
    // Compared before the assignment, after which the two would always be equal. Naming the same
    // section again therefore reports no entry.
    const bool bEntered = pActiveSection != GetActiveSection();
    m_pActiveSection.Assign(pActiveSection);
    // The game plane's entries are the player's; other markers fly sections of their own.
    TGamePlaneActor* pPlane = TGameLevel::GetCurrentGamePlane();
    if (bEntered && pPlane != nullptr && pPlane->GetFlowMarker() == this)
        ReportGameEvent(EGameEvent::SectionEntered, pActiveSection);
}

// Also false without an active section, after the assertion in ActiveSection, so callers then take
// the path of a free section.
bool TFlowMarker::IsDirected() const
{
    TFlowSection* pSection = ActiveSection();
    return pSection != nullptr && pSection->IsDirected();
}

TFlowTurtle* TFlowMarker::GetTurtle(TFlowSpline* pSpline)
{
    if (IsDirected())
        return DirectedTurtle();
    // Uses find because operator[] would add an empty entry for an unknown spline. A known spline
    // whose turtle has died still yields NULL.
    const auto iTurtle = m_TurtleMap.find(pSpline);
    if (!TAV_ASSERT(iTurtle != m_TurtleMap . end ( )))
        return nullptr;
    return iTurtle->second.GetLivePtr();
}

void TFlowMarker::SetTurtlePositions(float fPosition)
{
    if (IsDirected()) {
        if (TFlowTurtle* pTurtle = DirectedTurtle())
            pTurtle->SetPosition(fPosition);
        return;
    }
    for (auto& [pSpline, pTurtle] : m_TurtleMap) {
        if (TFlowTurtle* pLive = pTurtle.GetLivePtr())
            pLive->SetPosition(fPosition);
    }
}

// Only checks its argument: the work of entering a section is done by OnEndOfSection, or by
// Restart.
void TFlowMarker::OnBeginOfSection(TFlowMarker* pFlowMarker) { TAV_ASSERT(pFlowMarker != NULL); }

// Everything here reads the active section as the one being entered, so it must have been replaced
// before the old section raises its end event. The handlers still listen to the old section until
// they are rebound below. The check against this skips other markers that end the same section.
void TFlowMarker::OnEndOfSection(TFlowMarker* pFlowMarker)
{
    if (!TAV_ASSERT(pFlowMarker != NULL) || pFlowMarker != this)
        return;
    BindSectionHandlers();
    SetUpTurtles();
    if (IsDirected()) {
        SetUpSeek();
    } else {
        m_eFlowState = FLOW_STATE_FREE;
        TMatrix mFlowInverse;
        mFlowInverse.Invert(m_mFlowMatrix);
        // Stores the view relative to the flow frame. UpdateViewMatrix multiplies it by the flow
        // frame again, and view * inverse(flow) * flow gives back the old view, so the camera does
        // not jump at the hand-over.
        m_mFreeViewOffset.Multiply(m_mViewMatrix, mFlowInverse);
    }
    // The new section's first step runs at once, unless this entry happens inside that step of
    // an entry before (a section handing over at once again, as one that follows itself does):
    // the step waits for the next frame instead of nesting without end.
    if (m_bEnteringSection)
        return;
    // Has to be cleared again after the step, or no later entry would get its first step at once.
    m_bEnteringSection = true;
    UpdateSelf(0.0f);
    m_bEnteringSection = false;
}

// Turns the stored values of the section left into differences, in place. It must run once per
// hand-over: a second run would subtract from differences instead of from the old values.
void TFlowMarker::SetUpSeek()
{
    m_eFlowState = FLOW_STATE_DIRECTED_SEEKING;
    TFlowSpline* pSpline = ActiveStartSpline();
    TFlowTurtle* pTurtle = DirectedTurtle();
    if (pSpline == nullptr || pTurtle == nullptr)
        return;

    pTurtle->SetPosition(0.0f);
    // SetPosition only sets the curve time. The update evaluates the curve, so that the transform
    // read next is the one at the start of the new spline.
    pTurtle->UpdateSelf(0.0f);
    // Old end minus new start, still in world axes: an end at z 100 and a start at z 130 give -30.
    m_vEOSToPreviousSection -= pTurtle->GetWorldTransform()->pos;
    // The flow matrix still holds the old frame here. It serves as the target until the new
    // spline's rotation is set through SetSeekTo, so the blend does not turn towards a target left
    // from an earlier seek.
    RtQuatConvertFromMatrix(&m_SeekTo, &m_mFlowMatrix);
    TMatrix mFlowInverse;
    mFlowInverse.Invert(m_mFlowMatrix);
    // Turned into the axes of the old flow frame, so that z is the part of the gap along the old
    // direction of flight, which BlendSeekFlowMatrix takes as the length of the seek.
    m_vEOSToPreviousSection = mFlowInverse.TransformVector(m_vEOSToPreviousSection);
    // The seek measures its progress as the track flown over the gap, so the count must start at
    // zero.
    m_fElapsedTrack = 0.0f;

    TFlowLookAt* pLookAt = pSpline->GetFlowLookAt();
    TFlowUpVector* pUpVector = pSpline->GetFlowUpVector();
    if (!TAV_ASSERT(pLookAt != NULL && pUpVector != NULL))
        return;
    // Both camera points are put at their start and evaluated before GetCameraPoints is asked for
    // them.
    pLookAt->SetPosition(0.0f);
    pLookAt->UpdateSelf(0.0f);
    pUpVector->SetPosition(0.0f);
    pUpVector->UpdateSelf(0.0f);
    RwV3d vLookAt;
    RwV3d vUpVector;
    if (!pSpline->GetCameraPoints(vLookAt, vUpVector))
        return;

    m_vLookAtBlendTo = vLookAt;
    m_vLookAtToPreviousSection.SetDifference(m_vLookAtBlendTo, m_vLookAtToPreviousSection);
    m_vUpVectorBlendTo = vUpVector;
    m_vUpVectorToPreviousSection.SetDifference(m_vUpVectorBlendTo, m_vUpVectorToPreviousSection);
    m_fSpeedBlendTo = pSpline->GetSpeedFactor();
    // New minus old, scaled later by a factor from -1 to 0: with an old speed of 4 and a new one
    // of 6 the difference is 2, and the blend gives 6 - 2 = 4 at first, 5 halfway and 6 at the
    // end.
    m_fSpeedToPreviousSection = m_fSpeedBlendTo - m_fSpeedToPreviousSection;
    m_fRadiusBlendTo = pSpline->GetRadius(0.0f);
    m_fRadiusToPreviousSection = m_fRadiusBlendTo - m_fRadiusToPreviousSection;
}

RwMatrix* TFlowMarker::UpdateFlowMatrix()
{
    if (ActiveSection() == nullptr)
        return nullptr;
    switch (m_eFlowState) {
    case FLOW_STATE_DIRECTED_SEEKING:
        BlendSeekFlowMatrix();
        ClampLocalPosition();
        break;
    case FLOW_STATE_DIRECTED_TRACKING:
        if (TFlowTurtle* pTurtle = DirectedTurtle()) {
            // The turtle's transform supplies both rotation and position. Without a usable turtle
            // the last frame is kept and only the world position is recomputed.
            m_mFlowMatrix.Assign(*pTurtle->GetWorldTransform());
            m_vFlowPosition = m_mFlowMatrix.GetPos();
        }
        ClampLocalPosition();
        break;
    case FLOW_STATE_FREE:
        // Every offset of the plane is folded into the flow line.
        ClampLocalPosition();
        // The order matters: the world position just computed becomes the flow position, and only
        // then is the offset cleared. With an unrotated frame, flow (0, 0, 100) and offset (2, 0,
        // 0) become flow (2, 0, 100) and offset zero. A second call in the same frame changes
        // nothing.
        m_vFlowPosition = m_vWorldPosition;
        m_mFlowMatrix.GetPos() = m_vFlowPosition;
        m_vLocalPosition = TVector3::Zero;
        break;
    default:
        // Reached while the state is still invalid, as it is from construction until a section has
        // been entered.
        TAV_ASSERT(false);
        return nullptr;
    }
    return &m_mFlowMatrix;
}

void TFlowMarker::BlendSeekFlowMatrix()
{
    // The seek's length is the gap from the new start back to the old end along the old at axis.
    const float fSeekLength = m_vEOSToPreviousSection.z;
    float t = 0.0f;
    // Skips the division when there is almost no gap. The absolute value makes the sign of the gap
    // irrelevant, and the cap at 1 holds the blend at its end once the track exceeds the gap.
    if (std::fabs(fSeekLength) > MARKER_EPSILON)
        t = std::min(std::fabs(m_fElapsedTrack / fSeekLength), 1.0f);
    // Eases in and out along a cosine. With a gap of -30 and a track of 15, t is 0.5, the cosine
    // is 0 and the factor is -0.5; t = 0 gives -1 and t = 1 gives 0.
    m_fBlendFactor = (std::cos(FLOW_MARKER_PI * t) + 1.0f) / -2.0f;

    RtQuat q;
    // Adding 1 moves the factor into the range 0 to 1 that the interpolation takes: -1 yields the
    // old rotation, 0 the new one.
    RtQuatSlerp(&q, &m_SeekFrom, &m_SeekTo, 1.0f + m_fBlendFactor);
    RtQuatConvertToMatrix(&q, &m_mFlowMatrix);
    // While seeking, the matrix carries rotation only. The place on the flow line stays in
    // m_vFlowPosition, which ClampLocalPosition adds.
    m_mFlowMatrix.GetPos() = TVector3::Zero;
    RwMatrixOrthoNormalize(&m_mFlowMatrix, &m_mFlowMatrix);
}

// Needs an up-to-date flow matrix and flow position, so UpdateFlowMatrix calls it after setting
// them. In free flight the offset is not limited.
void TFlowMarker::ClampLocalPosition()
{
    if (m_eFlowState == FLOW_STATE_DIRECTED_SEEKING || m_eFlowState == FLOW_STATE_DIRECTED_TRACKING) {
        const float fLength = m_vLocalPosition.Length();
        // Keeps a zero offset out of the division below. The radius is then not refreshed from the
        // spline either.
        if (fLength > MARKER_EPSILON) {
            TFlowSpline* pSpline = ActiveStartSpline();
            if (pSpline != nullptr && m_eFlowState == FLOW_STATE_DIRECTED_TRACKING) {
                // While tracking, the radius follows the spline at the turtle's place. While
                // seeking, it is the value blended by the last UpdateViewMatrix.
                if (TFlowTurtle* pTurtle = DirectedTurtle())
                    m_fRadius = pSpline->GetRadius(pTurtle->GetPosition());
            }
            // Shortens the offset but keeps its direction: (3, 4, 0) has length 5, so a radius of
            // 2.5 scales it by 0.5 to (1.5, 2, 0).
            if (m_fRadius < fLength)
                m_vLocalPosition *= m_fRadius / fLength;
        }
    }
    // The offset is only rotated here, and the flow position is added separately, so a position
    // held in the matrix does not count twice.
    m_vWorldPosition = m_mFlowMatrix.TransformVector(m_vLocalPosition);
    m_vWorldPosition += m_vFlowPosition;
}

RwMatrix* TFlowMarker::UpdateViewMatrix(const RwV3d* pEye)
{
    TFlowSection* pSection = ActiveSection();
    if (pSection == nullptr || !TAV_ASSERT(pEye != NULL))
        return nullptr;
    switch (m_eFlowState) {
    case FLOW_STATE_DIRECTED_SEEKING:
        // Uses the blend factor that UpdateFlowMatrix computed, so that call has to come first in
        // the frame.
        BlendSeekViewMatrix(*pEye);
        break;
    case FLOW_STATE_DIRECTED_TRACKING:
        // When the section gives no frame, the view matrix of the last call stays in place.
        if (RwMatrix* pFrame = pSection->GetCameraFrame(pEye))
            m_mViewMatrix.Assign(*pFrame);
        break;
    case FLOW_STATE_FREE:
        m_mViewMatrix.Multiply(m_mFreeViewOffset, m_mFlowMatrix);
        // The product supplies the rotation, and its position is replaced by the eye.
        // RwMatrixUpdate then tells RenderWare that the matrix was written to directly.
        m_mViewMatrix.GetPos() = *pEye;
        RwMatrixUpdate(&m_mViewMatrix);
        break;
    default:
        TAV_ASSERT(false);
        return nullptr;
    }
    m_mViewMatrixInverse.Invert(m_mViewMatrix);
    return &m_mViewMatrix;
}

void TFlowMarker::BlendSeekViewMatrix(const RwV3d& vEye)
{
    // The factor is zero or negative, so adding a scaled difference leads from the new value back
    // towards the old one.
    const float b = m_fBlendFactor;
    m_fSpeed = m_fSpeedToPreviousSection * b + m_fSpeedBlendTo;
    m_fRadius = m_fRadiusToPreviousSection * b + m_fRadiusBlendTo;

    TVector3 vLookAt = m_vLookAtBlendTo;
    vLookAt.AddScaled(m_vLookAtToPreviousSection, b);
    TVector3 vUpPoint = m_vUpVectorBlendTo;
    vUpPoint.AddScaled(m_vUpVectorToPreviousSection, b);
    m_mViewMatrix.SetLookAt(vEye, vLookAt, vUpPoint);
}

void TFlowMarker::DrawDebug()
{
    if (TFlowSection* pSection = GetActiveSection())
        pSection->RenderDebug(this);
    TActivityContainer::RenderDebug();
}

bool TFlowMarker::PlaceOnStartSpline()
{
    if (!TAV_ASSERT(IsDirected ( )))
        return false;
    // Needs no check of its own, because IsDirected is false when there is no active section.
    return ActiveSection()->PlaceMarker(this);
}

// Changes only the section and its handlers. State, turtles and distance flown stay as they were
// until Restart sets them up for the new section.
void TFlowMarker::ChangeActiveSection(TFlowSection* pSection)
{
    SetActiveSection(pSection);
    BindSectionHandlers();
}

void TFlowMarker::JumpToSectionEnd()
{
    TFlowSection* pSection = ActiveSection();
    if (pSection == nullptr || !TAV_ASSERT(pSection->IsDirected()))
        return;
    // Stops just short of the end, with the distance flown set to match: a spline of length 200
    // gives 198.
    SetTurtlePositions(0.99f);
    pSection->SetMarkerToEnd(this);
    if (TFlowSpline* pSpline = ActiveStartSpline())
        m_fElapsedFragment = pSpline->GetLength() * 0.99f;
    m_fElapsedTrack = m_fElapsedFragment;
}

TFlowTurtle* TFlowMarker::DirectedTurtle() const
{
    // A turtle that is not set, or one without a scene element (each named as it loaded), has no
    // place to give.
    TFlowTurtle* pTurtle = GetFlowTurtleDirected();
    return pTurtle != nullptr && pTurtle->GetWorldTransform() != nullptr ? pTurtle : nullptr;
}

// Still returns NULL after a failed assertion, so each caller has to check the result before using
// it.
TFlowSection* TFlowMarker::ActiveSection() const
{
    TFlowSection* pSection = GetActiveSection();
    TAV_ASSERT_MSG(pSection != NULL, "the flow marker has no active section (or it died)");
    return pSection;
}

TFlowSpline* TFlowMarker::ActiveStartSpline() const
{
    TFlowSection* pSection = ActiveSection();
    if (pSection == nullptr)
        return nullptr;
    TFlowSpline* pSpline = pSection->GetStartSpline();
    if (!TAV_ASSERT(pSpline != NULL))
        return nullptr;
    return pSpline;
}
