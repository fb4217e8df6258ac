#include "ShellDoubles.h"

#include "Game/Engine/General/AppStateList.h"
#include "Game/Engine/ParticleSystem/ParticleSystem.h"
#include "Game/Main/Application/AppStateGame.h"
#include "Game/Main/Application/AppStateMain.h"
#include "Game/Main/Application/Application.h"
#include "Game/Main/Application/ApplicationIds.h"
#include "Support/AssertionCapture.h"
#include "Support/DataDrive.h"
#include "TAV/Core/Garbage.h"
#include "TAV/Core/InstanceNames.h"
#include "TAV/Core/ObjectModelFixture.h"
#include "TAV/Design/FactoryNode.h"
#include "TAV/Design/PropertyDeclaration.h"
#include "TAV/Xml/XmlArchive.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using ApplicationTest = ObjectModelTest;

TEST_F(ApplicationTest, OnlyTheFirstInitialisedApplicationIsTheSingleton)
{
    EXPECT_EQ(nullptr, TApplication::GetSingleton());
    TApplication* pFirst = Create<TApplication>();
    pFirst->Initialize(false);
    EXPECT_EQ(pFirst, TApplication::GetSingleton());
    EXPECT_NE(nullptr, pFirst->GetInputMgr());
    // Initialised again, as a saved application read back over itself: no assertion, and the
    // input manager it made stays.
    const auto* pInputMgr = pFirst->GetInputMgr();
    pFirst->Initialize(true);
    EXPECT_EQ(pInputMgr, pFirst->GetInputMgr());

    TApplication* pSecond = Create<TApplication>();
    {
        TestSupport::ExpectAssertions expected;
        pSecond->Initialize(false);
        ASSERT_EQ(1u, expected.Count());
        EXPECT_EQ("s_pSingleton==NULL", expected.Captured()[0].sExpression);
        EXPECT_EQ("Application class may only be instanced and initialized once!", expected.Captured()[0].sMessage);
    }
    EXPECT_EQ(pFirst, TApplication::GetSingleton());
    EXPECT_EQ(nullptr, pSecond->GetInputMgr());

    MarkAsGarbage(pFirst);
    TerminateGarbage();
    EXPECT_EQ(nullptr, TApplication::GetSingleton());
}

// The game runs only when its main state runs a game state somewhere down its chain: directly or
// through a list. A chain without one is named at the main state (unless the main state lacks
// a state it names as not set), and there is no game to play.
TEST_F(ApplicationTest, ThereIsAGameToPlayOnlyWhenTheMainStateRunsAGameState)
{
    TApplication* pApplication = Create<TApplication>();
    auto* pMain = Create<TAppStateMain>();
    auto* pList = Create<TAppStateList>();
    auto* pGame = Create<TAppStateGame>();
    auto* pOtherList = Create<TAppStateList>();
    pMain->SetStateAttractMode(pOtherList);
    pMain->SetStateEndMode(pOtherList);
    EXPECT_FALSE(pApplication->HasGameToPlay()) << "no main state";

    pApplication->SetAppStateMain(pMain);
    pMain->SetStateGame(pList);
    pList->GetSubStateList().emplace_back(pGame);
    EXPECT_TRUE(pApplication->HasGameToPlay()) << "through a list";
    pMain->SetStateGame(pGame);
    EXPECT_TRUE(pApplication->HasGameToPlay()) << "directly";

    pMain->SetStateGame(pOtherList);
    {
        TestSupport::ExpectAssertions expected;
        EXPECT_FALSE(pApplication->HasGameToPlay()) << "a chain without a game state";
        ASSERT_EQ(1u, expected.Count()) << expected.Expressions();
        EXPECT_NE(std::string::npos,
                  expected.Captured()[0].sMessage.find(": none of the states it runs is a TAppStateGame: there is no game to play"))
            << expected.Captured()[0].sMessage;
    }
    pMain->SetStateGame(nullptr);
    TestSupport::ExpectAssertions expected;
    EXPECT_FALSE(pApplication->HasGameToPlay()) << "a state named as not set";
    EXPECT_EQ(0u, expected.Count()) << expected.Expressions();
}

// Game data that chooses no level leaves no game to play, whatever the states run: the program
// stops before its first movie. Read from a package, whose load named the broken link, the game
// data says only that there is no level to play.
TEST_F(ApplicationTest, ThereIsNoGameToPlayWhenTheGameDataChoosesNoLevel)
{
    TApplication* pApplication = Create<TApplication>();
    auto* pMain = Create<TAppStateMain>();
    auto* pGame = Create<TAppStateGame>();
    pMain->SetStateGame(pGame);
    pMain->SetStateAttractMode(pGame);
    pMain->SetStateEndMode(pGame);
    pApplication->SetAppStateMain(pMain);
    auto* pGameData = Create<TGameData>();
    pGameData->Initialize(true);
    pApplication->SetGameData(pGameData);
    TestSupport::ExpectAssertions expected;
    EXPECT_FALSE(pApplication->HasGameToPlay());
    ASSERT_EQ(1u, expected.Count()) << expected.Expressions();
    EXPECT_NE(std::string::npos,
              expected.Captured()[0].sMessage.find(": the first current player's game settings name no level: there is no "
                                                   "level to play"))
        << expected.Captured()[0].sMessage;
}

