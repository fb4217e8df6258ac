// The enemy actor: its blink after a hit, the plane and distance questions, what hits it, its
// one explosion with the frame's one explosion sound, its end at the garbage pass, the pickup it
// asks for, and what packages carry.
#include "Game/Main/Actors/EnemyActor.h"

#include "EnemyFixture.h"
#include "Game/Engine/Scene/SceneBody.h"
#include "Game/Main/Actors/EnemyCategory.h"
#include "Game/Main/Actors/GameLevel.h"
#include "Game/Main/Actors/GamePlaneActor.h"
#include "Game/Main/Actors/HomingBulletActor.h"
#include "Game/Main/Actors/HomingBulletCategory.h"
#include "Game/Main/Actors/PickupSpawner.h"
#include "Game/Main/Actors/RocketActor.h"
#include "Game/SolidSupport/SphereCollisionObject.h"
#include "Platform/System/Random.h"
#include "RecordingPickupSpawner.h"
#include "Support/AssertionCapture.h"
#include "TAV/ActivityFramework/ActivityFixture.h"
#include "TAV/Core/Cast.h"
#include "TAV/Core/Garbage.h"
#include "TAV/Core/RawPtr.h"
#include "TAV/Sound/SoundSource.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

class EnemyActorTest : public EnemyTest {
protected:
    // A collision sphere reporting to the actor, as the actor's initialisation would make it.
    TSphereCollisionObject* SphereOf(TPhysicalActor* pActor)
    {
        auto* pSphere = Create<TSphereCollisionObject>();
        pSphere->SetObserver(pActor);
        return pSphere;
    }
    // A bullet of a category on the fighters' side or the enemies', not yet flying.
    TBulletActor* MakeBullet(bool bFighterBullet, float fImpact)
    {
        auto* pCategory = Create<THomingBulletCategory>();
        pCategory->SetIsFighterBullet(bFighterBullet);
        auto* pBullet = Create<THomingBulletActor>();
        pBullet->SetBulletCategory(pCategory);
        pBullet->SetImpact(fImpact);
        return pBullet;
    }
    TRocketActor* MakeRocket(TActor* pTarget, float fImpact)
    {
        auto* pRocket = Create<TRocketActor>();
        pRocket->SetTarget(pTarget);
        pRocket->SetImpact(fImpact);
        return pRocket;
    }
};

TSceneBody* BodyOf(TEnemyActor* pEnemy) { return Cast<TSceneBody>(pEnemy->GetSceneElement()); }

// Frame times and blink times exact in binary, so that the carried remainder is exact too.
TEST_F(EnemyActorTest, AHitBlinksTheBodyAtMostOncePerFrameUntilTheDisplayTimeHasPassed)
{
    struct Case {
        float fFrameTime;
        // Visibility after each frame after the hit; the display time is 1 s.
        std::vector<bool> aVisible;
    };
    const Case aCases[] = {
        // Shorter frames than the blink time of 0.25 s: a toggle whenever 0.25 s have gathered.
        {0.125f, {true, false, false, true, true, false, false, true}},
        // Longer frames: one toggle per frame, never two; shown again once the second has passed.
        {0.375f, {false, true, true}},
    };
    m_pCategory->SetHitDisplayTime(1.0f);
    m_pCategory->SetBlinkTime(0.25f);
    for (const Case& c : aCases) {
        SCOPED_TRACE(c.fFrameTime);
        TEnemyActor* pEnemy = Spawn();
        TSceneBody* pBody = BodyOf(pEnemy);
        Frame(pEnemy, c.fFrameTime);
        EXPECT_TRUE(pBody->GetVisible()) << "a new enemy does not blink";
        pEnemy->SetCurHitTime(0.0f);
        for (size_t i = 0; i < c.aVisible.size(); ++i) {
            Frame(pEnemy, c.fFrameTime);
            EXPECT_EQ(c.aVisible[i], pBody->GetVisible()) << "frame " << i;
        }
        // Whatever the toggle was left at, the blink ends visible.
        pEnemy->SetVisibilityToggle(false);
        Frame(pEnemy, 1.0f);
        EXPECT_TRUE(pBody->GetVisible());
        EXPECT_EQ(0.0f, pEnemy->GetCurBlinkTime());
    }
}

TEST_F(EnemyActorTest, WithoutACategoryAnEnemyNeitherBlinksNorCountsAsOnThePlaneOrTooClose)
{
    TEnemyActor* pEnemy = Spawn();
    pEnemy->SetEnemyCategory(nullptr);
    pEnemy->SetCurHitTime(0.0f);
    BodyOf(pEnemy)->SetVisible(false);
    Frame(pEnemy, 0.125f);
    EXPECT_FALSE(BodyOf(pEnemy)->GetVisible());
    EXPECT_EQ(0.0f, pEnemy->GetCurHitTime());
    EXPECT_FALSE(pEnemy->IsOnGamePlane());
    EXPECT_FALSE(pEnemy->IsTooCloseTo(pEnemy));
}

