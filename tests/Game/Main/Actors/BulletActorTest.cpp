// Bullets in flight: homing on a moving target and on a point of the moving game plane, the
// flight time with its depth speed-up, a target that dies on the way, straight flight, the end of
// life, the frame of the spawn, a full bullet pool, the particle, the spawn sound, and which hits
// count.
#include "Game/Main/Actors/BulletActor.h"

#include "BulletWorld.h"
#include "FighterFixture.h"
#include "Game/Main/Actors/GameLevel.h"
#include "Game/Main/Actors/GamePlaneActor.h"
#include "Game/Main/Actors/HomingBulletActor.h"
#include "Game/Main/Actors/HomingBulletCategory.h"
#include "Game/Main/Actors/StraightBulletActor.h"
#include "Game/Main/Actors/StraightBulletCategory.h"
#include "Game/Main/Application/Application.h"
#include "Support/AssertionCapture.h"
#include "TAV/ActivityFramework/ActivityFixture.h"
#include "TAV/Core/Cast.h"
#include "TAV/Core/Garbage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

constexpr float BULLET_FRAME = 0.125f;

using BulletActorTest = BulletWorld;

TMatrix PlaneMatrix(TGamePlaneActor* pPlane) { return TMatrix().Assign(*pPlane->GetWorldTransform()); }

// The start point of the flight, where the spawn put the bullet, and the target's path: the bullet
// is always the elapsed share of the way from the start to where the target is now, and meets it
// when its flight time has passed.
TEST_F(BulletActorTest, AHomingBulletFollowsItsMovingTargetAndMeetsItAtItsFlightTime)
{
    PlacePlane(30.0f, {1.0f, 2.0f, 3.0f});
    const TMatrix mPlane = PlaneMatrix(m_pPlane);
    const TVector3 vStart = mPlane.TransformPoint(TVector3(0.1f, 0.0f, 0.0f));
    // On the plane, one unit from the start: the flight takes 1 / Speed seconds.
    TTestEnemyActor* pEnemy = MakeEnemy(mPlane.TransformPoint(TVector3(0.7f, 0.8f, 0.0f)));
    // An enemy bullet: it flies through the enemy double instead of ending in it.
    auto* pCategory = MakeCategory<THomingBulletCategory>(false, 2.0f);
    auto* pBullet = Cast<THomingBulletActor>(SpawnHoming(pCategory, {0.1f, 0.0f, 0.0f}, {0, 0, 0}, pEnemy));
    ASSERT_NE(nullptr, pBullet);
    EXPECT_FLOAT_EQ(0.5f, pBullet->GetBulletTimeToTarget());
    ExpectNear(vStart, WorldPosition(pBullet), "spawned at the start");

    Frame(BULLET_FRAME);
    EXPECT_EQ(0.0f, pBullet->GetCurTime()) << "the frame of the spawn passes the bullet over";
    for (int i = 0; i < 4; ++i) {
        const float fWay = pBullet->GetCurTime() / 0.5f;
        MoveTo(pEnemy, WorldPosition(pEnemy) + TVector3(0.0f, 0.05f, -0.1f));
        Frame(BULLET_FRAME);
        const TVector3 vEnemy = WorldPosition(pEnemy);
        ExpectNear(vStart + (vEnemy - vStart) * fWay, WorldPosition(pBullet), "on the way to where the target is");
    }
    MoveTo(pEnemy, WorldPosition(pEnemy) + TVector3(0.0f, 0.05f, -0.1f));
    Frame(BULLET_FRAME);
    EXPECT_FLOAT_EQ(0.625f, pBullet->GetCurTime());
    // CurTime was 0.5 when this frame placed it.
    ExpectNear(WorldPosition(pEnemy), WorldPosition(pBullet), "met the target");
    MoveTo(pEnemy, WorldPosition(pEnemy) + TVector3(0.0f, 0.05f, -0.1f));
    Frame(BULLET_FRAME);
    const TVector3 vEnemy = WorldPosition(pEnemy);
    ExpectNear(vStart + (vEnemy - vStart) * 1.25f, WorldPosition(pBullet), "flies on past the target");
}

