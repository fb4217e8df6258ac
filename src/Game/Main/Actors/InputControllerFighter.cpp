/*
 * Turns one player's controls into the fighter's movement, its bullet fire and its rocket fans.
 * Start goes from the fighter's player index to a profile and binds six channels to the controls
 * named there. UpdateMovement refreshes the two movement channels and places the fighter. Update
 * refreshes the other four, then blends the fire rates before the aim and rocket steps, which
 * compare their timers with them. Those two steps share the shooting behaviour, whose secondary
 * weapon flag decides whether the aim controls fire bullets or move the rocket marker.
 */
#include "Game/Main/Actors/InputControllerFighter.h"

#include "Game/Engine/Scene/SceneBody.h"
#include "Game/Engine/Scene/SceneRoot.h"
#include "Game/Graphics/ClumpAsset.h"
#include "Game/Main/Actors/FighterActor.h"
#include "Game/Main/Actors/FighterShootingBehavior.h"
#include "Game/Main/Actors/GameData.h"
#include "Game/Main/Actors/GamePlaneActor.h"
#include "Game/Main/Actors/PlayerInputSettings.h"
#include "Game/Main/Actors/PlayerProfile.h"
#include "Game/Main/Actors/RocketActor.h"
#include "Game/Main/Actors/RocketTargetingController.h"
#include "Game/Main/Application/Application.h"
#include "Game/Main/Application/GameEventLog.h"
#include "Game/Main/SceneElements/FlowMarker.h"
#include "Game/SolidSupport/SphereCollisionObject.h"
#include "TAV/Core/Assert.h"
#include "TAV/Core/Cast.h"
#include "TAV/Core/DebugPrint.h"
#include "TAV/Core/Garbage.h"
#include "TAV/Design/FieldExchange.h"
#include "TAV/Design/PropertyBlock.h"
#include "TAV/Input/InputIds.h"

#include <algorithm>
#include <cmath>

namespace {

// What every rocket is drawn with and the sound that all rockets share.
constexpr uint32_t ID_RocketClumpAsset = StaticNameId("RocketClumpAsset");
constexpr uint32_t ID_SS_Rocket = StaticNameId("SS_Rocket.sound");
TAV_REGISTER_NAMED_ID(ID_RocketClumpAsset, "RocketClumpAsset");
TAV_REGISTER_NAMED_ID(ID_SS_Rocket, "SS_Rocket.sound");

// The banking follows its target as if no frame lasted longer than this.
constexpr float MAX_BANKING_STEP = 0.1f;
// What every rocket of a fan is given.
constexpr float ROCKET_TIME_TO_TARGET = 1.3f;
constexpr float ROCKET_IMPACT = 15.0f;
constexpr float ROCKET_COLLISION_RADIUS = 0.01f;

// T's own factory makes the object, so the downcast needs no check of the class. A null result
// stays null, and the caller has to test for it.
template <class T>
T* CreateInstanceOf()
{
    return static_cast<T*>(T::GetFactory()->CreateInstance());
}

} // namespace

TAV_IMPLEMENT_CLASS(TInputControllerFighter, TInstance, FACTORY_PRIORITY_DATA, 1);
TAV_IMPLEMENT_FIELDS(TInputControllerFighter, TInstance);

