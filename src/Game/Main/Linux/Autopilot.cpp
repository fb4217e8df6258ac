#include "Game/Main/Linux/Autopilot.h"

#include "Game/Engine/Scene/SceneCamera.h"
#include "Game/Main/Actors/EnemyActor.h"
#include "Game/Main/Actors/FighterActor.h"
#include "Game/Main/Actors/FighterShootingBehavior.h"
#include "Game/Main/Actors/GameLevel.h"
#include "Game/Main/Actors/GamePlaneActor.h"
#include "Game/Main/Actors/InputControllerFighter.h"
#include "Game/Main/Actors/PickupActor.h"
#include "Game/Main/Actors/RocketTargetingController.h"
#include "Platform/System/PerformanceCounter.h"
#include "TAV/Core/Cast.h"
#include "TAV/Core/MatrixHelpers.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

constexpr uint32_t PILOTED_PORTS = 2;
// Enemies nearer than this in front of the plane are behind the camera's near view.
constexpr float MIN_TARGET_DEPTH = 0.1f;
// The share of the camera zone the fighter sways over, and the sway's angular speeds across and
// up (radians a second), slow enough for the fighter's speed.
constexpr float SWAY_SHARE = 0.8f;
constexpr float SWAY_SPEED_X = 0.45f;
constexpr float SWAY_SPEED_Y = 0.7f;
// A pickup this far before or behind the plane is still worth flying to.
constexpr float PICKUP_REACH = 0.3f;
// The distance from the sway's point, in plane units, at which the move stick is pushed fully.
constexpr float FULL_MOVE_DISTANCE = 0.1f;
// The distance, in screen units, at which the aim stick is pushed fully towards the rocket marker's goal.
constexpr float FULL_MARKER_DISTANCE = 0.1f;
constexpr uint8_t PRESSED = 255;

int16_t Stick(float fValue) { return static_cast<int16_t>(32767.0f * std::clamp(fValue, -1.0f, 1.0f)); }

// The plane's frame: a point of the world as the plane holds it.
TVector3 InPlane(TGamePlaneActor* pPlane, const RwMatrix& world)
{
    TVector3 vPosition = world.pos;
    if (const RwMatrix* pPlaneWorld = pPlane->GetWorldTransform())
        InverseTransformPoint(&vPosition, pPlaneWorld, &world.pos);
    return vPosition;
}

// The world point of a point of the plane's frame.
TVector3 InWorld(TGamePlaneActor* pPlane, const TVector3& vInPlane)
{
    TVector3 vWorld = vInPlane;
    if (const RwMatrix* pPlaneWorld = pPlane->GetWorldTransform())
        TransformPoint(vWorld, *pPlaneWorld, vInPlane);
    return vWorld;
}

// The nearest actor of the running level that the filter wants, beyond fMinDepth in front of the
// plane, its place in the plane's frame in vNearest.
template <class FWanted>
bool FindNearest(TGamePlaneActor* pPlane, float fMinDepth, TVector3& vNearest, FWanted fnWanted)
{
    TGameLevel* pLevel = pPlane != nullptr ? pPlane->GetGameLevel() : nullptr;
    if (pLevel == nullptr)
        return false;
    bool bFound = false;
    for (TActivity* pActivity : pLevel->GetDescendantList()) {
        TActor* pActor = Cast<TActor>(pActivity);
        const RwMatrix* pWorld = pActor != nullptr ? pActor->GetWorldTransform() : nullptr;
        if (pWorld == nullptr || !fnWanted(pActivity))
            continue;
        const TVector3 vPlace = InPlane(pPlane, *pWorld);
        if (vPlace.z > fMinDepth && (!bFound || vPlace.Length() < vNearest.Length())) {
            vNearest = vPlace;
            bFound = true;
        }
    }
    return bFound;
}