// Without a target the bullet flies between two points of the plane, and the plane carries the
// whole flight along as it moves and turns.
TEST_F(BulletActorTest, AHomingBulletWithoutTargetFliesBetweenTwoPointsOfTheMovingPlane)
{
    PlacePlane(0.0f, {0.0f, 0.0f, 0.0f});
    auto* pCategory = MakeCategory<THomingBulletCategory>(false, 1.0f);
    const TVector3 vSource(-0.1f, 0.0f, 0.0f);
    const TVector3 vTarget(0.2f, 0.4f, 0.0f);
    auto* pBullet = Cast<THomingBulletActor>(SpawnHoming(pCategory, vSource, vTarget));
    ASSERT_NE(nullptr, pBullet);
    EXPECT_FLOAT_EQ(0.5f, pBullet->GetBulletTimeToTarget());
    Frame(BULLET_FRAME);
    for (int i = 1; i <= 6; ++i) {
        const float fWay = pBullet->GetCurTime() / 0.5f;
        PlacePlane(10.0f * i, {0.5f * i, 0.0f, 2.0f * i});
        Frame(BULLET_FRAME);
        ExpectNear(PlaneMatrix(m_pPlane).TransformPoint(vSource + (vTarget - vSource) * fWay), WorldPosition(pBullet),
                   "the share of the way, in the plane's frame of the frame");
    }
}

// Speed, raised towards targets off the plane by up to DepthBulletSpeedup times, reached at
// MaxZDistanceBulletSpeedup units along the plane's normal; the plane is turned, so that the depth
// is not the world's z.
TEST_F(BulletActorTest, TheFlightTimeIsTheDistanceOverTheSpeedRaisedByTheDepth)
{
    struct Case {
        const char* pWhat;
        float fSpeed;
        float fDepthSpeedup;
        float fFullDepth;
        RwV3d vTarget; // in the plane's frame
        bool bActor;
        float fTime;
    };
    const Case aCases[] = {
        {"on the plane", 2.0f, 2.0f, 2.0f, {0.6f, 0.8f, 0.0f}, true, 0.5f},
        {"half the full depth", 2.0f, 2.0f, 2.0f, {0.0f, 0.0f, 1.0f}, true, 1.0f / 4.0f},
        {"behind the plane", 2.0f, 2.0f, 2.0f, {0.0f, 0.0f, -1.0f}, true, 1.0f / 4.0f},
        {"beyond the full depth", 2.0f, 2.0f, 2.0f, {0.0f, 0.0f, 4.0f}, true, 4.0f / 6.0f},
        {"another speed-up", 1.0f, 1.0f, 4.0f, {0.0f, 3.0f, 4.0f}, true, 5.0f / 2.0f},
        {"full depth 0, off the plane", 2.0f, 2.0f, 0.0f, {0.0f, 0.0f, 1.0f}, true, 1.0f / 6.0f},
        {"full depth 0, on the plane", 2.0f, 2.0f, 0.0f, {1.0f, 0.0f, 0.0f}, true, 1.0f / 6.0f},
        {"Speed 0", 0.0f, 2.0f, 2.0f, {0.0f, 0.0f, 1.0f}, true, 99999.0f},
        {"a point: no speed-up", 2.0f, 2.0f, 2.0f, {0.0f, 0.0f, 4.0f}, false, 2.0f},
        {"a point, Speed 0", 0.0f, 2.0f, 2.0f, {3.0f, 4.0f, 0.0f}, false, 99999.0f},
    };
    PlacePlane(30.0f, {1.0f, 2.0f, 3.0f});
    const TMatrix mPlane = PlaneMatrix(m_pPlane);
    for (const Case& c : aCases) {
        SCOPED_TRACE(c.pWhat);
        TTestEnemyActor* pEnemy = c.bActor ? MakeEnemy(mPlane.TransformPoint(c.vTarget)) : nullptr;
        auto* pCategory = MakeCategory<THomingBulletCategory>(false, c.fSpeed);
        auto* pBullet = Cast<THomingBulletActor>(SpawnHoming(pCategory, {0, 0, 0}, c.vTarget, pEnemy));
        ASSERT_NE(nullptr, pBullet);
        pBullet->SetDepthBulletSpeedup(c.fDepthSpeedup);
        pBullet->SetMaxZDistanceBulletSpeedup(c.fFullDepth);
        pBullet->UpdateTimeToTarget();
        EXPECT_NEAR(c.fTime, pBullet->GetBulletTimeToTarget(), 1e-5f);
        pBullet->Kill();
        TerminateGarbage();
    }
}

