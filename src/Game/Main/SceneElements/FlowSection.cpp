#include "Game/Main/SceneElements/FlowSection.h"

#include "Game/Engine/Scene/Bezier.h"
#include "Game/Main/Actors/SectionManager.h"
#include "Game/Main/Actors/SectionScript.h"
#include "Game/Main/SceneElements/FlowLookAt.h"
#include "Game/Main/SceneElements/FlowMarker.h"
#include "Game/Main/SceneElements/FlowSpline.h"
#include "Game/Main/SceneElements/FlowTurtle.h"
#include "Game/Main/SceneElements/FlowUpVector.h"
#include "Kits/RenderWare/RwIm3D.h"
#include "TAV/Core/EventKind.h"
#include "TAV/Core/Garbage.h"
#include "TAV/Core/CookieList.h"
#include "TAV/Core/ErrorReporter.h"
#include "TAV/Core/FastCast.h"
#include "TAV/Design/EventHandlerValue.h"
#include "TAV/Design/FieldExchange.h"
#include "TAV/Design/PropertyBlock.h"

#include <cmath>

namespace {

// Below it a squared distance, a curve time or a weight counts as none.
constexpr float FLOAT_EPSILON = 1e-6f;
// The free flight's search radius, squared: a turtle this far away is never the nearest.
constexpr float NEAREST_SEARCH_SQUARED = 1000000.0f;
// The weight of a turtle on the marker, which then steers alone.
constexpr float WEIGHT_AT_TURTLE = 1000000.0f;
constexpr float WEIGHT_SCALE = 10000.0f;
// The radius recorded when a free section ends: the seek into the next starts unlimited.
constexpr float FREE_SECTION_END_RADIUS = 10000.0f;

// Where a curve time lies on a spline for the free flight's influence test.
enum class ERegion { Inside, BeforeStart, PastEnd };

// The curve time of a spline nearest the marker, and where it lies.
struct TSplinePlace {
    float t = 0.0f;
    ERegion eRegion = ERegion::Inside;
};

// The turtles' axes summed by their weights.
struct TFlowBlend {
    TVector3 vRight = TVector3::Zero;
    TVector3 vUp = TVector3::Zero;
    TVector3 vAt = TVector3::Zero;
    float fWeightSum = 0.0f;