// The plane stands at the origin looking along +z: the distance is measured along +z, positive
// behind the plane.
TEST_F(EnemyActorTest, AnEnemyIsOnThePlaneWithinTheActivationDistanceEitherSide)
{
    struct Case {
        RwV3d vPosition;
        float fDistance;
        bool bOnPlane;
    };
    const Case aCases[] = {
        {{0.0f, 0.0f, 0.0f}, 0.0f, true},
        {{0.3f, -0.2f, 0.0f}, 0.0f, true},      // beside the plane's origin, in its plane
        {{0.0f, 0.0f, -0.1f}, 0.1f, true},       // exactly the activation distance behind
        {{0.0f, 0.0f, 0.1f}, -0.1f, true},       // exactly the activation distance ahead
        {{0.0f, 0.0f, 0.125f}, -0.125f, false},  // farther ahead
        {{0.0f, 0.0f, -0.5f}, 0.5f, false},
    };
    for (const Case& c : aCases) {
        SCOPED_TRACE(c.vPosition.z);
        TEnemyActor* pEnemy = Spawn(c.vPosition);
        EXPECT_FLOAT_EQ(c.fDistance, pEnemy->GetDistanceToGamePlane());
        EXPECT_EQ(c.bOnPlane, pEnemy->IsOnGamePlane());
    }
}

TEST_F(EnemyActorTest, TheDistanceToThePlaneFollowsThePlanesPositionAndAxis)
{
    // The plane turned to look along +x, standing at x = 2.
    TMatrix turned;
    turned.right = {0.0f, 0.0f, -1.0f};
    turned.up = {0.0f, 1.0f, 0.0f};
    turned.at = {1.0f, 0.0f, 0.0f};
    turned.GetPos() = {2.0f, 0.0f, 0.0f};
    m_pPlane->ResetLocalTransform(&turned);
    // Enemies hang under the plane's node: 0.5 ahead along its at axis.
    TEnemyActor* pEnemy = Spawn({0.0f, 0.0f, 0.5f});
    EXPECT_FLOAT_EQ(-0.5f, pEnemy->GetDistanceToGamePlane());
}

TEST_F(EnemyActorTest, AnEnemyIsTooCloseAtOrBelowTheMinimumShootingDistance)
{
    // A distance whose square root comes out exact.
    m_pCategory->SetMinShootingDistanceToFighter(0.125f);
    TEnemyActor* pEnemy = Spawn();
    struct Case {
        float fX;
        bool bTooClose;
    };
    for (const Case& c : {Case{0.0f, true}, Case{0.125f, true}, Case{0.25f, false}}) {
        SCOPED_TRACE(c.fX);
        TEnemyActor* pTarget = Spawn({c.fX, 0.0f, 0.0f});
        EXPECT_FLOAT_EQ(c.fX, pEnemy->GetDistanceTo(pTarget));
        EXPECT_EQ(c.bTooClose, pEnemy->IsTooCloseTo(pTarget));
    }
}

TEST_F(EnemyActorTest, AHitTakesTheHittersImpactPlaysTheHitSoundAndStartsTheBlink)
{
    m_pCategory->SetHealth(1.0f);
    TEnemyActor* pEnemy = Spawn({0.0f, 0.0f, 0.25f});
    TEnemyActor* pHitter = Spawn();
    pHitter->SetImpact(0.25f);
    pEnemy->OnHit(pHitter);
    EXPECT_FLOAT_EQ(0.75f, pEnemy->GetHealth());
    EXPECT_EQ(0.0f, pEnemy->GetCurHitTime());
    EXPECT_FLOAT_EQ(0.25f, pEnemy->GetHitSoundSource()->GetPosition().z) << "the sound plays where the enemy is";
    EXPECT_EQ(0u, CountExplosions());

    TestSupport::ExpectAssertions expected;
    pEnemy->OnHit(nullptr);
    EXPECT_TRUE(expected.Saw("pActor != NULL")) << expected.Expressions();
}

