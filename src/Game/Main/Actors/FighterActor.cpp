/*
 * Runs one fighter through its cycle of protection, action and death. Three timers and a set of
 * flags carry the state: Revive starts the cycle, UpdateHitTimers turns protection into action,
 * OnCollision leads to Die or CollectPickup, and UpdateDeadTimer leads back to Revive. UpdateSelf
 * drives the timers once a frame and does nothing without a body. Die only raises a flag for the
 * explosion, which the shooting behaviour reads, clears and turns into the effect.
 */
#include "Game/Main/Actors/FighterActor.h"

#include "Game/Engine/Scene/SceneBody.h"
#include "Game/Graphics/ClumpAsset.h"
#include "Game/Graphics/DebugDisplay.h"
#include "Game/Main/Actors/BulletActor.h"
#include "Game/Main/Actors/EnemyActor.h"
#include "Game/Main/Actors/GameLevel.h"
#include "Game/Main/Actors/InputControllerFighter.h"
#include "Game/Main/Actors/PickupActor.h"
#include "Game/Main/Actors/PickupCategory.h"
#include "Game/Main/Application/GameEventLog.h"
#include "Game/SolidSupport/CollisionObject.h"
#include "TAV/Core/Cast.h"
#include "TAV/Core/CookieList.h"
#include "TAV/Core/DebugPrint.h"
#include "TAV/Core/EventKind.h"
#include "TAV/Core/FastCast.h"
#include "TAV/Core/Garbage.h"
#include "TAV/Design/FieldExchange.h"
#include "TAV/Design/PropertyBlock.h"

namespace {

// The sound source that every fighter's death plays, and the pickup categories whose pickups the
// fighter knows.
constexpr uint32_t ID_SS_EXPLOSION01 = StaticNameId("SS_Explosion01.sound");
// CollectPickup compares these with the id of the pickup's category, so the spelling here must
// match the category's name exactly.
constexpr uint32_t ID_CAT_ORGANIC_MUTATOR_PICKUP = StaticNameId("CAT_OrganicMutatorPickup");
constexpr uint32_t ID_CAT_MECHANIC_MUTATOR_PICKUP = StaticNameId("CAT_MechanicMutatorPickup");
constexpr uint32_t ID_CAT_LIFE_PICKUP = StaticNameId("CAT_LifePickup");
TAV_REGISTER_NAMED_ID(ID_SS_EXPLOSION01, "SS_Explosion01.sound");

const TFieldEntry s_aFighterFields[] = {
    EventFieldEntry("FighterDestructedEvent", &TFighterActor::m_FighterDestructedEvent),
    {nullptr, nullptr, 0},
};

} // namespace

TAV_IMPLEMENT_CLASS_WITH_TABLES(TFighterActor, TPhysicalActor, FACTORY_PRIORITY_ACTOR, 1, nullptr, s_aFighterFields);
TAV_IMPLEMENT_FIELDS(TFighterActor, TPhysicalActor);

TAV_PROPERTIES(TFighterActor) {
    TAV_REQUIRED_PROPERTY(POINTER, "InputController", GetInputController, SetInputController);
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
    TAV_RANGED_PROPERTY(INTEGER, "NumLivesLeft", FromTo(0, TFighterActor::MAX_LIVES), GetNumLivesLeft, SetNumLivesLeft);
    TAV_PROPERTY(BOOLEAN, "StartExplosion", GetStartExplosion, SetStartExplosion);
    TAV_PROPERTY(POINTER, "PickupSound", GetPickupSound, SetPickupSound);
    TAV_PROPERTY(POINTER, "MutationLevel", GetMutationLevel, SetMutationLevel);
}

TFighterActor::TFighterActor()
{
    // Two pointers take the same object: the owning one keeps it alive, the other is what the
    // getter and the package use. When a package or the setter names another level, this one stays
    // owned but unused until the fighter dies.
    auto* pMutationLevel = static_cast<TMutationLevel*>(TMutationLevel::GetFactory()->CreateInstance());
    m_pOwnMutationLevel.Assign(pMutationLevel);
    m_pMutationLevel.Assign(pMutationLevel);
}

