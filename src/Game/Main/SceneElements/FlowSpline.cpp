#include "Game/Main/SceneElements/FlowSpline.h"

#include "Game/Engine/Scene/Bezier.h"
#include "Game/Main/Actors/GameData.h"
#include "Game/Main/Actors/GameLevel.h"
#include "Game/Main/Actors/PlayerProfile.h"
#include "Game/Main/Application/Application.h"
#include "Game/Main/SceneElements/FlowLookAt.h"
#include "Game/Main/SceneElements/FlowMarker.h"
#include "Game/Main/SceneElements/FlowPathFile.h"
#include "Game/Main/SceneElements/FlowSection.h"
#include "Game/Main/SceneElements/FlowSplineDrawing.h"
#include "Game/Main/SceneElements/FlowSplineInfluence.h"
#include "Game/Main/SceneElements/FlowSplineRadius.h"
#include "Game/Main/SceneElements/FlowSplineSpeed.h"
#include "Game/Main/SceneElements/FlowSplineTrigger.h"
#include "Game/Main/SceneElements/FlowTurtle.h"
#include "Game/Main/SceneElements/FlowUpVector.h"
#include "Kits/RenderWare/RtQuat.h"
#include "TAV/Core/Assert.h"
#include "TAV/Core/CookieList.h"
#include "TAV/Core/ErrorReporter.h"
#include "TAV/Core/EventKind.h"
#include "TAV/Core/FastCast.h"
#include "TAV/Design/FieldExchange.h"
#include "TAV/Design/PropertyBlock.h"


namespace {

const TFieldEntry s_aFlowSplineFields[] = {
    EventFieldEntry("BeginOfSplineEvent", &TFlowSpline::m_BeginOfSplineEvent),
    EventFieldEntry("EndOfSplineEvent", &TFlowSpline::m_EndOfSplineEvent),
    {nullptr, nullptr, 0},
};

// Time given to the trigger walk at the end of a spline: beyond every trigger.
constexpr float BEYOND_THE_END = 2.0f;
// The curve time at which a marker put at a spline's end stands.
constexpr float NEAR_THE_END = 0.99f;

// Colours of the debug drawing: the flow line, the up-vector path and the look-at path.
constexpr uint32_t FLOW_LINE_COLOR = 0xFFFF0000;
constexpr uint32_t UP_VECTOR_COLOR = 0xFF00FF00;
constexpr uint32_t LOOK_AT_COLOR = 0xFF0000FF;
// The flow line's samples: a thousandth of the curve time apart.
constexpr int FLOW_LINE_STEPS = 1000;

// True when the first current player's profile asks for the flow's debug drawing.
bool DebugDrawSplines()
{
    TApplication* pApplication = TApplication::GetSingleton();
    TGameData* pGameData = pApplication != NULL ? pApplication->GetGameData() : nullptr;
    if (pGameData == NULL || pGameData->GetCurPlayerProfileList().empty())
        return false;
    const TPlayerProfile* pProfile = pGameData->GetCurPlayerProfileList().front();
    return pProfile != NULL && pProfile->GetDebugDrawSplines();
}

// Orders the keypoints by the key that fnKey gives each, keeping what fnValue takes of each; of
// two at one key the first listed stays.
template <class TKeypoint, class TValue, class FKey, class FValue>
void OrderKeypoints(const TReferenceList<TKeypoint>& keypoints, std::map<float, TValue>& map, FKey&& fnKey,
                    FValue&& fnValue)
{
    map.clear();
    for (TKeypoint* pKeypoint : keypoints)
        if (pKeypoint != NULL)
            map.emplace(fnKey(*pKeypoint), fnValue(*pKeypoint));
}

// The two keypoints whose values hold around the position: the segment that holds it, or the
// outermost segment on its side. The map holds two keys at least.
template <class TValue>
std::pair<typename std::map<float, TValue>::const_iterator, typename std::map<float, TValue>::const_iterator>
FindSegment(const std::map<float, TValue>& map, float fPosition)
{
    auto itUpper = map.upper_bound(fPosition);
    if (itUpper == map.end())
        --itUpper;
    else if (itUpper == map.begin())
        ++itUpper;
    return {std::prev(itUpper), itUpper};
}

// The value between two keys, extended along the line through them beyond either.
template <class TValue>
TValue Interpolate(float fLowerKey, const TValue& lower, float fUpperKey, const TValue& upper, float fPosition)
{
    const float fShare = (fPosition - fLowerKey) / (fUpperKey - fLowerKey);
    return lower + (upper - lower) * fShare;
}

} // namespace

