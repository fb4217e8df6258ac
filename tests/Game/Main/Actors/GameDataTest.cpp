// The game data's lists, the level data of a level package, and the chain from the first current
// player to the level file; and the snapshot forms of the game data and the profiles.
#include "Game/Main/Actors/GameData.h"

#include "Game/Engine/General/SnapshotRoundTrip.h"
#include "Game/Main/Actors/GameLevel.h"
#include "Game/Main/Actors/GameLevelData.h"
#include "Game/Main/Actors/MutationLevel.h"
#include "NamedPackage.h"
#include "Support/AssertionCapture.h"
#include "Support/DataDrive.h"
#include "Support/ReferenceEntries.h"
#include "TAV/Core/Context.h"
#include "TAV/Core/InstanceNames.h"
#include "TAV/Core/InstanceWalks.h"
#include "TAV/Core/MemoryArchive.h"
#include "TAV/Core/ObjectModelFixture.h"
#include "TAV/Core/PathResolver.h"
#include "TAV/Xml/XmlArchive.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

namespace {

using TestSupport::ArchiveNode;
using TestSupport::MemoryArchiveReader;
using TestSupport::MemoryArchiveWriter;
using TestSupport::RefText;

// The game data of two players, each with game settings of their own that name a level.
constexpr const char* PLAYERS = R"(<TGameData ID='Game.Data'>
<LevelList><Level>REF:First.Level</Level><Level>REF:Second.Level</Level></LevelList>
<PlayerProfileList><Player>REF:One.Profile</Player><Player>REF:Two.Profile</Player></PlayerProfileList>
<CurPlayerProfileList><Player>REF:One.Profile</Player><Player>REF:Two.Profile</Player></CurPlayerProfileList>
</TGameData>
<TStaticLevelData ID='First.Level'><Filename>Data\Levels\First.xmp</Filename></TStaticLevelData>
<TStaticLevelData ID='Second.Level'><Filename>Data\Levels\Second.xmp</Filename></TStaticLevelData>
<TPlayerProfile ID='One.Profile'><InputSettings>REF:Pad.Input</InputSettings><GameSettings>REF:One.Game</GameSettings></TPlayerProfile>
<TPlayerProfile ID='Two.Profile'><InputSettings>REF:Pad.Input</InputSettings><GameSettings>REF:Two.Game</GameSettings></TPlayerProfile>
<TPlayerInputSettings ID='Pad.Input'></TPlayerInputSettings>
<TPlayerGameSettings ID='One.Game'><LastLevel>REF:First.Level</LastLevel></TPlayerGameSettings>
<TPlayerGameSettings ID='Two.Game'><LastLevel>REF:Second.Level</LastLevel></TPlayerGameSettings>
</tavPackage>
)";

// Joins a header that lists the object names to the objects in PLAYERS. PLAYERS holds the closing
// tavPackage tag but no opening one, so neither half is a whole package. An object added to
// PLAYERS with a new ID needs its name in this list too, as the eight there now have.
std::string PlayersPackage()
{
    return TestSupport::PackageNaming("1", {"Game.Data", "First.Level", "Second.Level", "One.Profile", "Two.Profile",
                                            "One.Game", "Two.Game", "Pad.Input"}) +
           PLAYERS;
}

// Each test loads package text through Load and then picks the objects out by name with Find,
// because the load itself hands back no pointers.
class GameDataTest : public ObjectModelTest {
protected:
    void TearDown() override
    {
        // The instances of all contexts go first, while the drive and what the base class set up
        // still exist. Left alive, they could be found by name in the next test, which reuses
        // names such as Game.Data.
        DestroyInstances(ALL_CONTEXTS);
        ObjectModelTest::TearDown();
    }

    // The level files the players' package names are on the drive, as the reader looks for them.
    void Load(const char* pPath, const std::string& sPackage)
    {
        // Every call writes these two files empty again, so a test that needs content in First.xmp
        // has to write it after its last Load.
        for (const char* pLevelFile : {"Data/Levels/First.xmp", "Data/Levels/Second.xmp"})
            m_Drive.WriteFile(pLevelFile, "");
        // The drive is written with forward slashes and the archive is given the path as it came:
        // "Data\\Players.xmp" is stored as "Data/Players.xmp".
        std::string sHostPath = pPath;
        for (char& c : sHostPath)
            c = c == '\\' ? '/' : c;
        m_Drive.WriteFile(sHostPath, sPackage);
        TXmlArchive archive;
        archive.LoadFromFile(pPath, ELoadMode::LOAD_AUTO);
    }

    // Answers null for an unknown name. Otherwise the object is asked for T by class id, and the
    // cast relies on that answer, so T must be the class wanted and not just a convenient base.
    template <class T>
    static T* Find(const char* pName)
    {
        TInstance* pInstance = FindInstanceByName(pName);
        return pInstance != nullptr ? static_cast<T*>(pInstance->QueryInterface(T::GetClassId())) : nullptr;
    }

