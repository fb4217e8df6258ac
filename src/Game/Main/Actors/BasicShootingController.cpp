#include "Game/Main/Actors/BasicShootingController.h"

#include "Game/Main/Actors/EnemyActor.h"
#include "Game/Main/Actors/EnemyCategory.h"
#include "Game/Main/Actors/FighterActor.h"
#include "Game/Main/Actors/GameLevel.h"
#include "Game/Main/Actors/GamePlaneActor.h"
#include "Platform/System/Random.h"
#include "TAV/ActivityFramework/Message.h"
#include "TAV/Core/Assert.h"
#include "TAV/Design/FieldExchange.h"
#include "TAV/Design/PropertyBlock.h"

TAV_IMPLEMENT_CLASS(TBasicShootingController, TShootingController, FACTORY_PRIORITY_CONTROLLER, 1);
TAV_IMPLEMENT_FIELDS(TBasicShootingController, TShootingController);

TAV_REGISTER_STATIC_ID(BasicShootingController_StateWaitForFighter);
TAV_REGISTER_STATIC_ID(BasicShootingController_StateWaitForFirstShot);
TAV_REGISTER_STATIC_ID(BasicShootingController_StateShootingInterval);

TAV_PROPERTIES(TBasicShootingController) {
    // Read from a package, the controller takes its target from there alone: without one it waits
    // for a fighter that never comes.
    TAV_REQUIRED_PROPERTY(POINTER, "Target", GetTarget, SetTarget);
    TAV_PROPERTY(REAL, "CurTime", GetCurTime, SetCurTime);
    TAV_PROPERTY(REAL, "RandomizedShotInterval", GetRandomizedShotInterval, SetRandomizedShotInterval);
    TAV_PROPERTY(REAL, "RandomizedFirstShotDelay", GetRandomizedFirstShotDelay, SetRandomizedFirstShotDelay);
}

namespace {

// A spread of 0.000 to 0.999 in steps of 0.001 from the runtime's next random number.
float DrawSpread() { return static_cast<float>((Platform::Rand() % 1000) / 1000.0); }

float FrameTimeOf(const TMessage* pMessage)
{
    if (!TAV_ASSERT(pMessage->pParam != NULL))
        return 0.0f;
    return *static_cast<const float*>(pMessage->pParam);
}

} // namespace

template <class TArchive>
void TBasicShootingController::ExchangeProperties(TArchive* pArchive)
{
    ExchangeNamedValue(pArchive, "CurTime", m_fCurTime);
    ExchangeNamedValue(pArchive, "RandomizedShotInterval", m_fRandomizedShotInterval);
    ExchangeNamedValue(pArchive, "RandomizedFirstShotDelay", m_fRandomizedFirstShotDelay);
}

void TBasicShootingController::Initialize(bool bPropertiesRead)
{
    TShootingController::Initialize(bPropertiesRead);
    Start(bPropertiesRead);
}

void TBasicShootingController::Start(bool bPropertiesRead)
{
    if (bPropertiesRead)
        return;
    m_fCurTime = 0.0f;
    TEnemyActor* pEmitter = GetEmitter();
    TEnemyCategory* pCategory = pEmitter != nullptr ? pEmitter->GetEnemyCategory() : nullptr;
    if (!TAV_ASSERT(pCategory != NULL))
        return;
    m_fRandomizedShotInterval = pCategory->GetShotInterval() + pCategory->GetShotIntervalRand() * DrawSpread();
    m_fRandomizedFirstShotDelay = pCategory->GetFirstShotDelay() + pCategory->GetFirstShotDelayRand() * DrawSpread();

    // Every basic controller aims at the first player's fighter. Without one it waits for a
    // target, which only data can give it.
    TGamePlaneActor* pPlane = TGameLevel::GetCurrentGamePlane();
    if (!TAV_ASSERT(pPlane != NULL))
        return;
    const TReferenceList<TFighterActor>& fighters = pPlane->GetFighterList();
    SetTarget(fighters.empty() ? nullptr : fighters[0]);
    TAV_ASSERT(m_pTarget != NULL);
}

bool TBasicShootingController::HandleStateEvent(TStateMachine*, TStateMachineInfo* pInfo, const TMessage* pMessage)
{
    switch (pInfo->nCurrentState) {
    case GLOBAL_STATE:
        if (pMessage->nId != MSG_Entry)
            return false;
        pInfo->RequestState(ID_BasicShootingController_StateWaitForFighter);
        return true;
    case ID_BasicShootingController_StateWaitForFighter:
        if (pMessage->nId == MSG_Update && GetTarget() != nullptr)
            pInfo->RequestState(ID_BasicShootingController_StateWaitForFirstShot);
        return true;
    case ID_BasicShootingController_StateWaitForFirstShot:
        if (pMessage->nId == MSG_Entry)
            m_fCurTime = 0.0f;
        else if (pMessage->nId == MSG_Update)
            UpdateWaitForFirstShot(pInfo, FrameTimeOf(pMessage));
        return true;
    case ID_BasicShootingController_StateShootingInterval:
        // No entry action: what the first shot left over counts towards the first interval.
        if (pMessage->nId == MSG_Update)
            UpdateShootingInterval(pInfo, FrameTimeOf(pMessage));
        return true;
    default:
        return false;
    }
}

void TBasicShootingController::UpdateWaitForFirstShot(TStateMachineInfo* pInfo, float fFrameTime)
{
    TActor* pTarget = GetTarget();
    if (pTarget == nullptr) {
        pInfo->RequestState(ID_BasicShootingController_StateWaitForFighter);
        return;
    }
    TEnemyActor* pEmitter = FollowEmitter();
    // Off the plane or too close, the count stands still.
    if (pEmitter == nullptr || !pEmitter->IsOnGamePlane() || pEmitter->IsTooCloseTo(pTarget))
        return;
    m_fCurTime += fFrameTime;
    if (m_fCurTime >= m_fRandomizedFirstShotDelay) {
        Fire();
        m_fCurTime -= m_fRandomizedFirstShotDelay;
        pInfo->RequestState(ID_BasicShootingController_StateShootingInterval);
    }
}

void TBasicShootingController::UpdateShootingInterval(TStateMachineInfo* pInfo, float fFrameTime)
{
    TActor* pTarget = GetTarget();
    if (pTarget == nullptr) {
        pInfo->RequestState(ID_BasicShootingController_StateWaitForFighter);
        return;
    }
    TEnemyActor* pEmitter = FollowEmitter();
    if (pEmitter == nullptr)
        return;
    // Back on the plane, the enemy waits its whole first-shot delay again.
    if (!pEmitter->IsOnGamePlane()) {
        pInfo->RequestState(ID_BasicShootingController_StateWaitForFirstShot);
        return;
    }
    if (pEmitter->IsTooCloseTo(pTarget))
        return;
    // At most one shot per frame: a surplus stays in the count.
    m_fCurTime += fFrameTime;
    if (m_fCurTime >= m_fRandomizedShotInterval) {
        Fire();
        m_fCurTime -= m_fRandomizedShotInterval;
    }
}
