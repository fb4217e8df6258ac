// The collision soup: which pairs it keeps, which it tests each frame, and in what order the
// observers hear of the hits, also while handlers register and remove objects.
#include "CollisionFixture.h"
#include "Game/SolidSupport/CollisionSoup.h"
#include "Support/AssertionCapture.h"
#include "TAV/Core/Garbage.h"

#include <gtest/gtest.h>

#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

class CollisionSoupTest : public CollisionFixture {
protected:
    void SetUp() override
    {
        CollisionFixture::SetUp();
        m_pSoup = Create<TCollisionSoup>();
    }

    // A unit sphere, registered with the soup, resting at the origin unless moved.
    TSphereCollisionObject* Registered(const std::string& sName, bool bAccept = true)
    {
        TSphereCollisionObject* pSphere = Sphere(sName, 1.0f);
        ObserverOf(pSphere).m_bAccept = bAccept;
        m_pSoup->AddObject(pSphere);
        return pSphere;
    }

    static TLevelCollisionInfo LevelHit(float fT)
    {
        TLevelCollisionInfo info;
        info.fT = fT;
        return info;
    }

    // Sets each object up at the origin and runs one update; answers what the observers heard.
    Lines Frame(const std::vector<TCollisionObject*>& aSetUp)
    {
        for (TCollisionObject* pObject : aSetUp)
            Rest(pObject, {0.0f, 0.0f, 0.0f});
        m_Log.aLines.clear();
        m_pSoup->Update();
        return m_Log.aLines;
    }

    TCollisionSoup* m_pSoup = nullptr;
};

TEST_F(CollisionSoupTest, NewObjectsObserverDecidesItsPairsAndHitsArriveInPairThenRegistrationOrder)
{
    TSphereCollisionObject* pA = Registered("A");
    TSphereCollisionObject* pB = Registered("B");
    TSphereCollisionObject* pC = Registered("C");
    EXPECT_EQ(Lines{}, ObserverOf(pA).m_aAsked);
    EXPECT_EQ(Lines{"A"}, ObserverOf(pB).m_aAsked);
    EXPECT_EQ((Lines{"A", "B"}), ObserverOf(pC).m_aAsked);

    EXPECT_EQ((Lines{"A hit B", "A hit C", "B hit A", "B hit C", "C hit A", "C hit B"}), Frame({pA, pB, pC}));
    EXPECT_FALSE(pA->GetIsSetupForSimulation());
    EXPECT_EQ(6u, Frame({pA, pB, pC}).size()) << "set up again, they are tested again";
    EXPECT_EQ(Lines{}, Frame({})) << "objects not set up are not tested";
}

// Only objects registered later can pair with one whose observer declines every pair; it is
// still delivered, so its level hits still arrive.
TEST_F(CollisionSoupTest, DecliningObserverLeavesPairingToLaterObjects)
{
    TSphereCollisionObject* pA = Registered("A");
    TSphereCollisionObject* pLoner = Registered("Loner", false);
    TSphereCollisionObject* pC = Registered("C");
    EXPECT_EQ(Lines{"A"}, ObserverOf(pLoner).m_aAsked);
    pLoner->StoreLevelCollision(LevelHit(0.5f));
    EXPECT_EQ((Lines{"A hit C", "Loner level 0.50", "Loner hit C", "C hit A", "C hit Loner"}), Frame({pA, pLoner, pC}));
}

TEST_F(CollisionSoupTest, PairWithADisabledOrNotSetUpSideIsSkippedAndKept)
{
    struct Case {
        const char* pName;
        bool bDisableA;
        bool bSetUpA;
        bool bSetUpB;
        bool bFlagLeftOnA; // a disabled object is not delivered, so keeps its flag
    };
    const Case cases[] = {
        {"A disabled after its set-up", true, true, true, true},
        {"A not set up", false, false, true, false},
        {"B not set up", false, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pName);
        TSphereCollisionObject* pA = Registered("A");
        TSphereCollisionObject* pB = Registered("B");
        std::vector<TCollisionObject*> aSetUp;
        if (c.bSetUpA)
            aSetUp.push_back(pA);
        if (c.bSetUpB)
            aSetUp.push_back(pB);
        for (TCollisionObject* pObject : aSetUp)
            Rest(pObject, {0.0f, 0.0f, 0.0f});
        pA->SetEnabled(!c.bDisableA);
        m_Log.aLines.clear();
        m_pSoup->Update();
        EXPECT_EQ(Lines{}, m_Log.aLines);
        EXPECT_EQ(c.bFlagLeftOnA, pA->GetIsSetupForSimulation());
        EXPECT_FALSE(pB->GetIsSetupForSimulation());

        pA->SetEnabled(true);
        EXPECT_EQ((Lines{"A hit B", "B hit A"}), Frame({pA, pB})) << "the pair was kept";
        m_pSoup->RemoveObject(pA);
        m_pSoup->RemoveObject(pB);
    }
}

