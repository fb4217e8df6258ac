/*
 * Runs the cycle of aiming, shooting and waiting, and turns the elapses of one timer into volleys.
 * The timer's event does no more than set a mark; the state handler consumes it on an update, so
 * bullets are spawned from the state machine's update and not from inside the timer's event. While
 * aiming, each update tests the fighter's position; while shooting, each consumed mark fires a
 * volley and starts the next delay. The mark, the interval index and the timer are shared by these
 * steps, so a state that starts afresh must clear what the previous one left.
 */
#include "Game/Main/Actors/SmallEnemy01ShootingController.h"

#include "Game/Engine/General/Timer.h"
#include "Game/Engine/Scene/SceneElement.h"
#include "Game/Main/Actors/BulletCategory.h"
#include "Game/Main/Actors/BulletSpawnArgs.h"
#include "Game/Main/Actors/FighterActor.h"
#include "Game/Main/Actors/GameLevel.h"
#include "Game/Main/Actors/GamePlaneActor.h"
#include "Game/Main/Actors/SmallEnemy01Actor.h"
#include "Game/Main/Actors/SmallEnemy01Category.h"
#include "Game/Main/Application/GameEventLog.h"
#include "TAV/ActivityFramework/Message.h"
#include "TAV/Core/Assert.h"
#include "TAV/Core/Cast.h"
#include "TAV/Core/EventKind.h"
#include "TAV/Design/EventHandlerValue.h"
#include "TAV/Design/FieldExchange.h"
#include "TAV/Design/PropertyBlock.h"

#include <cmath>
#include <memory>

namespace {

// The constructor binds its handler to entry 0, so OnTimerElapsed must stay first; the null entry
// ends the table.
const TMethodEntry s_aSmallEnemy01ControllerMethods[] = {
    MethodEntry("OnTimerElapsed", "MTimerElapsed", &TSmallEnemy01ShootingController::OnTimerElapsed),
    {nullptr, nullptr, nullptr, nullptr},
};

} // namespace

TAV_IMPLEMENT_CLASS_WITH_TABLES(TSmallEnemy01ShootingController, TShootingController, FACTORY_PRIORITY_CONTROLLER, 1,
                                s_aSmallEnemy01ControllerMethods, nullptr);
TAV_IMPLEMENT_FIELDS(TSmallEnemy01ShootingController, TShootingController);

TAV_REGISTER_STATIC_ID(STATE_SmallEnemy01_Waiting);
TAV_REGISTER_STATIC_ID(STATE_SmallEnemy01_Aiming);
TAV_REGISTER_STATIC_ID(STATE_SmallEnemy01_Shooting);

TAV_PROPERTIES(TSmallEnemy01ShootingController) {
    TAV_PROPERTY(INTEGER, "IntervalIndex", GetIntervalIndex, SetIntervalIndex);
    TAV_PROPERTY(POINTER, "Timer", GetTimer, SetTimer);
    TAV_PROPERTY(BOOLEAN, "IsTimerElapsed", GetIsTimerElapsed);
}

template <class TArchive>
void TSmallEnemy01ShootingController::ExchangeProperties(TArchive* pArchive)
{
    ExchangeNamedValue(pArchive, "IntervalIndex", m_nIntervalIndex);
    ExchangeOwnedPointer(pArchive, "Timer", m_pTimer);
    ExchangeNamedValue(pArchive, "OnTimerElapsed", m_OnTimerElapsed);
}

TSmallEnemy01ShootingController::TSmallEnemy01ShootingController()
    : m_OnTimerElapsed(this, s_aSmallEnemy01ControllerMethods[0].m_pMethod)
{
}

// Members are destroyed in reverse order of declaration, so the timer goes before the handler.
// Unsubscribing in the body ends the link while both still exist.
TSmallEnemy01ShootingController::~TSmallEnemy01ShootingController() { m_OnTimerElapsed.UnsubscribeAll(); }

