// Rockets: their launch from the fighter turned by the fan angle, the side of the target, the
// curve that ends on the target, the nose that turns with the velocity, the flight time, the hit
// on their own target only, and a target that dies in flight.
#include "Game/Main/Actors/RocketActor.h"

#include "Support/AssertionCapture.h"
#include "Support/MatrixExpectations.h"
#include "TAV/Core/Garbage.h"
#include "WeaponsFixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using TestSupport::ExpectVectorNear;

constexpr float FLIGHT_TIME = 1.3f;

class RocketActorTest : public WeaponsTest {
protected:
    // A rocket as the fighter's input controller launches it: under the scene root at the
    // fighter's world transform, following the level, skipped in its first frame.
    TRocketActor* Launch(TActor* pTarget, float fAngle = 0.0f)
    {
        auto* pNode = Create<TSceneNode>();
        pNode->SetRoot(m_pRoot);
        pNode->SetParent(m_pRoot);
        pNode->Initialize(false);
        auto* pSphere = Create<TSphereCollisionObject>();
        pSphere->SetRadius(0.01f);
        pSphere->Initialize(false);
        auto* pRocket = Create<TRocketActor>();
        pRocket->SetSceneElement(pNode);
        pRocket->SetCollisionObject(pSphere);
        pRocket->SetParentActivity(m_pGameLevel);
        pRocket->ResetLocalTransform(m_pFighter->GetWorldTransform());
        pRocket->SetDontUpdateThisFrame(true);
        pRocket->SetTarget(pTarget);
        pRocket->SetEmitter(m_pFighter);
        pRocket->SetTimeToTarget(FLIGHT_TIME);
        pRocket->SetImpact(15.0f);
        pRocket->SetInitialAngle(fAngle);
        pRocket->Initialize(false);
        return pRocket;
    }

    static TVector3 PositionOf(TActor* pActor) { return pActor->GetWorldTransform()->pos; }

    // Frames of the rocket as the level runs them, the garbage emptied after each; answers how
    // many frames the rocket lived through.
    int FlyUntilGone(TRocketActor* pRocket, float fFrameTime, int nMaxFrames)
    {
        TRawPtr<TRocketActor> pWatched(pRocket);
        int nFrames = 0;
        while (pWatched.GetLivePtr() != nullptr && nFrames < nMaxFrames) {
            LevelFrame({pRocket}, fFrameTime);
            ++nFrames;
            const bool bOver = pRocket->GetCurTime() >= pRocket->GetTimeToTarget();
            TerminateGarbage();
            EXPECT_EQ(bOver, pWatched.GetLivePtr() == nullptr) << "frame " << nFrames;
        }
        return nFrames;
    }
};

// The side factor: 0 straight ahead, 1 straight behind, signed by the fighter's right vector.
TEST_F(RocketActorTest, TheSideFactorSaysWhereTheTargetLies)
{
    struct Case {
        const char* pWhere;
        RwV3d vTarget;
        float fSide;
    };
    const Case aCases[] = {
        {"ahead", {0.0f, 0.0f, 1.0f}, 0.0f},
        {"behind", {0.0f, 0.0f, -1.0f}, 1.0f},
        {"against the right vector", {-1.0f, 0.0f, 0.0f}, -0.5f},
        {"along the right vector", {1.0f, 0.0f, 0.0f}, 0.5f},
        {"on the fighter", {0.0f, 0.0f, 0.0f}, 0.5f},
    };
    for (const Case& c : aCases) {
        SCOPED_TRACE(c.pWhere);
        TRocketActor* pRocket = Launch(MakeEnemy(c.vTarget));
        EXPECT_FLOAT_EQ(c.fSide, pRocket->GetSideMovement());
    }
}