TEST_F(CollisionSoupTest, RemovedObjectLeavesItsPairsAndIsAskedAgainWhenRegisteredAgain)
{
    TSphereCollisionObject* pA = Registered("A");
    TSphereCollisionObject* pB = Registered("B");
    TSphereCollisionObject* pC = Registered("C");
    m_pSoup->RemoveObject(pB);
    m_pSoup->RemoveObject(pB);
    m_pSoup->RemoveObject(Sphere("Never registered", 1.0f));
    pB->StoreLevelCollision(LevelHit(0.25f));
    EXPECT_EQ((Lines{"A hit C", "C hit A"}), Frame({pA, pB, pC})) << "B is neither tested nor delivered";

    m_pSoup->AddObject(pB);
    EXPECT_EQ((Lines{"A", "A", "C"}), ObserverOf(pB).m_aAsked);
    EXPECT_EQ((Lines{"A hit C", "A hit B", "C hit A", "C hit B", "B level 0.25", "B hit A", "B hit C"}),
              Frame({pA, pB, pC}));
}

// An enemy that dies in its OnCollision drops a pickup, which registers at once.
TEST_F(CollisionSoupTest, ObjectRegisteredDuringDeliveryIsDeliveredLaterInTheSamePass)
{
    TSphereCollisionObject* pEnemy = Registered("Enemy");
    TSphereCollisionObject* pBullet = Registered("Bullet");
    TSphereCollisionObject* pPickup = Sphere("Pickup", 1.0f);
    ObserverOf(pEnemy).m_fnOnCollision = [&](TCollisionObject*) {
        Rest(pPickup, {0.0f, 0.0f, 0.0f});
        pPickup->StoreLevelCollision(LevelHit(0.75f));
        m_pSoup->AddObject(pPickup);
    };
    EXPECT_EQ((Lines{"Enemy hit Bullet", "Bullet hit Enemy", "Pickup level 0.75"}), Frame({pEnemy, pBullet}));
    EXPECT_EQ((Lines{"Enemy", "Bullet"}), ObserverOf(pPickup).m_aAsked);
    EXPECT_FALSE(pPickup->GetIsSetupForSimulation());

    ObserverOf(pEnemy).m_fnOnCollision = nullptr;
    EXPECT_EQ((Lines{"Enemy hit Bullet", "Enemy hit Pickup", "Bullet hit Enemy", "Bullet hit Pickup", "Pickup hit Enemy",
                     "Pickup hit Bullet"}),
              Frame({pEnemy, pBullet, pPickup}))
        << "its pairs are tested from the next update on";
}

// An object destroyed by a handler leaves the soup at once: no partner hears of it afterwards.
TEST_F(CollisionSoupTest, ObjectRemovedDuringDeliveryIsNoLongerAnybodysHit)
{
    TSphereCollisionObject* pA = Registered("A");
    TSphereCollisionObject* pB = Registered("B");
    TSphereCollisionObject* pC = Registered("C");
    ObserverOf(pA).m_fnOnCollision = [&](TCollisionObject* pOther) {
        if (pOther == pB)
            m_pSoup->RemoveObject(pC);
    };
    EXPECT_EQ((Lines{"A hit B", "B hit A"}), Frame({pA, pB, pC}))
        << "C had touched A and B, and is delivered to neither";

    // An object that leaves during its own delivery hears nothing more, nor does its partner.
    ObserverOf(pA).m_fnOnCollision = [&](TCollisionObject*) { m_pSoup->RemoveObject(pA); };
    EXPECT_EQ(Lines{"A hit B"}, Frame({pA, pB}));
    EXPECT_EQ(Lines{}, Frame({pA, pB}));
}