TAV_PROPERTIES(TInputControllerFighter) {
    TAV_REQUIRED_PROPERTY(POINTER, "GamePlaneActor", GetGamePlaneActor, SetGamePlaneActor);
    TAV_REQUIRED_PROPERTY(POINTER, "FighterActor", GetFighterActor, SetFighterActor);
    TAV_REQUIRED_PROPERTY(POINTER, "FighterShootingBehavior", GetFighterShootingBehavior, SetFighterShootingBehavior);
    TAV_PROPERTY(ANGLE, "MaxTurnAngle", GetMaxTurnAngle, SetMaxTurnAngle);
    TAV_PROPERTY(REAL, "MaxTurnThrust", GetMaxTurnThrust, SetMaxTurnThrust);
    TAV_PROPERTY(REAL, "FighterScale", GetFighterScale, SetFighterScale);
    // Scale is the fighter's speed in the plane at full stick, in units per second; its size is
    // FighterScale.
    TAV_RANGED_PROPERTY(REAL, "Scale", Above(0), GetScale, SetScale);
    TAV_PROPERTY(REAL, "BulletFireTime", GetBulletFireTime, SetBulletFireTime);
    TAV_PROPERTY(REAL, "BulletFireDelay", GetBulletFireDelay, SetBulletFireDelay);
    TAV_PROPERTY(REAL, "BulletAimTreshold", GetBulletAimTreshold, SetBulletAimTreshold);
    TAV_PROPERTY(REAL, "RocketFireInterval", GetRocketFireInterval, SetRocketFireInterval);
    TAV_PROPERTY(REAL, "RocketIntervalTimer", GetRocketIntervalTimer, SetRocketIntervalTimer);
    TAV_PROPERTY(REAL, "StandardBulletFireDelay", GetStandardBulletFireDelay, SetStandardBulletFireDelay);
    TAV_PROPERTY(REAL, "StandardRocketFireInterval", GetStandardRocketFireInterval, SetStandardRocketFireInterval);
    TAV_PROPERTY(REAL, "OrganicBulletFireDelay", GetOrganicBulletFireDelay, SetOrganicBulletFireDelay);
    TAV_PROPERTY(REAL, "OrganicRocketFireInterval", GetOrganicRocketFireInterval, SetOrganicRocketFireInterval);
    TAV_PROPERTY(REAL, "MechanicBulletFireDelay", GetMechanicBulletFireDelay, SetMechanicBulletFireDelay);
    TAV_PROPERTY(REAL, "MechanicRocketFireInterval", GetMechanicRocketFireInterval, SetMechanicRocketFireInterval);
    TAV_PROPERTY(REAL, "ResetTargetPosDelay", GetResetTargetPosDelay, SetResetTargetPosDelay);
    TAV_PROPERTY(REAL, "ResetTargetPosTimer", GetResetTargetPosTimer, SetResetTargetPosTimer);
    TAV_PROPERTY(REAL, "BankingAccelerationScale", GetBankingAccelerationScale, SetBankingAccelerationScale);
    TAV_PROPERTY(REAL, "BankingGlobalScale", GetBankingGlobalScale, SetBankingGlobalScale);
}

// RocketIntervalTimer and ResetTargetPosTimer are properties but are not exchanged, since Start
// sets both to 0. BulletFireDelay and RocketFireInterval are exchanged, yet UpdateFireRates
// replaces them as soon as the fighter has a mutation level.
template <class TArchive>
void TInputControllerFighter::ExchangeProperties(TArchive* pArchive)
{
    ExchangeNamedValue(pArchive, "GamePlaneActor", m_pGamePlaneActor);
    ExchangeNamedValue(pArchive, "FighterActor", m_pFighterActor);
    ExchangeNamedValue(pArchive, "FighterShootingBehavior", m_pFighterShootingBehavior);
    ExchangeNamedValue(pArchive, "MaxTurnAngle", AsAngle(m_fMaxTurnAngle));
    ExchangeNamedValue(pArchive, "MaxTurnThrust", m_fMaxTurnThrust);
    ExchangeNamedValue(pArchive, "FighterScale", m_fFighterScale);
    ExchangeNamedValue(pArchive, "Scale", m_fScale);
    ExchangeNamedValue(pArchive, "BulletFireTime", m_fBulletFireTime);
    ExchangeNamedValue(pArchive, "BulletFireDelay", m_fBulletFireDelay);
    ExchangeNamedValue(pArchive, "BulletAimTreshold", m_fBulletAimTreshold);
    ExchangeNamedValue(pArchive, "RocketFireInterval", m_fRocketFireInterval);
    ExchangeNamedValue(pArchive, "StandardBulletFireDelay", m_fStandardBulletFireDelay);
    ExchangeNamedValue(pArchive, "StandardRocketFireInterval", m_fStandardRocketFireInterval);
    ExchangeNamedValue(pArchive, "OrganicBulletFireDelay", m_fOrganicBulletFireDelay);
    ExchangeNamedValue(pArchive, "OrganicRocketFireInterval", m_fOrganicRocketFireInterval);
    ExchangeNamedValue(pArchive, "MechanicBulletFireDelay", m_fMechanicBulletFireDelay);
    ExchangeNamedValue(pArchive, "MechanicRocketFireInterval", m_fMechanicRocketFireInterval);
    ExchangeNamedValue(pArchive, "ResetTargetPosDelay", m_fResetTargetPosDelay);
    ExchangeNamedValue(pArchive, "BankingAccelerationScale", m_fBankingAccelerationScale);
    ExchangeNamedValue(pArchive, "BankingGlobalScale", m_fBankingGlobalScale);
}