// Fighter bullets hit every enemy they touch, rockets only the enemy they were aimed at; enemy
// bullets and everything else pass. The enemy pairs with everything but other enemies and the
// bullets that cannot hurt it.
TEST_F(EnemyActorTest, OnlyFighterBulletsAndTheRocketsAimedAtTheEnemyHitIt)
{
    m_pCategory->SetHealth(4.0f);
    TEnemyActor* pEnemy = Spawn();
    TEnemyActor* pOther = Spawn({0.5f, 0.0f, 0.0f});
    struct Case {
        const char* pWhat;
        TPhysicalActor* pHitter;
        float fHealthAfter;
        bool bPaired;
    };
    const Case aCases[] = {
        {"a fighter bullet", MakeBullet(true, 0.25f), 3.75f, true},
        {"an enemy bullet", MakeBullet(false, 0.25f), 4.0f, false},
        {"the rocket aimed at it", MakeRocket(pEnemy, 1.5f), 2.5f, true},
        {"a rocket aimed at another enemy", MakeRocket(pOther, 1.5f), 4.0f, true},
        {"a rocket that lost its target", MakeRocket(nullptr, 1.5f), 4.0f, true},
        {"another enemy", pOther, 4.0f, false},
    };
    for (const Case& c : aCases) {
        SCOPED_TRACE(c.pWhat);
        pEnemy->SetHealth(4.0f);
        pEnemy->SetCurHitTime(99999.0f);
        pEnemy->OnCollision(SphereOf(c.pHitter));
        EXPECT_FLOAT_EQ(c.fHealthAfter, pEnemy->GetHealth());
        EXPECT_EQ(c.fHealthAfter != 4.0f, pEnemy->GetCurHitTime() == 0.0f) << "a hit starts the blink";
        EXPECT_EQ(c.bPaired, pEnemy->CreateCollisionPair(SphereOf(c.pHitter)) != nullptr);
    }
    pEnemy->OnCollision(nullptr);
    EXPECT_EQ(4.0f, pEnemy->GetHealth());

    TestSupport::ExpectAssertions expected;
    pEnemy->OnCollision(Create<TSphereCollisionObject>());
    EXPECT_TRUE(expected.Saw("pOtherObserver != NULL")) << expected.Expressions();
}

// The test is at or below zero: a hit that leaves exactly nothing destroys the enemy.
TEST_F(EnemyActorTest, AHitThatUsesUpTheHealthExplodesTheEnemyOnceWhateverFollows)
{
    m_pCategory->SetHealth(0.5f);
    auto* pSpawner = Create<TRecordingPickupSpawner>();
    m_pArgs->in_pPickupSpawner = pSpawner;
    TEnemyActor* pEnemy = Spawn();
    EXPECT_EQ(pSpawner, pEnemy->GetPickupSpawner());
    TEnemyActor* pHitter = Spawn();
    pHitter->SetImpact(0.5f);
    TRawPtr<TEnemyActor> pWatch(pEnemy);
    // A new frame: explosions of earlier frames do not count.
    pHitter->EndFrame(0.0f);
    pEnemy->OnHit(pHitter);
    EXPECT_EQ(0.0f, pEnemy->GetHealth());
    EXPECT_EQ(1u, CountExplosions());
    EXPECT_EQ(1, pSpawner->m_nRequests) << "the spawner was asked for one drop";
    // A second bullet of the same frame, and the fighter's death blowing up every enemy.
    pEnemy->OnHit(pHitter);
    pEnemy->Explode();
    EXPECT_EQ(1u, CountExplosions());
    EXPECT_EQ(1, pSpawner->m_nRequests);
    EXPECT_EQ(0.0f, pEnemy->GetHealth()) << "a destroyed enemy takes no more hits";
    EXPECT_EQ(1, TEnemyActor::GetExplosionsThisFrame());
    TerminateGarbage();
    EXPECT_EQ(nullptr, pWatch.GetLivePtr()) << "gone at the garbage pass";
}

// Only a destroyed enemy asks for a pickup, and only one that has a spawner; the fighter's death
// blows enemies up without drops.
TEST_F(EnemyActorTest, ThePickupSpawnerIsAskedOnlyWhenAHitDestroysTheEnemy)
{
    auto* pSpawner = Create<TRecordingPickupSpawner>();
    m_pArgs->in_pPickupSpawner = pSpawner;
    m_pCategory->SetHealth(1.0f);
    TEnemyActor* pEnemy = Spawn();
    TEnemyActor* pHitter = Spawn();
    pHitter->SetImpact(0.5f);
    pEnemy->OnHit(pHitter);
    EXPECT_EQ(0, pSpawner->m_nRequests) << "still alive";
    Spawn()->Explode();
    EXPECT_EQ(0, pSpawner->m_nRequests) << "blown up without a hit";
    pEnemy->OnHit(pHitter);
    EXPECT_EQ(1, pSpawner->m_nRequests);

    m_pArgs->in_pPickupSpawner = nullptr;
    TEnemyActor* pWithout = Spawn();
    pWithout->OnHit(pHitter);
    pWithout->OnHit(pHitter);
    EXPECT_EQ(1, pSpawner->m_nRequests) << "an enemy without a spawner drops nothing";
}

