// The local and world spawners: only the game plane's marker counts, the switches reach the
// world enemy as often as their triggers fire, the world spawner walks its paths from a reset
// and reports when it runs out of them, and what each spawner does to its enemy's place.
#include "Game/Main/Actors/WorldSpawner.h"

#include "Game/Main/Actors/FighterActor.h"
#include "Game/Main/Actors/LocalSpawner.h"
#include "Game/Main/Actors/RelativeSplineAnimationAsset.h"
#include "Game/Main/Application/ApplicationIds.h"
#include "Game/Main/SceneElements/FlowMarker.h"
#include "Game/Main/SceneElements/FlowSplineTrigger.h"
#include "Game/Main/SceneElements/TriggerHandlerData.h"
#include "Support/AssertionCapture.h"
#include "Support/DebugOutputCapture.h"
#include "Support/MatrixExpectations.h"
#include "Support/UnsetRequired.h"
#include "WorldEnemyFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <vector>

namespace {

constexpr char STEP_PATH[] = "animation 0 1\n"
                             "key 0  0 0 0  0 0 0\n"
                             "key 1  0 0 1  0 0 0\n";

class WorldSpawnerTest : public WorldEnemyTest {
protected:
    void SetUp() override
    {
        WorldEnemyTest::SetUp();
        const RwMatrix mTurtle = TestSupport::MakeMatrix({1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, 0});
        m_GamePlane.m_pFlowMarker = MakeMarker("GamePlaneFlowMarker", mTurtle);
        // The name id that the packages give the game plane's marker.
        m_GamePlane.m_pFlowMarker->SetId(ID_GamePlaneFlowMarker);
        m_Other.m_pFlowMarker = MakeMarker("OtherFlowMarker", mTurtle);
        m_pEnemy = MakeWorldEnemy();
    }
    // A spawner of the class on a node below the scene root, switching the fixture's enemy,
    // initialised with the paths given.
    template <class TSpawner>
    TSpawner* MakeSpawner(std::vector<TRelativeSplineAnimationAsset*> aPaths = {})
    {
        auto* pSpawner = Create<TSpawner>();
        pSpawner->SetRoot(m_pRoot);
        pSpawner->SetParent(m_pRoot);
        pSpawner->SetWorldEnemyActor(m_pEnemy);
        if constexpr (std::is_same_v<TSpawner, TWorldSpawner>)
            pSpawner->GetRelativeSplineAnimationList().assign(aPaths.begin(), aPaths.end());
        pSpawner->Initialize(false);
        return pSpawner;
    }
    std::vector<TRelativeSplineAnimationAsset*> MakePaths(int nCount)
    {
        std::vector<TRelativeSplineAnimationAsset*> aPaths;
        const std::string sPath = WritePath("Step", STEP_PATH);
        for (int i = 0; i < nCount; ++i)
            aPaths.push_back(MakeAsset(sPath));
        return aPaths;
    }