    void Add(const RwMatrix& mTurtle, float fWeight)
    {
        if (!(std::fabs(fWeight) > FLOAT_EPSILON))
            return;
        vAt.AddScaled(mTurtle.at, fWeight);
        vRight.AddScaled(mTurtle.right, fWeight);
        vUp.AddScaled(mTurtle.up, fWeight);
        fWeightSum += fWeight;
    }
};

float SquaredDistance(const RwV3d& a, const RwV3d& b)
{
    TVector3 d;
    d.SetDifference(a, b);
    return RwV3dDotProduct(&d, &d);
}

// The marker flies on along its flow's at axis by the frame's fragment.
void AdvanceMarker(TFlowMarker& marker)
{
    TVector3 vAt = marker.GetFlowMatrix().GetAt();
    vAt.Normalize();
    TVector3 vFlow = marker.GetFlowPosition();
    vFlow.AddScaled(vAt, marker.GetElapsedFragment());
    marker.SetFlowPosition(vFlow);
}

// The spline's curve time nearest the marker at vWorld and its region; the turtle moves up to it,
// never back. A turtle at its spline's end stays there. False (asserted) when the spline finds no
// nearest time.
bool FollowSpline(TFlowSpline* pSpline, TFlowTurtle* pTurtle, const TVector3& vWorld, TSplinePlace& place)
{
    const float fPrevious = pTurtle->GetPosition();
    place.t = fPrevious;
    place.eRegion = ERegion::Inside;
    if (fPrevious + FLOAT_EPSILON >= 1.0f) {
        place.eRegion = ERegion::PastEnd;
        return true;
    }
    const float fCurrentSplinePosition = pSpline->GetBezier()->FindClosestTime(vWorld, -1);
    if (!TAV_ASSERT(std::fabs(fCurrentSplinePosition + 1.0f) > FLOAT_EPSILON))
        return false;
    place.t = fCurrentSplinePosition;
    if (place.t < FLOAT_EPSILON) {
        place.eRegion = ERegion::BeforeStart;
        place.t = 0.0f;
    } else if (place.t + FLOAT_EPSILON > 1.0f) {
        place.eRegion = ERegion::PastEnd;
    }
    // A turtle never moves back along its spline.
    if (place.t > fPrevious) {
        pTurtle->SetPosition(place.t);
        pTurtle->UpdateSelf(0.0f);
    }
    return true;
}

// How strongly a turtle's frame steers a marker at vWorld, with the spline's influence radii there:
// inside the spline an elliptic cylinder along the turtle's at axis, beyond either end an ellipsoid
// around the turtle; nothing outside them, and the most of all on the turtle itself.
float GetInfluenceWeight(const RwMatrix& mTurtle, const TVector3& vWorld, const TVector3& vRadii, ERegion eRegion)
{
    TVector3 d;
    d.SetDifference(mTurtle.pos, vWorld);
    const float q = RwV3dDotProduct(&d, &d);
    const float ex = RwV3dDotProduct(&d, &mTurtle.right);
    const float ey = RwV3dDotProduct(&d, &mTurtle.up);
    const float ez = RwV3dDotProduct(&d, &mTurtle.at);
    if (std::fabs(q) < FLOAT_EPSILON)
        return WEIGHT_AT_TURTLE;
    if (eRegion == ERegion::Inside) {
        const float k = 1.0f - ((ex / vRadii.x) * (ex / vRadii.x) + (ey / vRadii.y) * (ey / vRadii.y));
        return k >= 0.0f ? WEIGHT_SCALE * k / q : 0.0f;
    }
    if (std::fabs(ez) < vRadii.z) {
        const float fz = std::fabs(ez) / vRadii.z;
        const float k = 1.0f - ((ex / vRadii.x) * (ex / vRadii.x) + (ey / vRadii.y) * (ey / vRadii.y) + fz * fz);
        return k >= 0.0f ? WEIGHT_SCALE * k / q : 0.0f;
    }
    return 0.0f;
}

// The blended axes made orthonormal, then mixed with the marker's flow by its momentum.
TMatrix GetBlendedFlowMatrix(const TFlowBlend& blend, const TFlowMarker& marker)
{
    TMatrix mBlend;
    const float fInverseSum = 1.0f / blend.fWeightSum;
    mBlend.GetAt() = blend.vAt * fInverseSum;
    mBlend.GetRight() = blend.vRight * fInverseSum;
    mBlend.GetUp() = blend.vUp * fInverseSum;
    mBlend.GetPos() = TVector3::Zero;
    RwMatrixUpdate(&mBlend);
    RwMatrixOrthoNormalize(&mBlend, &mBlend);
    const float m = marker.GetMomentumFactor();
    const TMatrix& mFlow = marker.GetFlowMatrix();
    mBlend.GetAt() *= 1.0f - m;
    mBlend.GetAt().AddScaled(mFlow.GetAt(), m);
    mBlend.GetRight() *= 1.0f - m;
    mBlend.GetRight().AddScaled(mFlow.GetRight(), m);
    mBlend.GetUp() *= 1.0f - m;
    mBlend.GetUp().AddScaled(mFlow.GetUp(), m);
    RwMatrixUpdate(&mBlend);
    RwMatrixOrthoNormalize(&mBlend, &mBlend);
    return mBlend;
}

const TMethodEntry s_aFlowSectionMethods[] = {
    MethodEntry("OnBeginOfSpline", "MBeginOfSplineHandler", &TFlowSection::OnBeginOfSpline),
    MethodEntry("OnEndOfSpline", "MEndOfSplineHandler", &TFlowSection::OnEndOfSpline),
    {nullptr, nullptr, nullptr, nullptr},
};

const TFieldEntry s_aFlowSectionFields[] = {
    EventFieldEntry("BeginOfSectionEvent", &TFlowSection::m_BeginOfSectionEvent),
    EventFieldEntry("EndOfSectionEvent", &TFlowSection::m_EndOfSectionEvent),
    {nullptr, nullptr, 0},
};

} // namespace