// Only the first enemy explosion of a frame is heard, at a pitch of 0.75 + 2 x (r mod 100) / 100;
// any enemy's end of frame lets the next frame's first be heard.
TEST_F(EnemyActorTest, OnlyTheFirstEnemyExplosionOfAFrameIsHeard)
{
    TEnemyActor* pFirst = Spawn({0.0f, 0.5f, 0.0f});
    TEnemyActor* pSecond = Spawn();
    TEnemyActor* pLater = Spawn();
    TEnemyActor* pBystander = Spawn();
    for (TEnemyActor* pEnemy : {pFirst, pSecond, pLater})
        pEnemy->GetExplosionSoundSource()->SetPitch(1.0f);
    // A new frame: whatever exploded before is past.
    pBystander->EndFrame(0.0f);

    Platform::SeedRand(7);
    const int nDraw = Platform::Rand();
    Platform::SeedRand(7);
    pFirst->Explode();
    pSecond->Explode();
    EXPECT_EQ(2u, CountExplosions()) << "both explode";
    EXPECT_FLOAT_EQ(static_cast<float>(0.75 + 2.0 * ((nDraw % 100) / 100.0)),
                    pFirst->GetExplosionSoundSource()->GetPitch());
    EXPECT_FLOAT_EQ(0.5f, pFirst->GetExplosionSoundSource()->GetPosition().y);
    EXPECT_EQ(1.0f, pSecond->GetExplosionSoundSource()->GetPitch()) << "silent";
    EXPECT_EQ(2, TEnemyActor::GetExplosionsThisFrame());

    pBystander->EndFrame(0.0f);
    EXPECT_EQ(0, TEnemyActor::GetExplosionsThisFrame());
    pLater->Explode();
    const float fPitch = pLater->GetExplosionSoundSource()->GetPitch();
    EXPECT_GE(fPitch, 0.75f);
    EXPECT_LE(fPitch, 2.73f + 1e-6f);
    const float fSteps = (fPitch - 0.75f) / 0.02f;
    EXPECT_NEAR(std::round(fSteps), fSteps, 1e-3f) << "in steps of 0.02";
}

TEST_F(EnemyActorTest, AnExplodedEnemyLeavesWithItsPartsAtTheGarbagePass)
{
    TEnemyActor* pEnemy = Spawn();
    std::vector<uint32_t> aIds = {pEnemy->GetId()};
    for (TInstance* pPart : {m_pArgs->out_pBody, m_pArgs->out_pCollisionObject, m_pArgs->out_pShootingController,
                             m_pArgs->out_pExplosionSoundSource, m_pArgs->out_pHitSoundSource, m_pArgs->out_pStateMachine})
        aIds.push_back(pPart->GetId());
    pEnemy->Explode();
    EXPECT_NE(nullptr, TInstance::FindInstance(pEnemy->GetId())) << "usable until the garbage pass";
    TerminateGarbage();
    for (uint32_t nId : aIds)
        EXPECT_EQ(nullptr, TInstance::FindInstance(nId)) << IdText(nId);
    for (TActivity* pChild : ChildrenOf(m_pLevel))
        EXPECT_EQ(nullptr, Cast<TEnemyActor>(pChild)) << "the level runs it no more";
}

TEST_F(EnemyActorTest, PackagesCarryTheStateButNotTheComputedAnswers)
{
    TEnemyActor* pEnemy = Spawn();
    pEnemy->SetCurHitTime(0.5f);
    const std::string sWritten = WrittenProperties(pEnemy);
    EXPECT_EQ(std::string::npos, sWritten.find("DistanceToGamePlane"));
    EXPECT_EQ(std::string::npos, sWritten.find("IsOnGamePlane"));
    size_t nAt = sWritten.find("Impact=");
    ASSERT_NE(std::string::npos, nAt) << "the physical actor's part first";
    for (const char* pName : {"EnemyCategory", "ShootingController", "ExplosionSoundSource", "HitSoundSource",
                              "CurHitTime", "CurBlinkTime", "VisibilityToggle", "PickupSpawner"}) {
        SCOPED_TRACE(pName);
        const size_t nNext = sWritten.find(std::string(pName) + "=", nAt);
        ASSERT_NE(std::string::npos, nNext);
        nAt = nNext;
    }
    EXPECT_NE(std::string::npos, sWritten.find("CurHitTime=0.5"));
}

} // namespace