void TInputControllerFighter::SetGamePlaneActor(TGamePlaneActor* pGamePlane) { m_pGamePlaneActor.Assign(pGamePlane); }

void TInputControllerFighter::SetFighterActor(TFighterActor* pFighter) { m_pFighterActor.Assign(pFighter); }

TFighterShootingBehavior* TInputControllerFighter::GetFighterShootingBehavior() const
{
    return m_pFighterShootingBehavior.GetLivePtr();
}

void TInputControllerFighter::SetFighterShootingBehavior(TFighterShootingBehavior* pBehavior)
{
    m_pFighterShootingBehavior.Assign(pBehavior);
}

void TInputControllerFighter::Initialize(bool bPropertiesRead)
{
    TInstance::Initialize(bPropertiesRead);
    // Has to be set before Start, which reads it to decide whether a missing link still needs an
    // assert.
    m_bReadFromPackage = bPropertiesRead;
    Start();
}

// Clears the timers and the banking on every call, then follows the chain from fighter to player
// index, profile, input settings and device. A break anywhere in the chain returns before a
// channel is bound, so the timers are reset even for a controller that stays idle.
void TInputControllerFighter::Start()
{
    // From 0 the first rocket fan has to wait a whole RocketFireInterval.
    m_fRocketIntervalTimer = 0.0f;
    // 0 arms the marker's reset, so the marker is placed once after ResetTargetPosDelay even if
    // the weapon was not used.
    m_fResetTargetPosTimer = 0.0f;
    m_fBankingX = 0.0f;
    m_fBankingY = 0.0f;
    // A fighter or plane its package left unset was named at load and the controller stands idle;
    // only code that made it without them has no other report.
    if (!m_bReadFromPackage) {
        TAV_ASSERT(m_pFighterActor != NULL);
        TAV_ASSERT(m_pGamePlaneActor != NULL);
    }
    TFighterActor* pFighter = GetFighterActor();
    if (pFighter == nullptr)
        return;
    const int32_t nPlayerIndex = pFighter->GetPlayerIndex();
    // An index of -1 is asserted, while an index past the end of the list, such as 1 with a single
    // current profile, is an ordinary case that only prints a line.
    if (!TAV_ASSERT(nPlayerIndex != -1))
        return;

    TApplication* pApplication = TApplication::GetSingleton();
    TGameData* pGameData = pApplication != nullptr ? pApplication->GetGameData() : nullptr;
    if (!TAV_ASSERT(pGameData != NULL))
        return;
    const TReferenceList<TPlayerProfile>& aProfiles = pGameData->GetCurPlayerProfileList();
    if (nPlayerIndex < 0 || static_cast<size_t>(nPlayerIndex) >= aProfiles.size()) {
        // A fighter of a player who does not play this game: nothing to read.
        DebugPrint("No current player profile for player index %d: the controls of \"%s\" stay unbound.\n",
                   static_cast<int>(nPlayerIndex), pFighter->GetName());
        return;
    }
    // Game data read from a package named a missing profile or input settings at its line: the
    // fighter stays unsteered. Only data made in code has no other report of it.
    const bool bNamedAtLoad = pGameData->IsReadFromPackage();
    // An index in range is not enough, because the entry itself can be null.
    TPlayerProfile* pPlayerProfile = aProfiles[static_cast<size_t>(nPlayerIndex)];
    if (pPlayerProfile == nullptr) {
        if (!bNamedAtLoad)
            TAV_ASSERT(pPlayerProfile != NULL);
        return;
    }
    TPlayerInputSettings* pInputSettings = pPlayerProfile->GetInputSettings();
    if (pInputSettings == nullptr) {
        if (!bNamedAtLoad)
            TAV_ASSERT(pInputSettings != NULL);
        return;
    }
    const EInputDevice nDevice = pInputSettings->GetDevice();
    if (!TAV_ASSERT(nDevice != INPUT_DEVICE_INVALID))
        return;
    // Started again, the channels keep the bindings they have.
    if (m_MoveX.GetBindingCount() != 0)
        return;

    // Each channel and the control of the profile that drives it; a control left out is reported
    // in the words of the check it fails.
    const struct {
        TInputChannel* pChannel;
        EInputControl nControl;
        const char* pCheck;
    } aBindings[] = {
        {&m_AimX, pInputSettings->GetAimX(), "nAimX != INPUT_CONTROL_INVALID"},
        {&m_AimY, pInputSettings->GetAimY(), "nAimY != INPUT_CONTROL_INVALID"},
        {&m_MoveX, pInputSettings->GetMoveX(), "nMoveX != INPUT_CONTROL_INVALID"},
        {&m_MoveY, pInputSettings->GetMoveY(), "nMoveY != INPUT_CONTROL_INVALID"},
        {&m_ActivateSecWeapon, pInputSettings->GetActivateSecWeapon(), "nActivateSecWeapon != INPUT_CONTROL_INVALID"},
        {&m_UseSecWeapon, pInputSettings->GetUseSecWeapon(), "nUseSecWeapon != INPUT_CONTROL_INVALID"},
    };
    // An invalid control costs only its own channel; the loop goes on and binds the others.
    for (const auto& binding : aBindings) {
        if (binding.nControl != INPUT_CONTROL_INVALID)
            binding.pChannel->Bind(nDevice, binding.nControl);
        else
            AssertFailed(__FILE__, __LINE__, binding.pCheck, nullptr);
    }
}