TAV_IMPLEMENT_CLASS_WITH_TABLES(TFlowSection, TSceneNode, FACTORY_PRIORITY_FLOW_SECTION, 1, s_aFlowSectionMethods,
                                s_aFlowSectionFields);
TAV_IMPLEMENT_FIELDS(TFlowSection, TSceneNode);

TAV_PROPERTIES(TFlowSection) {
    TAV_LIST_PROPERTY(POINTER, "SplineList", GetSplineList);
    TAV_REQUIRED_PROPERTY(POINTER, "SectionScript", GetSectionScript);
    TAV_PROPERTY(POINTER, "StartSpline", GetStartSpline);
    TAV_PROPERTY(BOOLEAN, "Used", GetUsed);
}

template <class TArchive>
void TFlowSection::ExchangeProperties(TArchive* pArchive)
{
    ExchangeNamedValue(pArchive, "SplineList", "Item", m_SplineList);
    ExchangeNamedValue(pArchive, "SectionScript", m_pSectionScript);
    ExchangeNamedValue(pArchive, "StartSpline", m_pStartSpline);
    ExchangeNamedValue(pArchive, "Used", m_bUsed);
    ExchangeNamedValue(pArchive, "OnBeginOfSpline", m_OnBeginOfSpline);
    ExchangeNamedValue(pArchive, "OnEndOfSpline", m_OnEndOfSpline);
}

TFlowSection::TFlowSection()
    : m_OnBeginOfSpline(this, s_aFlowSectionMethods[0].m_pMethod),
      m_OnEndOfSpline(this, s_aFlowSectionMethods[1].m_pMethod)
{
}

TFlowSection::~TFlowSection()
{
    m_OnBeginOfSpline.UnsubscribeAll();
    m_OnEndOfSpline.UnsubscribeAll();
    m_SplineList.clear();
}

void TFlowSection::SetSectionScript(TSectionScript* pSectionScript) { m_pSectionScript.Assign(pSectionScript); }

void TFlowSection::SetStartSpline(TFlowSpline* pStartSpline) { m_pStartSpline.Assign(pStartSpline); }

void TFlowSection::Initialize(bool bPropertiesRead)
{
    TSceneNode::Initialize(bPropertiesRead);
    // A list item that names no spline is a broken link in the package, named at its line as it
    // was read: it is left out. Only a section made in code has no other report of a gap.
    const size_t nListed = m_SplineList.size();
    m_SplineList.Remove(nullptr);
    m_bReadFromPackage = bPropertiesRead;
    m_bPackageListedNone = bPropertiesRead && nListed == 0;
    if (!bPropertiesRead) {
        TAV_ASSERT_MSG(m_SplineList.size() == nListed, "a flow section lists an instance that is no flow spline");
        TAV_ASSERT(m_SplineList . size ( ) > 0);
    }

    if (m_pStartSpline == 0 && !m_SplineList.empty())
        m_pStartSpline.Assign(m_SplineList.front());
    TFlowSpline* pStart = GetStartSpline();
    m_bDirected = m_SplineList.size() == 1 && pStart != nullptr && pStart->GetFlowLookAt() != nullptr &&
                  pStart->GetFlowUpVector() != nullptr;

    m_OnEndOfSpline.UnsubscribeAll();
    m_OnBeginOfSpline.UnsubscribeAll();
    for (TFlowSpline* pSpline : m_SplineList) {
        m_OnEndOfSpline.FindOrSubscribe(&pSpline->m_EndOfSplineEvent);
        m_OnBeginOfSpline.FindOrSubscribe(&pSpline->m_BeginOfSplineEvent);
    }
}