// A start on the end point leaves no way and no time to fly it: the bullet stays at that point.
TEST_F(BulletActorTest, AFlightOfNoLengthKeepsTheBulletAtItsEndPoint)
{
    PlacePlane(0.0f, {0.0f, 0.0f, 1.0f});
    auto* pCategory = MakeCategory<THomingBulletCategory>(false, 2.0f);
    TTestEnemyActor* pEnemy = MakeEnemy({0.2f, 0.1f, 1.0f});
    auto* pOnPoint = Cast<THomingBulletActor>(SpawnHoming(pCategory, {0.3f, 0.3f, 0.0f}, {0.3f, 0.3f, 0.0f}));
    auto* pOnTarget = Cast<THomingBulletActor>(SpawnHoming(pCategory, {0.2f, 0.1f, 0.0f}, {0, 0, 0}, pEnemy));
    ASSERT_NE(nullptr, pOnPoint);
    ASSERT_NE(nullptr, pOnTarget);
    EXPECT_EQ(0.0f, pOnPoint->GetBulletTimeToTarget());
    EXPECT_EQ(0.0f, pOnTarget->GetBulletTimeToTarget());
    for (int i = 0; i < 3; ++i) {
        MoveTo(pEnemy, WorldPosition(pEnemy) + TVector3(0.1f, 0.0f, 0.0f));
        Frame(BULLET_FRAME);
    }
    ExpectNear({0.3f, 0.3f, 1.0f}, WorldPosition(pOnPoint), "at the point");
    ExpectNear(WorldPosition(pEnemy), WorldPosition(pOnTarget), "with the target");
    const TBasicParticle* pParticle = pOnPoint->GetParticle();
    ASSERT_NE(nullptr, pParticle);
    EXPECT_TRUE(std::isfinite(pParticle->m_Position.x) && std::isfinite(pParticle->m_Position.y) &&
                std::isfinite(pParticle->m_Position.z));
}

// The target's death takes it off the bullet and off its dependencies; the bullet keeps its flight
// time and turns towards TargetPos on the plane from the next frame on.
TEST_F(BulletActorTest, AHomingBulletWhoseTargetDiesFliesOnToItsTargetPoint)
{
    PlacePlane(0.0f, {0.0f, 0.0f, 0.0f});
    TTestEnemyActor* pEnemy = MakeEnemy({0.0f, 1.0f, 0.0f});
    auto* pCategory = MakeCategory<THomingBulletCategory>(false, 1.0f);
    const TVector3 vTargetPos(1.0f, 0.0f, 0.0f);
    auto* pBullet = Cast<THomingBulletActor>(SpawnHoming(pCategory, {0, 0, 0}, vTargetPos, pEnemy));
    ASSERT_NE(nullptr, pBullet);
    const auto& dependencies = pBullet->GetDependencyList();
    ASSERT_EQ(2u, dependencies.size());
    EXPECT_EQ(pEnemy, dependencies[0].GetPtr()) << "the target first";
    EXPECT_EQ(m_pPlane, dependencies[1].GetPtr()) << "then the plane";
    Frame(BULLET_FRAME);
    Frame(BULLET_FRAME);
    Frame(BULLET_FRAME);
    ExpectNear({0.0f, 0.125f, 0.0f}, WorldPosition(pBullet), "towards the target");

    MarkAsGarbage(pEnemy);
    TerminateGarbage();
    EXPECT_EQ(nullptr, pBullet->GetTarget());
    ASSERT_EQ(1u, dependencies.size());
    EXPECT_EQ(m_pPlane, dependencies[0].GetPtr());
    EXPECT_FLOAT_EQ(1.0f, pBullet->GetBulletTimeToTarget()) << "not worked out again";
    Frame(BULLET_FRAME);
    ExpectNear(vTargetPos * 0.25f, WorldPosition(pBullet), "towards the target point");
}