    // A member, so it is there before a test body starts and goes only after TearDown has
    // destroyed the instances.
    TestSupport::DataDrive m_Drive;
};

// The game data is filled from a package and written to an in-memory archive, whose text shows the
// group names, the item names and their order at once.
TEST_F(GameDataTest, ListsAreWrittenWithTheirItemNames)
{
    Load("Data\\Players.xmp", PlayersPackage());
    auto* pGameData = Find<TGameData>("Game.Data");
    ASSERT_NE(nullptr, pGameData);
    // As loaded, both profile lists hold One and Two. Dropping the last current player makes them
    // differ, so a writer that mixed up the two lists would show.
    pGameData->GetCurPlayerProfileList().pop_back();
    ArchiveNode written;
    MemoryArchiveWriter writer(written);
    pGameData->WriteProperties(&writer);
    const std::string sOne = RefText(FindInstanceByName("One.Profile"));
    EXPECT_EQ("LevelList\n"
              "  Level=" + RefText(FindInstanceByName("First.Level")) + "\n"
              "  Level=" + RefText(FindInstanceByName("Second.Level")) + "\n"
              "PlayerProfileList\n"
              "  Player=" + sOne + "\n"
              "  Player=" + RefText(FindInstanceByName("Two.Profile")) + "\n"
              "CurPlayerProfileList\n"
              "  Player=" + sOne + "\n",
              written.Text());
}

// A list that a package holds replaces the list; one that it leaves out stays as it was.
TEST_F(GameDataTest, ReadingAListAgainReplacesItsContent)
{
    Load("Data\\Players.xmp", PlayersPackage());
    auto* pGameData = Find<TGameData>("Game.Data");
    ASSERT_NE(nullptr, pGameData);
    auto* pTwo = Find<TPlayerProfile>("Two.Profile");
    // The outer group has no name and stands for the object itself. It holds one list only, which
    // leaves the level list and the profile list out of this second read.
    const ArchiveNode again = ArchiveNode::Group("", {ArchiveNode::Group("CurPlayerProfileList", {
                                                          ArchiveNode::Value("Player", RefText(pTwo)),
                                                      })});
    MemoryArchiveReader reader(again);
    pGameData->ReadProperties(&reader);
    EXPECT_TRUE(reader.m_Errors.empty());
    // The list held One and Two before. Appending would give One, Two, Two; replacing leaves Two
    // alone.
    EXPECT_EQ((std::vector<TPlayerProfile*>{pTwo}), TestSupport::Entries(pGameData->GetCurPlayerProfileList()));
    EXPECT_EQ(2u, pGameData->GetPlayerProfileList().size());
    EXPECT_EQ(2u, pGameData->GetLevelList().size());
}

// The level comes from data only: the first current player's last level, whoever plays second.
// Its package holds the level data, which names the running level and the level file.
TEST_F(GameDataTest, TheFirstCurrentPlayerChoosesTheLevelAndItsFile)
{
    Load("Data\\Players.xmp", PlayersPackage());
    auto* pGameData = Find<TGameData>("Game.Data");
    ASSERT_NE(nullptr, pGameData);
    // The path is One.Profile, One.Game, First.Level. The second player's path would end at
    // Second.Level, so a wrong choice of player shows in the result.
    TStaticLevelData* pLevel = pGameData->GetLevelToPlay();
    ASSERT_NE(nullptr, pLevel);
    EXPECT_EQ(Find<TStaticLevelData>("First.Level"), pLevel);

    // The running level stands in context 0, which the level package (context 1) leaves alone.
    // Made, not initialised: initialising a game level loads its level package itself.
    // The running level's name is its own, and the level file is on the drive.
    TGameLevel* pGameLevel = CreateNamed<TGameLevel>("Running.Level");
    m_Drive.WriteFile("Data/Levels/First.zel", "");
    // Replaces the empty First.xmp that Load left, so it has to come after that call.
    m_Drive.WriteFile("Data/Levels/First.xmp", TestSupport::PackageNaming("2", {"First.LevelData"}) +
                                               "<TGameLevelData ID='First.LevelData' Context='1'>\n"
                                               "<Name>The first</Name>\n"
                                               "<ZelFilenameXBox>Data\\Levels\\First.zel</ZelFilenameXBox>\n"
                                               "<GameLevel>REF:Running.Level</GameLevel>\n"
                                               "</TGameLevelData>\n"
                                               "</tavPackage>\n");
    TXmlArchive archive;
    // The path comes from the level that the chain gave, not from a literal, so the level data is
    // found only if the chain led to the right file.
    archive.LoadFromFile(GetDataPath(pLevel->GetFilename()), ELoadMode::LOAD_AUTO);
    auto* pLevelData = Find<TGameLevelData>("First.LevelData");
    ASSERT_NE(nullptr, pLevelData);
    // The reference in the package is resolved by name to an object that was made in code, outside
    // any package.
    EXPECT_EQ(pGameLevel, pLevelData->GetGameLevel());
    EXPECT_EQ(pLevelData, pGameLevel->GetGameLevelData()) << "the record bound itself to its level";
    EXPECT_STREQ("The first", pLevelData->GetLevelName());
    // The package gives no PC file name. The getter must then answer an empty string and not null,
    // since EXPECT_STREQ tells the two apart.
    EXPECT_STREQ("", pLevelData->GetZelFilenamePC());
    EXPECT_STREQ("Data\\Levels\\First.zel", pLevelData->GetZelFilenameXBox());
}