void TFlowSection::Check(IErrorReporter* pReporter)
{
    TSceneNode::Check(pReporter);
    TPropertyCheck check(pReporter, this);
    check.That("SplineList", !m_bPackageListedNone, "lists no flow spline: the section has no path to fly");
}

void TFlowSection::CollectCookies(TCookieList* pCookies)
{
    TSceneNode::CollectCookies(pCookies);
    pCookies->Add(&m_BeginOfSectionEvent);
    pCookies->Add(&m_EndOfSectionEvent);
}

bool TFlowSection::PlaceMarker(TFlowMarker* pFlowMarker)
{
    TFlowSpline* pStart = GetStartSpline();
    if (!TAV_ASSERT(IsDirected ( )) || !TAV_ASSERT(pFlowMarker != NULL) || !TAV_ASSERT(pStart != NULL))
        return false;
    return pStart->PlaceMarker(pFlowMarker);
}

RwMatrix* TFlowSection::GetCameraFrame(const RwV3d* pPosition)
{
    TFlowSpline* pStart = GetStartSpline();
    if (!TAV_ASSERT(IsDirected ( )) || !TAV_ASSERT(pStart != NULL))
        return nullptr;
    return pStart->GetCameraFrame(pPosition);
}

void TFlowSection::SetMarkerToStart(TFlowMarker* pFlowMarker)
{
    TFlowSpline* pStart = StartSplineToFollow();
    if (pStart != nullptr && TAV_ASSERT(pFlowMarker != NULL))
        pStart->SetMarkerToStart(pFlowMarker);
}

void TFlowSection::SetMarkerToEnd(TFlowMarker* pFlowMarker)
{
    TFlowSpline* pStart = StartSplineToFollow();
    if (pStart != nullptr && TAV_ASSERT(pFlowMarker != NULL))
        pStart->SetMarkerToEnd(pFlowMarker);
}

TFlowSpline* TFlowSection::StartSplineToFollow() const
{
    TFlowSpline* pStart = GetStartSpline();
    // Read from a package, a section without splines had them named at its lines as it loaded,
    // and the marker stays where it is; only code that made it so has no other report.
    if (pStart == nullptr && !m_bReadFromPackage)
        TAV_ASSERT(pStart != NULL);
    return pStart;
}

void TFlowSection::OnBeginOfSpline(TFlowMarker* pFlowMarker, TFlowSpline* pFlowSpline)
{
    if (!TAV_ASSERT(pFlowMarker != NULL))
        return;
    if (pFlowSpline == GetStartSpline())
        m_BeginOfSectionEvent.Fire(pFlowMarker);
}

void TFlowSection::OnEndOfSpline(TFlowMarker* pFlowMarker, TFlowSpline* pFlowSpline)
{
    if (!TAV_ASSERT(pFlowMarker != NULL) || !TAV_ASSERT(pFlowSpline != NULL))
        return;
    if (TFlowSection* pNext = pFlowSpline->GetEndOfSplineSection()) {
        RecordEndOfSection(pFlowMarker);
        pFlowMarker->SetActiveSection(pNext);
        m_EndOfSectionEvent.Fire(pFlowMarker);
    } else if (TSectionScript* pScript = GetSectionScript(); pScript != nullptr && IsDirected()) {
        // Without its script (the package's load named it) the flow ends here.
        pScript->m_EndOfSectionScriptEvent.Fire(pFlowMarker);
    }
}