// Values go straight into the members, past the setters, so a value with side effects, such as
// "IsEnabled", has to be applied again in Initialize.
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
    m_bReadFromPackage = bPropertiesRead;
    DebugMenuAddInstance(this, GetName());

    // Whatever the package named, every fighter explodes with the one sound.
    m_pExplosionSound.Assign(Cast<TSoundSource>(TInstance::FindInstance(ID_SS_EXPLOSION01)));
    // Die tests the pointer again before it plays, so a missing sound costs only the sound there.
    TAV_ASSERT(m_pExplosionSound != NULL);

    // Without its body (the package's load named its scene element) the fighter stands idle.
    TSceneBody* pBody = GetBody();
    if (pBody == nullptr)
        return;
    pBody->SetVisible(m_bIsEnabled);
    // The flag was read without its setter; this call brings the collision object in line with it.
    SetIsEnabled(m_bIsEnabled);
    if (m_bIsEnabled) {
        Revive();
        ReportLivesLeft(this, m_nNumLivesLeft);
    }
}

// Enabling does not revive. A fighter enabled while down is shown at first, hidden again by the
// next UpdateHitTimers, and gets up only when the dead timer has run out.
void TFighterActor::SetIsEnabled(bool bEnabled)
{
    if (TCollisionObject* pCollisionObject = GetCollisionObject())
        pCollisionObject->SetEnabled(bEnabled);
    m_bIsEnabled = bEnabled;
    if (TSceneBody* pBody = GetBody())
        pBody->SetVisible(bEnabled);
}

void TFighterActor::UpdateSelf(float fFrameTime)
{
    // Without its body (the package's load named its scene element) the fighter stands idle.
    if (GetBody() == nullptr)
        return;
    if (m_bIsInputControlled) {
        if (TInputControllerFighter* pController = GetInputController())
            pController->UpdateMovement(fFrameTime);
    }
    // Runs before the hit timers, so a fighter revived in this frame is already protected and its
    // blinking counts this frame's time.
    if (!m_bIsAlive)
        UpdateDeadTimer(fFrameTime);
    UpdateHitTimers(fFrameTime);
    TPhysicalActor::UpdateSelf(fFrameTime);
}

void TFighterActor::Revive()
{
    // Zero puts the hit timer back to the start of the protected phase. UpdateHitTimers sets the
    // collision and firing flags once that phase is over.
    m_fCurHitTime = 0.0f;
    m_bIsAlive = true;
    m_bIsCollision = false;
    m_bIsFiring = false;
    m_bIsInputControlled = true;
    SetHealth(1.0f);
}

void TFighterActor::UpdateDeadTimer(float fFrameTime)
{
    // This makes the last death final: Die has disabled the fighter by then, so its timer stands
    // still.
    if (!m_bIsEnabled)
        return;
    // With a dead time of 1.0 and frames of 0.25 seconds, the fourth frame reaches 1.0 exactly and
    // the fifth revives.
    m_fCurDeadTime += fFrameTime;
    // Only beyond the dead time, not on reaching it.
    if (m_fCurDeadTime > m_fDeadTime)
        Revive();
}

void TFighterActor::UpdateHitTimers(float fFrameTime)
{
    TSceneBody* pBody = GetBody();
    if (pBody == nullptr)
        return;
    m_fCurHitTime += fFrameTime;
    // A display time of 0 gives no protection at all, as the first frame after the revive already
    // passes this test.
    if (m_fCurHitTime >= m_fHitDisplayTime) {
        m_fCurBlinkTime = 0.0f;
        // The timer runs on while the fighter is down, so this branch also hides a dead body. It
        // rewrites both flags every frame, and a value set from outside lasts only until then.
        pBody->SetVisible(m_bIsAlive);
        m_bIsCollision = m_bIsAlive;
        m_bIsFiring = m_bIsAlive;
        return;
    }
    // Protected: nothing hits the fighter, and the body blinks on from where it stood.
    m_bIsCollision = false;
    m_fCurBlinkTime += fFrameTime;
    // The remainder is kept so that the blinking holds its average pace. With a blink time of 0.04
    // at 60 frames a second, the third frame reaches 0.05 and toggles, 0.01 stays, and the next
    // toggle comes after two frames.
    if (m_fCurBlinkTime >= m_fBlinkTime) {
        m_bVisibilityToggle = !m_bVisibilityToggle;
        pBody->SetVisible(m_bVisibilityToggle);
        m_fCurBlinkTime -= m_fBlinkTime;
    }
}

void TFighterActor::OnCollision(TCollisionObject* pOther)
{
    // A protected fighter collects no pickups either, since they arrive through the same contact.
    if (!m_bIsAlive || !m_bIsCollision)
        return;
    if (pOther == nullptr) {
        Die(pOther);
        return;
    }
    ICollisionObserver* pOtherObserver = pOther->GetObserver();
    if (!TAV_ASSERT(pOtherObserver != NULL))
        return;
    // The fighter's own bullets end in this branch without effect, and an object of no kind tested
    // here is ignored.
    if (TBulletActor* pBullet = Cast<TBulletActor>(pOtherObserver)) {
        if (pBullet->IsEnemyBullet())
            Die(pOther);
    } else if (TEnemyActor* pEnemy = Cast<TEnemyActor>(pOtherObserver)) {
        // Enemies still flying in from the depth pass the fighter by.
        if (pEnemy->IsOnGamePlane())
            Die(pOther);
    } else if (TPickupActor* pPickup = Cast<TPickupActor>(pOtherObserver)) {
        CollectPickup(pPickup);
    }
}