// The launch frame: at angle 0 the rocket starts exactly at the fighter; a fan angle turns its
// start point and direction about the fighter's up axis through the plane's origin.
TEST_F(RocketActorTest, TheFanAngleTurnsTheStartAboutThePlanesOrigin)
{
    MoveTo(m_pFighter, {0.1f, 0.0f, 0.0f});
    TEnemyActor* pEnemy = MakeEnemy({0.0f, 0.0f, 1.0f});
    TRocketActor* pStraight = Launch(pEnemy);
    ExpectVectorNear({0.1f, 0.0f, 0.0f}, pStraight->UpdatePosition());
    ExpectVectorNear({0.1f, 0.0f, 0.0f}, pStraight->GetInitialEmitterLTransform().pos);

    const TMatrix& mLeft = Launch(pEnemy, -90.0f)->GetInitialEmitterLTransform();
    const TMatrix& mRight = Launch(pEnemy, 90.0f)->GetInitialEmitterLTransform();
    for (const TMatrix* pTurned : {&mLeft, &mRight}) {
        EXPECT_NEAR(0.1f, pTurned->GetPos().Length(), 1e-6f);
        EXPECT_NEAR(0.0f, pTurned->pos.x, 1e-6f) << "a quarter turn";
        EXPECT_NEAR(0.0f, pTurned->pos.y, 1e-6f);
        EXPECT_NEAR(0.0f, pTurned->at.z, 1e-6f) << "the direction turned with it";
        EXPECT_NEAR(1.0f, std::fabs(pTurned->at.x), 1e-6f);
    }
    ExpectVectorNear(mLeft.pos, mRight.GetPos() * -1.0f, 1e-6f);
}

// The curve leaves the fighter and ends exactly on the target; the game plane carries the free
// flight along.
TEST_F(RocketActorTest, TheCurveStartsAtTheFighterAndEndsOnTheTarget)
{
    TEnemyActor* pEnemy = MakeEnemy({0.3f, 0.1f, 2.0f});
    TRocketActor* pRocket = Launch(pEnemy);
    pRocket->SetCurTime(0.0f);
    ExpectVectorNear({0.0f, 0.0f, 0.0f}, pRocket->UpdatePosition());
    pRocket->SetCurTime(FLIGHT_TIME);
    ExpectVectorNear(PositionOf(pEnemy), pRocket->UpdatePosition());

    // Halfway, the plane's move carries the rocket by the part of the curve not yet pulled in.
    pRocket->SetCurTime(FLIGHT_TIME / 2.0f);
    const TVector3 vBefore = pRocket->UpdatePosition();
    TMatrix mPlane;
    mPlane.GetPos() = {0.0f, 0.0f, 1.0f};
    m_pGamePlane->SetLocalTransform(&mPlane);
    // The enemy hangs under the plane too and moved along.
    ExpectVectorNear({vBefore.x, vBefore.y, vBefore.z + 1.0f}, pRocket->UpdatePosition());
}

// The rocket lives through the frames whose time is below its flight time and is gone in the
// frame that reaches it; on its way it closes in on the target.
TEST_F(RocketActorTest, TheRocketFliesForItsFlightTimeAndIsGone)
{
    TEnemyActor* pEnemy = MakeEnemy({0.2f, 0.0f, 2.0f});
    TRocketActor* pRocket = Launch(pEnemy);
    EXPECT_TRUE(pRocket->GetDontUpdateThisFrame()) << "skipped in the frame it was made";
    pRocket->EndFrame(0.0f);

    const int nFrames = FlyUntilGone(pRocket, 0.05f, 100);
    EXPECT_GE(nFrames, 26);
    EXPECT_LE(nFrames, 27);
}

// Its own target's touch ends the rocket; another enemy's leaves it flying. It pairs with enemies
// only.
TEST_F(RocketActorTest, OnlyItsOwnTargetStopsTheRocket)
{
    TEnemyActor* pTarget = MakeEnemy({0.0f, 0.0f, 1.0f});
    TEnemyActor* pOther = MakeEnemy({0.0f, 0.0f, 0.5f});
    TRocketActor* pRocket = Launch(pTarget);
    EXPECT_NE(nullptr, pRocket->CreateCollisionPair(pOther->GetCollisionObject()));
    EXPECT_EQ(nullptr, pRocket->CreateCollisionPair(m_pFighter->GetCollisionObject()));

    TRawPtr<TRocketActor> pWatched(pRocket);
    pRocket->OnCollision(pOther->GetCollisionObject());
    pRocket->OnCollision(nullptr);
    TerminateGarbage();
    ASSERT_EQ(pRocket, pWatched.GetLivePtr());
    pRocket->OnCollision(pTarget->GetCollisionObject());
    TerminateGarbage();
    EXPECT_EQ(nullptr, pWatched.GetLivePtr());
}