TEST_F(CollisionSoupTest, LevelHitComesFirstAndOneStoredByItsHandlerWaitsForTheNextUpdate)
{
    TSphereCollisionObject* pA = Registered("A");
    TSphereCollisionObject* pB = Registered("B");
    TSphereCollisionObject* pC = Registered("C");
    pB->StoreLevelCollision(LevelHit(0.1f));
    pB->StoreLevelCollision(LevelHit(0.2f));
    bool bStoreAgain = true;
    ObserverOf(pB).m_fnOnLevelCollision = [&] {
        if (bStoreAgain)
            pB->StoreLevelCollision(LevelHit(0.3f));
        bStoreAgain = false;
    };
    const Lines aFirst = Frame({pA, pB, pC});
    EXPECT_EQ((Lines{"B level 0.20", "B hit A", "B hit C"}), Lines(aFirst.begin() + 2, aFirst.begin() + 5));
    EXPECT_FALSE(pB->GetIsSetupForSimulation());
    EXPECT_EQ(Lines{"B level 0.30"}, Frame({}));
    EXPECT_EQ(Lines{}, Frame({}));
}

// Pairs whose objects are far apart at both ends of the frame still meet where the shapes of the
// frame do: the soup passes over no pair that touches.
TEST_F(CollisionSoupTest, PairsThatTouchOnlyThroughMarginsOrMovementAreTested)
{
    struct Case {
        const char* pName;
        bool bSwept;
        RwV3d vFrom;
        RwV3d vTo;
        bool bHit;
    };
    constexpr float fMargins = 2.0f * TCollisionObject::MARGIN;
    const Case cases[] = {
        {"resting within the margins", false, {2.0f + 0.5f * fMargins, 0.0f, 0.0f}, {2.0f + 0.5f * fMargins, 0.0f, 0.0f}, true},
        {"resting beyond the margins", false, {2.0f + 2.0f * fMargins, 0.0f, 0.0f}, {2.0f + 2.0f * fMargins, 0.0f, 0.0f}, false},
        {"flying through, swept", true, {-40.0f, 0.0f, 0.0f}, {40.0f, 0.0f, 0.0f}, true},
        {"flying through, where it is now", false, {-40.0f, 0.0f, 0.0f}, {40.0f, 0.0f, 0.0f}, false},
        {"flying past, swept", true, {-40.0f, 2.5f, 0.0f}, {40.0f, 2.5f, 0.0f}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pName);
        TSphereCollisionObject* pResting = Registered("Resting");
        TSphereCollisionObject* pMoving = Sphere("Moving", 1.0f);
        ObserverOf(pMoving).m_bSwept = c.bSwept;
        m_pSoup->AddObject(pMoving);
        Rest(pResting, {0.0f, 0.0f, 0.0f});
        Move(pMoving, c.vFrom, c.vTo);
        m_Log.aLines.clear();
        m_pSoup->Update();
        const Lines aHits = c.bHit ? Lines{"Resting hit Moving", "Moving hit Resting"} : Lines{};
        EXPECT_EQ(aHits, m_Log.aLines);
        m_pSoup->RemoveObject(pResting);
        m_pSoup->RemoveObject(pMoving);
    }
}