TAV_IMPLEMENT_CLASS_WITH_TABLES(TFlowSpline, TSceneNode, FACTORY_PRIORITY_SCENE_NODE, 1, nullptr, s_aFlowSplineFields);
TAV_IMPLEMENT_FIELDS(TFlowSpline, TSceneNode);

TAV_PROPERTIES(TFlowSpline) {
    TAV_LIST_PROPERTY(POINTER, "TriggerList", GetTriggerList);
    TAV_LIST_PROPERTY(POINTER, "RadiusList", GetRadiusList);
    TAV_LIST_PROPERTY(POINTER, "SpeedList", GetSpeedList);
    TAV_LIST_PROPERTY(POINTER, "InfluenceList", GetInfluenceList);
    TAV_REQUIRED_PROPERTY(STRING, "SplineFilename", GetSplineFilename);
    TAV_PROPERTY(POINTER, "FlowLookAt", GetFlowLookAt);
    TAV_PROPERTY(POINTER, "FlowUpVector", GetFlowUpVector);
    TAV_PROPERTY(POINTER, "EndOfSplineSection", GetEndOfSplineSection);
    TAV_PROPERTY(REAL, "SplineStartFrame", GetSplineStartFrame);
    TAV_PROPERTY(REAL, "SplineEndFrame", GetSplineEndFrame);
}

TFlowSpline::TFlowSpline() = default;
TFlowSpline::~TFlowSpline() = default;

void TFlowSpline::Initialize(bool bPropertiesRead)
{
    TSceneNode::Initialize(bPropertiesRead);
    m_bReadFromPackage = bPropertiesRead;
    // Read back over itself (a saved spline loaded again), the spline keeps the path it loaded.
    if (m_pBezier == nullptr)
        Load(bPropertiesRead);
}

void TFlowSpline::CollectCookies(TCookieList* pCookies)
{
    TSceneNode::CollectCookies(pCookies);
    pCookies->Add(&m_BeginOfSplineEvent);
    pCookies->Add(&m_EndOfSplineEvent);
}

TFlowSection* TFlowSpline::GetEndOfSplineSection() const { return m_pEndOfSplineSection.GetLivePtr(); }

void TFlowSpline::SetEndOfSplineSection(TFlowSection* pEndOfSplineSection)
{
    m_pEndOfSplineSection.Assign(pEndOfSplineSection);
}

void TFlowSpline::Load(bool bPropertiesRead)
{
    if (!TAV_ASSERT(m_pBezier == NULL))
        return;
    std::unique_ptr<TBezier> pBezier = ReadFlowPathFile(m_sSplineFilename, bPropertiesRead);
    if (pBezier == NULL)
        return;
    // Only a spline curve measures its length; an animation curve cannot carry the flow.
    if (!TAV_ASSERT_MSG(pBezier->GetType() == TBezier::TYPE_Spline,
                        FormatAssertMessage("The spline file \"%s\" holds an animation curve, not a spline",
                                            m_sSplineFilename.GetString())))
        return;
    m_pBezier = std::move(pBezier);
    m_fLength = m_pBezier->GetLength();
    m_fFrameSpan = m_fSplineEndFrame - m_fSplineStartFrame;
    m_fSpeedFactor = m_fFrameSpan != 0.0f ? m_fLength * 3.0f / m_fFrameSpan : 0.0f;

    OrderKeypoints(
        m_TriggerList, m_TriggerMap,
        [this](const TFlowSplineTrigger& trigger) { return m_pBezier->ArcLengthToTime(trigger.GetPosition()); },
        [](TFlowSplineTrigger& trigger) { return &trigger; });
    // A trigger outside the spline (time -1) never fires: it is left out.
    m_TriggerMap.erase(-1.0f);
    auto Position = [](const TFlowSplineKeypoint& keypoint) { return keypoint.GetPosition(); };
    OrderKeypoints(m_RadiusList, m_RadiusMap, Position, [](const TFlowSplineRadius& radius) { return radius.GetRadius(); });
    OrderKeypoints(m_SpeedList, m_SpeedMap, Position, [](const TFlowSplineSpeed& speed) { return speed.GetSpeed(); });
    OrderKeypoints(m_InfluenceList, m_InfluenceMap, Position,
                   [](const TFlowSplineInfluence& influence) { return influence.GetInfluenceRadius(); });
}