void TSmallEnemy01ShootingController::Initialize(bool bPropertiesRead)
{
    TShootingController::Initialize(bPropertiesRead);
    TEnemyActor* pEmitter = GetEmitter();
    // An emitter that died since it was set reads as none.
    if (TAV_ASSERT(m_pEmitter != NULL) && pEmitter != nullptr) {
        // IsFighterInSight subtracts the two local positions without converting them, which is
        // meaningful only if the enemy hangs directly under the plane's node.
        TSceneElement* pElement = pEmitter->GetSceneElement();
        TGamePlaneActor* pPlane = TGameLevel::GetCurrentGamePlane();
        if (pElement == nullptr || pPlane == nullptr || pElement->GetParent() != pPlane->GetSceneNode())
            AssertFailed(__FILE__, __LINE__,
                         "m_pEmitter->GetSceneElement()->GetParent() == "
                         "TGameLevel::GetCurrent()->GetGamePlaneActor()->GetSceneNode()",
                         nullptr);
    }
    if (bPropertiesRead)
        return;
    if (TTimer* pTimer = m_pTimer.Get())
        m_OnTimerElapsed.FindOrSubscribe(&pTimer->m_ElapsedEvent);
}

TTimer* TSmallEnemy01ShootingController::GetTimer() const { return m_pTimer.GetLivePtr(); }

void TSmallEnemy01ShootingController::SetTimer(TTimer* pTimer) { m_pTimer.Assign(pTimer); }

void TSmallEnemy01ShootingController::OnTimerElapsed(TTimer*) { m_bIsTimerElapsed = true; }

// The mark is a flag and not a count: two elapses between updates give one volley.
bool TSmallEnemy01ShootingController::ConsumeTimerElapsed()
{
    const bool bElapsed = m_bIsTimerElapsed;
    m_bIsTimerElapsed = false;
    return bElapsed;
}

// The three named states answer true even for messages they ignore. The global state answers true
// for its entry alone, and an unknown state answers false.
bool TSmallEnemy01ShootingController::HandleStateEvent(TStateMachine*, TStateMachineInfo* pInfo,
                                                       const TMessage* pMessage)
{
    switch (pInfo->nCurrentState) {
    case GLOBAL_STATE:
        if (pMessage->nId != MSG_Entry)
            return false;
        pInfo->RequestState(ID_STATE_SmallEnemy01_Aiming);
        return true;
    case ID_STATE_SmallEnemy01_Aiming:
        if (pMessage->nId == MSG_Entry) {
            // Stopping the timer and then clearing the mark keeps a delay still running, or an
            // elapse already noted, from reaching the next series.
            if (TTimer* pTimer = m_pTimer.Get())
                pTimer->Stop();
            m_bIsTimerElapsed = false;
        } else if (pMessage->nId == MSG_Update && IsFighterInSight()) {
            pInfo->RequestState(ID_STATE_SmallEnemy01_Shooting);
        }
        return true;
    case ID_STATE_SmallEnemy01_Shooting:
        if (pMessage->nId == MSG_Entry) {
            // The first volley comes with the level's next firing of due timers.
            m_nIntervalIndex = 0;
            // Cleared before the timer starts, so that the next mark seen belongs to this series.
            m_bIsTimerElapsed = false;
            if (TTimer* pTimer = m_pTimer.Get()) {
                pTimer->SetInterval(0.0f);
                pTimer->Start();
            }
        } else if (pMessage->nId == MSG_Update && ConsumeTimerElapsed()) {
            // The volley comes first because PaceSeries may end the series, and the delay it
            // starts counts from this volley.
            FireVolley();
            PaceSeries(pInfo);
        }
        return true;
    // Entry needs no work: PaceSeries has already started the last delay before requesting this
    // state. Stopping the timer here would leave the enemy waiting for good.
    case ID_STATE_SmallEnemy01_Waiting:
        if (pMessage->nId == MSG_Update && ConsumeTimerElapsed())
            pInfo->RequestState(ID_STATE_SmallEnemy01_Aiming);
        return true;
    default:
        return false;
    }
}