    TTriggerHandlerData m_GamePlane{};
    TTriggerHandlerData m_Other{};
    TTestWorldEnemy* m_pEnemy = nullptr;
};

// Every handler checks its record and acts for the game plane's marker only: another marker
// passing the trigger switches nothing and selects no path.
TEST_F(WorldSpawnerTest, OnlyTheGamePlanesMarkerSwitchesAnything)
{
    const std::vector<TRelativeSplineAnimationAsset*> aPaths = MakePaths(2);
    auto* pSpawner = MakeSpawner<TWorldSpawner>(aPaths);
    m_pEnemy->SetRelativeSplineAnimationAsset(aPaths[1]);
    using FHandler = void (TWorldSpawner::*)(TTriggerHandlerData*);
    const FHandler aHandlers[] = {&TWorldSpawner::OnActivate, &TWorldSpawner::OnDeactivate, &TWorldSpawner::OnReset,
                                  &TWorldSpawner::OnStartNext};
    for (FHandler fnHandler : aHandlers)
        (pSpawner->*fnHandler)(&m_Other);
    EXPECT_EQ(0, m_pEnemy->m_nActivations);
    EXPECT_EQ(0, m_pEnemy->m_nDeactivations);
    EXPECT_EQ(0u, pSpawner->GetAnimationSelect());
    EXPECT_EQ(aPaths[1], m_pEnemy->GetRelativeSplineAnimationAsset());

    TTriggerHandlerData noMarker{};
    struct Case {
        TTriggerHandlerData* pData;
        const char* pExpression;
    };
    for (const Case& c : {Case{nullptr, "pTriggerHandlerData != NULL"},
                          Case{&noMarker, "pTriggerHandlerData -> m_pFlowMarker != NULL"}}) {
        SCOPED_TRACE(c.pExpression);
        for (FHandler fnHandler : aHandlers) {
            TestSupport::ExpectAssertions expected;
            (pSpawner->*fnHandler)(c.pData);
            EXPECT_EQ(1u, expected.Count()) << expected.Expressions();
            EXPECT_TRUE(expected.Saw(c.pExpression)) << expected.Expressions();
        }
    }
    EXPECT_EQ(0, m_pEnemy->m_nActivations + m_pEnemy->m_nDeactivations);
    EXPECT_EQ(0u, pSpawner->GetAnimationSelect());
}

// Each trigger passed is one call: the enemy decides what a second activation means. The
// handlers are reached through the triggers' events, as the level data binds them.
TEST_F(WorldSpawnerTest, EachTriggerPassedSwitchesTheEnemyOnceThroughItsEvent)
{
    auto* pSpawner = MakeSpawner<TLocalSpawner>();
    auto* pOn = Create<TFlowSplineTrigger>();
    auto* pOff = Create<TFlowSplineTrigger>();
    pSpawner->m_OnActivate.Subscribe(&pOn->GetTriggerEvent());
    pSpawner->m_OnDeactivate.Subscribe(&pOff->GetTriggerEvent());
    TTriggerHandlerData data = m_GamePlane;
    data.m_pTrigger = pOn;
    pOn->GetTriggerEvent().Fire(&data);
    pOn->GetTriggerEvent().Fire(&data);
    EXPECT_EQ(2, m_pEnemy->m_nActivations);
    EXPECT_EQ(0, m_pEnemy->m_nDeactivations);
    data.m_pTrigger = pOff;
    pOff->GetTriggerEvent().Fire(&data);
    EXPECT_EQ(2, m_pEnemy->m_nActivations);
    EXPECT_EQ(1, m_pEnemy->m_nDeactivations);
}

// A fighter's death blows up every enemy of the level, a sleeping world enemy too, but leaves it
// its health: woken by its spawner, it takes hits. Destroyed by them it explodes once and later
// hits find it dead, until its spawner wakes it again for the next pass.
TEST_F(WorldSpawnerTest, AWorldEnemyTakesHitsAfterAFightersDeathAndAfterEachWake)
{
    auto* pSpawner = MakeSpawner<TLocalSpawner>();
    m_pEnemy->SetHealth(2.0f);
    {
        TestSupport::DebugOutputCapture quiet; // the fighter tells of its death
        TestSupport::ExpectAssertions expected; // and misses the explosion sound the fixture lacks
        m_pFighter->Die(nullptr);
    }
    ASSERT_EQ(1u, CountExplosions()) << "the sleeping enemy was blown up too";
    TTestWorldEnemy* pHitter = MakeWorldEnemy();
    pHitter->SetImpact(1.0f);

    struct Step {
        const char* sWhat;
        bool bWake;
        float fHealthAfterHit;
        size_t nExplosions;
    };
    const Step steps[] = {
        {"woken after the death, hit", true, 1.0f, 1},
        {"hit to its end", false, 0.0f, 2},
        {"dead, hit again", false, 0.0f, 2},
        {"woken again, hit", true, -1.0f, 3},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.sWhat);
        if (step.bWake)
            pSpawner->OnActivate(&m_GamePlane);
        m_pEnemy->OnHit(pHitter);
        EXPECT_FLOAT_EQ(step.fHealthAfterHit, m_pEnemy->GetHealth());
        EXPECT_EQ(step.nExplosions, CountExplosions());
    }
    EXPECT_EQ(2, m_pEnemy->m_nActivations);
}