void TFlowSpline::Check(IErrorReporter* pReporter)
{
    TSceneNode::Check(pReporter);
    TFlowLookAt* pLookAt = m_pFlowLookAt.GetLivePtr();
    TFlowUpVector* pUpVector = m_pFlowUpVector.GetLivePtr();
    if ((pLookAt != NULL && pUpVector != NULL) || m_InfluenceList.size() >= 2)
        return;
    TPropertyCheck check(pReporter, this);
    if (pLookAt != NULL || pUpVector != NULL) {
        check.IsSet("FlowLookAt", pLookAt);
        check.IsSet("FlowUpVector", pUpVector);
    } else {
        check.That("InfluenceList", false, "needs two keypoints or more where FlowLookAt and FlowUpVector are not set");
    }
}

bool TFlowSpline::PlaceMarker(TFlowMarker* pFlowMarker)
{
    if (!TAV_ASSERT(pFlowMarker != NULL))
        return false;
    if (m_pBezier == nullptr) {
        PassWithoutPath(pFlowMarker);
        return false;
    }
    if (!pFlowMarker->GetActiveSectionSynched()) {
        m_pBezier->GetMatrix(0.0f, &m_mSplineFrame, -1);
        RtQuat qSeekTo;
        RtQuatConvertFromMatrix(&qSeekTo, &m_mSplineFrame);
        pFlowMarker->SetSeekTo(qSeekTo);
        pFlowMarker->SetActiveSectionSynched(true);
    }
    TVector3 vFromStart;
    vFromStart.SetDifference(pFlowMarker->GetWorldPosition(), m_mSplineFrame.pos);
    if (RwV3dDotProduct(&m_mSplineFrame.at, &vFromStart) < 0.0f)
        return false;

    const float fLocation = m_pBezier->FindClosestTime(pFlowMarker->GetWorldPosition(), 0);
    if (!TAV_ASSERT(fLocation != -1))
        return false;
    pFlowMarker->SetElapsedTrack(fLocation * m_fLength);
    if (TFlowTurtle* pTurtle = pFlowMarker->GetFlowTurtleDirected()) {
        pTurtle->SetPosition(0.0f);
        pTurtle->UpdateSelf(0.0f);
    }
    return true;
}

void TFlowSpline::Advance(TFlowMarker* pFlowMarker)
{
    if (!TAV_ASSERT(pFlowMarker != NULL))
        return;
    if (m_pBezier == nullptr) {
        PassWithoutPath(pFlowMarker);
        return;
    }
    // A turtle the marker's package left unset was named at load: the marker stands where it is.
    // Only code that made the marker without one has no other report.
    TFlowTurtle* pTurtle = pFlowMarker->GetFlowTurtleDirected();
    if (pTurtle == nullptr) {
        if (!pFlowMarker->GetReadFromPackage())
            TAV_ASSERT(pTurtle != NULL);
        return;
    }

    const float fElapsedTrack = pFlowMarker->GetElapsedTrack();
    if (fElapsedTrack >= m_fLength) {
        pFlowMarker->SetElapsedTrack(fElapsedTrack - m_fLength);
        FireTriggers(BEYOND_THE_END, pTurtle->GetPosition(), pFlowMarker);
        m_EndOfSplineEvent.Fire(pFlowMarker, this);
        return;
    }

    TFlowLookAt* pLookAt = m_pFlowLookAt.Get();
    TFlowUpVector* pUpVector = m_pFlowUpVector.Get();
    if (pLookAt == NULL || pUpVector == NULL)
        return;
    const float fFraction = fElapsedTrack / m_fLength;
    float fTime = m_pBezier->ArcLengthToTime(fFraction);
    const float fFrame = fFraction * m_fFrameSpan + m_fSplineStartFrame;
    pFlowMarker->SetRelativeAnimationTime(fFrame);
    if (fTime <= 0.0f) {
        pLookAt->SetPosition(0.0f);
        pUpVector->SetPosition(0.0f);
        fTime = 0.0f;
        m_BeginOfSplineEvent.Fire(pFlowMarker, this);
    }
    FireTriggers(fTime, pTurtle->GetPosition(), pFlowMarker);
    pTurtle->SetPosition(fTime);
    pLookAt->SetPosition(fFrame);
    pUpVector->SetPosition(fFrame);
    pLookAt->UpdateSelf(0.0f);
    pUpVector->UpdateSelf(0.0f);
}

