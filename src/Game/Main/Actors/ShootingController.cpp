#include "Game/Main/Actors/ShootingController.h"

#include "Game/Main/Actors/BulletCategory.h"
#include "Game/Main/Actors/BulletSpawnArgs.h"
#include "Game/Main/Actors/EnemyActor.h"
#include "Game/Main/Actors/GameLevel.h"
#include "Game/Main/Actors/GamePlaneActor.h"
#include "Game/Main/Application/Application.h"
#include "Game/Main/Application/GameEventLog.h"
#include "TAV/ActivityFramework/StateMachine.h"
#include "TAV/Core/Assert.h"
#include "TAV/Core/Cast.h"
#include "TAV/Core/EventKind.h"
#include "TAV/Core/MatrixHelpers.h"
#include "TAV/Design/EventHandlerValue.h"
#include "TAV/Design/FieldExchange.h"
#include "TAV/Design/PropertyBlock.h"

#include <memory>

namespace {

const TMethodEntry s_aShootingControllerMethods[] = {
    MethodEntry("OnTargetDestructed", "MActorDestructed", &TShootingController::OnTargetDestructed),
    {nullptr, nullptr, nullptr, nullptr},
};

} // namespace

TAV_IMPLEMENT_CLASS_WITH_TABLES(TShootingController, TActorController, FACTORY_PRIORITY_CONTROLLER, 0,
                                s_aShootingControllerMethods, nullptr);
TAV_IMPLEMENT_FIELDS(TShootingController, TActorController);

// The name of the enemies' usual bullet category in the data.
TAV_REGISTER_NAMED_ID(StaticNameId("CAT_DefaultEnemyBullet"), "CAT_DefaultEnemyBullet");

TAV_PROPERTIES(TShootingController) {
    TAV_REQUIRED_PROPERTY(POINTER, "Emitter", GetEmitter, SetEmitter);
    TAV_PROPERTY(POINTER, "Target", GetTarget, SetTarget);
    TAV_REQUIRED_PROPERTY(POINTER, "StateMachine", GetStateMachine, SetStateMachine);
    TAV_REQUIRED_PROPERTY(POINTER, "BulletCategory", GetBulletCategory, SetBulletCategory);
}

template <class TArchive>
void TShootingController::ExchangeProperties(TArchive* pArchive)
{
    ExchangeNamedValue(pArchive, "Emitter", m_pEmitter);
    ExchangeNamedValue(pArchive, "Target", m_pTarget);
    ExchangeNamedValue(pArchive, "StateMachine", m_pStateMachine);
    ExchangeNamedValue(pArchive, "BulletCategory", m_pBulletCategory);
    ExchangeNamedValue(pArchive, "OnTargetDestructed", m_OnTargetDestructed);
}

TShootingController::TShootingController() : m_OnTargetDestructed(this, s_aShootingControllerMethods[0].m_pMethod) {}

TShootingController::~TShootingController() { m_OnTargetDestructed.UnsubscribeAll(); }

void TShootingController::Initialize(bool bPropertiesRead)
{
    TActorController::Initialize(bPropertiesRead);
    // A spawned controller is initialised as made in code, after its category marked it.
    m_bReadFromPackage = m_bReadFromPackage || bPropertiesRead;
    // Read from a package, a controller without its bullet category has been named at its line.
    if (!m_bReadFromPackage)
        TAV_ASSERT(m_pBulletCategory != NULL);
    // A target read from a package is watched as one set in code.
    if (TActor* pTarget = GetTarget())
        m_OnTargetDestructed.FindOrSubscribe(&pTarget->m_DestructedEvent);
    if (TStateMachine* pStateMachine = GetStateMachine())
        pStateMachine->SetInClassProcessStateMachine(this, &TShootingController::HandleStateEvent);
}

TEnemyActor* TShootingController::GetEmitter() const { return m_pEmitter.GetLivePtr(); }

TEnemyActor* TShootingController::FollowEmitter() const
{
    return m_pEmitter.GetUnlessNamedAtLoad(m_bReadFromPackage);
}

void TShootingController::SetEmitter(TEnemyActor* pEmitter) { m_pEmitter.Assign(pEmitter); }

TActor* TShootingController::GetTarget() const { return m_pTarget.GetLivePtr(); }

void TShootingController::SetTarget(TActor* pTarget)
{
    MoveDestructedHandler(m_OnTargetDestructed, GetTarget(), pTarget);
    m_pTarget.Assign(pTarget);
}

TStateMachine* TShootingController::GetStateMachine() const { return m_pStateMachine.GetLivePtr(); }