// Asserts a missing manager here for both update methods, so that they only have to return on
// null.
TInputManager* TInputControllerFighter::InputManager()
{
    TApplication* pApplication = TApplication::GetSingleton();
    TInputManager* pInputMgr = pApplication != nullptr ? pApplication->GetInputMgr() : nullptr;
    TAV_ASSERT(pInputMgr!= NULL);
    return pInputMgr;
}

// Keeps a controller whose package left a link unset quiet in each frame instead of asserting
// again and again. For a controller made in code the result is false, and the null tests and
// asserts further down in the updates deal with a missing link.
bool TInputControllerFighter::LacksALinkNamedAtLoad() const
{
    return m_bReadFromPackage &&
           (m_pFighterActor == 0 || m_pGamePlaneActor == 0 || m_pFighterShootingBehavior == 0);
}

// Moves the fighter's local position by the stick, eases two banking angles towards targets taken
// from that movement, and rebuilds the whole local matrix from the flow, the banking and the
// position. The movement channels are refreshed only here, the other four only in Update, so
// neither method can stand in for the other.
void TInputControllerFighter::UpdateMovement(float fFrameTime)
{
    if (LacksALinkNamedAtLoad())
        return;
    TInputManager* pInputMgr = InputManager();
    if (pInputMgr == nullptr)
        return;
    m_MoveX.Update(pInputMgr, fFrameTime);
    m_MoveY.Update(pInputMgr, fFrameTime);
    const float fMoveX = m_MoveX.GetValue();
    const float fMoveY = m_MoveY.GetValue();

    TFighterActor* pFighter = m_pFighterActor.Get();
    TGamePlaneActor* pGamePlane = m_pGamePlaneActor.Get();
    TFlowMarker* pMarker = pGamePlane != nullptr ? pGamePlane->GetFlowMarker() : nullptr;
    const RwMatrix* pLocal = pFighter != nullptr ? pFighter->GetLocalTransform() : nullptr;
    // A plane whose package left its marker unset was named at load: the fighter stands still.
    if (pMarker == nullptr && pGamePlane != nullptr && pGamePlane->GetReadFromPackage())
        return;
    if (!TAV_ASSERT(pMarker != NULL) || pLocal == nullptr)
        return;

    // The stick moves the fighter in the plane; a positive x goes towards the plane's negative x,
    // which is the screen's right for the camera behind the plane.
    TVector3 vPosition = pLocal->pos;
    TVector3 vVelocity{0.0f, 0.0f, 0.0f};
    // With the stick at 0.5, a Scale of 10 and a frame of 0.02 seconds, the velocity is 5 and the
    // position goes 0.1 towards negative x. Only the position step is flipped: the velocity keeps
    // the stick's sign for the banking below.
    if (fMoveX != 0.0f) {
        vVelocity.x = fMoveX * m_fScale;
        vPosition.x -= vVelocity.x * fFrameTime;
    }
    if (fMoveY != 0.0f) {
        vVelocity.y = fMoveY * m_fScale;
        vPosition.y += vVelocity.y * fFrameTime;
    }

    // The banking targets come from the movement as seen along the flow.
    const TMatrix& flow = pMarker->GetFlowMatrix();
    // The velocity is used rather than the distance covered, so the banking targets do not change
    // with the frame time. It includes Scale, so a faster fighter also banks further.
    const TVector3 vMoved = pMarker->GetViewMatrix().TransformVector(vVelocity);
    const float fRight = RwV3dDotProduct(&vMoved, &flow.right);
    const float fUp = RwV3dDotProduct(&vMoved, &flow.up);
    const float fAt = RwV3dDotProduct(&vMoved, &flow.at);
    // Movement along the flow's up axis weighs three parts and movement along its at axis one, out
    // of four. With a MaxTurnAngle of 0.4, an fUp of 1 and an fAt of 0 give -(3 + 0) * 0.4 / 4 =
    // -0.3; with both at 1 it is the full -0.4.
    const float fTargetX = -(3.0f * fUp + fAt) * m_fMaxTurnAngle / 4.0f;
    const float fTargetY = fRight * m_fMaxTurnAngle;
    // The share of the remaining gap closed in this frame. With an acceleration scale of 5, a
    // frame of 0.02 seconds closes 0.1 of it. A frame of 0.5 seconds counts as 0.1 and closes 0.5;
    // uncapped it would give 2.5 and throw the angle far past its target.
    const float fFollow = std::min(fFrameTime, MAX_BANKING_STEP) * m_fBankingAccelerationScale;
    m_fBankingX += (fTargetX - m_fBankingX) * fFollow;
    m_fBankingY += (fTargetY - m_fBankingY) * fFollow;

    TMatrix banking;
    // The first call replaces whatever the matrix held and the second is appended to it, so the
    // turn about Y comes before the turn about X. Swapping them would give another attitude when
    // both angles are set.
    RwMatrixRotate(&banking, &TVector3::UnitY, -m_fBankingY * m_fBankingGlobalScale, rwCOMBINEREPLACE);
    RwMatrixRotate(&banking, &TVector3::UnitX, m_fBankingX * m_fBankingGlobalScale, rwCOMBINEPOSTCONCAT);
    TMatrix bankedInPlane;
    // The plane cannot be null here: without one there is no marker, and the method has already
    // returned. Its inverse takes the banked flow orientation from world space into the plane's
    // frame, in which the fighter's local matrix is given.
    bankedInPlane.Multiply(banking, *pGamePlane->GetWorldTransformInverse());
    TMatrix local;
    local.Multiply(flow, bankedInPlane);
    // Replaces the translation that the products left behind. The scale then goes onto the three
    // axes alone, so FighterScale changes the fighter's size and not its place.
    local.GetPos() = vPosition;
    local.GetRight() *= m_fFighterScale;
    local.GetUp() *= m_fFighterScale;
    local.GetAt() *= m_fFighterScale;
    pFighter->SetLocalTransform(&local);
}