void TFighterActor::CollectPickup(TPickupActor* pPickup)
{
    if (TSoundSource* pPickupSound = GetPickupSound())
        pPickupSound->Play();
    const TPickupCategory* pCategory = pPickup->GetPickupCategory();
    // A pickup without a category gets 0 and brings no bonus, but it still plays its sound, is
    // reported and ends.
    const uint32_t nCategoryId = pCategory != nullptr ? pCategory->GetId() : 0;
    if (nCategoryId == ID_CAT_ORGANIC_MUTATOR_PICKUP) {
        if (TMutationLevel* pMutationLevel = GetMutationLevel())
            pMutationLevel->AddOrganic();
    } else if (nCategoryId == ID_CAT_MECHANIC_MUTATOR_PICKUP) {
        if (TMutationLevel* pMutationLevel = GetMutationLevel())
            pMutationLevel->AddMechanic();
    } else if (nCategoryId == ID_CAT_LIFE_PICKUP) {
        // At the limit the pickup is used up without a gain.
        if (m_nNumLivesLeft < MAX_LIVES)
            ++m_nNumLivesLeft;
        ReportLivesLeft(this, m_nNumLivesLeft);
    }
    ReportGameEvent(EGameEvent::PickupCollected, this);
    MarkAsGarbage(pPickup);
}

void TFighterActor::Die(TCollisionObject* /*pOther*/)
{
    // God mode leaves before anything changes, so lives, enemies and event stay untouched.
    if (m_bIsGodMode)
        return;
    SetHealth(0.0f);
    // Handlers run before the flags and the life count change: they see health 0 but a fighter
    // still alive, with its old number of lives.
    m_FighterDestructedEvent.Fire(this);
    m_fCurDeadTime = 0.0f;
    // Cleared before the enemies explode, so that a contact reported meanwhile cannot kill the
    // fighter twice.
    m_bIsAlive = false;
    m_bIsCollision = false;
    m_bIsFiring = false;
    m_bIsInputControlled = false;
    if (TSoundSource* pExplosionSound = m_pExplosionSound.GetLivePtr())
        pExplosionSound->Play();
    m_bStartExplosion = true;
    ReportGameEvent(EGameEvent::LifeLost, this);

    // The list as it stands now: exploding enemies leave it.
    std::vector<TActivity*> aDescendants;
    if (TGameLevel* pGameLevel = TGameLevel::GetCurrent())
        aDescendants = pGameLevel->GetDescendantList();
    int nExploded = 0;
    for (TActivity* pActivity : aDescendants) {
        // Takes every enemy below the level, even those off the game plane that OnCollision lets
        // pass.
        if (TEnemyActor* pEnemy = Cast<TEnemyActor>(pActivity)) {
            pEnemy->Explode();
            ++nExploded;
        }
    }

    // Starting from 3 lives, the deaths leave 2, 1 and 0, and the third one disables the fighter.
    if (!m_bHasUnlimitedLives && m_nNumLivesLeft > 0) {
        --m_nNumLivesLeft;
        if (m_nNumLivesLeft == 0) {
            DebugPrint("****Game Over for fighter!****\n");
            SetIsEnabled(false);
        }
    }
    ReportLivesLeft(this, m_nNumLivesLeft);
    DebugPrint("\nYou are dead. (Enemies / Objects) %d / %d exploded.\n", nExploded,
               static_cast<int>(aDescendants.size()));
}

void TFighterActor::SetupCollisionForSimulation()
{
    TCollisionObject* pCollisionObject = GetCollisionObject();
    if (pCollisionObject == nullptr || !pCollisionObject->GetEnabled())
        return;
    // The previous and present world transforms are the two ends of the frame's movement, so the
    // fighter must have been moved before this call.
    if (const RwMatrix* pWorld = GetWorldTransform())
        pCollisionObject->SetupForSimulation(GetPrevWorldTransform(), *pWorld);
}

void TFighterActor::DrawCollisionCircle()
{
    // Only the enabled flag counts: the outline also shows while the fighter is protected or down.
    if (m_bIsEnabled)
        DrawCollisionOutline();
}
