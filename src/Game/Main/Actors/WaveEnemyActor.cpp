#include "Game/Main/Actors/WaveEnemyActor.h"

#include "Game/Main/Actors/EnemyCategory.h"
#include "Game/Main/Actors/GameLevel.h"
#include "Game/Main/Actors/GamePlaneActor.h"
#include "Game/Main/Actors/WaveCategory.h"
#include "Game/Main/Actors/WaveSpawner.h"
#include "Game/Main/Actors/WaveSplinesAsset.h"
#include "Game/Main/Actors/WrapUnit.h"
#include "Game/Main/SceneElements/FlowMarker.h"
#include "Game/Main/SceneElements/SceneBodyOnPlane.h"
#include "TAV/Core/Cast.h"
#include "TAV/Core/Garbage.h"
#include "TAV/Core/MatrixHelpers.h"
#include "TAV/Design/FieldExchange.h"
#include "TAV/Design/PropertyBlock.h"
#include "TAV/Splines/CompositeCurveEvaluator.h"
#include "TAV/Splines/HermiteCurve.h"
#include "TAV/Splines/HermiteCurveEvaluator.h"

#include <algorithm>
#include <cmath>

TAV_IMPLEMENT_CLASS(TWaveEnemyActor, TEnemyActor, FACTORY_PRIORITY_ACTOR, 1);
TAV_IMPLEMENT_FIELDS(TWaveEnemyActor, TEnemyActor);

TAV_PROPERTIES(TWaveEnemyActor) {
    TAV_PROPERTY(POINTER, "Spawner", GetSpawner);
    TAV_PROPERTY(REAL, "SplineParam", GetSplineParam, SetSplineParam);
    TAV_PROPERTY(REAL, "SplineSpeed", GetSplineSpeed, SetSplineSpeed);
    TAV_PROPERTY(REAL, "SplineIndex", GetSplineIndex, SetSplineIndex);
    TAV_PROPERTY(REAL, "SplineBlend", GetSplineBlend);
    TAV_PROPERTY(REAL, "Banking", GetBanking);
}

namespace {

// Below this squared length a direction has none, and below this sine two directions are one.
constexpr float TURN_EPSILON = 1.0e-6f;
constexpr float WAVE_RADIANS_TO_DEGREES = 57.29578f;

TVector3 ScaledBy(const TVector3& v, const TVector3& vScale)
{
    return {v.x * vScale.x, v.y * vScale.y, v.z * vScale.z};
}

// Post-concatenates the rotation that turns the direction vFrom onto vTo; directions too short
// to have one, or already parallel, turn nothing.
void TurnTowards(TMatrix& rPose, TVector3 vFrom, TVector3 vTo)
{
    if (RwV3dDotProduct(&vFrom, &vFrom) <= TURN_EPSILON || RwV3dDotProduct(&vTo, &vTo) <= TURN_EPSILON)
        return;
    vFrom.Normalize();
    vTo.Normalize();
    TVector3 vAxis = vFrom.Cross(vTo);
    const float fSine = std::min(vAxis.Length(), 1.0f);
    if (fSine <= TURN_EPSILON)
        return;
    const float fCosine = std::clamp(RwV3dDotProduct(&vFrom, &vTo), -1.0f, 1.0f);
    vAxis.Normalize();
    RwMatrixRotate(&rPose, &vAxis, std::atan2(fSine, fCosine) * WAVE_RADIANS_TO_DEGREES, rwCOMBINEPOSTCONCAT);
}

// The position curve's evaluator, or, when the spline has a pace curve, the two joined so that
// the enemy's spline parameter runs through the pace curve first.
std::unique_ptr<TCurveEvaluator> MakeEvaluator(const TWaveSpline& spline)
{
    auto pPosition = std::make_unique<THermiteCurveEvaluator>();
    pPosition->Attach(&spline.Position);
    if (!spline.HasReparametrisation())
        return pPosition;
    auto pParam = std::make_unique<THermiteCurveEvaluator>();
    pParam->Attach(&spline.Reparametrisation);
    auto pComposite = std::make_unique<TCompositeCurveEvaluator>();
    pComposite->Set(pPosition.release(), pParam.release(), true);
    return pComposite;
}

} // namespace

TWaveSplineChoice ChooseWaveSplines(int nSplines, float fSplineIndex)
{
    TWaveSplineChoice choice;
    if (nSplines <= 0)
        return choice;
    float f = static_cast<float>(nSplines) * fSplineIndex;
    if (!std::isfinite(f))
        f = 0.0f;
    const float fFloor = std::floor(f);
    choice.fBlend = f - fFloor;
    // Floor modulo in floating point: an index far outside 0 to 1 overflows no integer.
    double fLower = std::fmod(static_cast<double>(fFloor), nSplines);
    if (fLower < 0.0)
        fLower += nSplines;
    choice.nLower = std::min(static_cast<int>(fLower), nSplines - 1);
    choice.nUpper = (choice.nLower + 1) % nSplines;
    return choice;
}

TWaveEnemyActor::TWaveEnemyActor() = default;
TWaveEnemyActor::~TWaveEnemyActor() = default;

template <class TArchive>
void TWaveEnemyActor::ExchangeProperties(TArchive* pArchive)
{
    ExchangeNamedValue(pArchive, "Spawner", m_pSpawner);
    ExchangeNamedValue(pArchive, "SplineParam", m_fSplineParam);
    ExchangeNamedValue(pArchive, "SplineSpeed", m_fSplineSpeed);
    ExchangeNamedValue(pArchive, "SplineIndex", m_fSplineIndex);
}