void TInputControllerFighter::Update(float fFrameTime)
{
    if (LacksALinkNamedAtLoad())
        return;
    TInputManager* pInputMgr = InputManager();
    if (pInputMgr == nullptr)
        return;
    m_AimX.Update(pInputMgr, fFrameTime);
    m_AimY.Update(pInputMgr, fFrameTime);
    m_ActivateSecWeapon.Update(pInputMgr, fFrameTime);
    m_UseSecWeapon.Update(pInputMgr, fFrameTime);
    // Both aim axes have to come from keys; a mix of key and stick is treated as a stick. The flag
    // is taken after the channels' refresh and before UpdateAim, which reads it.
    m_bAimFromKeyboard = m_AimX.IsFromKeyboard(pInputMgr) && m_AimY.IsFromKeyboard(pInputMgr);
    UpdateFireRates();
    UpdateAim(fFrameTime);
    UpdateRockets(fFrameTime);
}

// Writes BulletFireDelay and RocketFireInterval anew in each update, so a value set through their
// properties lasts only until the next one. Without a mutation level both keep what they had.
void TInputControllerFighter::UpdateFireRates()
{
    TFighterActor* pFighter = m_pFighterActor.Get();
    TMutationLevel* pMutationLevel = pFighter != nullptr ? pFighter->GetMutationLevel() : nullptr;
    if (!TAV_ASSERT(pMutationLevel != NULL))
        return;
    // Halving keeps the three shares at a sum of 1 with none below 0, as long as the levels lie
    // between 0 and 1. An organic level of 1 and a mechanic level of 0.5 give shares of 0.5 and
    // 0.25 and leave 0.25 for standard. Delays of 0.4 standard, 0.2 organic and 0.1 mechanic then
    // blend to 0.1 + 0.1 + 0.025 = 0.225.
    const float fOrganic = pMutationLevel->GetNormalizedOrganicLevel() / 2.0f;
    const float fMechanic = pMutationLevel->GetNormalizedMechanicLevel() / 2.0f;
    const float fStandard = 1.0f - fOrganic - fMechanic;
    m_fBulletFireDelay = m_fStandardBulletFireDelay * fStandard + m_fOrganicBulletFireDelay * fOrganic +
                         m_fMechanicBulletFireDelay * fMechanic;
    m_fRocketFireInterval = m_fStandardRocketFireInterval * fStandard + m_fOrganicRocketFireInterval * fOrganic +
                            m_fMechanicRocketFireInterval * fMechanic;
}

