#include "Game/Main/Actors/FighterShootingBehavior.h"

#include "Game/Graphics/DebugDisplay.h"
#include "Game/Main/Actors/GameLevel.h"
#include "Game/Main/Actors/InputControllerFighter.h"
#include "TAV/Core/Cast.h"
#include "TAV/Core/ErrorReporter.h"
#include "TAV/Core/EventKind.h"
#include "TAV/Design/FieldExchange.h"
#include "TAV/Design/PropertyBlock.h"

namespace {

// The sound source that plays for each charged rocket.
constexpr uint32_t ID_SS_LOAD_ROCKET = StaticNameId("SS_LoadRocket.sound");

const TMethodEntry s_aFighterShootingBehaviorMethods[] = {
    MethodEntry("OnOldTargetDestructed", "MActorDestructed", &TFighterShootingBehavior::OnOldTargetDestructed),
    {nullptr, nullptr, nullptr, nullptr},
};

} // namespace

TAV_REGISTER_NAMED_ID(ID_SS_LOAD_ROCKET, "SS_LoadRocket.sound");
TAV_IMPLEMENT_CLASS_WITH_TABLES(TFighterShootingBehavior, TActivityContainer, FACTORY_PRIORITY_ACTIVITY, 1,
                                s_aFighterShootingBehaviorMethods, nullptr);
TAV_IMPLEMENT_FIELDS(TFighterShootingBehavior, TActivityContainer);

TAV_PROPERTIES(TFighterShootingBehavior) {
    TAV_REQUIRED_PROPERTY(POINTER, "Fighter", GetFighter, SetFighter);
    TAV_REQUIRED_PROPERTY(POINTER, "BulletTargetHandler", GetBulletTargetHandler, SetBulletTargetHandler);
    TAV_REQUIRED_PROPERTY(POINTER, "RocketTargetingController", GetRocketTargetingController,
                          SetRocketTargetingController);
    TAV_PROPERTY(BOOLEAN, "BulletFireRequest", GetBulletFireRequest, SetBulletFireRequest);
    TAV_PROPERTY(BOOLEAN, "SecondaryWeaponActive", GetSecondaryWeaponActive, SetSecondaryWeaponActive);
    TAV_PROPERTY(POINTER, "OldTarget", GetOldTarget, SetOldTarget);
    TAV_PROPERTY(REAL, "AddRocketTimer", GetAddRocketTimer, SetAddRocketTimer);
    TAV_PROPERTY(REAL, "AddRocketDelay", GetAddRocketDelay, SetAddRocketDelay);
    TAV_PROPERTY(INTEGER, "NrRocketsToSpawn", GetNrRocketsToSpawn, SetNrRocketsToSpawn);
    TAV_PROPERTY(INTEGER, "MaxRockets", GetMaxRockets, SetMaxRockets);
    TAV_PROPERTY(POINTER, "SSLoadRocket", GetSSLoadRocket, SetSSLoadRocket);
}

template <class TArchive>
void TFighterShootingBehavior::ExchangeProperties(TArchive* pArchive)
{
    ExchangeNamedValue(pArchive, "Fighter", m_pFighter);
    ExchangeNamedValue(pArchive, "BulletTargetHandler", m_pBulletTargetHandler);
    ExchangeNamedValue(pArchive, "RocketTargetingController", m_pRocketTargetingController);
    ExchangeNamedValue(pArchive, "SecondaryWeaponActive", m_bSecondaryWeaponActive);
    ExchangeNamedValue(pArchive, "AddRocketTimer", m_fAddRocketTimer);
    ExchangeNamedValue(pArchive, "AddRocketDelay", m_fAddRocketDelay);
    ExchangeNamedValue(pArchive, "NrRocketsToSpawn", m_nNrRocketsToSpawn);
    ExchangeNamedValue(pArchive, "MaxRockets", m_nMaxRockets);
    ExchangeNamedValue(pArchive, "SSLoadRocket", m_pSSLoadRocket);
}

TFighterShootingBehavior::TFighterShootingBehavior()
    : m_OnOldTargetDestructed(this, s_aFighterShootingBehaviorMethods[0].m_pMethod)
{
}

void TFighterShootingBehavior::Check(IErrorReporter* pReporter)
{
    TActivityContainer::Check(pReporter);
    // Only its parent's update runs the behaviour: without one the fighter never fires.
    TPropertyCheck(pReporter, this).IsSet("ParentActivity", GetParentActivity());
}

void TFighterShootingBehavior::Initialize(bool bPropertiesRead)
{
    TActivityContainer::Initialize(bPropertiesRead);
    m_bReadFromPackage = bPropertiesRead;
    DebugMenuAddInstance(this, GetName());
    m_pSSLoadRocket.Assign(Cast<TSoundSource>(TInstance::FindInstance(ID_SS_LOAD_ROCKET)));
}