// Pointer properties name the class they accept, also where the shell knows that class by its
// id only; "Categories" is a read-only list.
TEST_F(ApplicationTest, DeclaredPropertiesAndTheirClasses)
{
    struct Case {
        const char* pName;
        uint32_t nClassId; // 0: no pointer
        bool bReadOnly;
    };
    const Case aCases[] = {
        {"Categories", 0, true},
        {"SoundMgr", TSoundMgr::GetClassId(), false},
        {"SceneRoot", TSceneRoot::GetClassId(), false},
        {"AppStateMain", TAppStateMain::GetClassId(), false},
        {"CurLevel", ID_TLevel, false},
        {"GameData", ID_TGameData, false},
        {"RequestReset", 0, false},
        {"WireFrame", 0, false},
    };
    for (const Case& c : aCases) {
        SCOPED_TRACE(c.pName);
        TFactoryNode* pNode = FindMember(TApplication::GetMemberList(), c.pName);
        ASSERT_NE(nullptr, pNode);
        EXPECT_EQ(c.bReadOnly, pNode->IsReadOnly());
        if (c.nClassId != 0) {
            auto* pPointer = dynamic_cast<TPointerDeclaration*>(pNode);
            ASSERT_NE(nullptr, pPointer);
            EXPECT_EQ(c.nClassId, pPointer->GetAcceptedClassId());
        }
    }
    auto* pGameLevel = dynamic_cast<TPointerDeclaration*>(FindMember(TAppStateGame::GetMemberList(), "GameLevel"));
    ASSERT_NE(nullptr, pGameLevel);
    EXPECT_EQ(ID_TGameLevel, pGameLevel->GetAcceptedClassId());
}

// The package binds the application to its sound manager and top state and sets its flags;
// the program-wide names are known to the id map from the start.
TEST_F(ApplicationTest, PackageSetsTheApplication)
{
    TestSupport::DataDrive drive;
    drive.WriteFile("Data/App.xmp", "<tavPackage ContextMask='1'>\n"
                                    "<TApplication ID='Dravelin.Application'>\n"
                                    "  <SoundMgr>REF:$00000100</SoundMgr>\n"
                                    "  <AppStateMain>REF:$00000200</AppStateMain>\n"
                                    "  <SceneRoot>REF:$00000400</SceneRoot>\n"
                                    "  <GameData>REF:$00000500</GameData>\n"
                                    "  <RequestReset>false</RequestReset>\n"
                                    "  <WireFrame>true</WireFrame>\n"
                                    "</TApplication>\n"
                                    "<TSoundMgrXBox ID='$00000100'></TSoundMgrXBox>\n"
                                    "<TAppStateMain ID='$00000200'>\n"
                                    "  <StateGame>REF:$00000300</StateGame>\n"
                                    "  <StateAttractMode>REF:$00000300</StateAttractMode>\n"
                                    "  <StateEndMode>REF:$00000300</StateEndMode>\n"
                                    "</TAppStateMain>\n"
                                    "<TAppStateList ID='$00000300'></TAppStateList>\n"
                                    "<TSceneRoot ID='$00000400'></TSceneRoot>\n"
                                    "<TGameData ID='$00000500'></TGameData>\n"
                                    "</tavPackage>\n");
    TXmlArchive archive;
    archive.LoadFromFile("Data\\App.xmp", ELoadMode::LOAD_AUTO);
    auto* pApplication = static_cast<TApplication*>(TInstance::FindInstance(ID_DravelinApplication));
    ASSERT_NE(nullptr, pApplication);
    EXPECT_EQ(pApplication, TApplication::GetSingleton());
    EXPECT_EQ(TInstance::FindInstance(0x100), pApplication->GetSoundMgr());
    EXPECT_EQ(TInstance::FindInstance(0x200), pApplication->GetAppStateMain());
    EXPECT_EQ(TInstance::FindInstance(0x400), pApplication->GetSceneRoot());
    ASSERT_NE(nullptr, pApplication->GetSceneRoot());
    EXPECT_NE(nullptr, pApplication->GetSceneRoot()->GetWorld());
    EXPECT_FALSE(pApplication->GetRequestReset());
    EXPECT_TRUE(pApplication->GetWireFrame());

    for (const char* pName : {"Dravelin.Application", "AttractMode.MainState", "StartGame.MainState",
                              "GameQuitting.MainState", "GameInit.GameState", "GamePlaying.GameState",
                              "SectionManager.Game", "Root", "GamePlaneFlowMarker"})
        EXPECT_STREQ(pName, GetNameOfId(StaticNameId(pName)));
}

// The X button's value crossing 0.1 upwards restarts "TestPS" once; it must fall below 0.1
// before the next restart.
TEST_F(ApplicationTest, TestParticleSystemRestartsOnTheRisingEdge)
{
    TApplication* pApplication = Create<TApplication>();
    TParticleSystem* pSystem = CreateNamed<TParticleSystem>("TestPS");
    struct Step {
        float fValue;
        bool bRestart;
    };
    const Step aSteps[] = {{0.0f, false}, {0.05f, false}, {0.1f, true}, {0.5f, false}, {1.0f, false},
                           {0.09f, false}, {0.2f, true}, {0.0f, false}, {1.0f, true}};
    for (const Step& step : aSteps) {
        SCOPED_TRACE(step.fValue);
        EXPECT_EQ(step.bRestart ? pSystem : nullptr, pApplication->RestartTestParticleSystem(step.fValue));
    }
}

TEST_F(ApplicationTest, TestParticleSystemIsFoundOnlyAmongParticleSystems)
{
    TApplication* pApplication = Create<TApplication>();
    EXPECT_EQ(nullptr, pApplication->RestartTestParticleSystem(1.0f));
    CreateNamed<TProbeMainState>("TestPS");
    EXPECT_EQ(nullptr, pApplication->RestartTestParticleSystem(0.0f));
    EXPECT_EQ(nullptr, pApplication->RestartTestParticleSystem(1.0f));
}

} // namespace
