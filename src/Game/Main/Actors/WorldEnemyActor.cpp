#include "Game/Main/Actors/WorldEnemyActor.h"

#include "Game/Engine/Scene/Bezier.h"
#include "Game/Engine/Scene/UprightFrame.h"
#include "Game/Main/Actors/GameLevel.h"
#include "Game/Main/Actors/RelativeSplineAnimationAsset.h"
#include "Game/Main/SceneElements/FlowMarker.h"
#include "Game/Main/SceneElements/FlowTurtle.h"
#include "TAV/Design/FieldExchange.h"
#include "TAV/Design/PropertyBlock.h"
#include "TAV/Sound/SoundSource.h"

#include <algorithm>

// Abstract: the level data holds only the derived enemies.
TAV_IMPLEMENT_CLASS(TWorldEnemyActor, TEnemyActor, FACTORY_PRIORITY_ACTOR, 0);
TAV_IMPLEMENT_FIELDS(TWorldEnemyActor, TEnemyActor);

TAV_PROPERTIES(TWorldEnemyActor) {
    TAV_PROPERTY(POINTER, "RelativeSplineAnimationAsset", GetRelativeSplineAnimationAsset, SetRelativeSplineAnimationAsset);
    TAV_PROPERTY(POINTER, "FlowMarker", GetFlowMarker, SetFlowMarker);
}

template <class TArchive>
void TWorldEnemyActor::ExchangeProperties(TArchive* pArchive)
{
    ExchangeNamedValue(pArchive, "RelativeSplineAnimationAsset", m_pRelativeSplineAnimationAsset);
    ExchangeNamedValue(pArchive, "FlowMarker", m_pFlowMarker);
}

TRelativeSplineAnimationAsset* TWorldEnemyActor::GetRelativeSplineAnimationAsset() const
{
    return m_pRelativeSplineAnimationAsset.GetLivePtr();
}

void TWorldEnemyActor::SetRelativeSplineAnimationAsset(TRelativeSplineAnimationAsset* pAsset)
{
    m_pRelativeSplineAnimationAsset.Assign(pAsset);
}

TFlowMarker* TWorldEnemyActor::GetFlowMarker() const { return m_pFlowMarker.GetLivePtr(); }
void TWorldEnemyActor::SetFlowMarker(TFlowMarker* pFlowMarker) { m_pFlowMarker.Assign(pFlowMarker); }

void TWorldEnemyActor::Initialize(bool bPropertiesRead)
{
    TEnemyActor::Initialize(bPropertiesRead);
    RwMatrixSetIdentity(&m_mWorkingTransform);
}

void TWorldEnemyActor::UpdateSelf(float fFrameTime)
{
    if (TFlowMarker* pFlowMarker = GetFlowMarker())
        PlaceOnPath(pFlowMarker);
    TEnemyActor::UpdateSelf(fFrameTime);
}

void TWorldEnemyActor::PlaceOnPath(TFlowMarker* pFlowMarker)
{
    TFlowTurtle* pFlowTurtle = pFlowMarker->GetFlowTurtleDirected();
    if (!TAV_ASSERT(pFlowTurtle != NULL))
        return;
    // No asset (a mid-boss's package names it at load, other enemies on a marker are given one),
    // an asset that died since it was set, or one whose path could not be read (its asset said
    // so), leaves the enemy where it is.
    const TRelativeSplineAnimationAsset* pAsset = GetRelativeSplineAnimationAsset();
    TBezier* pBezier = pAsset != nullptr ? pAsset->GetBezier() : nullptr;
    const RwMatrix* pTurtleWorld = pFlowTurtle->GetWorldTransform();
    if (pBezier == nullptr || pTurtleWorld == nullptr)
        return;
    const RwMatrix mTurtle = *pTurtleWorld;

    // The end bound first: a path whose start lies after its end always yields its start.
    m_fAnimationTime = std::min(pFlowMarker->GetRelativeAnimationTime(), pBezier->GetEndTime());
    m_fAnimationTime = std::max(m_fAnimationTime, pBezier->GetStartTime());
    pBezier->GetPosition(&m_vSplinePosition, m_fAnimationTime, -1);

    RwV3d vPosition;
    RwV3dTransformPoint(&vPosition, &m_vSplinePosition, &mTurtle);
    BuildUprightFrame(&m_mWorkingTransform, mTurtle.at);
    m_mWorkingTransform.pos = vPosition;
    SetLocalTransform(&m_mWorkingTransform);
}

void TWorldEnemyActor::Explode()
{
    // Dead once: it stays in the level, and later hits find it gone (see TEnemyActor::OnHit) until
    // it is woken again. An explosion that leaves it health (a fighter's death blows up every
    // enemy) shows the blast and leaves it to be hit.
    if (!BeginExplosion())
        return;
    if (GetHealth() > 0.0f)
        ForgetExplosion();
    if (TSoundSource* pSound = GetExplosionSoundSource())
        pSound->Play();
    TGameLevel* pLevel = TGameLevel::GetCurrent();
    const RwMatrix* pWorld = GetWorldTransform();
    if (pLevel != nullptr && pWorld != nullptr)
        pLevel->SpawnExplosion(*pWorld, true);
}

void TWorldEnemyActor::Wake()
{
    ForgetExplosion();
    Activate();
}

void TWorldEnemyActor::Activate() {}
void TWorldEnemyActor::Deactivate() {}
