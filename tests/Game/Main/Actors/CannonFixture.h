#pragma once
// Cannons for the tests: the enemies' running game level (a game plane at the world's origin
// looking along +z, one fighter on it) with the graphics kit's animation plug-ins, the sample
// cannon as the model of both cannon kinds, the joint assets that name its base (root joint),
// barrel (rotation joint) and muzzle (bullet spawner) for either kind, and an actor animation set
// whose base posture holds the cannon straight. A mixer posing a cannon body with one turn
// animation stands in for a cannon actor where only the turn is under test.
//
// Cannon actors are made as the level package makes them: a body, a collision sphere, the actor
// animations and a basic shooting controller with its state machine, which fires a recording
// bullet category at the fighter after 0.1 s and then every 0.1 s (within its own rules).
#include "EnemyFixture.h"
#include "ShootingFixture.h"
#include "Game/Engine/ActorSystem/ActorAnimations.h"
#include "Game/Graphics/JointAsset.h"
#include "TAV/ActivityFramework/AnimMixer.h"
#include "TAV/ActivityFramework/ProcAnimation.h"

class CannonTest : public EnemyTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // A body showing the cannon, hung under the scene root at the position.
    TSceneBody* MakeCannonBody(const RwV3d& vPosition = {0.0f, 0.0f, 0.0f});
    // A mixer posing the body in the base posture, with the turn animation as its procedural layer.
    TAnimMixer* MakeMixer(TSceneBody* pBody, TProcAnimation* pTurn);
    // Places the game plane at the world position, unturned.
    void PlacePlane(const RwV3d& vPosition);
    // The barrel joint's frame of the body's posed clump.
    static RwFrame* BarrelFrame(TSceneBody* pBody);

    // A cannon of the class standing in the level at the position, initialised as a package
    // initialises it; without actor animations when bAnimated is false.
    template <class TCannon>
    TCannon* MakeCannon(const RwV3d& vPosition, bool bAnimated = true)
    {
        auto* pCannon = Create<TCannon>();
        Furnish(pCannon, vPosition, bAnimated);
        Finish(pCannon);
        return pCannon;
    }
    // Before the cannon's initialisation: the parts that a package gives it.
    void Furnish(TEnemyActor* pCannon, const RwV3d& vPosition, bool bAnimated);
    // Initialises the cannon after the parts of its package, as the package's pass does.
    void Finish(TEnemyActor* pCannon);

    TClumpAsset* m_pCannonAsset = nullptr;
    TAnimationAsset* m_pBasePosture = nullptr;
    TActorAnimations* m_pAnimations = nullptr;
    TRecordingHomingCategory* m_pShots = nullptr;
};
