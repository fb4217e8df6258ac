#include "Game/Main/Actors/MidbossCannonActor.h"

#include "Game/Engine/Scene/SceneBody.h"
#include "Game/Graphics/ClumpAsset.h"
#include "Game/Graphics/JointAsset.h"
#include "Game/Main/Actors/CannonAnimation.h"
#include "Game/Main/Actors/CannonNames.h"
#include "Game/Main/Actors/CannonTurn.h"
#include "Game/Main/Actors/EnemyCategory.h"
#include "Game/Main/Actors/MidbossCannonTurnPA.h"
#include "Game/Main/Actors/RelativeSplineAnimationAsset.h"
#include "Game/Main/SceneElements/FlowMarker.h"
#include "TAV/Core/Cast.h"
#include "TAV/Design/FieldExchange.h"
#include "TAV/Design/PropertyBlock.h"

TAV_IMPLEMENT_CLASS(TMidbossCannonActor, TWorldEnemyActor, FACTORY_PRIORITY_ACTOR, 1);
TAV_IMPLEMENT_FIELDS(TMidbossCannonActor, TWorldEnemyActor);

namespace {

constexpr const char* MIDBOSS_CANNON_KIND = "MidbossCannon";
const TCannonNames s_MidbossCannonNames(MIDBOSS_CANNON_KIND);

} // namespace

TAV_PROPERTIES(TMidbossCannonActor) {
    TAV_REQUIRED_PROPERTY(POINTER, "BulletSpawnerAtt", GetBulletSpawnerAtt);
    // Without its category the cannon is never on the game plane: it never fires, and the fighter
    // never aims at it. (A world cannon, always on the plane, needs none.)
    TAV_REQUIRED_PROPERTY(POINTER, "EnemyCategory", GetEnemyCategory);
    TAV_PROPERTY(REAL, "AimTime", GetAimTime);
}

template <class TArchive>
void TMidbossCannonActor::ExchangeProperties(TArchive* pArchive)
{
    ExchangeNamedValue(pArchive, "BulletSpawnerAtt", m_pBulletSpawnerAtt);
    ExchangeNamedValue(pArchive, "AimTime", m_fAimTime);
}

void TMidbossCannonActor::Initialize(bool bPropertiesRead)
{
    TWorldEnemyActor::Initialize(bPropertiesRead);
    // Read back over itself (a saved cannon loaded again), it keeps its animation and its state.
    if (m_Animation.GetTurnAnimation() != nullptr)
        return;
    TSceneBody* pSceneBody = m_Animation.Start(this, TMidbossCannonTurnPA::GetFactory());
    if (pSceneBody == nullptr)
        return;
    pSceneBody->SetVisible(false);
}

void TMidbossCannonActor::Check(IErrorReporter* pReporter)
{
    TWorldEnemyActor::Check(pReporter);
    TCannonTurn::CheckJointAssets(MIDBOSS_CANNON_KIND, pReporter, this, Cast<TSceneBody>(GetSceneElement()));
}

void TMidbossCannonActor::Destroy()
{
    m_Animation.End(this);
    TWorldEnemyActor::Destroy();
}