// The category is looked up only once the enemy's cast has succeeded, so a true answer vouches for
// both pointers.
bool TSmallEnemy01ShootingController::GetKind(TSmallEnemy01Actor*& rpEnemy, TSmallEnemy01Category*& rpCategory) const
{
    rpEnemy = TypeCast<TSmallEnemy01Actor>(m_pEmitter.Get());
    rpCategory = rpEnemy != nullptr ? TypeCast<TSmallEnemy01Category>(rpEnemy->GetEnemyCategory()) : nullptr;
    return rpCategory != nullptr;
}

bool TSmallEnemy01ShootingController::IsFighterInSight() const
{
    TSmallEnemy01Actor* pEnemy = nullptr;
    TSmallEnemy01Category* pCategory = nullptr;
    // A kind whose check failed (no delays, too few turrets) holds its fire.
    if (!GetKind(pEnemy, pCategory) || !pCategory->CanFireSeries() || !pEnemy->IsOnGamePlane())
        return false;
    // Only the first player's fighter is looked at, alive or not.
    TGamePlaneActor* pPlane = TGameLevel::GetCurrentGamePlane();
    if (pPlane == nullptr || pPlane->GetFighterList().empty())
        return false;
    TFighterActor* pFighter = pPlane->GetFighterList()[0];
    const RwMatrix* pEnemyLocal = pEnemy->GetLocalTransform();
    const RwMatrix* pFighterLocal = pFighter != nullptr ? pFighter->GetLocalTransform() : nullptr;
    if (pEnemyLocal == nullptr || pFighterLocal == nullptr)
        return false;

    TVector3 vToFighter;
    vToFighter.SetDifference(pFighterLocal->pos, pEnemyLocal->pos);
    const float fDistanceSquared = RwV3dDotProduct(&vToFighter, &vToFighter);
    const float fMinDistance = pCategory->GetMinShootingDistanceToFighter();
    // Squares are compared to spare a root for fighters that are too near. The comparison is
    // strict: with a minimum of 10, a distance of exactly 10 gives 100 < 100 and fails. It also
    // rejects a distance of zero, which the division below relies on.
    if (!(fMinDistance * fMinDistance < fDistanceSquared))
        return false;
    // Compared as cosines: inside the cone ahead or the one behind.
    vToFighter *= 1.0f / std::sqrt(fDistanceSquared);
    // The absolute value folds the rear cone onto the front one. With a half-angle of 10 degrees
    // the limit is about 0.985: a fighter straight behind gives -1, read as 1, and passes, while
    // one 20 degrees off the axis gives about 0.940 and fails.
    const float fCosine = std::fabs(RwV3dDotProduct(&vToFighter, &pEnemyLocal->at));
    return std::cos(pCategory->GetFighterConeAngle()) <= fCosine;
}