// Named at its line as the package loads, before it would bind itself to no level.
TEST_F(GameDataTest, LevelDataWithoutItsLevelIsNamedAtItsLine)
{
    // Has to be in scope before the load, as the assertion is raised inside it.
    TestSupport::ExpectAssertions expected;
    Load("Data\\Level.xmp", TestSupport::PackageNaming("1", {"Lost.LevelData"}) +
                            "<TGameLevelData ID='Lost.LevelData'><Name>Lost</Name></TGameLevelData>\n"
                            "</tavPackage>\n");
    ASSERT_EQ(1u, expected.Count()) << expected.Expressions();
    EXPECT_NE(std::string::npos, expected.Captured()[0].sExpression.find("Level.xmp (3)")) << expected.Expressions();
    EXPECT_EQ("Lost.LevelData: GameLevel is not set", expected.Captured()[0].sMessage);
}

// Each missing link of the chain gives no level. Game data made in code reports it; read from a
// package, whose load named the link at its line, it says nothing more.
TEST_F(GameDataTest, AMissingLinkInTheChainIsReported)
{
    Load("Data\\Players.xmp", PlayersPackage());
    auto* pGameData = Find<TGameData>("Game.Data");
    auto* pOne = Find<TPlayerProfile>("One.Profile");
    auto* pGame = Find<TPlayerGameSettings>("One.Game");
    ASSERT_NE(nullptr, pGameData);
    struct Case {
        // The text of the one assertion expected, and the step that breaks the link it checks.
        const char* pExpression;
        void (*fnBreak)(TGameData*, TPlayerProfile*, TPlayerGameSettings*);
    };
    // The breaks add up, since nothing is repaired between cases. They run from the end of the
    // chain to its start, so each new gap is met before the older ones. In the reverse order the
    // empty list would hide the other three.
    const Case aCases[] = {
        {"pLastLevel != NULL", [](TGameData*, TPlayerProfile*, TPlayerGameSettings* pSettings) {
             pSettings->SetLastLevel(nullptr);
         }},
        {"pGameSettings != NULL", [](TGameData*, TPlayerProfile* pProfile, TPlayerGameSettings*) {
             pProfile->SetGameSettings(nullptr);
         }},
        {"pPlayerProfile != NULL", [](TGameData* pData, TPlayerProfile*, TPlayerGameSettings*) {
             // The second entry still names a complete profile, so this also shows that a null
             // first player is not skipped in favour of the next one.
             pData->GetCurPlayerProfileList().Set(0, nullptr);
         }},
        {"!m_CurPlayerProfileList.empty()", [](TGameData* pData, TPlayerProfile*, TPlayerGameSettings*) {
             pData->GetCurPlayerProfileList().clear();
         }},
    };
    for (const Case& c : aCases) {
        SCOPED_TRACE(c.pExpression);
        c.fnBreak(pGameData, pOne, pGame);
        for (const bool bReadFromPackage : {false, true}) {
            // Initialising the same object again with the other flag switches the reporting, while
            // the broken link stays as it is.
            pGameData->Initialize(bReadFromPackage);
            TestSupport::ExpectAssertions expected;
            EXPECT_EQ(nullptr, pGameData->GetLevelToPlay());
            // The whole text is compared, so a second assertion would fail the test: the walk has
            // to stop at the first gap, although links further on are broken as well.
            EXPECT_EQ(bReadFromPackage ? "" : c.pExpression, expected.Expressions());
        }
    }
}