// A target that dies in flight: the rocket lets it go, flies on to where it was last seen and
// ends with its flight time.
TEST_F(RocketActorTest, ARocketWhoseTargetDiesFliesOnAndEnds)
{
    TEnemyActor* pEnemy = MakeEnemy({0.2f, 0.0f, 2.0f});
    TRocketActor* pRocket = Launch(pEnemy);
    pRocket->EndFrame(0.0f);
    LevelFrame({pRocket}, 0.1f);
    const TVector3 vLastSeen = PositionOf(pEnemy);
    pEnemy->Destroy();
    EXPECT_EQ(nullptr, pRocket->GetTarget());
    ASSERT_EQ(1u, pRocket->GetDependencyList().size()) << "the target is no longer updated first";
    EXPECT_EQ(m_pGamePlane, pRocket->GetDependencyList()[0].GetLivePtr());

    const TVector3 vBefore = PositionOf(pRocket);
    LevelFrame({pRocket}, 0.1f);
    EXPECT_NE(vBefore.z, PositionOf(pRocket).z) << "it flies on";
    pRocket->SetCurTime(FLIGHT_TIME - 0.1f - 1e-4f);
    LevelFrame({pRocket}, 0.1f - 1e-3f);
    ExpectVectorNear(vLastSeen, PositionOf(pRocket), 1e-2f);
    EXPECT_EQ(1, FlyUntilGone(pRocket, 0.1f, 10));
}

// The nose turns with the velocity seen in the flow's frame: 25 degrees at 0.15 with the
// defaults, the full 50 from 0.3 on; sideways velocity yaws, vertical velocity pitches.
TEST_F(RocketActorTest, TheNoseTurnsWithTheVelocityInTheFlowFrame)
{
    TRocketActor* pRocket = Launch(MakeEnemy({0.0f, 0.0f, 1.0f}));
    struct Case {
        const char* pVelocity;
        float fYawDegrees;
        float fPitchDegrees;
    };
    const Case aCases[] = {
        {"0  0  0", 0.0f, 0.0f},       {"0.15  0  0", 25.0f, 0.0f}, {"0.3  0  0", 50.0f, 0.0f},
        {"-0.9  0  0", -50.0f, 0.0f},  {"0  0.15  0", 0.0f, 25.0f}, {"0  -0.45  0.2", 0.0f, -50.0f},
    };
    for (const Case& c : aCases) {
        SCOPED_TRACE(c.pVelocity);
        const std::vector<std::string> aErrors =
            ReadProperties(pRocket, {TestSupport::ArchiveNode::Value("WorldVelocity", c.pVelocity)});
        ASSERT_TRUE(aErrors.empty()) << aErrors[0];
        TMatrix mRocket;
        pRocket->UpdateOrientation(mRocket, {1.0f, 2.0f, 3.0f});
        ExpectVectorNear({1.0f, 2.0f, 3.0f}, mRocket.pos);
        const float fYaw = std::atan2(mRocket.at.x, std::hypot(mRocket.at.z, mRocket.at.y)) * 180.0f / 3.1415927f;
        const float fPitch = std::atan2(mRocket.at.y, mRocket.at.z) * 180.0f / 3.1415927f;
        EXPECT_NEAR(std::fabs(c.fYawDegrees), std::fabs(fYaw), 1e-3f);
        EXPECT_NEAR(std::fabs(c.fPitchDegrees), std::fabs(fPitch), 1e-3f);
        EXPECT_NEAR(1.0f, mRocket.GetAt().Length(), 1e-5f);
    }
}

// Start plays the sound where the rocket is; no sound is no error.
TEST_F(RocketActorTest, TheLaunchPlaysTheSoundAtTheRocket)
{
    TEnemyActor* pEnemy = MakeEnemy({0.0f, 0.0f, 1.0f});
    TRocketActor* pSilent = Launch(pEnemy);
    EXPECT_EQ(nullptr, pSilent->GetSoundSource());

    TSoundSource* pSound = MakeSilentSound();
    MoveTo(m_pFighter, {0.05f, 0.0f, 0.0f});
    TestSupport::ExpectAssertions expected;
    auto* pRocket = Create<TRocketActor>();
    auto* pNode = Create<TSceneNode>();
    pNode->SetRoot(m_pRoot);
    pNode->SetParent(m_pRoot);
    pNode->Initialize(false);
    pRocket->SetSceneElement(pNode);
    pRocket->ResetLocalTransform(m_pFighter->GetWorldTransform());
    pRocket->SetTarget(pEnemy);
    pRocket->SetEmitter(m_pFighter);
    pRocket->SetSoundSource(pSound);
    pRocket->Initialize(false);
    EXPECT_EQ("pSample != NULL", expected.Expressions()) << "played";
    EXPECT_FLOAT_EQ(0.05f, pSound->GetPosition().x);
}

} // namespace