// Fills one bullet record and spawns from it four times: parents and base velocity are set once,
// direction and transform anew for each turret. The target is not consulted, since the directions
// come from the enemy's own axis. When a needed part is missing nothing is fired, yet the state
// handler still goes on to pace the series.
void TSmallEnemy01ShootingController::FireVolley()
{
    TSmallEnemy01Actor* pEnemy = nullptr;
    TSmallEnemy01Category* pCategory = nullptr;
    TBulletCategory* pBullets = m_pBulletCategory.Get();
    TGameLevel* pLevel = TGameLevel::GetCurrent();
    TGamePlaneActor* pPlane = TGameLevel::GetCurrentGamePlane();
    if (!GetKind(pEnemy, pCategory) || pBullets == nullptr || !TAV_ASSERT(pPlane != NULL))
        return;
    const std::vector<TVector3>& aTurretEnds = pCategory->GetTurretEnds();
    const RwMatrix* pLocal = pEnemy->GetLocalTransform();
    if (!TAV_ASSERT(aTurretEnds.size() >= TSmallEnemy01Category::TURRET_COUNT) || !TAV_ASSERT(pLocal != NULL))
        return;

    // The caller owns the record, so the smart pointer frees it on the early return as well; pArgs
    // is just a typed view of it.
    const std::unique_ptr<TSpawnArgs> pRecord(pBullets->CreateSpawnArgs());
    auto* pArgs = dynamic_cast<TStraightBulletSpawnArgs*>(pRecord.get());
    if (!TAV_ASSERT_MSG(pArgs != NULL, "not a straight bullet spawn record"))
        return;
    // A copy, so that the four muzzles are computed from one and the same pose.
    TMatrix enemyLocal;
    enemyLocal.Assign(*pLocal);
    // The bullets fly in the plane: neither their base velocity nor their direction leaves it.
    pArgs->pParentSceneElement = pPlane->GetSceneNode();
    pArgs->pParentActivity = pLevel;
    pArgs->BaseVelocity = pEnemy->GetLocalVelocity();
    pArgs->BaseVelocity.z = 0.0f;
    TVector3 vForward = enemyLocal.GetAt();
    vForward.z = 0.0f;
    // Dropping z shortens a tilted axis, so its length is restored: (0.8, 0, 0.6) becomes (0.8, 0,
    // 0) and then (1, 0, 0).
    vForward.Normalize();

    for (size_t i = 0; i < TSmallEnemy01Category::TURRET_COUNT; ++i) {
        // The first two turrets fire forward, the other two backward.
        pArgs->Direction = i < 2 ? vForward : vForward * -1.0f;
        // The whole matrix is copied first because this overwrites the position, which the next
        // line replaces with the muzzle. Rear bullets thus keep the enemy's orientation, and only
        // Direction turns them round.
        pArgs->Transform = enemyLocal;
        // Takes the muzzle from model space to the plane's frame, the one the bullet's parent
        // uses. For an unrotated, unscaled enemy at (10, 5, 0), an end at (1, 2, 0) gives (11, 7,
        // 0).
        pArgs->Transform.GetPos() = enemyLocal.TransformPoint(aTurretEnds[i]);
        pBullets->Spawn(*pArgs);
        // Reported once per bullet, so a full volley gives four events.
        ReportGameEvent(EGameEvent::EnemyShotFired, pEnemy);
    }
}

// Each delay follows one volley, so a series has as many volleys as delays. With 0.2, 0.2 and 1.5,
// volleys come at about 0, 0.2 and 0.4 seconds after the first; the third starts the 1.5 and
// requests Waiting, and aiming resumes at about 1.9.
void TSmallEnemy01ShootingController::PaceSeries(TStateMachineInfo* pInfo)
{
    TSmallEnemy01Actor* pEnemy = nullptr;
    TSmallEnemy01Category* pCategory = nullptr;
    TTimer* pTimer = m_pTimer.Get();
    if (!GetKind(pEnemy, pCategory) || pTimer == nullptr)
        return;
    const std::vector<float>& aIntervals = pCategory->GetShootingIntervals();
    // An index read from a package beyond the delays, or delays emptied meanwhile: the series ends.
    if (!TAV_ASSERT(m_nIntervalIndex >= 0 && static_cast<size_t>(m_nIntervalIndex) < aIntervals.size())) {
        m_nIntervalIndex = 0;
        pInfo->RequestState(ID_STATE_SmallEnemy01_Aiming);
        return;
    }
    // The index is used before it is advanced, so the first volley takes entry 0.
    pTimer->SetInterval(aIntervals[static_cast<size_t>(m_nIntervalIndex)]);
    pTimer->Start();
    ++m_nIntervalIndex;
    // After the last entry the index returns to 0 at once, while the timer keeps running for the
    // Waiting state.
    if (static_cast<size_t>(m_nIntervalIndex) >= aIntervals.size()) {
        m_nIntervalIndex = 0;
        pInfo->RequestState(ID_STATE_SmallEnemy01_Waiting);
    }
}
