// A demo package loaded a second time in one process replaces its instances: whatever order their
// classes die in, nothing that stays (the collision soup, the scene, the activity lists) keeps one
// that died. The sanitizers see to the freed ones.
#include "Game/Main/Actors/GameLevel.h"
#include "Game/Main/Application/Application.h"
#include "Game/Main/DemoData.h"
#include "Support/AssertionCapture.h"
#include "TAV/Core/Cast.h"
#include "TAV/Core/Garbage.h"
#include "TAV/Core/InstanceNames.h"
#include "TAV/Design/FactoryNode.h"
#include "TAV/Design/PropertyContainer.h"
#include "TAV/Xml/XmlArchive.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

class PackageReloadTest : public DemoDataTest {
protected:
    // Starts the game's level and plays it long enough for its first enemies to come and be shot
    // at: the soup, the scene and the activity lists are walked every frame.
    static void Play()
    {
        auto* pLevel = Cast<TGameLevel>(FindInstanceByName("GameLevel.Game"));
        ASSERT_NE(nullptr, pLevel);
        pLevel->Start();
        for (int i = 0; i < FRAMES; ++i) {
            pLevel->BeginFrame(STEP);
            pLevel->Update(STEP);
            pLevel->EndFrame(STEP);
            TerminateGarbage();
        }
    }

    static void Load(const char* pPackage)
    {
        TXmlArchive archive;
        archive.LoadFromFile(pPackage, ELoadMode::LOAD_AUTO);
    }

    static constexpr float STEP = 0.1f;
    static constexpr int FRAMES = 40;
};

// The level package again, as the game's level loaded it: its collision spheres die before the
// actors that would take them out of the game's soup, into which its new actors then go.
TEST_F(PackageReloadTest, TheLevelPackageLoadedAgainLeavesTheGamesSoupNoDeadObject)
{
    TestSupport::LoadDemoPackages();
    Play();
    Load("Data\\_packages\\_Level01.xmp");
    // The game's level, loaded again, loads its level package a third time, and plays.
    Load("Data\\_packages\\_Game.xmp");
    Play();
}

// Each package loaded twice in a row, as a tool that is handed the same package twice loads it.
TEST_F(PackageReloadTest, EachPackageLoadedTwiceInARowLeavesAGameThatPlays)
{
    for (const char* pPackage : {"Data\\_packages\\_Application_Xbox.xmp", "Data\\_packages\\_Game.xmp"}) {
        Load(pPackage);
        Load(pPackage);
    }
    Play();
}

// The level data moved with its name into the game package, its context kept: the level
// package's load destroys it, which is named at its line, and the level reads its data as an
// emptied reference: it names that it has no level to play and the game stops, without a crash
// and without an assertion of the program's.
TEST_F(PackageReloadTest, LevelDataMovedIntoTheGamePackageIsNamedAndTheGameStops)
{
    const std::string sName = "\t<tavIdName Name=\"LevelData.Level01\" Value=\"$17C36289\"></tavIdName>\n";
    const std::string sData = "\t<TGameLevelData ID=\"LevelData.Level01\" Context=\"2\">\n"
                              "\t\t<Name>Demo</Name>\n"
                              "\t\t<ZelFilenameXBox>Data\\Game\\Levels\\Demo.zel</ZelFilenameXBox>\n"
                              "\t\t<GameLevel>REF:GameLevel.Game</GameLevel>\n"
                              "\t</TGameLevelData>\n";
    TestSupport::EditDemoFile(m_Drive, "Data/_packages/_Level01.xmp", sName, "");
    TestSupport::EditDemoFile(m_Drive, "Data/_packages/_Level01.xmp", sData, "");
    TestSupport::EditDemoFile(m_Drive, "Data/_packages/_Game.xmp", "</tavPackage>", sName + sData + "</tavPackage>");
    TestSupport::ExpectAssertions traps;
    TestSupport::LoadDemoPackages();
    const auto& captured = traps.Captured();
    for (const TestSupport::CapturedAssertion& trap : captured)
        EXPECT_NE(std::string::npos, trap.sExpression.find(".xmp (")) << trap.sExpression << ": " << trap.sMessage;
    const auto Says = [&](const std::string& sText) {
        return std::any_of(captured.begin(), captured.end(),
                           [&](const auto& trap) { return trap.sMessage.find(sText) != std::string::npos; });
    };
    EXPECT_TRUE(Says("LevelData.Level01 (Context 2) is destroyed when _Level01.xmp loads")) << traps.Expressions();
    EXPECT_TRUE(Says("GameLevel.Game: no TGameLevelData of the level package _Level01.xmp names this level in its "
                     "GameLevel: there is no level to play"))
        << traps.Expressions();
    auto* pLevel = Cast<TGameLevel>(FindInstanceByName("GameLevel.Game"));
    ASSERT_NE(nullptr, pLevel);
    EXPECT_EQ(nullptr, pLevel->GetGameLevelData());
    ASSERT_NE(nullptr, TApplication::GetSingleton());
    EXPECT_TRUE(TApplication::GetSingleton()->HasUnreadablePackage());
}

// A level package that the application's level data does not name, or names where no file is,
// is told once, at the Filename's line in the designer's words; the game level then loads
// nothing and the game stops (the program ends with status 1), without a line of its own.
struct LevelFilenameCase {
    const char* pFilename;
    const char* pMessage;
};