// Random crowds of spheres, turned boxes and triangles, resting or flying, some pairs swept, some
// objects declining pairs, disabled or not set up: each frame the soup's hits, in their order,
// are those of testing every pair in the order they were made. The crowd is packed tight for the
// first frames of a scene, where the boxes overlap more often than there are pairs, and spreads
// out for the rest, long enough for the soup to come back from the crowded way of finding them;
// in half the scenes few objects accept pairs, so that the packed boxes outnumber the pairs.
TEST_F(CollisionSoupTest, HitsAndTheirOrderAreThoseOfTestingEveryPair)
{
    std::mt19937 random(53);
    auto uniform = [&random](float fLow, float fHigh) { return std::uniform_real_distribution<float>(fLow, fHigh)(random); };
    auto chance = [&uniform](float fShare) { return uniform(0.0f, 1.0f) < fShare; };
    constexpr float ACCEPT_SHARES[] = {0.85f, 0.85f, 0.25f, 0.25f};
    constexpr int OBJECTS = 80;
    constexpr int FRAMES = 16;
    constexpr int CROWDED_FRAMES = 3;
    constexpr float ARENA = 12.0f;
    constexpr float CROWDED_ARENA = 0.5f;
    size_t nHits = 0;
    size_t nPairs = 0;
    for (int nScene = 0; nScene < std::ssize(ACCEPT_SHARES); ++nScene) {
        SCOPED_TRACE("scene " + std::to_string(nScene));
        std::vector<TCollisionObject*> aObjects;
        std::vector<TCollisionPair> aReferencePairs;
        for (int i = 0; i < OBJECTS; ++i) {
            const std::string sName = std::to_string(nScene) + "." + std::to_string(i);
            TCollisionObject* pObject = nullptr;
            switch (i % 3) {
            case 0: pObject = Sphere(sName, uniform(0.1f, 1.5f)); break;
            case 1: pObject = Box(sName, uniform(0.1f, 3.0f), uniform(0.1f, 3.0f), uniform(0.1f, 3.0f)); break;
            default: {
                TTriangleCollisionObject* pTriangle = Triangle(sName);
                for (int nCorner = 0; nCorner < 3; ++nCorner)
                    *pTriangle->GetVertex(nCorner) = {uniform(-1.5f, 1.5f), uniform(-1.5f, 1.5f), uniform(-1.5f, 1.5f)};
                pObject = pTriangle;
            }
            }
            RecordingObserver& observer = ObserverOf(pObject);
            observer.m_bAccept = chance(ACCEPT_SHARES[nScene]);
            observer.m_bSwept = chance(0.5f);
            m_pSoup->AddObject(pObject);
            for (TCollisionObject* pEarlier : aObjects) {
                if (observer.m_bAccept) {
                    TCollisionPair& pair = aReferencePairs.emplace_back(pEarlier, pObject);
                    pair.bSwept1 = pair.bSwept2 = observer.m_bSwept;
                }
            }
            aObjects.push_back(pObject);
        }
        nPairs += aReferencePairs.size();

        struct Plan {
            TMatrix previous;
            TMatrix current;
            bool bEnabled;
            bool bSetUp;
        };
        for (int nFrame = 0; nFrame < FRAMES; ++nFrame) {
            SCOPED_TRACE("frame " + std::to_string(nFrame));
            std::vector<Plan> aPlans;
            const float fArena = nFrame < CROWDED_FRAMES ? CROWDED_ARENA : ARENA;
            for (size_t i = 0; i < aObjects.size(); ++i) {
                const RwV3d vFrom{uniform(-fArena, fArena), uniform(-fArena, fArena), uniform(-fArena, fArena)};
                // Every third object flies far in the frame.
                const float fStep = i % 3 == 0 ? 8.0f : 0.5f;
                const RwV3d vTo{vFrom.x + uniform(-fStep, fStep), vFrom.y + uniform(-fStep, fStep), vFrom.z + uniform(-fStep, fStep)};
                const TMatrix rotation = TurnAboutZ(uniform(-180.0f, 180.0f));
                aPlans.push_back({Pose(vFrom, rotation), Pose(vTo, rotation), chance(0.9f), chance(0.9f)});
            }
            auto prepare = [&] {
                for (size_t i = 0; i < aObjects.size(); ++i) {
                    aObjects[i]->SetEnabled(aPlans[i].bEnabled);
                    aObjects[i]->SetIsSetupForSimulation(false);
                    if (aPlans[i].bEnabled && aPlans[i].bSetUp)
                        aObjects[i]->SetupForSimulation(aPlans[i].previous, aPlans[i].current);
                }
                m_Log.aLines.clear();
            };

            prepare();
            for (TCollisionPair& pair : aReferencePairs) {
                if (pair.pObject1->GetEnabled() && pair.pObject2->GetEnabled() &&
                    pair.pObject1->GetIsSetupForSimulation() && pair.pObject2->GetIsSetupForSimulation())
                    TCollisionObject::TestPair(pair);
            }
            for (TCollisionObject* pObject : aObjects) {
                if (pObject->GetEnabled())
                    pObject->DeliverHits();
            }
            const Lines aExpected = m_Log.aLines;
            if (nFrame >= CROWDED_FRAMES)
                nHits += aExpected.size();

            prepare();
            m_pSoup->Update();
            ASSERT_EQ(aExpected, m_Log.aLines);
        }
        for (TCollisionObject* pObject : aObjects)
            m_pSoup->RemoveObject(pObject);
    }
    // Spread out, crowded enough that many pairs touch, sparse enough that most do not.
    EXPECT_GT(nHits, 200u);
    EXPECT_LT(nHits, nPairs * (FRAMES - CROWDED_FRAMES) / 5);
}

