// Physical actors: registering their collision objects with the running level's soup, setting
// them up each frame, the pairs they make, leaving the soup when they die, and their values.
#include "Game/Engine/ActorSystem/PhysicalActor.h"

#include "Game/Engine/Scene/SceneNode.h"
#include "Game/Main/Actors/GameLevel.h"
#include "Game/Main/Application/Application.h"
#include "Game/SolidSupport/CollisionSoup.h"
#include "Game/SolidSupport/SphereCollisionObject.h"
#include "Support/AssertionCapture.h"
#include "TAV/ActivityFramework/ActivityFixture.h"
#include "TAV/Core/Cast.h"
#include "TAV/Core/Garbage.h"
#include "TestPhysicalActor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using TestSupport::ArchiveNode;

class PhysicalActorTest : public ActivityTest {
protected:
    void SetUp() override
    {
        ActivityTest::SetUp();
        m_pApplication = Create<TApplication>();
        m_pApplication->Initialize(false);
        m_pSoup = Create<TCollisionSoup>();
        m_pLevel = Create<TGameLevel>();
        m_pLevel->SetCollisionSoup(m_pSoup);
        m_pApplication->SetCurLevel(m_pLevel);
    }

    // A named actor on a scene node at the position, with a sphere object of the radius unless
    // it is negative, initialised.
    TTestPhysicalActor* MakeActor(const char* pName, float fRadius, const RwV3d& vPosition = {0.0f, 0.0f, 0.0f})
    {
        auto* pNode = Create<TSceneNode>();
        pNode->Initialize(false);
        auto* pActor = CreateNamed<TTestPhysicalActor>(pName);
        pActor->SetSceneElement(pNode);
        MoveTo(pActor, vPosition);
        if (fRadius >= 0.0f) {
            auto* pSphere = Create<TSphereCollisionObject>();
            pSphere->SetRadius(fRadius);
            pSphere->Initialize(false);
            pActor->SetCollisionObject(pSphere);
        }
        pActor->Initialize(false);
        return pActor;
    }

    static void MoveTo(TActor* pActor, const RwV3d& vPosition)
    {
        TMatrix placed;
        placed.GetPos() = vPosition;
        pActor->SetLocalTransform(&placed);
    }

    // One frame of the level: the actors' begin, optional moves, update and end, then the soup.
    std::string Frame(const std::vector<TActor*>& aActors, const std::vector<std::pair<TActor*, RwV3d>>& aMoves = {})
    {
        for (TActor* pActor : aActors)
            pActor->BeginFrame(0.1f);
        for (const auto& [pActor, vPosition] : aMoves)
            MoveTo(pActor, vPosition);
        for (TActor* pActor : aActors)
            pActor->Update(0.1f);
        for (TActor* pActor : aActors)
            pActor->EndFrame(0.1f);
        TakeLog();
        m_pSoup->Update();
        return TakeLog();
    }

    TApplication* m_pApplication = nullptr;
    TCollisionSoup* m_pSoup = nullptr;
    TGameLevel* m_pLevel = nullptr;
};

TEST_F(PhysicalActorTest, EachNewObjectIsPairedWithTheRegisteredOnesAndHitsReachTheActors)
{
    TTestPhysicalActor* pA = MakeActor("A", 1.0f);
    EXPECT_EQ("", TakeLog());
    TTestPhysicalActor* pLone = MakeActor("Lone", -1.0f);
    TTestPhysicalActor* pB = MakeActor("B", 1.0f, {1.5f, 0.0f, 0.0f});
    EXPECT_EQ("B asked A", TakeLog()) << "the new object's observer decides, about each registered object";
    EXPECT_EQ(static_cast<ICollisionObserver*>(pA), pA->GetCollisionObject()->GetObserver());
    EXPECT_EQ(static_cast<ICollisionObserver*>(pA), Cast<ICollisionObserver>(pA));
    EXPECT_EQ(nullptr, pLone->GetCollisionObject());

    EXPECT_EQ("A hit B, B hit A", Frame({pA, pLone, pB}));
    EXPECT_FALSE(pA->GetCollisionObject()->GetIsSetupForSimulation()) << "delivered";
}

TEST_F(PhysicalActorTest, PairsTestTheShapesWhereTheyAreNotTheirSweeps)
{
    TTestPhysicalActor* pA = MakeActor("A", 1.0f);
    TTestPhysicalActor* pBullet = MakeActor("Bullet", 0.1f, {-10.0f, 0.0f, 0.0f});
    // It passes through A within one frame: only a swept test would see it.
    EXPECT_EQ("", Frame({pA, pBullet}, {{pBullet, {10.0f, 0.0f, 0.0f}}}));
    const RwV3d& vPrevious = pBullet->GetCollisionObject()->GetPreviousWorldTransform().pos;
    EXPECT_EQ(-10.0f, vPrevious.x) << "set up from the frame's begin";
    EXPECT_EQ("A hit Bullet, Bullet hit A", Frame({pA, pBullet}, {{pBullet, {0.5f, 0.0f, 0.0f}}}));
}

