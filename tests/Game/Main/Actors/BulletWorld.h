#pragma once
// The smallest running game for bullets: the demo's application package (its scene root, sound
// manager, listener and the shot sound template), a game level that is the application's current
// level with a collision soup and a bullet pool, and a game plane on a node under the scene root
// that stands where a test puts it (it has no flow marker, so its own update leaves it there).
// Frames run the level's activities and the soup, then collect the garbage.
//
// Targets are TTestEnemyActor doubles: physical actors on a node of their own that answer the
// enemies' class id (nothing casts them to enemies), with a small sphere registered in the soup;
// they take no hits, so bullets can fly through them.
#include "Game/Engine/ActorSystem/PhysicalActor.h"
#include "Game/Engine/ParticleSystem/ParticlePool.h"
#include "Game/Graphics/OpenGraphics.h"
#include "Game/Main/Actors/BulletActor.h"
#include "Game/Main/Actors/BulletCategory.h"
#include "Game/Main/Actors/BulletSpawnArgs.h"
#include "Support/DataDrive.h"

class TApplication;
class TCollisionSoup;
class TGameLevel;
class TGamePlaneActor;
class THomingBulletCategory;
class TStraightBulletCategory;

// A physical actor that answers the enemies' class id, so that bullets take it for an enemy.
class TTestEnemyActor : public TPhysicalActor {
    TAV_DECLARE_CLASS(TTestEnemyActor);
};

class BulletWorld : public OpenGraphicsWithFactories {
protected:
    void SetUp() override;
    void TearDown() override;

    // A category of the kind with the demo's shot sound, initialised; side, speed and life time
    // as given, the other rules at their defaults.
    template <class TKind>
    TKind* MakeCategory(bool bFighter, float fSpeed, float fLifeTime = 4.0f)
    {
        auto* pCategory = Create<TKind>();
        ConfigureCategory(pCategory, bFighter, fSpeed, fLifeTime);
        return pCategory;
    }
    void ConfigureCategory(TBulletCategory* pCategory, bool bFighter, float fSpeed, float fLifeTime);

    // A homing bullet under the scene root, starting at the world position; SourcePos and
    // TargetPos in the plane's frame.
    TBulletActor* SpawnHoming(TBulletCategory* pCategory, const RwV3d& vSource, const RwV3d& vTargetPos,
                              TActor* pTarget = nullptr);
    // A straight bullet under the plane's node, starting at vStart in the plane's frame.
    TBulletActor* SpawnStraight(TBulletCategory* pCategory, const RwV3d& vStart, const RwV3d& vBaseVelocity,
                                const RwV3d& vDirection);

    // An initialised enemy double at the world position, under the scene root.
    TTestEnemyActor* MakeEnemy(const RwV3d& vPosition, float fImpact = 1.0f);
    static void MoveTo(TActor* pActor, const RwV3d& vPosition);
    // The plane's frame: rotated by the angle (degrees) about the world y axis, then placed.
    void PlacePlane(float fDegrees, const RwV3d& vPosition);

    // One frame of the level: begin, the activities, the soup, end, the garbage.
    void Frame(float fFrameTime);

    // The world position of a bullet, or of any actor.
    static TVector3 WorldPosition(TActor* pActor);
    static void ExpectNear(const RwV3d& vExpected, const RwV3d& vActual, const char* pWhat);

    TestSupport::DataDrive m_Drive;
    TApplication* m_pApplication = nullptr;
    TGameLevel* m_pLevel = nullptr;
    TCollisionSoup* m_pSoup = nullptr;
    TParticlePool* m_pPool = nullptr;
    TGamePlaneActor* m_pPlane = nullptr;
    TSoundSourceTemplate* m_pShotSound = nullptr;
};