TEST_F(CollisionSoupTest, RegistrationMistakesAreReported)
{
    TestSupport::ExpectAssertions expect;
    m_pSoup->AddObject(nullptr);
    m_pSoup->RemoveObject(nullptr);
    EXPECT_EQ("pObject != NULL; pObject != NULL", expect.Expressions());

    // Registered twice, with pair records or without (the first object has none).
    const char* const pTwice = "pObject->m_pSoup == NULL";
    TSphereCollisionObject* pA = Registered("A");
    m_pSoup->AddObject(pA);
    EXPECT_EQ(3u, expect.Count()) << expect.Expressions();
    EXPECT_EQ(pTwice, expect.Captured().back().sExpression);
    TSphereCollisionObject* pB = Registered("B");
    m_pSoup->AddObject(pB);
    EXPECT_EQ(4u, expect.Count()) << expect.Expressions();
    EXPECT_EQ(pTwice, expect.Captured().back().sExpression);
    EXPECT_EQ((Lines{"A"}), ObserverOf(pB).m_aAsked) << "B was asked about A once, and never about itself";

    TSphereCollisionObject* pBlind = Create<TSphereCollisionObject>();
    pBlind->Initialize(false);
    m_pSoup->AddObject(pBlind);
    ASSERT_TRUE(expect.Saw("pIObserver != NULL"));
    EXPECT_EQ("Collision observer must be set before registering collision object!", expect.Captured().back().sMessage);
    EXPECT_EQ((Lines{"A hit B", "B hit A"}), Frame({pA, pB})) << "nothing was registered twice";

    // Alone in a soup, an object without an observer passes registration and fails delivery.
    TCollisionSoup* pEmpty = Create<TCollisionSoup>();
    pEmpty->AddObject(pBlind);
    pEmpty->Update();
    EXPECT_TRUE(expect.Saw("m_pObserver != NULL"));
}

// A package that is replaced destroys its classes in priority order, the collision objects before
// the actors that would take them out of the soup, and may leave the soup itself to another
// package, or take it first.
TEST_F(CollisionSoupTest, ObjectsAndSoupsDieInEitherOrderWithoutLeavingTheOtherADeadPointer)
{
    TSphereCollisionObject* pA = Registered("A");
    TSphereCollisionObject* pGone = Registered("Gone");
    TSphereCollisionObject* pC = Registered("C");
    Rest(pGone, {0.0f, 0.0f, 0.0f});
    MarkAsGarbage(pGone);
    TerminateGarbage();
    EXPECT_EQ((Lines{"A hit C", "C hit A"}), Frame({pA, pC}));
    TSphereCollisionObject* pD = Registered("D");
    EXPECT_EQ((Lines{"A", "C"}), ObserverOf(pD).m_aAsked) << "the dead object was asked about";

    TCollisionSoup* pOtherSoup = Create<TCollisionSoup>();
    TSphereCollisionObject* pE = Sphere("E", 1.0f);
    pOtherSoup->AddObject(pE);
    MarkAsGarbage(pOtherSoup);
    TerminateGarbage();
    m_pSoup->AddObject(pE);
    EXPECT_EQ((Lines{"A", "C", "D"}), ObserverOf(pE).m_aAsked) << "E is free to join another soup";
    MarkAsGarbage(pE);
    TerminateGarbage();
    EXPECT_EQ((Lines{"A hit C", "A hit D", "C hit A", "C hit D", "D hit A", "D hit C"}), Frame({pA, pC, pD}));
}

} // namespace