void TFighterShootingBehavior::RequestFire(float fX, float fY)
{
    if (m_bBulletFireRequest)
        return;
    m_bBulletFireRequest = true;
    m_vFireDirection = {fX, fY};
}

void TFighterShootingBehavior::SetSecondaryWeaponActive(bool bActive)
{
    m_bSecondaryWeaponActive = bActive;
    if (TRocketTargetingController* pController = GetRocketTargetingController())
        pController->SetVisible(bActive);
}

void TFighterShootingBehavior::UpdateSelf(float fFrameTime)
{
    // A fighter that died under the behaviour (a later package's load destroyed it) was reported
    // as it died, and one its package left unset was named at load: the behaviour stands idle.
    // Only code that made the behaviour without a fighter has no other report of it.
    TFighterActor* pFighter = m_pFighter.GetUnlessNamedAtLoad(m_bReadFromPackage);
    if (pFighter != nullptr) {
        const bool bAlive = pFighter->GetIsAlive();
        if (bAlive)
            if (TBulletTargetHandler* pHandler = FollowBulletTargetHandler())
                pHandler->Update(fFrameTime);

        // A controller the fighter's package left unset was named at load: the fighter stays unsteered.
        if (pFighter->GetIsInputControlled()) {
            TInputControllerFighter* pInputController = pFighter->GetInputController();
            if (pInputController != nullptr)
                pInputController->Update(fFrameTime);
            else if (!pFighter->GetReadFromPackage())
                TAV_ASSERT(pInputController != NULL);
        }

        // A request waits while the fighter may not fire.
        if (bAlive && m_bBulletFireRequest && pFighter->GetIsFiring()) {
            if (TBulletTargetHandler* pHandler = FollowBulletTargetHandler())
                pHandler->RequestFire(m_vFireDirection);
            m_bBulletFireRequest = false;
        }

        if (bAlive && m_bSecondaryWeaponActive)
            ChargeRockets(fFrameTime);

        if (pFighter->GetStartExplosion()) {
            pFighter->SetStartExplosion(false);
            TGameLevel* pGameLevel = TGameLevel::GetCurrent();
            const RwMatrix* pWorld = pFighter->GetWorldTransform();
            if (pGameLevel != nullptr && pWorld != nullptr)
                pGameLevel->SpawnExplosion(*pWorld, false);
        }
    }
    TActivityContainer::UpdateSelf(fFrameTime);
}

TBulletTargetHandler* TFighterShootingBehavior::FollowBulletTargetHandler() const
{
    // A handler the package left unset was named at load, and the fighter fires nothing; only
    // code that made the behaviour without one has no other report.
    return m_pBulletTargetHandler.GetUnlessNamedAtLoad(m_bReadFromPackage);
}

void TFighterShootingBehavior::ChargeRockets(float fFrameTime)
{
    // A controller that the package could not give (its reading reported it) leaves the fighter
    // without rockets.
    TRocketTargetingController* pController = GetRocketTargetingController();
    if (pController == nullptr)
        return;
    TActor* pTarget = pController->GetTarget();
    if (pTarget != nullptr && pTarget != m_pOldTarget.GetLivePtr()) {
        m_fAddRocketTimer = 0.0f;
        m_nNrRocketsToSpawn = 1;
        PlayIfSet(pController->GetSSTargetLock());
        PlayIfSet(GetSSLoadRocket());
    } else if (pTarget != nullptr) {
        // At most one more rocket a frame; at the limit the timer runs on.
        m_fAddRocketTimer += fFrameTime;
        if (m_fAddRocketTimer > m_fAddRocketDelay && m_nNrRocketsToSpawn < m_nMaxRockets) {
            m_fAddRocketTimer -= m_fAddRocketDelay;
            ++m_nNrRocketsToSpawn;
            PlayIfSet(GetSSLoadRocket());
        }
    }
    SetOldTarget(pTarget);
    pController->SearchTarget();
}

void TFighterShootingBehavior::SetOldTarget(TActor* pTarget)
{
    MoveDestructedHandler(m_OnOldTargetDestructed, GetOldTarget(), pTarget);
    m_pOldTarget.Assign(pTarget);
}

void TFighterShootingBehavior::OnOldTargetDestructed(TActor*) { SetOldTarget(nullptr); }

void TFighterShootingBehavior::PlayIfSet(TSoundSource* pSound)
{
    if (pSound != nullptr)
        pSound->Play();
}

void TFighterShootingBehavior::Render()
{
    if (TRocketTargetingController* pController = GetRocketTargetingController())
        pController->Render();
}

void TFighterShootingBehavior::DrawTargetDebug()
{
    if (TAV_ASSERT(m_pBulletTargetHandler != NULL))
        if (TBulletTargetHandler* pHandler = m_pBulletTargetHandler.GetLivePtr())
            pHandler->DrawDebug();
}