// From a reset the paths come in list order; one "next" too many is reported and leaves the
// enemy on its last path; a reset starts again from the first, however far the walk went.
// Choosing a path never switches the enemy on or off.
TEST_F(WorldSpawnerTest, TheWorldSpawnerWalksItsPathsFromAResetAndReportsTheirEnd)
{
    const std::vector<TRelativeSplineAnimationAsset*> aPaths = MakePaths(3);
    auto* pSpawner = MakeSpawner<TWorldSpawner>(aPaths);
    EXPECT_EQ(nullptr, m_pEnemy->GetRelativeSplineAnimationAsset()) << "paths come through the triggers";
    pSpawner->OnReset(&m_GamePlane);
    EXPECT_EQ(aPaths[0], m_pEnemy->GetRelativeSplineAnimationAsset());
    for (uint32_t i = 1; i < aPaths.size(); ++i) {
        pSpawner->OnStartNext(&m_GamePlane);
        EXPECT_EQ(i, pSpawner->GetAnimationSelect());
        EXPECT_EQ(aPaths[i], m_pEnemy->GetRelativeSplineAnimationAsset());
    }
    for (uint32_t nPast = 3; nPast <= 4; ++nPast) {
        TestSupport::ExpectAssertions expected;
        pSpawner->OnStartNext(&m_GamePlane);
        ASSERT_EQ(1u, expected.Count()) << expected.Expressions();
        EXPECT_EQ("The world-enemy spawner has run out of animations!", expected.Captured()[0].sMessage);
        EXPECT_EQ(nPast, pSpawner->GetAnimationSelect()) << "past the end, never wrapped";
        EXPECT_EQ(aPaths[2], m_pEnemy->GetRelativeSplineAnimationAsset());
    }
    pSpawner->OnReset(&m_GamePlane);
    EXPECT_EQ(0u, pSpawner->GetAnimationSelect());
    EXPECT_EQ(aPaths[0], m_pEnemy->GetRelativeSplineAnimationAsset());
    pSpawner->OnStartNext(&m_GamePlane);
    EXPECT_EQ(aPaths[1], m_pEnemy->GetRelativeSplineAnimationAsset());
    EXPECT_EQ(0, m_pEnemy->m_nActivations + m_pEnemy->m_nDeactivations);
}

// Without paths the world spawner places its enemy: the enemy's element hangs below the
// spawner's node, its local transform now relative to the spawner. A reset has no path to give.
TEST_F(WorldSpawnerTest, AWorldSpawnerWithoutPathsHangsItsEnemyBelowItsNode)
{
    TSceneElement* pElement = m_pEnemy->GetSceneElement();
    ASSERT_EQ(m_pRoot, pElement->GetParent());
    auto* pSpawner = MakeSpawner<TWorldSpawner>();
    EXPECT_EQ(pSpawner, pElement->GetParent());
    const RwMatrix mSpawner = TestSupport::MakeMatrix({1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {5, 0, 0});
    pSpawner->SetLocalTransform(&mSpawner);
    EXPECT_FLOAT_EQ(5.0f, m_pEnemy->GetWorldTransform()->pos.x) << "it stands where the spawner stands";

    auto* pPath = MakePaths(1)[0];
    m_pEnemy->SetRelativeSplineAnimationAsset(pPath);
    pSpawner->OnReset(&m_GamePlane);
    EXPECT_EQ(pPath, m_pEnemy->GetRelativeSplineAnimationAsset()) << "left as it was";
}

// A local spawner, and a world spawner with paths, never move their enemy or take it in.
TEST_F(WorldSpawnerTest, SpawnersWithPathsOrWithoutThemLeaveTheEnemyWhereItIs)
{
    TSceneElement* pElement = m_pEnemy->GetSceneElement();
    const RwMatrix mGiven = TestSupport::MakeMatrix({1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 2, 3});
    m_pEnemy->ResetLocalTransform(&mGiven);
    auto* pLocal = MakeSpawner<TLocalSpawner>();
    auto* pWorld = MakeSpawner<TWorldSpawner>(MakePaths(1));
    const RwMatrix mSpawner = TestSupport::MakeMatrix({1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {5, 5, 5});
    pLocal->SetLocalTransform(&mSpawner);
    pWorld->SetLocalTransform(&mSpawner);
    pLocal->OnActivate(&m_GamePlane);
    pLocal->OnDeactivate(&m_GamePlane);
    pWorld->OnActivate(&m_GamePlane);
    EXPECT_EQ(m_pRoot, pElement->GetParent());
    TestSupport::ExpectMatrixNear(mGiven, *m_pEnemy->GetWorldTransform());
}

// A spawner without its world enemy (named as its package loads) stands idle: it initialises
// and switches nothing, in silence.
TEST_F(WorldSpawnerTest, ASpawnerWithoutItsWorldEnemyStandsIdle)
{
    for (bool bWorld : {false, true}) {
        SCOPED_TRACE(bWorld ? "world spawner" : "local spawner");
        TLocalSpawner* pSpawner = bWorld ? Create<TWorldSpawner>() : Create<TLocalSpawner>();
        EXPECT_EQ("WorldEnemyActor", TestSupport::UnsetRequired(pSpawner));
        TestSupport::ExpectAssertions expected;
        pSpawner->Initialize(false);
        pSpawner->OnActivate(&m_GamePlane);
        pSpawner->OnDeactivate(&m_GamePlane);
        EXPECT_EQ(0u, expected.Count()) << expected.Expressions();
    }
}

} // namespace
