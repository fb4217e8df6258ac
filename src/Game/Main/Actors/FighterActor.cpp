#include "Game/Main/Actors/FighterActor.h"

#include "Game/Engine/Scene/SceneBody.h"
#include "Game/Graphics/ClumpAsset.h"
#include "Game/Graphics/DebugDisplay.h"
#include "Game/Main/Actors/InputControllerFighter.h"
#include "Game/SolidSupport/CollisionObject.h"
#include "TAV/Core/Cast.h"
#include "TAV/Core/CookieList.h"
#include "TAV/Core/FastCast.h"
#include "TAV/Design/FieldExchange.h"
#include "TAV/Design/PropertyBlock.h"

namespace {

// The sound source that every fighter's death plays.
constexpr uint32_t ID_SS_EXPLOSION01 = StaticNameId("SS_Explosion01.sound");

// Stands for the type of "FighterDestructedEvent" in the field table.
const int s_nFighterDestructedEventType = 0;

const TFieldEntry s_aFighterFields[] = {
    {"FighterDestructedEvent", &s_nFighterDestructedEventType,
     static_cast<size_t>(OffsetOfMember(&TFighterActor::m_FighterDestructedEvent))},
    {nullptr, nullptr, 0},
};

} // namespace

TAV_IMPLEMENT_CLASS_WITH_TABLES(TFighterActor, TPhysicalActor, FACTORY_PRIORITY_ACTOR, 1, nullptr, s_aFighterFields);
TAV_IMPLEMENT_FIELDS(TFighterActor, TPhysicalActor);

TAV_PROPERTIES(TFighterActor) {
    TAV_PROPERTY(POINTER, "InputController", GetInputController, SetInputController);
    TAV_PROPERTY(INTEGER, "PlayerIndex", GetPlayerIndex, SetPlayerIndex);
    TAV_PROPERTY(POINTER, "EngineSound", GetEngineSound, SetEngineSound);
    TAV_PROPERTY(POINTER, "ExplosionSound", GetExplosionSound, SetExplosionSound);
    TAV_PROPERTY(REAL, "HitDisplayTime", GetHitDisplayTime, SetHitDisplayTime);
    TAV_PROPERTY(REAL, "BlinkTime", GetBlinkTime, SetBlinkTime);
    TAV_PROPERTY(REAL, "DeadTime", GetDeadTime, SetDeadTime);
    TAV_PROPERTY(REAL, "CurHitTime", GetCurHitTime, SetCurHitTime);
    TAV_PROPERTY(REAL, "CurBlinkTime", GetCurBlinkTime, SetCurBlinkTime);
    TAV_PROPERTY(REAL, "CurDeadTime", GetCurDeadTime, SetCurDeadTime);
    TAV_PROPERTY(BOOLEAN, "VisibilityToggle", GetVisibilityToggle, SetVisibilityToggle);
    TAV_PROPERTY(BOOLEAN, "IsAlive", GetIsAlive, SetIsAlive);
    TAV_PROPERTY(BOOLEAN, "IsCollision", GetIsCollision, SetIsCollision);
    TAV_PROPERTY(BOOLEAN, "IsFiring", GetIsFiring, SetIsFiring);
    TAV_PROPERTY(BOOLEAN, "IsInputControlled", GetIsInputControlled, SetIsInputControlled);
    TAV_PROPERTY(BOOLEAN, "IsEnabled", GetIsEnabled, SetIsEnabled);
    TAV_PROPERTY(BOOLEAN, "IsGodMode", GetIsGodMode, SetIsGodMode);
    TAV_PROPERTY(BOOLEAN, "HasUnlimitedLives", GetHasUnlimitedLives, SetHasUnlimitedLives);
    TAV_PROPERTY(INTEGER, "NumLivesLeft", GetNumLivesLeft, SetNumLivesLeft);
    TAV_PROPERTY(BOOLEAN, "StartExplosion", GetStartExplosion, SetStartExplosion);
    TAV_PROPERTY(POINTER, "PickupSound", GetPickupSound, SetPickupSound);
    TAV_PROPERTY(POINTER, "MutationLevel", GetMutationLevel, SetMutationLevel);
}

TFighterActor::TFighterActor()
{
    auto* pMutationLevel = static_cast<TMutationLevel*>(TMutationLevel::GetFactory()->CreateInstance());
    m_pOwnMutationLevel.Assign(pMutationLevel);
    m_pMutationLevel.Assign(pMutationLevel);
}