class LevelFilenameTest : public PackageReloadTest, public testing::WithParamInterface<LevelFilenameCase> {};

TEST_P(LevelFilenameTest, IsToldAtItsLineAndTheGameStops)
{
    TestSupport::EditDemoFile(m_Drive, "Data/_packages/_Application_Xbox.xmp",
                              "<Filename>data\\_packages\\_Level01.xmp</Filename>",
                              std::string("<Filename>") + GetParam().pFilename + "</Filename>");
    TestSupport::ExpectAssertions traps;
    TestSupport::LoadDemoPackages();
    ASSERT_EQ(1u, traps.Count()) << traps.Expressions();
    EXPECT_NE(std::string::npos, traps.Captured()[0].sExpression.find("_Application_Xbox.xmp ("))
        << traps.Captured()[0].sExpression;
    EXPECT_EQ(GetParam().pMessage, traps.Captured()[0].sMessage);
    ASSERT_NE(nullptr, TApplication::GetSingleton());
    EXPECT_TRUE(TApplication::GetSingleton()->HasUnreadablePackage());
    EXPECT_EQ(nullptr, FindInstanceByName("LevelData.Level01"));
}

INSTANTIATE_TEST_SUITE_P(
    PackageReloadTest, LevelFilenameTest,
    testing::Values(LevelFilenameCase{"data\\_packages\\nope.xmp",
                                      "Level01.Application: Filename: File D:\\data\\_packages\\nope.xmp not found"},
                    LevelFilenameCase{"", "Level01.Application: Filename is not set"}));

// An instance that a list of an instance of an earlier context names, its context set to that of
// a package loaded later (as when its element is moved with its Context from that package): the
// later package's load destroys it, which is named at its line, and the list reads NULL in its
// place, keeping its length and order; the game plays on, and whatever else referred to the
// instance stands without it: nothing but the packages' lines is told.
struct TListedInstanceMove {
    const char* pFile;
    const char* pElement;
    const char* pMovedElement;
    const char* pHolder;
    const char* pList;
    // The entry of the instance moved, in a list of two.
    size_t nEmptied;
};

class ListedInstanceMoveTest : public PackageReloadTest, public testing::WithParamInterface<TListedInstanceMove> {
protected:
    // The list's entries through its declared property, as the package writer and the debug
    // browser see them.
    static std::vector<std::string> Entries(const char* pHolder, const char* pList)
    {
        std::vector<std::string> aEntries;
        TInstance* pInstance = FindInstanceByName(pHolder);
        TFactoryNode* pMember =
            pInstance != nullptr ? FindMember(&pInstance->GetInstanceFactory()->GetMemberList(), pList) : nullptr;
        IPropertyContainer* pContainer = pMember != nullptr ? pMember->GetContainer() : nullptr;
        if (pContainer == nullptr)
            return aEntries;
        char sText[64];
        for (TContainerPosition* pPos = pContainer->Begin(pInstance); pPos != nullptr; pContainer->Next(pPos)) {
            pContainer->ItemToText(pPos, sText);
            aEntries.emplace_back(sText);
        }
        return aEntries;
    }
};

TEST_P(ListedInstanceMoveTest, TheListReadsNullInThePlaceOfTheDestroyedInstance)
{
    const TListedInstanceMove& move = GetParam();
    TestSupport::EditDemoFile(m_Drive, move.pFile, move.pElement, move.pMovedElement);
    TestSupport::ExpectAssertions traps;
    TestSupport::LoadDemoPackages();
    const std::vector<std::string> aEntries = Entries(move.pHolder, move.pList);
    ASSERT_EQ(2u, aEntries.size());
    EXPECT_EQ("NULL", aEntries[move.nEmptied]);
    EXPECT_NE("NULL", aEntries[1 - move.nEmptied]);
    Play();
    const auto& captured = traps.Captured();
    EXPECT_TRUE(std::any_of(captured.begin(), captured.end(),
                            [](const auto& trap) { return trap.sMessage.find("is destroyed when") != std::string::npos; }))
        << traps.Expressions();
    for (const TestSupport::CapturedAssertion& trap : captured)
        EXPECT_NE(std::string::npos, trap.sExpression.find(".xmp (")) << trap.sExpression << ": " << trap.sMessage;
}

INSTANTIATE_TEST_SUITE_P(
    EachListOfAnEarlierContext, ListedInstanceMoveTest,
    testing::Values(TListedInstanceMove{"Data/_packages/_Game.xmp", "<THUDSide ID=\"HUDSide2.Game\" Context=\"1\">",
                                        "<THUDSide ID=\"HUDSide2.Game\" Context=\"2\">", "HUD.Game", "HUDSides", 1},
                    TListedInstanceMove{"Data/_packages/_Game.xmp",
                                        "<TFighterActor ID=\"Fighter2.Game\" Context=\"1\">",
                                        "<TFighterActor ID=\"Fighter2.Game\" Context=\"2\">", "GamePlane.Game",
                                        "FighterList", 1},
                    TListedInstanceMove{"Data/_packages/_Application_Xbox.xmp",
                                        "<TPlayerProfile ID=\"Player2.Application\" Context=\"0\">",
                                        "<TPlayerProfile ID=\"Player2.Application\" Context=\"1\">",
                                        "GameData2P.Application", "CurPlayerProfileList", 1}));

} // namespace
