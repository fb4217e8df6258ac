// The game level as the game state drives it: the current level that everything reaches, the
// order of one frame, the game-over fade and the quit, the list of its descendants and the level
// hits of their collision objects.
#include "Game/Main/Actors/GameLevel.h"

#include "ExplosionFixture.h"
#include "Game/Engine/ActorSystem/LevelFiles.h"
#include "Game/Engine/ActorSystem/TestContainer.h"
#include "Game/Engine/ActorSystem/TestPhysicalActor.h"
#include "Game/Engine/Scene/SceneNode.h"
#include "Game/Engine/Scene/SceneView.h"
#include "Game/Graphics/Graphics.h"
#include "Game/Main/Actors/Explosion.h"
#include "Game/Main/Actors/FighterActor.h"
#include "Game/Main/Actors/GamePlaneActor.h"
#include "Game/Main/Actors/ScreenRectangle.h"
#include "Game/Main/Application/Application.h"
#include "Game/Main/HUD/HUD.h"
#include "Game/SolidSupport/CollisionSoup.h"
#include "Game/SolidSupport/SphereCollisionObject.h"
#include "Support/DataDrive.h"
#include "Support/SceneCamera.h"
#include "Support/UnsetRequired.h"
#include "TAV/ActivityFramework/ActivityFixture.h"
#include "TAV/Core/Cast.h"
#include "TAV/Core/Garbage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// A game level that logs its debug step, so that a test sees where it falls in the frame.
class TRecordingGameLevel : public TGameLevel {
    TAV_DECLARE_CLASS(TRecordingGameLevel);

public:
    void HandleDebugInput(float fFrameTime) override
    {
        LogActivity(this, "debug input");
        TGameLevel::HandleDebugInput(fFrameTime);
    }
};

TAV_IMPLEMENT_CLASS(TRecordingGameLevel, TGameLevel, FACTORY_PRIORITY_LEVEL, 1);

namespace {

constexpr float GAME_LEVEL_FRAME = 0.25f;

class GameLevelTest : public ActivityTest {
protected:
    void SetUp() override
    {
        ActivityTest::SetUp();
        m_SavedMode = *GraphicsGetDisplayMode();
        *GraphicsGetDisplayMode() = {720, 480, 32, 24, 8, 4.0f / 3.0f};
        m_pApplication = Create<TApplication>();
        m_pApplication->Initialize(false);
    }

    void TearDown() override
    {
        ActivityTest::TearDown();
        *GraphicsGetDisplayMode() = m_SavedMode;
    }

    // A level as its package leaves it, without its own load: scene root, game camera, HUD,
    // game-over rectangle and collision soup; the application's current level.
    TGameLevel* MakeLevel()
    {
        auto* pRoot = Create<TSceneRoot>();
        pRoot->Initialize(false);
        auto* pView = Create<TSceneView>();
        pView->Initialize(false);
        auto* pCamera = TestSupport::MakeSceneCamera(pRoot, pRoot, pView);
        auto* pRectangle = Create<TScreenRectangle>();
        pRectangle->Initialize(false);
        auto* pLevel = CreateNamed<TRecordingGameLevel>("Level");
        pLevel->SetSceneRoot(pRoot);
        pLevel->SetGameCamera(pCamera);
        pLevel->SetHUD(Create<THUD>());
        pLevel->SetGameOverRectangle(pRectangle);
        pLevel->SetCollisionSoup(Create<TCollisionSoup>());
        pLevel->TLevel::Initialize(false);
        m_pApplication->SetCurLevel(pLevel);
        return pLevel;
    }

    // A game plane under the level's root carrying fighters, enabled as given.
    std::vector<TFighterActor*> AddFighters(TGameLevel* pLevel, std::vector<bool> aEnabled)
    {
        auto* pNode = Create<TSceneNode>();
        pNode->SetRoot(pLevel->GetSceneRoot());
        pNode->SetParent(pLevel->GetSceneRoot());
        pNode->Initialize(false);
        auto* pPlane = Create<TGamePlaneActor>();
        pPlane->SetSceneElement(pNode);
        std::vector<TFighterActor*> fighters;
        for (bool bEnabled : aEnabled) {
            auto* pFighter = Create<TFighterActor>();
            Enable(pFighter, bEnabled);
            pPlane->GetFighterList().push_back(pFighter);
            fighters.push_back(pFighter);
        }
        pLevel->SetGamePlaneActor(pPlane);
        return fighters;
    }

