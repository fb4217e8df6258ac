/*
 * Builds a small live world for the shooting tests and swaps bullet creation for a log of spawn
 * arguments. SetUp links application, scene, level, plane, fighter and enemy; WireAndStart then
 * joins a controller and its state machine to that enemy. Frame advances the controller, its shots
 * reach a recording category's PrepareInstance, and tests read m_aShots and State. SetUp has to
 * run first, because WireAndStart uses the enemy and bullet category it leaves in the members.
 */
#include "ShootingFixture.h"

#include "Game/Engine/Scene/SceneNode.h"
#include "Game/Engine/Scene/SceneRoot.h"
#include "Game/Main/Actors/ShootingController.h"
#include "TAV/ActivityFramework/StateMachine.h"
#include "TAV/Core/Cast.h"

TAV_IMPLEMENT_CLASS(TRecordingHomingCategory, THomingBulletCategory, FACTORY_PRIORITY_DATA, 1);
TAV_IMPLEMENT_CLASS(TRecordingStraightCategory, TStraightBulletCategory, FACTORY_PRIORITY_DATA, 1);

namespace {

TRecordedShot RecordBase(TSpawnArgs& args)
{
    // A reference cast throws std::bad_cast on a record of another type, so a wrong record is
    // never logged as a shot.
    auto& bullet = dynamic_cast<TBulletSpawnArgs&>(args);
    TRecordedShot shot;
    shot.pParentSceneElement = bullet.pParentSceneElement;
    shot.pParentActivity = bullet.pParentActivity;
    shot.Transform = bullet.Transform;
    return shot;
}

} // namespace

void TRecordingHomingCategory::PrepareInstance(TSpawnArgs& args)
{
    TRecordedShot shot = RecordBase(args);
    auto& homing = dynamic_cast<THomingBulletSpawnArgs&>(args);
    shot.TargetPos = homing.TargetPos;
    shot.SourcePos = homing.SourcePos;
    shot.pTarget = homing.pTarget;
    // Pushed only after both casts succeed; BaseVelocity and Direction keep their zero defaults.
    m_aShots.push_back(shot);
}

void TRecordingStraightCategory::PrepareInstance(TSpawnArgs& args)
{
    TRecordedShot shot = RecordBase(args);
    auto& straight = dynamic_cast<TStraightBulletSpawnArgs&>(args);
    shot.BaseVelocity = straight.BaseVelocity;
    shot.Direction = straight.Direction;
    m_aShots.push_back(shot);
}

void ShootingTest::SetUp()
{
    ActivityTest::SetUp();
    m_pApplication = Create<TApplication>();
    m_pApplication->Initialize(false);
    auto* pRoot = Create<TSceneRoot>();
    pRoot->Initialize(false);
    m_pApplication->SetSceneRoot(pRoot);

    m_pLevel = Create<TGameLevel>();
    m_pLevel->SetSceneRoot(pRoot);
    m_pApplication->SetCurLevel(m_pLevel);

    // Root and parent are set before the node is initialised. Fighter and enemy both hang directly
    // under the plane's node, so their local positions share one frame.
    auto hang = [&](TSceneNode* pParent) {
        auto* pNode = Create<TSceneNode>();
        pNode->SetRoot(pRoot);
        pNode->SetParent(pParent);
        pNode->Initialize(false);
        return pNode;
    };
    TSceneNode* pPlaneNode = hang(pRoot);
    m_pPlane = Create<TGamePlaneActor>();
    m_pPlane->SetSceneElement(pPlaneNode);
    m_pLevel->SetGamePlaneActor(m_pPlane);

    m_pFighter = Create<TFighterActor>();
    m_pFighter->SetSceneElement(hang(pPlaneNode));
    MoveTo(m_pFighter, {0.0f, 0.0f, 0.0f});
    m_pPlane->GetFighterList().push_back(m_pFighter);

    // No spread: the delays are the category's own.
    m_pEnemyCategory = Create<TEnemyCategory>();
    m_pEnemyCategory->SetFirstShotDelayRand(0.0f);
    m_pEnemyCategory->SetShotIntervalRand(0.0f);
    m_pEnemy = Create<TEnemyActor>();
    m_pEnemy->SetEnemyCategory(m_pEnemyCategory);
    m_pEnemy->SetSceneElement(hang(pPlaneNode));
    Place(EPlace::ON_PLANE);

    m_pBullets = Create<TRecordingHomingCategory>();
}

// Takes whatever m_pEnemy holds now, so a derived fixture can substitute its own enemy beforehand.
// A later call replaces the controller and machine that Frame and State use.
void ShootingTest::WireAndStart(TShootingController* pController)
{
    m_pController = pController;
    m_pMachine = Create<TStateMachine>();
    m_pMachine->SetParentActivity(pController);
    m_pMachine->SetMessageReceiver(pController->GetReceiverInterface());
    m_pMachine->SetInClassProcessStateMachine(pController, &TShootingController::HandleStateEvent);
    pController->SetEmitter(m_pEnemy);
    pController->SetBulletCategory(m_pBullets);
    pController->Initialize(false);
    // Comes last because the machine reports state events to the controller's HandleStateEvent,
    // which needs the emitter and an initialised controller.
    m_pMachine->Initialize(false);
}

// Runs the controller alone; a test that depends on a clock must advance it itself.
void ShootingTest::Frame(float fFrameTime) { m_pController->Update(fFrameTime); }

void ShootingTest::Place(EPlace ePlace)
{
    // The fighter stands at the origin; the enemy counts as too close within 0.15 of it and as on
    // the plane within 0.1 of the plane's z.
    switch (ePlace) {
    case EPlace::ON_PLANE:
        // About 0.56 from the origin with z 0.05, so it passes both limits.
        MoveTo(m_pEnemy, {0.5f, 0.25f, 0.05f});
        break;
    case EPlace::OFF_PLANE:
        MoveTo(m_pEnemy, {0.5f, 0.25f, 0.5f});
        break;
    case EPlace::TOO_CLOSE:
        // Distance 0.1 is under 0.15 while z is 0, so only the distance test fails.
        MoveTo(m_pEnemy, {0.1f, 0.0f, 0.0f});
        break;
    }
}

void ShootingTest::MoveTo(TActor* pActor, const RwV3d& vPosition)
{
    // A fresh matrix each time, so moving an actor also discards its earlier orientation.
    TMatrix placed;
    placed.GetPos() = vPosition;
    pActor->SetLocalTransform(&placed);
}

// Valid only after WireAndStart, since m_pMachine is null until then.
uint32_t ShootingTest::State() const { return m_pMachine->GetStateMachineInfo().nCurrentState; }