void TFlowSpline::PassWithoutPath(TFlowMarker* pFlowMarker)
{
    // Its file was refused when the spline was read, and said so: there is no stretch to fly, and
    // the marker is handed on as at the spline's end, so that its section is left out.
    m_EndOfSplineEvent.Fire(pFlowMarker, this);
}

void TFlowSpline::FireTriggers(float fTo, float fFrom, TFlowMarker* pFlowMarker)
{
    // Moving back along the spline fires nothing: the triggers behind the marker fired as it
    // passed them, and those ahead fire when it passes them going forward.
    if (!(fFrom < fTo))
        return;
    const auto itStop = m_TriggerMap.lower_bound(fTo);
    for (auto it = m_TriggerMap.lower_bound(fFrom); it != itStop; ++it) {
        TFlowSplineTrigger* pTrigger = it->second.GetLivePtr();
        if (pTrigger == nullptr)
            continue;
        TTriggerHandlerData data{pTrigger, pFlowMarker, this};
        pTrigger->GetTriggerEvent().Fire(&data);
    }
}

TVector3 TFlowSpline::GetInfluence(float fPosition)
{
    // A package's spline that can steer neither way was named at its line by its check; only one
    // made in code has no other report.
    if (m_InfluenceMap.size() < 2) {
        if (!m_bReadFromPackage)
            TAV_ASSERT_MSG(m_InfluenceMap.size() >= 2, "Spline contained not enough influence caps");
        return TVector3::Zero;
    }
    const auto [itLower, itUpper] = FindSegment(m_InfluenceMap, fPosition);
    return Interpolate(itLower->first, itLower->second, itUpper->first, itUpper->second, fPosition);
}

float TFlowSpline::GetSpeedFactor()
{
    // A spline without animation frames has no speed at which its camera keeps time; one without
    // a path (its file was refused, and said so) has none either.
    TAV_ASSERT_MSG(m_pBezier == nullptr || m_fFrameSpan != 0.0f,
                   FormatAssertMessage("The spline \"%s\" has no animation frames: SplineEndFrame equals SplineStartFrame",
                                       m_sSplineFilename.GetString()));
    return m_fSpeedFactor;
}

float TFlowSpline::GetRadius(float fPosition)
{
    if (m_RadiusMap.size() < 2)
        return 0.0f;
    const auto [itLower, itUpper] = FindSegment(m_RadiusMap, fPosition);
    return Interpolate(itLower->first, itLower->second, itUpper->first, itUpper->second, fPosition);
}

RwMatrix* TFlowSpline::GetCameraFrame(const RwV3d* pEye)
{
    if (!TAV_ASSERT_MSG(GetFlowLookAt() && GetFlowUpVector(), "Spline does not have a camera lookat and upvector."))
        return &m_mSplineFrame;
    RwV3d vLookAt;
    RwV3d vUpVector;
    if (GetCameraPoints(vLookAt, vUpVector))
        m_mSplineFrame.SetLookAt(*pEye, vLookAt, vUpVector);
    return &m_mSplineFrame;
}

bool TFlowSpline::GetCameraPoints(RwV3d& vLookAt, RwV3d& vUpVector)
{
    TFlowLookAt* pLookAt = GetFlowLookAt();
    TFlowUpVector* pUpVector = GetFlowUpVector();
    const RwMatrix* pLookAtWorld = pLookAt != nullptr ? pLookAt->GetWorldTransform() : nullptr;
    const RwMatrix* pUpVectorWorld = pUpVector != nullptr ? pUpVector->GetWorldTransform() : nullptr;
    if (pLookAtWorld == nullptr || pUpVectorWorld == nullptr)
        return false;
    vLookAt = pLookAtWorld->pos;
    vUpVector = pUpVectorWorld->pos;
    return true;
}

