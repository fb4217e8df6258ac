#pragma once
// TWaveEnemyActor: an enemy that flies in formation along its wave's splines. Its wave spawner
// spawns it through the wave enemy category with a spline speed and a spline index. The index
// places it in the wave's family of splines: it flies a blend of the two neighbouring splines
// that the index falls between, chosen once when it initialises and never again.
//
// It hangs under the game plane's node, so its pose is one in the plane's space. Each frame it
// shows the pose of its spline parameter and then advances the parameter by its speed: the
// position is the blended spline position, scaled per axis by the spawner's current spline scale
// (read every frame, so a change of scale moves the whole wave at once); the orientation is the
// flow's frame as seen from the plane, turned so that it faces its direction of travel, the
// spline tangent plus a share of the flow's own speed along the flow.
//
// When the parameter leaves 0 to 1 the enemy leaves the level at the end of the frame, unless its
// wave is cyclic: then the parameter wraps round and it flies the path again. Shooting, hits, the
// explosion and the pickup are those of every enemy.
//
// The enemy keeps its two splines alive beside the evaluators that read them, so re-reading the
// wave's spline asset never moves or frees curves under an enemy that flies. Without a path (a
// wave without splines) it leaves at the end of the frame in which it was spawned.
#include "Game/Main/Actors/EnemyActor.h"
#include "TAV/Core/RawPtr.h"

#include <array>
#include <memory>

class TCurveEvaluator;
class TWaveSpawner;
struct TWaveSpline;

// The two neighbouring splines that a spline index falls between, and the blend from the lower
// to the upper. The index scales to the number of splines; it counts round them in both
// directions, so a negative index or one of 1 or more picks splines as its part in 0 to 1 does.
struct TWaveSplineChoice {
    int nLower = 0;
    int nUpper = 0;
    float fBlend = 0.0f;
};
// The choice for nSplines > 0 splines (0 and 0 otherwise); an index that scales beyond a
// float's range, or NaN, counts as 0.
TWaveSplineChoice ChooseWaveSplines(int nSplines, float fSplineIndex);

class TWaveEnemyActor : public TEnemyActor {
    TAV_DECLARE_CLASS(TWaveEnemyActor);
    // The enemy's part, then "Spawner", "SplineParam", "SplineSpeed" and "SplineIndex". The
    // chosen splines and their blend are chosen again at initialisation, never stored.
    TAV_DECLARE_FIELDS();

public:
    TWaveEnemyActor();
    ~TWaveEnemyActor() override;

    // The physical actor's initialisation, then the splines and the first pose.
    void Initialize(bool bPropertiesRead) override;
    // Shows the pose of the current parameter, advances it, leaves beyond the ends of a wave that
    // is not cyclic, wraps it, tells the body how far the plane is, then the enemy's step.
    void UpdateSelf(float fFrameTime) override;

    // Chooses the two splines of the spline index and their blend from the spawner's wave,
    // builds their evaluators and sets the pose of the current parameter.
    void SetupSplines();
    // Sets the local transform for the current spline parameter.
    void UpdatePose();

    // NULL when unset or gone.
    TWaveSpawner* GetSpawner() const;
    void SetSpawner(TWaveSpawner* pSpawner);
    float GetSplineParam() const { return m_fSplineParam; }
    void SetSplineParam(float fParam) { m_fSplineParam = fParam; }
    float GetSplineSpeed() const { return m_fSplineSpeed; }
    void SetSplineSpeed(float fSpeed) { m_fSplineSpeed = fSpeed; }
    float GetSplineIndex() const { return m_fSplineIndex; }
    void SetSplineIndex(float fIndex) { m_fSplineIndex = fIndex; }
    float GetSplineBlend() const { return m_fSplineBlend; }
    // Nothing banks the enemy beyond the turn towards its direction of travel: always 0.
    float GetBanking() const { return m_fBanking; }

    // Whether the enemy has a path to fly: false before SetupSplines and for a wave without one.
    bool HasSplines() const { return m_pEvaluators[0] != nullptr; }

private:
    TRawPtr<TWaveSpawner> m_pSpawner;
    float m_fSplineParam = 0.0f;
    float m_fSplineSpeed = 0.0f;
    float m_fSplineIndex = 0.0f;
    float m_fSplineBlend = 0.0f;
    float m_fBanking = 0.0f;
    // The lower and the upper spline, held while their evaluators read them, and the evaluators.
    std::array<std::shared_ptr<const TWaveSpline>, 2> m_pSplines;
    std::array<std::unique_ptr<TCurveEvaluator>, 2> m_pEvaluators;
};