void TInputControllerFighter::UpdateAim(float fFrameTime)
{
    TFighterShootingBehavior* pBehavior = m_pFighterShootingBehavior.Get();
    if (pBehavior == nullptr)
        return;
    const float fAimX = m_AimX.GetValue();
    const float fAimY = m_AimY.GetValue();
    // With the secondary weapon on, the aim controls move the rocket marker instead. The return
    // skips the bullet part, so nothing is fired and BulletFireTime stands still until the weapon
    // goes off.
    if (pBehavior->GetSecondaryWeaponActive()) {
        // Key input goes through m_MarkerKeysX and m_MarkerKeysY, which carry state from frame to
        // frame; a stick's value is used as it is.
        const float fMarkerX = m_bAimFromKeyboard ? m_MarkerKeysX.Update(fAimX, fFrameTime) : fAimX;
        const float fMarkerY = m_bAimFromKeyboard ? m_MarkerKeysY.Update(fAimY, fFrameTime) : fAimY;
        if (TRocketTargetingController* pTargeting = pBehavior->GetRocketTargetingController())
            pTargeting->MoveTarget(fMarkerX * fFrameTime, -fMarkerY * fFrameTime);
        return;
    }
    // A key held while the weapon comes on starts the marker from rest.
    m_MarkerKeysX.Reset();
    m_MarkerKeysY.Reset();
    // Each axis is tested on its own, so the dead zone is a square: with a threshold of 0.25, a
    // stick at 0.2 on both axes does not fire although its deflection is about 0.28.
    const bool bAiming = std::fabs(fAimX) > m_fBulletAimTreshold || std::fabs(fAimY) > m_fBulletAimTreshold;
    // One request at most per update, however many delays have gone by. With a delay of 0.1 and
    // 0.25 seconds gathered, one shot is requested, two whole delays are taken off and 0.05 stays.
    // The second shot is not made up for.
    if (bAiming && m_fBulletFireTime >= m_fBulletFireDelay) {
        pBehavior->RequestFire(fAimX, fAimY);
        // Whole delays go, the remainder stays, so that the cadence does not drift. Without a
        // delay the stick fires once per update and nothing is carried over.
        if (m_fBulletFireDelay > 0.0f)
            m_fBulletFireTime -= std::trunc(m_fBulletFireTime / m_fBulletFireDelay) * m_fBulletFireDelay;
        else
            m_fBulletFireTime = 0.0f;
    }
    // Counts on while the stick rests, so the first shot after a pause comes at once. It is added
    // after the test, so this frame's time counts from the next update on.
    m_fBulletFireTime += fFrameTime;
}