void TFlowSection::RecordEndOfSection(TFlowMarker* pFlowMarker)
{
    RtQuat qFlow;
    if (IsDirected()) {
        TFlowSpline* pStart = GetStartSpline();
        TFlowTurtle* pTurtle = pFlowMarker->GetFlowTurtleDirected();
        RwV3d vLookAt;
        RwV3d vUpVector;
        if (!TAV_ASSERT(pStart != NULL) || !TAV_ASSERT(pTurtle != NULL) || !pStart->GetCameraPoints(vLookAt, vUpVector))
            return;
        // A turtle without a scene element (named as it loaded) has no place to give.
        const RwMatrix* pTurtleWorld = pTurtle->GetWorldTransform();
        if (pTurtleWorld == nullptr)
            return;
        pFlowMarker->SetEOSToPreviousSection(pTurtleWorld->pos);
        pFlowMarker->SetUpVectorToPreviousSection(vUpVector);
        pFlowMarker->SetLookAtToPreviousSection(vLookAt);
        pFlowMarker->SetSpeedToPreviousSection(pStart->GetSpeedFactor());
        pFlowMarker->SetRadiusToPreviousSection(pStart->GetRadius(1.0f));
        pFlowMarker->SetSeekFrom(*RtQuatConvertFromMatrix(&qFlow, &pFlowMarker->GetFlowMatrix()));
        pFlowMarker->SetFlowPosition(pFlowMarker->GetWorldPosition());
        pFlowMarker->SetLocalPosition(TVector3::Zero);
        return;
    }
    const TVector3 vEnd = pFlowMarker->GetWorldPosition();
    const TMatrix& mView = pFlowMarker->GetViewMatrix();
    const float fDistance = pFlowMarker->GetFreeCamGenDistance();
    TVector3 vLookAt = vEnd;
    vLookAt.AddScaled(mView.GetAt(), fDistance);
    TVector3 vUp = vEnd;
    vUp.AddScaled(mView.GetUp(), fDistance);
    pFlowMarker->SetEOSToPreviousSection(vEnd);
    pFlowMarker->SetLookAtToPreviousSection(vLookAt);
    pFlowMarker->SetUpVectorToPreviousSection(vUp);
    pFlowMarker->SetSpeedToPreviousSection(pFlowMarker->GetSpeed());
    pFlowMarker->SetRadiusToPreviousSection(FREE_SECTION_END_RADIUS);
    pFlowMarker->SetSeekFrom(*RtQuatConvertFromMatrix(&qFlow, &pFlowMarker->GetFlowMatrix()));
}

void TFlowSection::UpdateMarker(TFlowMarker* pFlowMarker)
{
    if (!TAV_ASSERT(pFlowMarker != NULL))
        return;
    switch (pFlowMarker->GetFlowState()) {
    case FLOW_STATE_DIRECTED_SEEKING:
        SeekStartSpline(pFlowMarker);
        break;
    case FLOW_STATE_DIRECTED_TRACKING:
        if (TFlowSpline* pStart = GetStartSpline(); TAV_ASSERT(IsDirected ( )) && TAV_ASSERT(pStart != NULL))
            pStart->Advance(pFlowMarker);
        break;
    case FLOW_STATE_FREE:
        FindNearestFlowPosition(pFlowMarker);
        break;
    default:
        TAV_ASSERT(false);
        break;
    }
}

void TFlowSection::SeekStartSpline(TFlowMarker* pFlowMarker)
{
    TFlowSpline* pStart = GetStartSpline();
    if (!TAV_ASSERT(IsDirected ( )) || !TAV_ASSERT(pStart != NULL))
        return;
    if (!pStart->PlaceMarker(pFlowMarker)) {
        TVector3 vFlow = pFlowMarker->GetFlowPosition();
        vFlow.AddScaled(pFlowMarker->GetFlowMatrix().GetAt(), pFlowMarker->GetElapsedFragment());
        pFlowMarker->SetFlowPosition(vFlow);
        return;
    }
    pStart->Advance(pFlowMarker);
    pFlowMarker->ClampLocalPosition();
    pFlowMarker->SetFlowState(FLOW_STATE_DIRECTED_TRACKING);

    // The plane stays where it is: its world position, seen from the turtle's frame, level with it.
    TFlowTurtle* pTurtle = pFlowMarker->GetFlowTurtleDirected();
    if (!TAV_ASSERT(pTurtle != NULL))
        return;
    const RwMatrix* pTurtleFrame = pTurtle->GetWorldTransform();
    TVector3 vOffset;
    vOffset.SetDifference(pFlowMarker->GetWorldPosition(), pTurtleFrame->pos);
    TMatrix mInverse;
    mInverse.Invert(*pTurtleFrame);
    vOffset = mInverse.TransformVector(vOffset);
    vOffset.z = 0.0f;
    pFlowMarker->SetLocalPosition(vOffset);
}

