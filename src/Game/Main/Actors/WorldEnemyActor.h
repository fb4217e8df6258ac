#pragma once
// TWorldEnemyActor: the common base of the enemies that the level data places in the level
// itself (the world cannons, the mid-boss and its cannons) instead of a category spawning them.
// It is an enemy like any other: it has health, is hit by the fighters' bullets and by the
// rockets aimed at it, blinks when hit and shoots through its shooting controller.
//
// Given a flow marker, it follows a relative path beside the game plane: each frame it takes the
// marker's flow animation time, clamped to its path's times, evaluates the path there and places
// itself at that point of the marker's directed turtle, looking along the turtle's direction of
// travel and upright against the world's y axis. So it travels with the game plane through the
// level on a course of its own. Without a marker it keeps the transform the data gave it.
//
// Local spawners switch it on and off (Activate, Deactivate) when the game plane's marker passes
// their triggers; what "on" means is each derived enemy's own affair. When its health is used up
// it explodes once, with a sound and a level explosion, but it stays in the level: dead, later
// hits neither explode it again nor drop another pickup until its spawner wakes it again. An
// explosion that leaves it health (a fighter's death) only shows the blast.
//
// The class is abstract: the level data holds only derived enemies.
#include "Game/Main/Actors/EnemyActor.h"
#include "Kits/RenderWare/RwMatrix.h"
#include "TAV/Core/RawPtr.h"

class TFlowMarker;
class TFlowTurtle;
class TRelativeSplineAnimationAsset;

class TWorldEnemyActor : public TEnemyActor {
    TAV_DECLARE_CLASS(TWorldEnemyActor);
    // The enemy's part, then "RelativeSplineAnimationAsset" and "FlowMarker". The animation
    // time, the spline position and the working transform are never stored.
    TAV_DECLARE_FIELDS();

public:
    // The physical actor's initialisation, then the working transform set to identity.
    void Initialize(bool bPropertiesRead) override;
    // With a flow marker, the placement on the relative path; then the enemy's own update.
    void UpdateSelf(float fFrameTime) override;
    // The explosion sound and a level explosion where the enemy stands, the first time only. The
    // enemy is not removed.
    void Explode() override;

    // A local spawner's switch-on: the enemy, dead or not, starts again as one that can be hit
    // and explode once, then Activate.
    void Wake();
    // Switched on and off by a local spawner; nothing here.
    virtual void Activate();
    virtual void Deactivate();

    // The path to follow: the next update places the enemy on it at the current flow time.
    TRelativeSplineAnimationAsset* GetRelativeSplineAnimationAsset() const;
    void SetRelativeSplineAnimationAsset(TRelativeSplineAnimationAsset* pAsset);
    // The marker whose time and turtle drive the path; NULL when unset or gone.
    TFlowMarker* GetFlowMarker() const;
    void SetFlowMarker(TFlowMarker* pFlowMarker);

    // The last flow time used on the path, within its times.
    float GetAnimationTime() const { return m_fAnimationTime; }
    // The last point taken from the path, in the turtle's frame.
    const RwV3d& GetSplinePosition() const { return m_vSplinePosition; }
    // The last transform given to the scene element.
    const RwMatrix& GetWorkingTransform() const { return m_mWorkingTransform; }

private:
    // Places the enemy on its path at the marker's time; nothing after a failed assertion.
    void PlaceOnPath(TFlowMarker* pFlowMarker);

    TRawPtr<TRelativeSplineAnimationAsset> m_pRelativeSplineAnimationAsset;
    TRawPtr<TFlowMarker> m_pFlowMarker;
    float m_fAnimationTime = 0.0f;
    RwV3d m_vSplinePosition{0.0f, 0.0f, 0.0f};
    RwMatrix m_mWorkingTransform{};
};