// Fires first, then runs the marker's reset, then switches the weapon. With the switch last, and
// the aim step already done, a press or release changes what the aim controls do from the next
// update on.
void TInputControllerFighter::UpdateRockets(float fFrameTime)
{
    TFighterShootingBehavior* pBehavior = m_pFighterShootingBehavior.Get();
    if (pBehavior == nullptr)
        return;
    m_fRocketIntervalTimer += fFrameTime;
    // A press before the interval is over is dropped, not kept for later. A press without a target
    // leaves the timer as it is, so the next press that finds one can fire at once.
    if (m_fRocketIntervalTimer >= m_fRocketFireInterval && m_UseSecWeapon.WasPressed()) {
        TAV_ASSERT(m_pFighterActor != NULL);
        TRocketTargetingController* pTargeting = pBehavior->GetRocketTargetingController();
        TActor* pTarget = pTargeting != nullptr ? pTargeting->GetTarget() : nullptr;
        if (pTarget != nullptr && GetFighterActor() != nullptr) {
            FireRocketFan(fFrameTime, pTarget);
            m_fRocketIntervalTimer = 0.0f;
        }
    }

    // The timer is also a state: from 0 up it counts, and -1 means the marker has been put back
    // and nothing is due. With a ResetTargetPosDelay of 2, the marker returns to 0.5, 0.5 two
    // seconds after the weapon goes off.
    if (!pBehavior->GetSecondaryWeaponActive() && m_fResetTargetPosTimer >= 0.0f) {
        m_fResetTargetPosTimer += fFrameTime;
        if (m_fResetTargetPosTimer >= m_fResetTargetPosDelay) {
            if (TRocketTargetingController* pTargeting = pBehavior->GetRocketTargetingController())
                pTargeting->SetTargetPos(0.5f, 0.5f);
            m_fResetTargetPosTimer = -1.0f;
        }
    }

    // The weapon is on from the press to the release of its button.
    if (m_ActivateSecWeapon.WasPressed() || m_ActivateSecWeapon.WasReleased()) {
        pBehavior->SetSecondaryWeaponActive(!pBehavior->GetSecondaryWeaponActive());
        // Arms the reset again on both press and release. The release is the one that starts the
        // count, because the block above waits while the weapon is on.
        m_fResetTargetPosTimer = 0.0f;
    }
}

// Spreads the rockets evenly from -90 to 90 with both ends used. Three rockets have a step of 90
// and get -90, 0 and 90; four have a step of 60 and get -90, -30, 30 and 90. A single rocket goes
// to 0, which also keeps nRockets - 1 from being a zero divisor.
float TInputControllerFighter::RocketFanAngle(int nRockets, int i)
{
    if (nRockets < 2)
        return 0.0f;
    const float fStep = 180.0f / static_cast<float>(nRockets - 1);
    return -90.0f + static_cast<float>(i) * fStep;
}