void TFlowSpline::SetMarkerToStart(TFlowMarker* pFlowMarker)
{
    // Without a path (its file was refused) the marker stays where it is.
    if (m_pBezier == nullptr || !TAV_ASSERT(pFlowMarker != NULL))
        return;
    RwV3d vPosition;
    m_pBezier->GetPosition(&vPosition, 0.0f, -1);
    pFlowMarker->SetFlowPosition(vPosition);
}

void TFlowSpline::SetMarkerToEnd(TFlowMarker* pFlowMarker)
{
    if (m_pBezier == nullptr || !TAV_ASSERT(pFlowMarker != NULL))
        return;
    RwV3d vPosition;
    m_pBezier->GetPosition(&vPosition, NEAR_THE_END, -1);
    pFlowMarker->SetFlowPosition(vPosition);
}

TFlowTurtle* TFlowSpline::CreateTurtle()
{
    TGameLevel* pGameLevel = TGameLevel::GetCurrent();
    TSceneRoot* pSceneRoot = pGameLevel != NULL ? pGameLevel->GetSceneRoot() : nullptr;
    auto* pNode = static_cast<TSceneNode*>(TSceneNode::GetFactory()->CreateInstance(0));
    pNode->SetRoot(pSceneRoot);
    pNode->SetParent(pSceneRoot);
    pNode->Initialize(false);
    auto* pTurtle = static_cast<TFlowTurtle*>(TFlowTurtle::GetFactory()->CreateInstance(0));
    pTurtle->SetPosition(0.0f);
    pTurtle->SetSceneElement(pNode);
    pTurtle->Initialize(false);
    return pTurtle;
}

void TFlowSpline::RenderDebug()
{
    if (!DebugDrawSplines() || m_pBezier == NULL)
        return;
    TFlowLookAt* pLookAt = GetFlowLookAt();
    TFlowUpVector* pUpVector = GetFlowUpVector();
    TSceneRoot* pRoot = GetRoot();
    const TMatrix mNoRoot;
    // A spline with a camera flies a fixed line: only free splines have an influence region, and
    // one without two influence keypoints has none to draw.
    const bool bInfluence = (pLookAt == NULL || pUpVector == NULL) && m_InfluenceMap.size() >= 2;
    DrawFlowPath(*m_pBezier, {FLOW_LINE_STEPS, static_cast<float>(FLOW_LINE_STEPS),
                              pRoot != NULL ? pRoot->GetWorldTransform() : &mNoRoot, FLOW_LINE_COLOR,
                              bInfluence ? this : nullptr});
    if (pLookAt == NULL || pUpVector == NULL)
        return;
    for (auto [pPath, nColor] : {std::pair{pUpVector->GetBezier(), UP_VECTOR_COLOR},
                                 std::pair{pLookAt->GetBezier(), LOOK_AT_COLOR}}) {
        if (pPath == NULL)
            continue;
        const int nSteps = static_cast<int>(pPath->GetEndTime() - pPath->GetStartTime());
        DrawFlowPath(*pPath, {nSteps, 1.0f, GetWorldTransform(), nColor, nullptr});
    }
}

template <class TArchive>
void TFlowSpline::ExchangeProperties(TArchive* pArchive)
{
    ExchangeNamedValue(pArchive, "TriggerList", "Item", m_TriggerList);
    ExchangeNamedValue(pArchive, "RadiusList", "Item", m_RadiusList);
    ExchangeNamedValue(pArchive, "SpeedList", "Item", m_SpeedList);
    ExchangeNamedValue(pArchive, "InfluenceList", "Item", m_InfluenceList);
    ExchangeNamedValue(pArchive, "SplineFilename", AsFilePath(m_sSplineFilename, EDataFileKind::CURVE));
    ExchangeNamedValue(pArchive, "FlowLookAt", m_pFlowLookAt);
    ExchangeNamedValue(pArchive, "FlowUpVector", m_pFlowUpVector);
    ExchangeNamedValue(pArchive, "EndOfSplineSection", m_pEndOfSplineSection);
    ExchangeNamedValue(pArchive, "SplineStartFrame", m_fSplineStartFrame);
    ExchangeNamedValue(pArchive, "SplineEndFrame", m_fSplineEndFrame);
}
