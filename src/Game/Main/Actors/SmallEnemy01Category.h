#pragma once
// TSmallEnemy01Category: the kind of wave enemy that fires volleys from four turrets. Besides all
// a wave enemy kind describes, it gives the series of delays between volleys (the last one the
// pause before the enemy aims again), the four turret ends in the enemy's model space (the first
// two fire forward, the other two backward) and the half-angle of the double cone around the
// enemy's forward axis in which the first fighter must be for a series to start. Its bullets
// must be straight ones: the turrets fire them along the enemy's flight.
//
// Each spawn makes a TSmallEnemy01Actor with a TSmallEnemy01ShootingController and the timer
// that paces its volleys on the level clock; the timer is initialised before the controller,
// which subscribes to it.
//
// Its check reports what would leave the enemy unable to fire: no delays, fewer than four turret
// ends, or bullets of another kind than straight.
#include "Game/Main/Actors/WaveEnemyCategory.h"
#include "TAV/Core/Vector3.h"

#include <vector>

class TSmallEnemy01SpawnArgs;

class TSmallEnemy01Category : public TWaveEnemyCategory {
    TAV_DECLARE_CLASS(TSmallEnemy01Category);
    // The wave enemy category's part, then "ShootingIntervals" (items "Interval"), "TurretEnds"
    // (items "Pos") and "FighterConeAngle".
    TAV_DECLARE_FIELDS();

public:
    // Turrets that one volley fires, in the order of TurretEnds.
    static constexpr size_t TURRET_COUNT = 4;

    TSmallEnemy01Category();
    ~TSmallEnemy01Category() override;

    // The wave enemy category's check, then the delays, the turret ends and the bullets' kind.
    void Check(IErrorReporter* pReporter) override;
    // True when a series can run: at least one delay and TURRET_COUNT turret ends.
    bool CanFireSeries() const;

    // A new TSmallEnemy01SpawnArgs on the heap; the caller deletes it after its spawns.
    TSpawnArgs* CreateSpawnArgs() override;
    // The small enemy, its controller and its timer where still missing, then the wave enemy's
    // parts. A record of another kind asserts and gets nothing.
    void PrepareInstance(TSpawnArgs& args) override;
    // The wave enemy's wiring, then the controller takes the timer and its own messages, and the
    // timer runs on the current level's clock.
    void SetUpInstance(TSpawnArgs& args) override;
    // The timer first, then the enemy's parts and the enemy.
    void InitializeInstance(TSpawnArgs& args) override;

    // Seconds between volleys; the last is the pause after a series.
    std::vector<float>& GetShootingIntervals() { return m_aShootingIntervals; }
    // Muzzles in the enemy's model space.
    std::vector<TVector3>& GetTurretEnds() { return m_aTurretEnds; }
    // Radians; written in degrees.
    float GetFighterConeAngle() const { return m_fFighterConeAngle; }
    void SetFighterConeAngle(float fAngle) { m_fFighterConeAngle = fAngle; }

private:
    // The record as this category's own kind; NULL for another kind.
    static TSmallEnemy01SpawnArgs* SmallEnemyArgsOf(TSpawnArgs& args);

    std::vector<float> m_aShootingIntervals;
    std::vector<TVector3> m_aTurretEnds;
    float m_fFighterConeAngle = 0.17453292f;
};
