#pragma once
// The smallest game in which an enemy shoots: the application with its scene root and a game
// level as the current level, a game plane at the world's origin facing +z with one fighter on it,
// and an enemy of an enemy category that fires through a bullet category that records each
// spawn instead of making bullets.
#include "Game/Main/Actors/EnemyActor.h"
#include "Game/Main/Actors/EnemyCategory.h"
#include "Game/Main/Actors/FighterActor.h"
#include "Game/Main/Actors/GameLevel.h"
#include "Game/Main/Actors/GamePlaneActor.h"
#include "Game/Main/Actors/HomingBulletCategory.h"
#include "Game/Main/Actors/BulletSpawnArgs.h"
#include "Game/Main/Actors/StraightBulletCategory.h"
#include "Game/Main/Application/Application.h"
#include "TAV/ActivityFramework/ActivityFixture.h"

#include <vector>

class TShootingController;
class TStateMachine;

// What a recording category saw of one spawn.
struct TRecordedShot {
    TSceneElement* pParentSceneElement = nullptr;
    TActivity* pParentActivity = nullptr;
    TMatrix Transform;
    // The homing record's fields.
    TVector3 TargetPos{0.0f, 0.0f, 0.0f};
    TVector3 SourcePos{0.0f, 0.0f, 0.0f};
    TActor* pTarget = nullptr;
    // The straight record's fields.
    TVector3 BaseVelocity{0.0f, 0.0f, 0.0f};
    TVector3 Direction{0.0f, 0.0f, 0.0f};
};

// Homing and straight categories whose spawn only records the record and makes nothing.
class TRecordingHomingCategory : public THomingBulletCategory {
    TAV_DECLARE_CLASS(TRecordingHomingCategory);

public:
    void PrepareInstance(TSpawnArgs& args) override;
    void SetUpInstance(TSpawnArgs&) override {}
    void InitializeInstance(TSpawnArgs&) override {}

    std::vector<TRecordedShot> m_aShots;
};

class TRecordingStraightCategory : public TStraightBulletCategory {
    TAV_DECLARE_CLASS(TRecordingStraightCategory);

public:
    void PrepareInstance(TSpawnArgs& args) override;
    void SetUpInstance(TSpawnArgs&) override {}
    void InitializeInstance(TSpawnArgs&) override {}

    std::vector<TRecordedShot> m_aShots;
};

class ShootingTest : public ActivityTest {
public:
    // Where the enemy stands: well on the plane, off it, or on it close to the fighter.
    enum class EPlace { ON_PLANE, OFF_PLANE, TOO_CLOSE };

protected:
    void SetUp() override;

    // A controller of the class wired to the enemy and the recording homing category as the enemy
    // category wires it, with its state machine; both initialised in the spawn's order.
    template <class TController>
    TController* Spawn()
    {
        auto* pController = Create<TController>();
        WireAndStart(pController);
        return pController;
    }
    void WireAndStart(TShootingController* pController);
    // One frame of the controller as its enemy runs it.
    void Frame(float fFrameTime);
    void Place(EPlace ePlace);
    static void MoveTo(TActor* pActor, const RwV3d& vPosition);
    // The current state of the last spawned controller's machine.
    uint32_t State() const;

    TApplication* m_pApplication = nullptr;
    TGameLevel* m_pLevel = nullptr;
    TGamePlaneActor* m_pPlane = nullptr;
    TFighterActor* m_pFighter = nullptr;
    TEnemyCategory* m_pEnemyCategory = nullptr;
    TEnemyActor* m_pEnemy = nullptr;
    TRecordingHomingCategory* m_pBullets = nullptr;
    TShootingController* m_pController = nullptr;
    TStateMachine* m_pMachine = nullptr;
};
