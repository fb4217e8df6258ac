#pragma once
// World enemies for the tests: the enemies' running level, a world enemy that counts its
// switches, a flow marker with a directed turtle standing where the test puts it, and relative
// paths written into the data drive from the curve writer's text form.
#include "EnemyFixture.h"
#include "Game/Main/Actors/WorldEnemyActor.h"

#include <string>

class TFlowMarker;
class TFlowTurtle;
class TRelativeSplineAnimationAsset;

// A world enemy that counts how often it was switched on and off.
class TTestWorldEnemy : public TWorldEnemyActor {
    TAV_DECLARE_CLASS(TTestWorldEnemy);

public:
    void Activate() override { ++m_nActivations; }
    void Deactivate() override { ++m_nDeactivations; }

    int m_nActivations = 0;
    int m_nDeactivations = 0;
};

class WorldEnemyTest : public EnemyTest {
protected:
    // A world enemy on a node of its own below the scene root, initialised, among the level's
    // activities, without category, marker or path.
    TTestWorldEnemy* MakeWorldEnemy();
    // A marker of the name whose directed turtle stands at the frame; the marker is not run, the
    // test sets its time.
    TFlowMarker* MakeMarker(const char* pName, const RwMatrix& mTurtle);
    // The turtle of a marker made by MakeMarker.
    static TFlowTurtle* TurtleOf(TFlowMarker* pMarker);
    // Writes the curve text into the drive under the name (below "Data/Game/Paths/") and answers
    // its data path.
    std::string WritePath(const char* pName, const char* pCurveText);
    // An asset of the data path, initialised: it reads its path.
    TRelativeSplineAnimationAsset* MakeAsset(const std::string& sDataPath);
    // An asset of a path written from the curve text.
    TRelativeSplineAnimationAsset* MakePathAsset(const char* pName, const char* pCurveText);
};