TRocketTargetingController* FindTargeting(TFighterActor* pFighter)
{
    TInputControllerFighter* pController = pFighter->GetInputController();
    TFighterShootingBehavior* pBehavior = pController != nullptr ? pController->GetFighterShootingBehavior() : nullptr;
    return pBehavior != nullptr ? pBehavior->GetRocketTargetingController() : nullptr;
}

double Now()
{
    return static_cast<double>(Platform::QueryPerformanceCounter()) /
           static_cast<double>(Platform::QueryPerformanceFrequency());
}

} // namespace

bool TAutopilot::AimTowards(const TVector3& vFighter, const TVector3& vTarget, TVector2& vStick)
{
    if (vTarget.z <= MIN_TARGET_DEPTH)
        return false;
    // Screen directions from the camera; the plane's x points to the left of the picture.
    const float fDepth = vTarget.z + CAMERA_DISTANCE;
    const float fRight = -(vTarget.x / fDepth - vFighter.x / CAMERA_DISTANCE);
    const float fUp = vTarget.y / fDepth - vFighter.y / CAMERA_DISTANCE;
    const float fLength = std::max(std::hypot(fRight, fUp), 1e-6f);
    vStick = TVector2(fRight / fLength, fUp / fLength);
    return true;
}

TFighterActor* TAutopilot::FindFighter() const
{
    TGamePlaneActor* pPlane = TGameLevel::GetCurrentGamePlane();
    if (pPlane == nullptr)
        return nullptr;
    for (TFighterActor* pFighter : pPlane->GetFighterList())
        if (pFighter != nullptr && pFighter->GetPlayerIndex() == m_nPlayerIndex && pFighter->GetIsAlive() &&
            pFighter->GetIsInputControlled() && pFighter->GetLocalTransform() != nullptr)
            return pFighter;
    return nullptr;
}

bool TAutopilot::FindTarget(TGamePlaneActor* pPlane, TVector3& vTarget)
{
    return FindNearest(pPlane, MIN_TARGET_DEPTH, vTarget, [](TActivity* pActivity) {
        const TEnemyActor* pEnemy = Cast<TEnemyActor>(pActivity);
        return pEnemy != nullptr && pEnemy->GetHealth() > 0.0f;
    });
}

bool TAutopilot::FindPickup(TGamePlaneActor* pPlane, TVector3& vPickup)
{
    return FindNearest(pPlane, -PICKUP_REACH, vPickup,
                       [](TActivity* pActivity) { return Cast<TPickupActor>(pActivity) != nullptr; });
}

Platform::PadState TAutopilot::Steer(double fSeconds)
{
    Platform::PadState state{};
    TFighterActor* pFighter = FindFighter();
    TGamePlaneActor* pPlane = TGameLevel::GetCurrentGamePlane();
    if (pFighter == nullptr || pPlane == nullptr) {
        m_bRocketPulled = false;
        return state;
    }
    const float fTime = static_cast<float>(fSeconds);
    const TVector3 vFighter = pFighter->GetLocalTransform()->pos;
    Fly(state, pPlane, vFighter, fTime);
    TVector3 vTarget(0.0f, 0.0f, 0.0f);
    const TVector3* pTarget = FindTarget(pPlane, vTarget) ? &vTarget : nullptr;
    if (!FireRockets(state, pFighter, pTarget, fTime))
        Fire(state, vFighter, pTarget);
    return state;
}

void TAutopilot::Fly(Platform::PadState& state, TGamePlaneActor* pPlane, const TVector3& vFighter, float fTime) const
{
    // To the nearest pickup near the plane, else along a slow figure about the zone, each player
    // on its own phase. The move stick's x moves the fighter towards the plane's negative x.
    const float fZoneX = pPlane->GetCameraZoneWidth();
    const float fZoneY = pPlane->GetCameraZoneHeight();
    const float fPhase = static_cast<float>(m_nPlayerIndex) * 2.0f;
    float fGoalX = SWAY_SHARE * fZoneX * std::sin(SWAY_SPEED_X * fTime + fPhase);
    float fGoalY = SWAY_SHARE * fZoneY * std::sin(SWAY_SPEED_Y * fTime + fPhase);
    TVector3 vPickup(0.0f, 0.0f, 0.0f);
    if (FindPickup(pPlane, vPickup)) {
        fGoalX = std::clamp(vPickup.x, -fZoneX, fZoneX);
        fGoalY = std::clamp(vPickup.y, -fZoneY, fZoneY);
    }
    state.nThumbLX = Stick(-(fGoalX - vFighter.x) / FULL_MOVE_DISTANCE);
    state.nThumbLY = Stick((fGoalY - vFighter.y) / FULL_MOVE_DISTANCE);
}

