#include "Game/Main/Actors/WorldCannonActor.h"

#include "Game/Engine/Scene/SceneBody.h"
#include "Game/Graphics/ClumpAsset.h"
#include "Game/Main/Actors/CannonAnimation.h"
#include "Game/Main/Actors/CannonNames.h"
#include "Game/Main/Actors/CannonTurn.h"
#include "Game/Main/Actors/RelativeSplineAnimationAsset.h"
#include "Game/Main/Actors/WorldCannonTurnPA.h"
#include "Game/Main/SceneElements/FlowMarker.h"
#include "TAV/Core/Cast.h"
#include "TAV/Design/FieldExchange.h"
#include "TAV/Design/PropertyBlock.h"

TAV_IMPLEMENT_CLASS(TWorldCannonActor, TWorldEnemyActor, FACTORY_PRIORITY_ACTOR, 1);
TAV_IMPLEMENT_FIELDS(TWorldCannonActor, TWorldEnemyActor);

namespace {

constexpr const char* WORLD_CANNON_KIND = "WorldCannon";
const TCannonNames s_WorldCannonNames(WORLD_CANNON_KIND);

// The cannon holds its fire at this distance to the fighter and beyond.
constexpr float FIRING_RANGE = 50.0f;

} // namespace

TAV_PROPERTIES(TWorldCannonActor) {
    TAV_PROPERTY(REAL, "AimTime", GetAimTime);
}

template <class TArchive>
void TWorldCannonActor::ExchangeProperties(TArchive* pArchive)
{
    ExchangeNamedValue(pArchive, "AimTime", m_fAimTime);
}

void TWorldCannonActor::Initialize(bool bPropertiesRead)
{
    TWorldEnemyActor::Initialize(bPropertiesRead);
    m_bReadFromPackage = bPropertiesRead;
    // Read back over itself (a saved cannon loaded again), it keeps its animation and its state.
    if (m_Animation.GetTurnAnimation() != nullptr)
        return;
    TSceneBody* pSceneBody = m_Animation.Start(this, TWorldCannonTurnPA::GetFactory());
    if (pSceneBody == nullptr)
        return;
    Deactivate();
}

void TWorldCannonActor::Check(IErrorReporter* pReporter)
{
    TWorldEnemyActor::Check(pReporter);
    TCannonTurn::CheckJointAssets(WORLD_CANNON_KIND, pReporter, this, Cast<TSceneBody>(GetSceneElement()));
}

void TWorldCannonActor::Destroy()
{
    m_Animation.End(this);
    TWorldEnemyActor::Destroy();
}

void TWorldCannonActor::UpdateSelf(float fFrameTime)
{
    if (m_bActive)
        TWorldEnemyActor::UpdateSelf(fFrameTime);
}

bool TWorldCannonActor::IsTooCloseTo(TActor* pActor)
{
    // Written so that a distance that is not a number holds the fire too.
    return !(GetDistanceTo(pActor) < FIRING_RANGE);
}

bool TWorldCannonActor::IsOnGamePlane() { return true; }

void TWorldCannonActor::Activate()
{
    // A body the package left unset was named at load: the cannon stays unseen and idle. Only code
    // that made it without one has no other report.
    auto* pSceneBody = Cast<TSceneBody>(GetSceneElement());
    if (GetSceneElement() == nullptr && m_bReadFromPackage)
        return;
    if (!TAV_ASSERT(pSceneBody != NULL))
        return;
    pSceneBody->SetVisible(true);
    m_bActive = true;
}

void TWorldCannonActor::Deactivate()
{
    if (GetSceneElement() == nullptr && m_bReadFromPackage)
        return;
    auto* pSceneBody = Cast<TSceneBody>(GetSceneElement());
    if (!TAV_ASSERT(pSceneBody != NULL))
        return;
    pSceneBody->SetVisible(false);
    m_bActive = false;
}