TEST_F(PhysicalActorTest, AnActorMadeDuringAnUpdateSweepsFromWhereItWasMade)
{
    // Made and updated without a begin of frame, as a spawn inside another actor's update is.
    TTestPhysicalActor* pSpawned = MakeActor("Spawned", 0.1f, {7.0f, 0.0f, 0.0f});
    pSpawned->UpdateSelf(0.02f);
    const TCollisionObject* pObject = pSpawned->GetCollisionObject();
    EXPECT_EQ(7.0f, pObject->GetPreviousWorldTransform().pos.x) << "not from the origin";
    EXPECT_EQ(7.0f, pObject->GetCurrentWorldTransform().pos.x);
}

TEST_F(PhysicalActorTest, ADisabledObjectIsNotSetUpAndItsPairsAreNotTested)
{
    TTestPhysicalActor* pA = MakeActor("A", 1.0f);
    TTestPhysicalActor* pB = MakeActor("B", 1.0f);
    pA->GetCollisionObject()->SetEnabled(false);
    EXPECT_EQ("", Frame({pA, pB}));
    EXPECT_FALSE(pA->GetCollisionObject()->GetIsSetupForSimulation());
    pA->GetCollisionObject()->SetEnabled(true);
    EXPECT_EQ("A hit B, B hit A", Frame({pA, pB}));
}

TEST_F(PhysicalActorTest, ADyingActorTakesItsObjectOutOfTheSoupAndToTheGarbage)
{
    TTestPhysicalActor* pA = MakeActor("A", 1.0f);
    TTestPhysicalActor* pB = MakeActor("B", 1.0f);
    TCollisionObject* pObjectOfB = pB->GetCollisionObject();
    TakeLog();
    pB->Destroy();
    EXPECT_EQ(nullptr, pObjectOfB->GetObserver());
    EXPECT_EQ(2, g_GarbageList.GetCount()) << "the object and the scene element";
    TDestroyLog destroyed;
    TerminateGarbage();
    EXPECT_EQ(2u, destroyed.m_aIds.size());

    // A is alone in the soup: a newcomer is asked about A only, and hits only A.
    TTestPhysicalActor* pC = MakeActor("C", 1.0f);
    EXPECT_EQ("C asked A", TakeLog());
    EXPECT_EQ("A hit C, C hit A", Frame({pA, pC}));

    // Without an object, nothing touches the soup or the garbage but the scene element.
    TTestPhysicalActor* pLone = MakeActor("Lone", -1.0f);
    pLone->Destroy();
    EXPECT_EQ(1, g_GarbageList.GetCount());
    EXPECT_EQ("A hit C, C hit A", Frame({pA, pC}));
}

// A saved object loaded back over its actor initialises the actor again.
TEST_F(PhysicalActorTest, AnActorInitialisedAgainKeepsItsOneRegistration)
{
    TTestPhysicalActor* pA = MakeActor("A", 1.0f);
    TTestPhysicalActor* pB = MakeActor("B", 1.0f);
    TakeLog();
    pB->Initialize(true);
    EXPECT_EQ("", TakeLog()) << "no pair asked for again";
    EXPECT_EQ(m_pSoup, pB->GetCollisionObject()->GetSoup());
    EXPECT_EQ("A hit B, B hit A", Frame({pA, pB})) << "each hit once";
}

TEST_F(PhysicalActorTest, WithoutARunningSoupNothingIsRegistered)
{
    m_pApplication->SetCurLevel(nullptr);
    TTestPhysicalActor* pA = MakeActor("A", 1.0f);
    TTestPhysicalActor* pB = MakeActor("B", 1.0f);
    EXPECT_EQ("", TakeLog());
    m_pApplication->SetCurLevel(m_pLevel);
    EXPECT_EQ("", Frame({pA, pB}));
    // A level whose soup died has none either.
    m_pSoup->Destroy();
    TTestPhysicalActor* pC = MakeActor("C", 1.0f);
    pC->Destroy();
    EXPECT_EQ("", TakeLog());
}

TEST_F(PhysicalActorTest, HealthAndImpactAreStoredAsGivenAndDefaultToOne)
{
    TTestPhysicalActor* pA = MakeActor("A", 1.0f);
    EXPECT_EQ(1.0f, pA->GetHealth());
    EXPECT_EQ(1.0f, pA->GetImpact());
    const std::string sWritten = WrittenProperties(pA);
    EXPECT_EQ("CollisionObject=" + PointerText(pA->GetCollisionObject()) + "\nHealth=1\nImpact=1\n",
              sWritten.substr(sWritten.find("CollisionObject=")));

    EXPECT_TRUE(ReadProperties(pA, {ArchiveNode::Value("Health", "-3.5")}).empty());
    EXPECT_EQ(-3.5f, pA->GetHealth());
    EXPECT_EQ(1.0f, pA->GetImpact());
    EXPECT_TRUE(ReadProperties(pA, {ArchiveNode::Value("Impact", "250")}).empty());
    EXPECT_EQ(250.0f, pA->GetImpact());
}

} // namespace