bool TAutopilot::FireRockets(Platform::PadState& state, TFighterActor* pFighter, const TVector3* pTarget, float fTime)
{
    // The target as the game camera shows it, in the marker's screen units, while it lies within
    // the wedge's reach.
    TGameLevel* pLevel = TGameLevel::GetCurrent();
    TSceneCamera* pCamera = pLevel != nullptr ? pLevel->GetGameCamera() : nullptr;
    TGamePlaneActor* pPlane = pLevel != nullptr ? pLevel->GetGamePlaneActor() : nullptr;
    TVector2 vGoal(0.0f, 0.0f);
    bool bInReach = false;
    if (pTarget != nullptr && pCamera != nullptr && pPlane != nullptr) {
        const TVector3 vWorld = InWorld(pPlane, *pTarget);
        const TVector3 vFromCamera = vWorld - TVector3(pCamera->GetWorldTransform()->pos);
        bInReach = vFromCamera.Length() < TRocketTargetingController::WEDGE_LENGTH &&
                   pCamera->GetDisplayPoint(vWorld, vGoal);
    }
    if (bInReach && fTime >= m_fNextRockets) {
        m_fRocketsUntil = fTime + ROCKET_TIME;
        m_fNextRockets = fTime + ROUND_TIME;
    }
    const bool bRockets = fTime < m_fRocketsUntil;
    TRocketTargetingController* pTargeting = FindTargeting(pFighter);
    if (!bRockets || pTargeting == nullptr) {
        m_bRocketPulled = false;
        return false;
    }
    // Hold the switch, steer the marker onto the enemy, and pull the trigger afresh while it holds
    // a lock.
    state.aAnalogButtons[Platform::PAD_LEFT_TRIGGER] = PRESSED;
    if (bInReach) {
        state.nThumbRX = Stick((vGoal.x - pTargeting->GetTargetPosX()) / FULL_MARKER_DISTANCE);
        state.nThumbRY = Stick(-(vGoal.y - pTargeting->GetTargetPosY()) / FULL_MARKER_DISTANCE);
    }
    m_bRocketPulled = pTargeting->GetTarget() != nullptr && !m_bRocketPulled;
    if (m_bRocketPulled)
        state.aAnalogButtons[Platform::PAD_RIGHT_TRIGGER] = PRESSED;
    return true;
}

void TAutopilot::Fire(Platform::PadState& state, const TVector3& vFighter, const TVector3* pTarget)
{
    // The aim stick pushed towards the enemy fires the primary weapon at it.
    TVector2 vStick(0.0f, 0.0f);
    if (pTarget != nullptr && AimTowards(vFighter, *pTarget, vStick)) {
        state.nThumbRX = Stick(vStick.x);
        state.nThumbRY = Stick(vStick.y);
    }
}

void StartAutopilots()
{
    for (uint32_t nPort = 0; nPort < PILOTED_PORTS; ++nPort) {
        auto pPilot = std::make_shared<TAutopilot>(static_cast<int32_t>(nPort));
        Platform::SetPadScript(nPort, [pPilot] { return pPilot->Steer(Now()); });
    }
}

void StopAutopilots()
{
    for (uint32_t nPort = 0; nPort < PILOTED_PORTS; ++nPort)
        Platform::SetPadScript(nPort, nullptr);
}