TWaveSpawner* TWaveEnemyActor::GetSpawner() const { return m_pSpawner.GetLivePtr(); }
void TWaveEnemyActor::SetSpawner(TWaveSpawner* pSpawner) { m_pSpawner.Assign(pSpawner); }

void TWaveEnemyActor::Initialize(bool bPropertiesRead)
{
    TEnemyActor::Initialize(bPropertiesRead);
    SetupSplines();
}

void TWaveEnemyActor::SetupSplines()
{
    m_pEvaluators = {};
    m_pSplines = {};
    m_fSplineBlend = 0.0f;
    TWaveSpawner* pSpawner = m_pSpawner.Get();
    if (pSpawner == nullptr)
        return;
    // The asset's and the category's checks report a wave without splines; its enemies stay
    // without a path and leave at their first update.
    const TWaveCategory* pCategory = pSpawner->GetWaveCategory();
    const TWaveSplinesAsset* pAsset = pCategory != nullptr ? pCategory->GetSplinesAsset() : nullptr;
    const int nSplines = pAsset != nullptr ? pAsset->GetNumSplines() : 0;
    if (nSplines <= 0)
        return;
    const TWaveSplineChoice choice = ChooseWaveSplines(nSplines, m_fSplineIndex);
    m_pSplines = {pAsset->GetSpline(choice.nLower), pAsset->GetSpline(choice.nUpper)};
    if (m_pSplines[0] == nullptr || m_pSplines[1] == nullptr) {
        m_pSplines = {};
        return;
    }
    m_fSplineBlend = choice.fBlend;
    for (int iSlot = 0; iSlot < 2; ++iSlot)
        m_pEvaluators[iSlot] = MakeEvaluator(*m_pSplines[iSlot]);
    UpdatePose();
}

void TWaveEnemyActor::UpdatePose()
{
    TWaveSpawner* pSpawner = m_pSpawner.Get();
    TGamePlaneActor* pPlane = TGameLevel::GetCurrentGamePlane();
    const TFlowMarker* pMarker = pPlane != nullptr ? pPlane->GetFlowMarker() : nullptr;
    const RwMatrix* pPlaneWorld = pPlane != nullptr ? pPlane->GetWorldTransform() : nullptr;
    if (pSpawner == nullptr || !HasSplines() || pMarker == nullptr || pPlaneWorld == nullptr)
        return;
    const TWaveCategory* pCategory = pSpawner->GetWaveCategory();
    if (!TAV_ASSERT(pCategory != NULL))
        return;

    // Position and tangent of the blend of the two splines, scaled by the wave's current scale.
    TVector3 aValues[2] = {TVector3::Zero, TVector3::Zero};
    TVector3 aTangents[2] = {TVector3::Zero, TVector3::Zero};
    for (int iSlot = 0; iSlot < 2; ++iSlot) {
        m_pEvaluators[iSlot]->SetParameter(m_fSplineParam);
        m_pEvaluators[iSlot]->GetValue(&aValues[iSlot].x, 3);
        m_pEvaluators[iSlot]->GetDerivative(&aTangents[iSlot].x, 3);
    }
    const TVector3 vScale = pSpawner->GetCurrentSplineScale();
    const TVector3 vPosition = ScaledBy(aValues[0] + (aValues[1] - aValues[0]) * m_fSplineBlend, vScale);
    const TVector3 vTangent = ScaledBy(aTangents[0] + (aTangents[1] - aTangents[0]) * m_fSplineBlend, vScale);

    // The flow's frame in the plane's space, without its translation.
    TMatrix pose;
    MultiplyByInverse(&pose, pPlaneWorld, &pMarker->GetFlowMatrix());
    pose.GetPos() = TVector3{0.0f, 0.0f, 0.0f};
    pose.flags = rwMATRIXTYPEORTHONORMAL;

    // Turned so that the flow's forward axis points along the direction of travel: the tangent
    // plus the wave's share of the flow's own speed along that axis.
    const TVector3 vFlowAt = pose.GetAt();
    const TVector3 vTravel = vTangent + vFlowAt * (pMarker->GetSpeed() * pCategory->GetFlowSpeedFactor());
    TurnTowards(pose, vFlowAt, vTravel);

    pose.GetPos() = vPosition;
    SetLocalTransform(&pose);
}

void TWaveEnemyActor::UpdateSelf(float fFrameTime)
{
    // The pose shown in a frame belongs to the parameter at the frame's start.
    UpdatePose();
    m_fSplineParam += fFrameTime * m_fSplineSpeed;
    TWaveSpawner* pSpawner = m_pSpawner.Get();
    const TWaveCategory* pCategory = pSpawner != nullptr ? pSpawner->GetWaveCategory() : nullptr;
    const bool bCyclic = pCategory != nullptr && pCategory->GetIsCyclic();
    // Without a path the enemy has nowhere to fly; beyond the ends of its path it has flown.
    if (!HasSplines() || (!bCyclic && (m_fSplineParam < 0.0f || m_fSplineParam > 1.0f)))
        MarkAsGarbage(this);
    WrapUnit(m_fSplineParam);

    if (auto* pBody = Cast<TSceneBodyOnPlane>(GetSceneElement())) {
        if (const TEnemyCategory* pEnemyCategory = GetEnemyCategory())
            pBody->SetRelativeDistanceToPlane(GetDistanceToGamePlane() *
                                              pEnemyCategory->GetInverseGamePlaneActivationDistance());
    }
    TEnemyActor::UpdateSelf(fFrameTime);
}