void TFlowSection::FindNearestFlowPosition(TFlowMarker* pFlowMarker)
{
    if (!TAV_ASSERT(pFlowMarker != NULL))
        return;
    AdvanceMarker(*pFlowMarker);
    const TVector3 vWorld = pFlowMarker->GetWorldPosition();

    TFlowSpline* pBest = nullptr;
    float fBestSquared = NEAREST_SEARCH_SQUARED;
    float fBestTime = -1.0f;
    TFlowBlend blend;
    for (TFlowSpline* pSpline : m_SplineList) {
        TFlowTurtle* pTurtle = pSpline != nullptr ? pFlowMarker->GetTurtle(pSpline) : nullptr;
        TSplinePlace place;
        if (pTurtle == nullptr || !FollowSpline(pSpline, pTurtle, vWorld, place))
            continue;
        const RwMatrix& mTurtle = *pTurtle->GetWorldTransform();
        blend.Add(mTurtle, GetInfluenceWeight(mTurtle, vWorld, pSpline->GetInfluence(place.t), place.eRegion));
        const float fSquared = std::fabs(SquaredDistance(mTurtle.pos, vWorld));
        if (fBestSquared > fSquared) {
            pBest = pSpline;
            fBestSquared = fSquared;
            fBestTime = place.t;
        }
    }

    // Without a spline within the search radius nobody hands the marker on; it flies on.
    if (pBest != nullptr && pBest->GetEndOfSplineSection() != nullptr && fBestTime + FLOAT_EPSILON >= 1.0f) {
        pBest->m_EndOfSplineEvent.Fire(pFlowMarker, pBest);
        return;
    }
    if (blend.fWeightSum <= 0.0f)
        return;
    pFlowMarker->SetFlowMatrix(GetBlendedFlowMatrix(blend, *pFlowMarker));
}

void TFlowSection::CreateTurtles(TFlowMarker* pFlowMarker)
{
    if (!TAV_ASSERT(!IsDirected ( )) || !TAV_ASSERT(pFlowMarker != NULL))
        return;
    TFlowMarker::TTurtleMap& turtles = pFlowMarker->GetTurtleMap();
    for (auto& [pSpline, pTurtle] : turtles) {
        if (TFlowTurtle* pLive = pTurtle.GetLivePtr()) {
            pLive->SetEnabled(false);
            MarkAsGarbage(pLive);
        }
    }
    turtles.clear();
    for (TFlowSpline* pSpline : m_SplineList) {
        if (pSpline == nullptr)
            continue;
        TFlowTurtle* pTurtle = pSpline->CreateTurtle();
        if (!TAV_ASSERT(pTurtle != NULL))
            continue;
        pTurtle->SetBezier(pSpline->GetBezier());
        pTurtle->SetEnabled(true);
        turtles.emplace(pSpline, TRawPtr<TFlowTurtle>(pTurtle));
    }
}

void TFlowSection::RenderDebug(TFlowMarker* pFlowMarker)
{
    if (!TAV_ASSERT(pFlowMarker != NULL))
        return;
    for (TFlowSpline* pSpline : m_SplineList) {
        if (pSpline == nullptr)
            continue;
        pSpline->RenderDebug();
        TFlowTurtle* pTurtle = pFlowMarker->GetTurtle(pSpline);
        if (pTurtle == nullptr)
            continue;
        RwIm3DVertex aLine[2] = {};
        aLine[0].objVertex = pFlowMarker->GetWorldPosition();
        aLine[1].objVertex = pTurtle->GetWorldTransform()->pos;
        aLine[0].color = aLine[1].color = 0xFFFFFFFF;
        if (RwIm3DTransform(aLine, 2, nullptr, rwIM3D_ALLOPAQUE)) {
            RwIm3DRenderPrimitive(rwPRIMTYPEPOLYLINE);
            RwIm3DEnd();
        }
    }
}