    // As a package sets it: the flag alone, without what enabling does to a fighter.
    static void Enable(TFighterActor* pFighter, bool bEnabled)
    {
        ReadProperties(pFighter, {TestSupport::ArchiveNode::Value("IsEnabled", bEnabled ? "true" : "false")});
    }

    static void Frame(TGameLevel* pLevel)
    {
        pLevel->BeginFrame(GAME_LEVEL_FRAME);
        pLevel->Update(GAME_LEVEL_FRAME);
        pLevel->EndFrame(GAME_LEVEL_FRAME);
    }

    TApplication* m_pApplication = nullptr;
    TDisplayMode m_SavedMode{};
};

// Bullets, handlers and actors find the running game level through GetCurrent; at start-up, at
// shut-down, on a reload or in a level that is no game level they find none.
TEST_F(GameLevelTest, TheCurrentLevelIsTheApplicationsGameLevelOrNone)
{
    EXPECT_EQ(nullptr, TGameLevel::GetCurrent()) << "before any level";
    auto* pPlain = Create<TLevel>();
    m_pApplication->SetCurLevel(pPlain);
    EXPECT_EQ(nullptr, TGameLevel::GetCurrent()) << "a level that is no game level";
    TGameLevel* pLevel = MakeLevel();
    EXPECT_EQ(pLevel, TGameLevel::GetCurrent());

    // A physical actor that dies after its level (a reload, the end of the program) asks no soup.
    auto* pNode = Create<TSceneNode>();
    pNode->Initialize(false);
    auto* pActor = CreateNamed<TTestPhysicalActor>("Late");
    pActor->SetSceneElement(pNode);
    auto* pSphere = Create<TSphereCollisionObject>();
    pSphere->SetRadius(1.0f);
    pSphere->Initialize(false);
    pActor->SetCollisionObject(pSphere);
    pActor->Initialize(false);
    MarkAsGarbage(pLevel);
    TerminateGarbage();
    EXPECT_EQ(nullptr, TGameLevel::GetCurrent()) << "the level died";
    MarkAsGarbage(pActor);
    TerminateGarbage();

    MarkAsGarbage(m_pApplication);
    TerminateGarbage();
    EXPECT_EQ(nullptr, TGameLevel::GetCurrent()) << "no application";
}

// One frame: the activities below the level, the debug controls, the level test of the
// collision objects and the soup that delivers those hits in the same frame, then the fade.
TEST_F(GameLevelTest, AFrameRunsTheActivitiesThenTheDebugControlsThenTheLevelHits)
{
    TestSupport::DataDrive drive;
    using namespace LevelFiles;
    drive.WriteFile("Data/Level.lvl", LevelChunk({PartBytes(OneLeafPart({Square(-4, -4, 4, 4, 0.0f)}))}));
    TGameLevel* pLevel = MakeLevel();
    ASSERT_TRUE(pLevel->Load("D:\\Data\\Level.lvl"));

    auto* pActor = CreateNamed<TTestContainer>("Actor");
    pActor->SetParentActivity(pLevel);
    pActor->Initialize(false);
    auto* pNode = Create<TSceneNode>();
    pNode->Initialize(false);
    auto* pMover = CreateNamed<TTestPhysicalActor>("Mover");
    pMover->SetSceneElement(pNode);
    pMover->SetParentActivity(pLevel);
    auto* pSphere = Create<TSphereCollisionObject>();
    pSphere->SetRadius(0.1f);
    pSphere->Initialize(false);
    pMover->SetCollisionObject(pSphere);
    TMatrix placed;
    placed.GetPos() = {0.0f, 0.0f, -1.0f};
    pMover->SetLocalTransform(&placed);
    pMover->Initialize(false);
    Frame(pLevel);
    TakeLog();

    // Through the level's ground within one frame.
    pLevel->BeginFrame(GAME_LEVEL_FRAME);
    placed.GetPos() = {0.0f, 0.0f, 1.0f};
    pMover->SetLocalTransform(&placed);
    pLevel->Update(GAME_LEVEL_FRAME);
    EXPECT_EQ("Actor begin, Actor self, Level debug input, Mover hit the level", TakeLog());
    EXPECT_TRUE(pLevel->GetGameOverRectangle()->GetIsVisible()) << "no fighter: the fade has begun";
    pLevel->EndFrame(GAME_LEVEL_FRAME);

    // Without a soup the hit is found and kept in the object, not delivered.
    pLevel->SetCollisionSoup(nullptr);
    pLevel->BeginFrame(GAME_LEVEL_FRAME);
    placed.GetPos() = {0.0f, 0.0f, -1.0f};
    pMover->SetLocalTransform(&placed);
    pLevel->Update(GAME_LEVEL_FRAME);
    EXPECT_EQ("Actor end, Actor begin, Actor self, Level debug input", TakeLog());
}

// Activities without a collision object, or that are no observers, take no part in the level
// test; an activity added twice stands twice and one removal takes both entries.
TEST_F(GameLevelTest, TheDescendantListFollowsTheTreeBelowTheLevel)
{
    TGameLevel* pLevel = MakeLevel();
    auto* pInner = CreateNamed<TTestContainer>("Inner");
    pInner->SetParentActivity(pLevel);
    pInner->Initialize(false);
    auto* pLeaf = CreateNamed<TTestActivity>("Leaf");
    pLeaf->SetParentActivity(pInner);
    pLeaf->Initialize(false);
    EXPECT_EQ((std::vector<TActivity*>{pInner, pLeaf}), pLevel->GetDescendantList());

    pInner->NotifyDescendantAdded(pInner, pLeaf);
    EXPECT_EQ((std::vector<TActivity*>{pInner, pLeaf, pLeaf}), pLevel->GetDescendantList());
    Frame(pLevel);

    pInner->NotifyDescendantRemoved(pInner, pLeaf);
    EXPECT_EQ((std::vector<TActivity*>{pInner}), pLevel->GetDescendantList());
    MarkAsGarbage(pInner);
    TerminateGarbage();
    EXPECT_TRUE(pLevel->GetDescendantList().empty());
}

// While no fighter is enabled the rectangle fades in, white, over QuitLength seconds; the level
// quits on the update whose game-over time, before the frame is added, has reached QuitLength.
TEST_F(GameLevelTest, TheGameOverFadeRunsQuitLengthSecondsThenTheLevelQuits)
{
    TGameLevel* pLevel = MakeLevel();
    pLevel->SetQuitLength(1.0f);
    TScreenRectangle* pRectangle = pLevel->GetGameOverRectangle();
    struct Step {
        float fAlpha;
        bool bQuit;
    };
    const Step aSteps[] = {{0.0f, false}, {0.25f, false}, {0.5f, false}, {0.75f, false}, {1.0f, true}, {1.0f, true}};
    for (const Step& step : aSteps) {
        SCOPED_TRACE(pLevel->GetGameOverTime());
        pLevel->UpdateGameOver(GAME_LEVEL_FRAME);
        EXPECT_TRUE(pRectangle->GetIsVisible());
        EXPECT_FLOAT_EQ(step.fAlpha, pRectangle->GetColor().alpha);
        EXPECT_EQ(step.bQuit, pLevel->GetQuitGame());
        EXPECT_EQ(0x302u, pRectangle->GetSrcBlend());
        EXPECT_EQ(0x303u, pRectangle->GetDestBlend());
        EXPECT_EQ(static_cast<uint32_t>(step.fAlpha * 255.0f) << 24 | 0xFFFFFFu, pRectangle->GetVertex(2).nColor);
    }
}

// The game is over when no fighter of the game plane is enabled; a fighter enabled again hides
// the rectangle at once, and the next game over goes on from the time reached.
TEST_F(GameLevelTest, TheGameIsOverOnlyWhileNoFighterIsEnabled)
{
    TGameLevel* pLevel = MakeLevel();
    pLevel->SetQuitLength(1.0f);
    TScreenRectangle* pRectangle = pLevel->GetGameOverRectangle();
    std::vector<TFighterActor*> fighters = AddFighters(pLevel, {true, true});

    pLevel->UpdateGameOver(GAME_LEVEL_FRAME);
    EXPECT_FALSE(pRectangle->GetIsVisible());
    Enable(fighters[0], false);
    pLevel->UpdateGameOver(GAME_LEVEL_FRAME);
    EXPECT_FALSE(pRectangle->GetIsVisible()) << "one of two still plays";
    EXPECT_EQ(0.0f, pLevel->GetGameOverTime());

    Enable(fighters[1], false);
    pLevel->UpdateGameOver(GAME_LEVEL_FRAME);
    pLevel->UpdateGameOver(GAME_LEVEL_FRAME);
    EXPECT_TRUE(pRectangle->GetIsVisible());
    EXPECT_FLOAT_EQ(0.25f, pRectangle->GetColor().alpha);

    Enable(fighters[1], true);
    pLevel->UpdateGameOver(GAME_LEVEL_FRAME);
    EXPECT_FALSE(pRectangle->GetIsVisible()) << "back in the game";
    Enable(fighters[1], false);
    pLevel->UpdateGameOver(GAME_LEVEL_FRAME);
    EXPECT_FLOAT_EQ(0.5f, pRectangle->GetColor().alpha) << "the time reached is kept";
    EXPECT_FALSE(pLevel->GetQuitGame());
}

// An explosion hangs below the game plane's node, is a child of the level updated after the
// plane and not in the frame of its making; the enemy flag changes nothing but its own flag.
TEST_F(GameLevelTest, AnExplosionIsPlacedInTheGamePlanesFrame)
{
    TestSupport::DataDrive drive;
    ExplosionFixture::CopyExplosionTextures(drive);
    TGameLevel* pLevel = MakeLevel();
    AddFighters(pLevel, {});
    TGamePlaneActor* pPlane = pLevel->GetGamePlaneActor();
    for (bool bEnemy : {true, false}) {
        SCOPED_TRACE(bEnemy);
        TMatrix mBlast;
        mBlast.GetPos() = {1.0f, 2.0f, 3.0f};
        pLevel->SpawnExplosion(mBlast, bEnemy);
        ASSERT_FALSE(ChildrenOf(pLevel).empty());
        auto* pExplosion = Cast<TExplosion>(ChildrenOf(pLevel).back());
        ASSERT_NE(nullptr, pExplosion);
        EXPECT_EQ(bEnemy, pExplosion->GetEnemy());
        EXPECT_EQ(pLevel, pExplosion->GetParentActivity());
        EXPECT_EQ(1u, pExplosion->GetDependencyList().size());
        EXPECT_EQ(pPlane, pExplosion->GetDependencyList()[0].GetPtr());
        EXPECT_TRUE(pExplosion->GetDontUpdateThisFrame());
        auto* pNode = Cast<TSceneNode>(pExplosion->GetSceneElement());
        ASSERT_NE(nullptr, pNode);
        EXPECT_EQ(pPlane->GetSceneElement(), pNode->GetParent());
        // The plane has not moved: its frame is the world's.
        EXPECT_EQ(1.0f, pExplosion->GetInitialPosition().x);
        EXPECT_EQ(2.0f, pExplosion->GetInitialPosition().y);
        EXPECT_EQ(3.0f, pExplosion->GetInitialPosition().z);
    }
}

// The run-time flags are no part of packages; the twelve references and QuitLength are, after
// the level's own values.
TEST_F(GameLevelTest, PackagesCarryTheReferencesAndQuitLengthButNotTheFlags)
{
    TGameLevel* pLevel = MakeLevel();
    pLevel->SetQuitLength(3.0f);
    pLevel->SetDebugMode(true);
    pLevel->SetQuitGame(true);
    const std::string sWritten = WrittenProperties(pLevel);
    size_t nAt = sWritten.find("SceneRoot");
    for (const char* pName : {"AppStateGame", "SectionManager", "CollisionSoup", "QuitLength", "GamePlaneActor",
                              "BulletPool", "DebugCamera", "GameCamera", "HUD", "DemoMusic", "GameLevelData",
                              "GameOverRectangle"}) {
        SCOPED_TRACE(pName);
        const size_t nNext = sWritten.find(pName, nAt);
        ASSERT_NE(std::string::npos, nNext) << sWritten;
        nAt = nNext;
    }
    for (const char* pFlag : {"QuitGame", "IsQuitting", "DebugMode", "DebugCamSwitch", "RenderWatch"})
        EXPECT_EQ(std::string::npos, sWritten.find(pFlag)) << pFlag;
    EXPECT_NE(std::string::npos, sWritten.find("3")) << sWritten;
}

// The level names what it cannot run without as every class does, at load, each once.
TEST_F(GameLevelTest, ItsReferencesAreNamedAtLoadWhenUnset)
{
    EXPECT_EQ("SceneCamera; SceneRoot; AppStateGame; CollisionSoup; GamePlaneActor; BulletPool; GameCamera; HUD; "
              "DemoMusic; GameOverRectangle",
              TestSupport::UnsetRequired(Create<TGameLevel>()));
}

} // namespace