void TShootingController::SetStateMachine(TStateMachine* pStateMachine) { m_pStateMachine.Assign(pStateMachine); }

TBulletCategory* TShootingController::GetBulletCategory() const { return m_pBulletCategory.GetLivePtr(); }

void TShootingController::SetBulletCategory(TBulletCategory* pBulletCategory)
{
    m_pBulletCategory.Assign(pBulletCategory);
}

void TShootingController::OnTargetDestructed(TActor*) { m_pTarget.Reset(); }

void TShootingController::Fire()
{
    // A category that the package left unset was named at load: the controller holds its fire.
    // Only code that made it without one has no other report.
    TEnemyActor* pEmitter = FollowEmitter();
    TActor* pTarget = m_pTarget.Get();
    TBulletCategory* pCategory = GetBulletCategory();
    if (pEmitter == nullptr || pTarget == nullptr)
        return;
    if (pCategory == nullptr) {
        if (!m_bReadFromPackage)
            TAV_ASSERT(pCategory != NULL);
        return;
    }
    const RwMatrix* pEmitterWorld = pEmitter->GetWorldTransform();
    if (!TAV_ASSERT(pEmitterWorld != NULL))
        return;
    // A target without a scene element (a package's fighter, named as it loaded) is not aimed at.
    if (pTarget->GetLocalTransform() == nullptr)
        return;

    const std::unique_ptr<TSpawnArgs> pRecord(pCategory->CreateSpawnArgs());
    auto* pArgs = dynamic_cast<TBulletSpawnArgs*>(pRecord.get());
    if (!TAV_ASSERT(pArgs != NULL))
        return;
    TApplication* pApplication = TApplication::GetSingleton();
    if (!TAV_ASSERT(pApplication != NULL))
        return;
    pArgs->pParentSceneElement = pApplication->GetSceneRoot();
    pArgs->pParentActivity = Cast<TActivity>(pApplication->GetCurLevel());
    pArgs->Transform.Assign(*pEmitterWorld);
    if (AimRecord(pArgs, pEmitter, pTarget)) {
        pCategory->Spawn(*pArgs);
        ReportGameEvent(EGameEvent::EnemyShotFired, pEmitter);
    }
}

namespace {

// Where the emitter stands in the game plane's frame. Enemies that hang under the plane's node
// share that frame with the fighters, and their local matrix is it; an enemy that stands in the
// level (a cannon) has its world matrix brought into the plane's frame.
TMatrix EmitterInPlane(TEnemyActor* pEmitter)
{
    TMatrix mEmitter;
    mEmitter.Assign(*pEmitter->GetLocalTransform());
    TGamePlaneActor* pPlane = TGameLevel::GetCurrentGamePlane();
    const TSceneElement* pElement = pEmitter->GetSceneElement();
    const RwMatrix* pPlaneWorld = pPlane != nullptr ? pPlane->GetWorldTransform() : nullptr;
    if (pPlaneWorld == nullptr || pElement == nullptr || pElement->GetParent() == pPlane->GetSceneNode())
        return mEmitter;
    MultiplyByInverse(&mEmitter, pPlaneWorld, pEmitter->GetWorldTransform());
    return mEmitter;
}

} // namespace

bool TShootingController::AimRecord(TBulletSpawnArgs* pArgs, TEnemyActor* pEmitter, TActor* pTarget)
{
    // The fighters hang under the game plane's node: their local positions are in the plane's
    // frame.
    const TMatrix mSource = EmitterInPlane(pEmitter);
    const TVector3 vSourcePos = mSource.GetPos();
    const TVector3 vTargetPos = pTarget->GetLocalTransform()->pos;

    if (auto* pHoming = dynamic_cast<THomingBulletSpawnArgs*>(pArgs)) {
        // No target pointer: the bullet flies to where the target was and does not follow it.
        pHoming->TargetPos = vTargetPos;
        pHoming->SourcePos = vSourcePos;
        return true;
    }
    // A straight bullet flies in the plane's frame from the emitter's place at the target.
    auto* pStraight = dynamic_cast<TStraightBulletSpawnArgs*>(pArgs);
    if (!TAV_ASSERT(pStraight != NULL))
        return false;
    TGamePlaneActor* pPlane = TGameLevel::GetCurrentGamePlane();
    if (!TAV_ASSERT(pPlane != NULL))
        return false;
    pStraight->pParentSceneElement = pPlane->GetSceneNode();
    pStraight->Transform.Assign(mSource);
    pStraight->BaseVelocity = TVector3{0.0f, 0.0f, 0.0f};
    pStraight->Direction = vTargetPos;
    pStraight->Direction -= vSourcePos;
    pStraight->Direction.Normalize();
    return true;
}