template <class TArchive>
void TFighterActor::ExchangeProperties(TArchive* pArchive)
{
    ExchangeNamedValue(pArchive, "InputController", m_pInputController);
    ExchangeNamedValue(pArchive, "PlayerIndex", m_nPlayerIndex);
    ExchangeNamedValue(pArchive, "EngineSound", m_pEngineSound);
    ExchangeNamedValue(pArchive, "ExplosionSound", m_pExplosionSound);
    ExchangeNamedValue(pArchive, "HitDisplayTime", m_fHitDisplayTime);
    ExchangeNamedValue(pArchive, "BlinkTime", m_fBlinkTime);
    ExchangeNamedValue(pArchive, "DeadTime", m_fDeadTime);
    ExchangeNamedValue(pArchive, "IsEnabled", m_bIsEnabled);
    ExchangeNamedValue(pArchive, "IsGodMode", m_bIsGodMode);
    ExchangeNamedValue(pArchive, "HasUnlimitedLives", m_bHasUnlimitedLives);
    ExchangeNamedValue(pArchive, "NumLivesLeft", m_nNumLivesLeft);
    ExchangeNamedValue(pArchive, "PickupSound", m_pPickupSound);
    ExchangeNamedValue(pArchive, "MutationLevel", m_pMutationLevel);
}

void TFighterActor::CollectCookies(TCookieList* pCookies)
{
    TPhysicalActor::CollectCookies(pCookies);
    pCookies->Add(&m_FighterDestructedEvent);
}

TSceneBody* TFighterActor::GetBody() const { return Cast<TSceneBody>(GetSceneElement()); }

TInputControllerFighter* TFighterActor::GetInputController() const { return m_pInputController.GetLivePtr(); }

void TFighterActor::SetInputController(TInputControllerFighter* pController) { m_pInputController.Assign(pController); }

void TFighterActor::Initialize(bool bPropertiesRead)
{
    TPhysicalActor::Initialize(bPropertiesRead);
    DebugMenuAddInstance(this, GetName());

    // Whatever the package named, every fighter explodes with the one sound.
    m_pExplosionSound.Assign(Cast<TSoundSource>(TInstance::FindInstance(ID_SS_EXPLOSION01)));
    TAV_ASSERT(m_pExplosionSound != NULL);
    TAV_ASSERT(m_pInputController != NULL);

    TSceneBody* pBody = GetBody();
    if (!TAV_ASSERT(pBody != NULL))
        return;
    pBody->SetVisible(m_bIsEnabled);
    SetIsEnabled(m_bIsEnabled);
    if (m_bIsEnabled)
        Revive();
}

void TFighterActor::SetIsEnabled(bool bEnabled)
{
    if (TCollisionObject* pCollisionObject = GetCollisionObject())
        pCollisionObject->SetEnabled(bEnabled);
    m_bIsEnabled = bEnabled;
    TSceneBody* pBody = GetBody();
    if (TAV_ASSERT(pBody != NULL))
        pBody->SetVisible(bEnabled);
}

void TFighterActor::UpdateSelf(float fFrameTime)
{
    if (m_bIsInputControlled) {
        if (TInputControllerFighter* pController = m_pInputController.Get())
            pController->UpdateMovement(fFrameTime);
    }
    if (!m_bIsAlive)
        UpdateDeadTimer(fFrameTime);
    UpdateHitTimers(fFrameTime);
    TPhysicalActor::UpdateSelf(fFrameTime);
}

void TFighterActor::Revive()
{
    m_fCurHitTime = 0.0f;
    m_bIsAlive = true;
    m_bIsCollision = false;
    m_bIsFiring = false;
    m_bIsInputControlled = true;
    SetHealth(1.0f);
}

void TFighterActor::UpdateDeadTimer(float fFrameTime)
{
    if (!m_bIsEnabled)
        return;
    TAV_ASSERT(GetBody() != NULL);
    m_fCurDeadTime += fFrameTime;
    // Only beyond the dead time, not on reaching it.
    if (m_fCurDeadTime > m_fDeadTime)
        Revive();
}

void TFighterActor::UpdateHitTimers(float fFrameTime)
{
    TSceneBody* pBody = GetBody();
    if (!TAV_ASSERT(pBody != NULL))
        return;
    m_fCurHitTime += fFrameTime;
    if (m_fCurHitTime >= m_fHitDisplayTime) {
        m_fCurBlinkTime = 0.0f;
        pBody->SetVisible(m_bIsAlive);
        m_bIsCollision = m_bIsAlive;
        m_bIsFiring = m_bIsAlive;
        return;
    }
    // Protected: nothing hits the fighter, and the body blinks on from where it stood.
    m_bIsCollision = false;
    m_fCurBlinkTime += fFrameTime;
    if (m_fCurBlinkTime >= m_fBlinkTime) {
        m_bVisibilityToggle = !m_bVisibilityToggle;
        pBody->SetVisible(m_bVisibilityToggle);
        m_fCurBlinkTime -= m_fBlinkTime;
    }
}

void TFighterActor::SetupCollisionForSimulation()
{
    TCollisionObject* pCollisionObject = GetCollisionObject();
    if (pCollisionObject == nullptr || !pCollisionObject->GetEnabled())
        return;
    if (const RwMatrix* pWorld = GetWorldTransform())
        pCollisionObject->SetupForSimulation(GetPrevWorldTransform(), *pWorld);
}

void TFighterActor::DrawCollisionCircle()
{
    if (m_bIsEnabled)
        DrawCollisionOutline();
}