// The links of the chain are named at their lines as the package loads.
TEST_F(GameDataTest, TheLinksOfTheChainAreNamedAtTheirLines)
{
    TestSupport::ExpectAssertions expected;
    // The profile lacks both of its references and so gives two messages for one line; the game
    // settings lack one. The profile's Name is set and gives none.
    Load("Data\\Gaps.xmp", TestSupport::PackageNaming("1", {"Gap.Profile", "Gap.Game"}) +
                             "<TPlayerProfile ID='Gap.Profile'><Name>P</Name></TPlayerProfile>\n"
                             "<TPlayerGameSettings ID='Gap.Game'></TPlayerGameSettings>\n"
                             "</tavPackage>\n");
    std::vector<std::string> aLines;
    for (const TestSupport::CapturedAssertion& trap : expected.Captured())
        aLines.push_back(trap.sExpression.substr(trap.sExpression.find("Gaps.xmp")) + ": " + trap.sMessage);
    // Sorted, so that the order in which the load reports the gaps does not matter.
    std::sort(aLines.begin(), aLines.end());
    EXPECT_EQ(aLines, (std::vector<std::string>{
                          "Gaps.xmp (4): Gap.Profile: GameSettings is not set",
                          "Gaps.xmp (4): Gap.Profile: InputSettings is not set",
                          "Gaps.xmp (5): Gap.Game: LastLevel is not set",
                      }));
}

TEST_F(GameDataTest, TheDataComesBackFromASnapshot)
{
    // Opened before the first object is made, so that all five are made under the snapshot
    // context.
    TScopedContext context(TestSupport::CONTEXT_SNAPSHOT);
    auto* pLevel = CreateNamed<TStaticLevelData>("Snap.Level");
    auto* pSettings = CreateNamed<TPlayerGameSettings>("Snap.Game");
    auto* pProfile = CreateNamed<TPlayerProfile>("Snap.Profile");
    auto* pGameData = CreateNamed<TGameData>("Snap.Data");
    auto* pMutation = CreateNamed<TMutationLevel>("Snap.Mutation");
    // The file name is put in by reading it from an in-memory archive, the way a package would
    // supply it.
    const ArchiveNode level = ArchiveNode::Group("", {ArchiveNode::Value("Filename", "Data\\Snap.xmp")});
    MemoryArchiveReader levelReader(level);
    pLevel->ReadProperties(&levelReader);
    pSettings->SetLastLevel(pLevel);
    pProfile->SetProfileName("Snap");
    pProfile->SetGameSettings(pSettings);
    pProfile->SetTurnOffWaves(true);
    pGameData->GetLevelList().push_back(pLevel);
    pGameData->GetPlayerProfileList().push_back(pProfile);
    // The same profile twice: a restore that dropped duplicates would give one entry, and one that
    // copied per entry would give two different pointers.
    pGameData->GetCurPlayerProfileList() = {pProfile, pProfile};
    // Two different values, so that swapped fields would be noticed.
    pMutation->SetOrganicPoints(7);
    pMutation->SetMechanicPoints(2);
    // The vector's type is spelled out because a bare braced list of different pointer types has
    // no common type to deduce.
    for (TInstance* pInstance : std::vector<TInstance*>{pLevel, pSettings, pProfile, pGameData, pMutation})
        pInstance->Initialize(false);

    ASSERT_TRUE(TestSupport::SaveAndRestoreContext());
    // The pointers from before the restore are not used again; the objects are looked up anew by
    // name.
    pGameData = TestSupport::Restored<TGameData>("Snap.Data");
    pProfile = TestSupport::Restored<TPlayerProfile>("Snap.Profile");
    pMutation = TestSupport::Restored<TMutationLevel>("Snap.Mutation");
    ASSERT_NE(nullptr, pGameData);
    ASSERT_NE(nullptr, pProfile);
    ASSERT_NE(nullptr, pMutation);
    EXPECT_EQ((std::vector<TPlayerProfile*>{pProfile, pProfile}), TestSupport::Entries(pGameData->GetCurPlayerProfileList()));
    EXPECT_EQ((std::vector<TPlayerProfile*>{pProfile}), TestSupport::Entries(pGameData->GetPlayerProfileList()));
    EXPECT_STREQ("Snap", pProfile->GetProfileName());
    EXPECT_TRUE(pProfile->GetTurnOffWaves());
    // Snap.Game is not looked up itself. Reaching a level proves that the profile's settings and
    // their last level came back.
    TStaticLevelData* pRestoredLevel = pGameData->GetLevelToPlay();
    ASSERT_NE(nullptr, pRestoredLevel);
    // The list entry and the end of the chain must be one object, so two references to the same
    // level may not restore as two levels.
    EXPECT_EQ((std::vector<TStaticLevelData*>{pRestoredLevel}), TestSupport::Entries(pGameData->GetLevelList()));
    EXPECT_STREQ("Data\\Snap.xmp", pRestoredLevel->GetFilename());
    EXPECT_EQ(7, pMutation->GetOrganicPoints());
    EXPECT_EQ(2, pMutation->GetMechanicPoints());
}

} // namespace
