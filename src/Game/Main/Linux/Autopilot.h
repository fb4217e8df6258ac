#pragma once
// The autopilot: a player's pad that the program holds in place of the player, so that the game
// plays itself (headless runs, the playthrough test, soak runs). While the player's fighter flies
// in a running level it sways the fighter about the camera zone with the move stick (or flies to
// a pickup that comes by), points the aim stick from the fighter at the nearest enemy in front of
// the plane, which fires the primary weapon, and, when that enemy comes within the rocket marker's
// reach, holds the rocket switch a while, steers the marker onto the enemy where the game camera
// shows it and, once the marker has locked it, pulls the rocket trigger. Without a fighter (the attract movie, the end mode, a
// fighter that has died) the pad rests, so that no press skips a movie or a menu.
//
// It drives the controls of the demo's player profiles: the left stick moves, the right stick
// aims, the left trigger holds the rocket switch and the right trigger fires the rockets.
#include "Platform/Pads/Pads.h"
#include "TAV/Core/Vector2.h"
#include "TAV/Core/Vector3.h"

#include <cstdint>

class TFighterActor;
class TGamePlaneActor;

class TAutopilot {
public:
    // The rocket switch is held for ROCKET_TIME seconds at most once every ROUND_TIME seconds,
    // from the moment an enemy comes within the marker's reach.
    static constexpr float ROUND_TIME = 8.0f;
    static constexpr float ROCKET_TIME = 2.0f;
    // The game camera stands this far behind the plane, on its at axis (data/Units.md).
    static constexpr float CAMERA_DISTANCE = 0.75f;

    // The autopilot of the player with this index (0 for player 1).
    explicit TAutopilot(int32_t nPlayerIndex) : m_nPlayerIndex(nPlayerIndex) {}

    // The pad's state at fSeconds into the run: at rest unless the player's fighter flies.
    Platform::PadState Steer(double fSeconds);

    // The direction, on the screen (x right, y up, unit length), from the fighter to the target,
    // both given in the game plane's frame as the camera behind the plane sees them. False, with
    // the stick left alone, when the target is not in front of the plane.
    static bool AimTowards(const TVector3& vFighter, const TVector3& vTarget, TVector2& vStick);

    // The player's fighter of the current game plane that lives and is input-controlled; NULL
    // when there is none.
    TFighterActor* FindFighter() const;
    // The nearest live enemy in front of the plane, its place in the plane's frame in vTarget;
    // false when there is none.
    static bool FindTarget(TGamePlaneActor* pPlane, TVector3& vTarget);
    // The nearest pickup about the plane, likewise.
    static bool FindPickup(TGamePlaneActor* pPlane, TVector3& vPickup);

private:
    // The three parts of a poll. Fly sets the move stick; FireRockets, while the rocket switch is
    // to be held, sets the triggers and the aim stick that steers the marker, and answers whether
    // it did; otherwise Fire points the aim stick at the target. pTarget: NULL without a target.
    void Fly(Platform::PadState& state, TGamePlaneActor* pPlane, const TVector3& vFighter, float fTime) const;
    bool FireRockets(Platform::PadState& state, TFighterActor* pFighter, const TVector3* pTarget, float fTime);
    static void Fire(Platform::PadState& state, const TVector3& vFighter, const TVector3* pTarget);

    int32_t m_nPlayerIndex;
    // The rocket trigger was pulled at the last poll: it is let go before it is pulled again.
    bool m_bRocketPulled = false;
    // When the rocket switch is let go, and when it may be held again.
    float m_fRocketsUntil = 0.0f;
    float m_fNextRockets = 0.0f;
};

// Gives the pads of ports 0 and 1 (players 1 and 2) to autopilots, from the moment of the call;
// a player who does not play leaves the second pad at rest.
void StartAutopilots();
// Pulls the autopilots' pads.
void StopAutopilots();