// Velocity = BaseVelocity + Direction x Speed, the direction taken as it is; the bullet moves by
// it in its parent's frame, whatever its own orientation.
TEST_F(BulletActorTest, AStraightBulletMovesByBaseVelocityAndScaledDirectionInItsParentsFrame)
{
    struct Case {
        const char* pWhat;
        float fSpeed;
        RwV3d vBase;
        RwV3d vDirection;
        RwV3d vVelocity;
    };
    const Case aCases[] = {
        {"sum", 0.5f, {0.1f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, {0.1f, 0.5f, 0.0f}},
        {"Speed 0 keeps the base", 0.0f, {0.1f, 0.2f, 0.0f}, {0.0f, 1.0f, 0.0f}, {0.1f, 0.2f, 0.0f}},
        {"a longer direction counts double", 0.5f, {0.0f, 0.0f, 0.0f}, {2.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}},
        {"standing still", 0.5f, {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}},
    };
    PlacePlane(90.0f, {5.0f, 0.0f, 0.0f});
    for (const Case& c : aCases) {
        SCOPED_TRACE(c.pWhat);
        auto* pCategory = MakeCategory<TStraightBulletCategory>(false, c.fSpeed);
        auto* pBullet = Cast<TStraightBulletActor>(SpawnStraight(pCategory, {0.1f, 0.1f, 0.0f}, c.vBase, c.vDirection));
        ASSERT_NE(nullptr, pBullet);
        ExpectNear(c.vVelocity, pBullet->GetVelocity(), "velocity");
        // Turned about the plane's normal: the step still follows the plane's axes.
        TMatrix mTurned;
        mTurned.GetRight() = {0.0f, 1.0f, 0.0f};
        mTurned.GetUp() = {-1.0f, 0.0f, 0.0f};
        mTurned.GetPos() = {0.1f, 0.1f, 0.0f};
        pBullet->ResetLocalTransform(&mTurned);
        Frame(BULLET_FRAME);
        Frame(BULLET_FRAME);
        Frame(BULLET_FRAME);
        const TVector3 vExpected = TVector3(0.1f, 0.1f, 0.0f) + TVector3(c.vVelocity) * (2.0f * BULLET_FRAME);
        ExpectNear(vExpected, pBullet->GetLocalTransform()->pos, "two steps in the plane's frame");
        ExpectNear(PlaneMatrix(m_pPlane).TransformPoint(vExpected), WorldPosition(pBullet), "carried by the plane");
        MarkAsGarbage(pBullet);
        TerminateGarbage();
    }
}

// A bullet ends in the update whose CurTime reaches LifeTime; the category's LifeTime is read in
// every update, so a change reaches the bullets in flight.
TEST_F(BulletActorTest, ABulletEndsOnTheUpdateThatReachesItsCategorysLifeTime)
{
    struct Case {
        const char* pWhat;
        bool bHoming;
        float fLaterLifeTime; // set after the first update; 0: unchanged
        int nUpdates;
    };
    const Case aCases[] = {
        {"homing", true, 0.0f, 4},
        {"straight", false, 0.0f, 4},
        {"life time shortened in flight", true, 2.0f * BULLET_FRAME, 2},
    };
    for (const Case& c : aCases) {
        SCOPED_TRACE(c.pWhat);
        TBulletCategory* pCategory = c.bHoming ? static_cast<TBulletCategory*>(MakeCategory<THomingBulletCategory>(true, 1.0f, 4.0f * BULLET_FRAME))
                                               : MakeCategory<TStraightBulletCategory>(true, 1.0f, 4.0f * BULLET_FRAME);
        TRawPtr<TBulletActor> pBullet(c.bHoming ? SpawnHoming(pCategory, {0, 0, 0}, {1, 0, 0})
                                                : SpawnStraight(pCategory, {0, 0, 0}, {1, 0, 0}, {0, 0, 0}));
        ASSERT_NE(nullptr, pBullet.GetLivePtr());
        Frame(BULLET_FRAME);
        for (int i = 1; i <= c.nUpdates; ++i) {
            if (i == 2 && c.fLaterLifeTime > 0.0f)
                pCategory->SetLifeTime(c.fLaterLifeTime);
            ASSERT_NE(nullptr, pBullet.GetLivePtr()) << "before update " << i;
            Frame(BULLET_FRAME);
        }
        EXPECT_EQ(nullptr, pBullet.GetLivePtr()) << "gone with the garbage of the last update";
        EXPECT_EQ(0, m_pPool->GetParticleCount()) << "its particle given back";
    }
}

// A shooter that spawns in the middle of the level's update: the bullet joins the level's
// activities at once, yet waits for the next frame.
TEST_F(BulletActorTest, ABulletSpawnedDuringTheUpdateWaitsForTheNextFrame)
{
    auto* pCategory = MakeCategory<TStraightBulletCategory>(true, 1.0f);
    TBulletActor* pBullet = nullptr;
    auto* pShooter = static_cast<TTestActivity*>(TTestActivity::GetFactory()->CreateInstance(0));
    pShooter->SetParentActivity(m_pLevel);
    pShooter->Initialize(false);
    pShooter->m_fnOnUpdate = [&] {
        if (pBullet == nullptr)
            pBullet = SpawnStraight(pCategory, {0, 0, 0}, {1, 0, 0}, {0, 0, 0});
    };
    Frame(BULLET_FRAME);
    ASSERT_NE(nullptr, pBullet);
    EXPECT_EQ(0.0f, pBullet->GetCurTime());
    ExpectNear({0, 0, 0}, pBullet->GetLocalTransform()->pos, "not moved");
    Frame(BULLET_FRAME);
    EXPECT_EQ(BULLET_FRAME, pBullet->GetCurTime());
    ExpectNear({BULLET_FRAME, 0, 0}, pBullet->GetLocalTransform()->pos, "moved once");
}

// Each bullet holds one particle of the level's pool while it lives. Once the pool is full a
// spawned bullet ends at once: silent, out of the collisions, gone with the frame's garbage,
// leaving the other bullets' particles as they were.
TEST_F(BulletActorTest, ABulletSpawnedIntoAFullPoolEndsAtOnce)
{
    auto* pCategory = MakeCategory<THomingBulletCategory>(true, 1.0f);
    std::vector<TBulletActor*> aBullets;
    for (int i = 0; i < m_pPool->GetMaxPoolSize(); ++i)
        aBullets.push_back(SpawnHoming(pCategory, {0.01f * i, 0, 0}, {1, 0, 0}));
    EXPECT_EQ(m_pPool->GetMaxPoolSize(), m_pPool->GetParticleCount());

    TRawPtr<TBulletActor> pRefused(SpawnHoming(pCategory, {0, 0, 0}, {1, 0, 0}));
    ASSERT_NE(nullptr, pRefused.GetLivePtr());
    EXPECT_EQ(nullptr, pRefused.GetLivePtr()->GetParticle());
    EXPECT_FALSE(pRefused.GetLivePtr()->GetCollisionObject()->GetEnabled());
    ASSERT_NE(nullptr, pRefused.GetLivePtr()->GetSpawnSoundSource());
    EXPECT_FALSE(pRefused.GetLivePtr()->GetSpawnSoundSource()->IsPlaying());
    TerminateGarbage();
    EXPECT_EQ(nullptr, pRefused.GetLivePtr());
    EXPECT_EQ(m_pPool->GetMaxPoolSize(), m_pPool->GetParticleCount());
    for (size_t i = 0; i < aBullets.size(); ++i)
        EXPECT_NEAR(0.01f * i, aBullets[i]->GetParticle()->m_Position.x, 1e-6f) << i;

    // A place set free takes the next bullet.
    MarkAsGarbage(aBullets[0]);
    TerminateGarbage();
    TBulletActor* pNext = SpawnHoming(pCategory, {0, 0, 0}, {1, 0, 0});
    ASSERT_NE(nullptr, pNext);
    EXPECT_NE(nullptr, pNext->GetParticle());
}

// The particle takes the category's colour, its alpha included, and the bullet's world position;
// a bullet that outlives the pool (a level torn down) leaves the pool's freed particles alone.
TEST_F(BulletActorTest, TheParticleShowsTheCategorysColourWhereTheBulletIs)
{
    auto* pCategory = MakeCategory<TStraightBulletCategory>(true, 1.0f);
    pCategory->SetColor({0.25f, 0.5f, 0.75f, 0.5f});
    PlacePlane(0.0f, {0.0f, 0.0f, 2.0f});
    TBulletActor* pBullet = SpawnStraight(pCategory, {0.1f, 0.2f, 0.0f}, {0, 0, 0}, {1, 0, 0});
    ASSERT_NE(nullptr, pBullet);
    const TBasicParticle* pParticle = pBullet->GetParticle();
    ASSERT_NE(nullptr, pParticle);
    EXPECT_EQ(0.25f, pParticle->m_fRed);
    EXPECT_EQ(0.5f, pParticle->m_fGreen);
    EXPECT_EQ(0.75f, pParticle->m_fBlue);
    EXPECT_EQ(0.5f, pParticle->m_fAlpha);
    ExpectNear({0.1f, 0.2f, 2.0f}, pParticle->m_Position, "spawned");
    Frame(BULLET_FRAME);
    Frame(BULLET_FRAME);
    ExpectNear({0.1f + BULLET_FRAME, 0.2f, 2.0f}, pParticle->m_Position, "moved");

    MarkAsGarbage(m_pPool);
    TerminateGarbage();
    EXPECT_EQ(nullptr, pBullet->GetParticle());
    MarkAsGarbage(pBullet);
    TerminateGarbage();
}

// Bullets spawned in the game play their spawn sound; a bullet read from a package, or one of a
// category without a spawn sound, is silent.
TEST_F(BulletActorTest, OnlyASpawnedBulletPlaysItsSpawnSound)
{
    auto* pCategory = MakeCategory<THomingBulletCategory>(true, 1.0f);
    TBulletActor* pSpawned = SpawnHoming(pCategory, {0, 0, 0}, {1, 0, 0});
    ASSERT_NE(nullptr, pSpawned->GetSpawnSoundSource());
    EXPECT_TRUE(pSpawned->GetSpawnSoundSource()->IsPlaying());

    auto* pSource = Create<TSoundSource>();
    pSource->SetSSTemplate(m_pShotSound);
    pSource->Initialize(false);
    auto* pNode = Create<TSceneNode>();
    pNode->Initialize(false);
    auto* pRead = Create<THomingBulletActor>();
    pRead->SetSceneElement(pNode);
    pRead->SetBulletCategory(pCategory);
    pRead->SetSpawnSoundSource(pSource);
    pRead->Initialize(true);
    EXPECT_FALSE(pSource->IsPlaying());

    auto* pSilent = MakeCategory<THomingBulletCategory>(true, 1.0f);
    pSilent->SetSpawnSound(nullptr);
    TBulletActor* pQuiet = SpawnHoming(pSilent, {0, 0, 0}, {1, 0, 0});
    ASSERT_NE(nullptr, pQuiet);
    EXPECT_EQ(nullptr, pQuiet->GetSpawnSoundSource());
    EXPECT_NE(nullptr, pQuiet->GetParticle());
}

enum class EOther { ENEMY, FIGHTER, BULLET, ACTOR };

// Which objects a bullet pairs with as it registers, and what a reported contact does to it.
TEST_F(BulletActorTest, ABulletMeetsOnlyTheOtherSide)
{
    TFighterActor* pFighter = FighterFixture::MakeFighter(true, {0, 0, 0});
    pFighter->SetImpact(0.4f);
    TTestEnemyActor* pEnemy = MakeEnemy({0, 0, 0}, 0.4f);
    auto* pFighterSide = MakeCategory<THomingBulletCategory>(true, 1.0f);
    auto* pEnemySide = MakeCategory<THomingBulletCategory>(false, 1.0f);
    TBulletActor* pOtherBullet = SpawnHoming(pEnemySide, {0, 0, 0}, {1, 0, 0});
    auto* pActor = Create<TPhysicalActor>();
    auto* pActorSphere = Create<TSphereCollisionObject>();
    pActorSphere->Initialize(false);
    pActor->SetCollisionObject(pActorSphere);
    pActorSphere->SetObserver(pActor);

    auto objectOf = [&](EOther eOther) -> TCollisionObject* {
        switch (eOther) {
        case EOther::ENEMY: return pEnemy->GetCollisionObject();
        case EOther::FIGHTER: return pFighter->GetCollisionObject();
        case EOther::BULLET: return pOtherBullet->GetCollisionObject();
        case EOther::ACTOR: return pActorSphere;
        }
        return nullptr;
    };
    struct Case {
        bool bFighterBullet;
        EOther eOther;
        bool bMeets;
    };
    const Case aCases[] = {
        {true, EOther::ENEMY, true},     {true, EOther::FIGHTER, false},  {true, EOther::BULLET, false},
        {true, EOther::ACTOR, false},    {false, EOther::FIGHTER, true},  {false, EOther::ENEMY, false},
        {false, EOther::BULLET, false},  {false, EOther::ACTOR, false},
    };
    for (const Case& c : aCases) {
        SCOPED_TRACE(testing::Message() << (c.bFighterBullet ? "fighter bullet" : "enemy bullet") << " and other "
                                        << static_cast<int>(c.eOther));
        TRawPtr<TBulletActor> pBullet(SpawnHoming(c.bFighterBullet ? pFighterSide : pEnemySide, {0, 0, 0}, {1, 0, 0}));
        TCollisionObject* pOther = objectOf(c.eOther);
        std::unique_ptr<TCollisionPair> pPair = pBullet.GetLivePtr()->CreateCollisionPair(pOther);
        EXPECT_EQ(c.bMeets, pPair != nullptr);
        if (pPair != nullptr) {
            EXPECT_EQ(pOther, pPair->pObject1);
            EXPECT_EQ(pBullet.GetLivePtr()->GetCollisionObject(), pPair->pObject2);
            EXPECT_FALSE(pPair->bSwept1);
            EXPECT_FALSE(pPair->bSwept2);
        }
        // Two contacts of Impact 0.4 leave 0.2 of its Health; the third ends it.
        for (int i = 0; i < 3; ++i)
            pBullet.GetLivePtr()->OnCollision(pOther);
        TerminateGarbage();
        if (c.bMeets) {
            EXPECT_EQ(nullptr, pBullet.GetLivePtr());
        } else {
            ASSERT_NE(nullptr, pBullet.GetLivePtr());
            EXPECT_EQ(1.0f, pBullet.GetLivePtr()->GetHealth());
            MarkAsGarbage(pBullet.GetLivePtr());
            TerminateGarbage();
        }
    }

    // A contact without another object ends any bullet.
    TRawPtr<TBulletActor> pBullet(SpawnHoming(pFighterSide, {0, 0, 0}, {1, 0, 0}));
    pBullet.GetLivePtr()->OnCollision(nullptr);
    TerminateGarbage();
    EXPECT_EQ(nullptr, pBullet.GetLivePtr());
}

// In the running level: the soup pairs a fighter bullet with the enemy it flies into, and the
// enemy's Impact ends it in the frame they touch; a fighter it passes does nothing to it.
TEST_F(BulletActorTest, AFighterBulletEndsInTheEnemyItFliesInto)
{
    PlacePlane(0.0f, {0.0f, 0.0f, 0.0f});
    TFighterActor* pFighter = FighterFixture::MakeFighter(true, {0.2f, 0.0f, 0.0f});
    pFighter->SetImpact(5.0f);
    MakeEnemy({0.4f, 0.0f, 0.0f});
    auto* pCategory = MakeCategory<TStraightBulletCategory>(true, 1.0f);
    TRawPtr<TBulletActor> pBullet(SpawnStraight(pCategory, {0.0f, 0.0f, 0.0f}, {0, 0, 0}, {1, 0, 0}));
    int nFrames = 0;
    while (pBullet.GetLivePtr() != nullptr && nFrames < 10) {
        Frame(BULLET_FRAME);
        ++nFrames;
    }
    EXPECT_EQ(nullptr, pBullet.GetLivePtr());
    // Spawn frame, then steps of 0.125: the sphere of 0.05 around the enemy is reached at 0.375.
    EXPECT_EQ(4, nFrames);
}

} // namespace