void TInputControllerFighter::FireRocketFan(float fFrameTime, TActor* pTarget)
{
    TFighterShootingBehavior* pBehavior = m_pFighterShootingBehavior.Get();
    if (pBehavior == nullptr)
        return;
    // Read once, so that the loop and the angles work with the same count. A count of 0 fires
    // nothing, yet the caller still restarts the interval.
    const int nRockets = pBehavior->GetNrRocketsToSpawn();
    for (int i = 0; i < nRockets; ++i)
        FireRocket(fFrameTime, pTarget, RocketFanAngle(nRockets, i));
}

// Builds one rocket out of an actor, a scene body and a collision sphere. The body and the sphere
// are each initialised before they are attached, and the rocket itself comes last, when its parts,
// target and flight values are set. Without a world matrix for the fighter it returns before
// anything is made.
void TInputControllerFighter::FireRocket(float fFrameTime, TActor* pTarget, float fAngle)
{
    TFighterActor* pFighter = m_pFighterActor.Get();
    const RwMatrix* pFighterWorld = pFighter != nullptr ? pFighter->GetWorldTransform() : nullptr;
    if (pFighterWorld == nullptr)
        return;
    // The rocket aims at where the target stands in this frame, even when its turn comes later.
    pTarget->Update(fFrameTime);

    TRocketActor* pRocket = CreateInstanceOf<TRocketActor>();
    TSceneBody* pSceneElement = CreateInstanceOf<TSceneBody>();
    TSphereCollisionObject* pSphereCollObject = CreateInstanceOf<TSphereCollisionObject>();
    // Three separate results instead of one joined condition, so that each part that could not be
    // made raises its own assert.
    const bool bRocketMade = TAV_ASSERT(pRocket != NULL);
    const bool bBodyMade = TAV_ASSERT(pSceneElement != NULL);
    const bool bSphereMade = TAV_ASSERT(pSphereCollObject != NULL);
    if (!bRocketMade || !bBodyMade || !bSphereMade) {
        // Nothing half-made stays behind.
        for (TInstance* pMade : {static_cast<TInstance*>(pRocket), static_cast<TInstance*>(pSceneElement),
                                 static_cast<TInstance*>(pSphereCollObject)})
            if (pMade != nullptr)
                MarkAsGarbage(pMade);
        return;
    }
    TApplication* pApplication = TApplication::GetSingleton();
    TSceneRoot* pSceneRoot = pApplication != nullptr ? pApplication->GetSceneRoot() : nullptr;
    pSceneElement->SetRoot(pSceneRoot);
    // The body hangs under the scene root and not under the fighter or the plane, which is why the
    // fighter's world matrix can serve as the rocket's local one below.
    pSceneElement->SetParent(pSceneRoot);
    pSceneElement->SetClumpAsset(Cast<TClumpAsset>(TInstance::FindInstance(ID_RocketClumpAsset)));
    pSceneElement->Initialize(false);
    pRocket->SetSceneElement(pSceneElement);

    pSphereCollObject->SetRadius(ROCKET_COLLISION_RADIUS);
    pSphereCollObject->Initialize(false);
    pRocket->SetCollisionObject(pSphereCollObject);

    pRocket->SetParentActivity(Cast<TActivity>(pApplication != nullptr ? pApplication->GetCurLevel() : nullptr));
    // Where the fighter stands, with no jump to show as motion in the rocket's first frame.
    pRocket->ResetLocalTransform(pFighterWorld);
    // Made partway through a frame, the rocket takes its first step in the next one.
    pRocket->SetDontUpdateThisFrame(true);
    pRocket->SetTarget(pTarget);
    pRocket->SetEmitter(pFighter);
    pRocket->SetSoundSource(Cast<TSoundSource>(TInstance::FindInstance(ID_SS_Rocket)));
    pRocket->SetTimeToTarget(ROCKET_TIME_TO_TARGET);
    pRocket->SetImpact(ROCKET_IMPACT);
    // Of the values set here, the angle alone tells the rockets of one fan apart.
    pRocket->SetInitialAngle(fAngle);
    pRocket->Initialize(false);
    // Reported for each rocket, not for each fan: a fan of three gives three events.
    ReportGameEvent(EGameEvent::RocketFired, pFighter);
}
