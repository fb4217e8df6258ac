// tavpkg run as a program on packages in a drive folder of the test's own, and on the demo's packages.
#include "OggWriter.h"
#include "TAV/Core/Crc32.h"
#include "Support/TempDrive.h"
#include "Support/ToolRun.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

namespace {

using TestSupport::ToolRun;

// Runs tavpkg on the drive folder with the arguments; its standard output and error pass through
// files named by the scratch stem.
ToolRun RunTavpkg(const std::string& sDriveFolder, const std::string& sArguments, const std::string& sScratchStem)
{
    return TestSupport::RunTool(std::string(TAVPKG_PATH) + " --drive '" + sDriveFolder + "' " + sArguments,
                                sScratchStem);
}

// Its output passes beside the drive folder, outside "D:\". The tool opens the game's graphics
// layer, which reads its shaders from the drive: they come from the demo's drive.
ToolRun RunTavpkg(const TestSupport::TempDrive& drive, const std::string& sArguments)
{
    const std::filesystem::path demoData = std::filesystem::path(DEMO_DRIVE_FOLDER) / "Data";
    const std::filesystem::path data = std::filesystem::path(drive.HostFolder()) / "Data";
    std::filesystem::create_directories(data);
    std::filesystem::copy(demoData / "shaders", data / "shaders",
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::skip_existing);
    std::filesystem::copy(demoData / "normalize.dds", data / "normalize.dds", std::filesystem::copy_options::skip_existing);
    return RunTavpkg(drive.HostFolder(), sArguments, drive.HostFolder());
}

TEST(Tavpkg, LoadPrintsEachErrorWithFileAndLineAndStillTheInstancesThatLoaded)
{
    TestSupport::TempDrive drive;
    drive.WriteFile("Data/Broken.xmp", "<tavPackage ContextMask='0x00000001'>\n"
                                       "\t<TActivity ID='$00000010'><IsActive>false</IsActive></TActivity>\n"
                                       "\t<TNoSuchClass ID='$00000011'/>\n"
                                       "\t<TActivitySwitcher ID='$00000012' Context='zero'/>\n"
                                       "\t<TActivity ID='$00000013'>\n"
                                       "\t\t<ParentActivity>REF:$00000099</ParentActivity>\n"
                                       "\t</TActivity>\n"
                                       "</tavPackage>\n");
    const ToolRun run = RunTavpkg(drive, "load 'Data\\Broken.xmp'");
    EXPECT_EQ(run.nExitStatus, 1);
    EXPECT_THAT(run.ErrorLines(), ElementsAre("D:\\Data\\Broken.xmp (3): Factory 'TNoSuchClass' not found",
                                            "D:\\Data\\Broken.xmp (4): Invalid Context attribute value",
                                            "D:\\Data\\Broken.xmp (6): $00000013: ParentActivity: REF:$00000099 names no instance"));
    EXPECT_THAT(run.sOutput, HasSubstr("<tavDocument ContextMask=\"0xffffffff\">\n"));
    EXPECT_THAT(run.sOutput, HasSubstr("\t<TActivity ID=\"$00000010\" Context=\"0\">\n\t\t<IsFinished>false</IsFinished>\n"
                                       "\t\t<IsActive>false</IsActive>\n"));
    EXPECT_THAT(run.sOutput, HasSubstr("\t<TActivitySwitcher ID=\"$00000012\" Context=\"0\">\n"));
    EXPECT_THAT(run.sOutput, HasSubstr("\t<TActivity ID=\"$00000013\" Context=\"0\">\n"));
    EXPECT_THAT(run.sOutput, Not(HasSubstr("TNoSuchClass")));
}

TEST(Tavpkg, SavesAPackageThatItLoadsBackFromAHostFile)
{
    TestSupport::TempDrive drive;
    drive.WriteFile("Data/Clean.xmp", "<tavPackage ContextMask='1'><TActivity ID='$00000020'/></tavPackage>");
    const std::string sSaved = drive.HostFolder() + "/Saved.xmp";
    const ToolRun save = RunTavpkg(drive, "save 'Data\\Clean.xmp' '" + sSaved + "'");
    EXPECT_EQ(save.nExitStatus, 0);
    EXPECT_THAT(save.ErrorLines(), IsEmpty());
    EXPECT_THAT(save.sOutput, IsEmpty());
    const std::string sText = drive.ReadFile("Saved.xmp");
    EXPECT_THAT(sText, HasSubstr("<tavPackage ContextMask=\"0xffffffff\">\n\t<TActivity ID=\"$00000020\" Context=\"0\">\n"));

    // The saved file given by its host path; the drive does not hold it under that name.
    TestSupport::TempDrive elsewhere;
    const ToolRun load = RunTavpkg(elsewhere, "load '" + sSaved + "'");
    EXPECT_EQ(load.nExitStatus, 0);
    EXPECT_THAT(load.ErrorLines(), IsEmpty());
    EXPECT_THAT(load.sOutput, HasSubstr("\t<TActivity ID=\"$00000020\" Context=\"0\">\n"));
}

TEST(Tavpkg, MissingFileAndWrongCommandLine)
{
    TestSupport::TempDrive drive;
    const ToolRun missing = RunTavpkg(drive, "load 'Data\\Missing.xmp'");
    EXPECT_EQ(missing.nExitStatus, 1);
    ASSERT_EQ(missing.ErrorLines().size(), 1u);
    EXPECT_THAT(missing.ErrorLines()[0], HasSubstr("Error in stream 'D:\\Data\\Missing.xmp' Failed to open file"));

    const ToolRun wrong = RunTavpkg(drive, "copy 'Data\\Missing.xmp'");
    EXPECT_EQ(wrong.nExitStatus, 2);
    EXPECT_THAT(wrong.ErrorLines(),
                ElementsAre("usage: tavpkg [--drive DIR] load PATH...", "       tavpkg [--drive DIR] save PATH... OUT",
                            "       tavpkg apply DOCUMENT PACKAGE..."));
}

// An object the debug menu saved comes back over the instance it was saved from, under its ID,
// not as a copy beside it.
TEST(Tavpkg, ASavedObjectLoadsBackOverItsInstance)
{
    TestSupport::TempDrive drive;
    drive.WriteFile("Data/Held.xmp", "<tavPackage ContextMask='1'>\n"
                                     "\t<TActivity ID='$00000030'><IsActive>true</IsActive></TActivity>\n"
                                     "</tavPackage>\n");
    drive.WriteFile("Data/Saved.xml", "<tavDocument ContextMask=\"0xffffffff\" Partial=\"true\">\n"
                                      "\t<TActivity ID=\"$00000030\" Context=\"0\">\n"
                                      "\t\t<IsActive>false</IsActive>\n"
                                      "\t</TActivity>\n"
                                      "</tavDocument>\n");
    const ToolRun run = RunTavpkg(drive, "load 'Data\\Held.xmp' 'Data\\Saved.xml'");
    EXPECT_EQ(run.nExitStatus, 0);
    EXPECT_THAT(run.ErrorLines(), IsEmpty());
    EXPECT_THAT(run.sOutput, HasSubstr("\t<TActivity ID=\"$00000030\" Context=\"0\">\n\t\t<IsFinished>false</IsFinished>\n"
                                       "\t\t<IsActive>false</IsActive>\n"));
    EXPECT_EQ(std::string::npos, run.sOutput.find("<TActivity ID=\"$8")) << run.sOutput;
}

// A saved object's values go into the package that holds its instance: what differs is replaced
// where it stands, what the element does not state is added after its last property, and the
// rest of the file stays as it was. Each change is listed at its package line.
TEST(Tavpkg, ApplyPutsASavedObjectsValuesIntoItsPackage)
{
    TestSupport::TempDrive drive;
    const std::string sPackage = "<tavPackage ContextMask='1'>\n"
                                 "\t<!-- the switcher -->\n"
                                 "\t<TActivity ID='$00000031'>\n"
                                 "\t\t<IsActive>true</IsActive>\n"
                                 "\t\t<UpdateTime>0.5</UpdateTime>\n"
                                 "\t</TActivity>\n"
                                 "\t<TActivity ID='$00000032'>\n"
                                 "\t\t<IsActive>true</IsActive>\n"
                                 "\t</TActivity>\n"
                                 "</tavPackage>\n";
    const std::string sPackagePath = drive.WriteFile("Held.xmp", sPackage);
    const std::string sSavedPath = drive.WriteFile("Saved.xml", "<tavDocument ContextMask=\"0xffffffff\" Partial=\"true\">\n"
                                                                "\t<TActivity ID=\"$00000032\" Context=\"0\">\n"
                                                                "\t\t<IsFinished>false</IsFinished>\n"
                                                                "\t\t<IsActive>false</IsActive>\n"
                                                                "\t</TActivity>\n"
                                                                "</tavDocument>\n");
    const ToolRun run = RunTavpkg(drive, "apply '" + sSavedPath + "' '" + sPackagePath + "'");
    EXPECT_EQ(run.nExitStatus, 0);
    EXPECT_THAT(run.ErrorLines(), IsEmpty());
    EXPECT_EQ(sPackagePath + " (7): $00000032: IsFinished: added false\n" + sPackagePath +
                  " (8): $00000032: IsActive: true -> false\n" + sPackagePath + " written\n",
              run.sOutput);
    EXPECT_EQ("<tavPackage ContextMask='1'>\n"
              "\t<!-- the switcher -->\n"
              "\t<TActivity ID='$00000031'>\n"
              "\t\t<IsActive>true</IsActive>\n"
              "\t\t<UpdateTime>0.5</UpdateTime>\n"
              "\t</TActivity>\n"
              "\t<TActivity ID='$00000032'>\n"
              "\t\t<IsActive>false</IsActive>\n"
              "\t\t<IsFinished>false</IsFinished>\n"
              "\t</TActivity>\n"
              "</tavPackage>\n",
              drive.ReadFile("Held.xmp"));

    const ToolRun again = RunTavpkg(drive, "apply '" + sSavedPath + "' '" + sPackagePath + "'");
    EXPECT_EQ(again.nExitStatus, 0);
    EXPECT_EQ(sSavedPath + ": the packages hold its values already; nothing is written\n", again.sOutput);

    // An instance that no package given holds is named, and nothing is written.
    const std::string sOther = drive.WriteFile("Other.xml", "<tavDocument Partial=\"true\">\n"
                                                            "\t<TActivity ID=\"$00000033\"><IsActive>true</IsActive></TActivity>\n"
                                                            "\t<TActivity ID=\"$00000031\"><IsActive>false</IsActive></TActivity>\n"
                                                            "</tavDocument>\n");
    const std::string sBefore = drive.ReadFile("Held.xmp");
    const ToolRun unknown = RunTavpkg(drive, "apply '" + sOther + "' '" + sPackagePath + "'");
    EXPECT_EQ(unknown.nExitStatus, 1);
    EXPECT_THAT(unknown.ErrorLines(),
                ElementsAre(sOther + " (2): $00000033: no package given holds an instance of this ID; it is not applied"));
    EXPECT_EQ(sBefore, drive.ReadFile("Held.xmp"));
}

// The demo's packages, named as the game names them, in the order in which it loads them.
const std::string DEMO_PACKAGES = "'Data\\_packages\\_Application_Xbox.xmp' 'Data\\_packages\\_Game.xmp' "
                                  "'Data\\_packages\\_Level01.xmp'";

// Loaded in the game's order, the demo's packages find what they refer to and what the game set
// up before them: not one line.
TEST(Tavpkg, LoadsTheDemoPackagesInTheGamesOrderWithoutALine)
{
    TestSupport::TempDrive scratch;
    const ToolRun run = RunTavpkg(DEMO_DRIVE_FOLDER, "load " + DEMO_PACKAGES, scratch.HostFolder());
    EXPECT_EQ(run.nExitStatus, 0);
    EXPECT_THAT(run.ErrorLines(), IsEmpty());
    EXPECT_THAT(run.sOutput, HasSubstr("<TApplication ID=\"Dravelin.Application\" Context=\"0\">\n"));
    EXPECT_THAT(run.sOutput, HasSubstr("<TGameLevelData ID=\"LevelData.Level01\""));
}

// The demo data in a drive of the test's own, for a designer's edits.
class TavpkgOnDemoData : public testing::Test {
protected:
    void SetUp() override
    {
        std::filesystem::copy(std::filesystem::path(DEMO_DRIVE_FOLDER) / "Data",
                              std::filesystem::path(m_Drive.HostFolder()) / "Data", std::filesystem::copy_options::recursive);
    }

    // Replaces the one place of the text in the package, as a designer edits it.
    void Edit(const char* pPackage, const std::string& sFrom, const std::string& sTo) const
    {
        const std::string sFile = std::string("Data/_packages/") + pPackage;
        std::string sText = m_Drive.ReadFile(sFile);
        const size_t nAt = sText.find(sFrom);
        ASSERT_NE(nAt, std::string::npos) << sFrom;
        ASSERT_EQ(sText.find(sFrom, nAt + 1), std::string::npos) << sFrom;
        sText.replace(nAt, sFrom.size(), sTo);
        m_Drive.WriteFile(sFile, sText);
    }

    ToolRun LoadDemo() const { return RunTavpkg(m_Drive, "load " + DEMO_PACKAGES); }

    // The number of the line on which the text first stands in the package.
    std::string LineNumberOf(const char* pPackage, const std::string& sText) const
    {
        const std::string sPackage = m_Drive.ReadFile(std::string("Data/_packages/") + pPackage);
        const size_t nAt = sPackage.find(sText);
        EXPECT_NE(nAt, std::string::npos) << sText;
        const auto nLine = std::count(sPackage.begin(), sPackage.begin() + static_cast<std::ptrdiff_t>(nAt), '\n') + 1;
        return std::to_string(nLine);
    }

    // "D:\Data\_packages\PACKAGE (LINE)" of the line on which the text first stands in the package.
    std::string PackageLineOf(const char* pPackage, const std::string& sText) const
    {
        return std::string("D:\\Data\\_packages\\") + pPackage + " (" + LineNumberOf(pPackage, sText) + ")";
    }

    TestSupport::TempDrive m_Drive;
};

TEST_F(TavpkgOnDemoData, OneMistakeGivesItsOneLine)
{
    Edit("_Game.xmp", "<FOV>90</FOV>", "<FOV>ninety</FOV>");
    const ToolRun run = LoadDemo();
    EXPECT_EQ(run.nExitStatus, 1);
    EXPECT_THAT(run.ErrorLines(),
                ElementsAre("D:\\Data\\_packages\\_Game.xmp (65): HUDCamera.Game: FOV: \"ninety\" is not a valid property value"));
}

// A fighter the debug menu saved loads back over the demo's fighter, which is in the level's
// collision soup already.
TEST_F(TavpkgOnDemoData, ASavedFighterLoadsBackOverItsActor)
{
    m_Drive.WriteFile("Data/Fighter1.Game.xml_checkout",
                      "<tavDocument ContextMask=\"0xffffffff\" Partial=\"true\">\n"
                      "\t<TFighterActor ID=\"Fighter1.Game\" Context=\"1\">\n"
                      "\t\t<CollisionObject>REF:Fighter1.Sphere</CollisionObject>\n"
                      "\t\t<NumLivesLeft>2</NumLivesLeft>\n"
                      "\t</TFighterActor>\n"
                      "</tavDocument>\n");
    const ToolRun run = RunTavpkg(m_Drive, "load " + DEMO_PACKAGES + " 'Data\\Fighter1.Game.xml_checkout'");
    EXPECT_EQ(run.nExitStatus, 0);
    EXPECT_THAT(run.ErrorLines(), IsEmpty());
    const size_t nFighter = run.sOutput.find("<TFighterActor ID=\"Fighter1.Game\"");
    ASSERT_NE(nFighter, std::string::npos);
    EXPECT_THAT(run.sOutput.substr(nFighter, run.sOutput.find("</TFighterActor>", nFighter) - nFighter),
                HasSubstr("<NumLivesLeft>2</NumLivesLeft>"));
}

// A value that reads only in part is told of, and loads; white space around values is none of
// the designer's mistakes.
TEST_F(TavpkgOnDemoData, AValueThatReadsInPartIsToldOfAndBlanksAreNoMistake)
{
    Edit("_Game.xmp", "<FOV>90</FOV>", "<FOV>90,5</FOV>");
    Edit("_Game.xmp", "<IsEnabled>true</IsEnabled>", "<IsEnabled> true </IsEnabled>");
    Edit("_Game.xmp", "<Path>Data\\Game\\Models\\Rocket.dff</Path>", "<Path> Data\\Game\\Models\\Rocket.dff </Path>");
    const ToolRun run = LoadDemo();
    EXPECT_EQ(run.nExitStatus, 0);
    EXPECT_THAT(run.ErrorLines(), ElementsAre("D:\\Data\\_packages\\_Game.xmp (65): WARNING: HUDCamera.Game: FOV: \"90,5\" "
                                              "reads as 90; \",5\" is left unread"));
}

// A left-out end tag is named where it opened. The package, no well-formed XML, is not loaded in
// part: nothing more is said of it, and the game would go no further.
TEST_F(TavpkgOnDemoData, ALeftOutEndTagIsNamedWhereItOpened)
{
    Edit("_Game.xmp", "<FarClippingPlane>2000</FarClippingPlane>\n\t</TSceneCamera>\n", "<FarClippingPlane>2000</FarClippingPlane>\n");
    // The parser finds the camera still open at the package's own end tag.
    const std::string sReport = "'D:\\Data\\_packages\\_Game.xmp' mismatched tag at line " +
                                LineNumberOf("_Game.xmp", "</tavPackage>") + " the end tag of <TSceneCamera>, opened at line " +
                                LineNumberOf("_Game.xmp", "<TSceneCamera ID=\"GameCamera.Game\"") +
                                ", is missing or misspelt";
    const ToolRun run = LoadDemo();
    EXPECT_EQ(run.nExitStatus, 1);
    EXPECT_THAT(run.ErrorLines(), ElementsAre(HasSubstr(sReport)));
}

// A designer's edits of the packages, each told at its own line in the designer's words: a class
// name in another case is read wherever it stands; a name given to an instance without its
// binding is told once with the line that binds it; an instance moved into the game package with
// the level's context kept is named where it stands when the level's load destroys it; an ID
// given in both packages names both places.
TEST_F(TavpkgOnDemoData, ADesignersEditsAreToldAtTheirOwnLines)
{
    const auto bindingLine = [](const char* pName) {
        char sId[16];
        std::snprintf(sId, sizeof(sId), "$%08" PRIX32, StaticNameId(pName));
        return std::string(": \"") + pName + "\" is not a name this package binds: add <tavIdName Name=\"" + pName +
               "\" Value=\"" + sId + "\"></tavIdName> before the instances (an id no other name has)";
    };
    // The level package's lines, as the game level names the package ("data\_packages\...").
    const auto LevelLineOf = [this](const std::string& sText) {
        std::string sPackageLine = PackageLineOf("_Level01.xmp", sText);
        return sPackageLine.replace(sPackageLine.find("\\Data\\"), 6, "\\data\\");
    };
    // "(LINE)" of the text in the package.
    const auto LineOf = [this](const char* pPackage, const std::string& sText) {
        const std::string sPackageLine = PackageLineOf(pPackage, sText);
        return sPackageLine.substr(sPackageLine.rfind('('));
    };
    const std::string sTrigger = "\t<TFlowSplineTrigger ID=\"Wave1.Trigger\" Context=\"2\">\n\t\t<Position>0.05</Position>\n"
                                 "\t</TFlowSplineTrigger>\n";
    const std::string sTriggerName = "\t<tavIdName Name=\"Wave1.Trigger\" Value=\"$08EC3F6B\"></tavIdName>\n";
    const std::string sGameEnd = "</tavPackage>";
    struct Case {
        const char* pName;
        std::function<void()> fnEdit;
        // The lines told, each a package's line and what follows it: the first, or all.
        std::function<std::vector<std::string>()> fnLines;
        bool bAllLines;
    };
    const Case aCases[] = {
        {"the first HUD body's class in another case",
         [this] {
             Edit("_Game.xmp", "<TSceneHUDBody ID=\"HUD1.Backdrop\"", "<TSceneHudBody ID=\"HUD1.Backdrop\"");
             Edit("_Game.xmp", "<LocalTransform>pos 0.75m 0.64m 1m  scale 0.6 0.6 0.6</LocalTransform>\n\t</TSceneHUDBody>",
                  "<LocalTransform>pos 0.75m 0.64m 1m  scale 0.6 0.6 0.6</LocalTransform>\n\t</TSceneHudBody>");
         },
         [] { return std::vector<std::string>(); }, true},
        {"a later fighter's class in another case",
         [this] {
             Edit("_Game.xmp", "<TFighterActor ID=\"Fighter2.Game\"", "<TFighteractor ID=\"Fighter2.Game\"");
             Edit("_Game.xmp", "<IsEnabled>false</IsEnabled>\n\t</TFighterActor>", "<IsEnabled>false</IsEnabled>\n\t</TFighteractor>");
         },
         [] { return std::vector<std::string>(); }, true},
        {"a wave copied under names that are not bound",
         [this, sTrigger] {
             std::string sWave3 = sTrigger;
             sWave3.replace(sWave3.find("Wave1"), 5, "Wave3");
             sWave3 += "\t<TWaveSpawner ID=\"Wave3.Spawner\" Context=\"2\">\n\t\t<WaveCategory>REF:CAT_Wave1</WaveCategory>\n"
                       "\t\t<PickupSpawner>REF:Standard.PickupSpawner</PickupSpawner>\n\t\t<OnStart>\n\t\t\t<Delegate>\n"
                       "\t\t\t\t<Object>REF:Wave3.Spawner</Object>\n\t\t\t\t<Method>TWaveSpawner.OnStart</Method>\n"
                       "\t\t\t</Delegate>\n\t\t\t<Subscriptions>\n"
                       "\t\t\t\t<Event>REF:Wave3.Trigger;TFlowSplineTrigger.Trigger</Event>\n\t\t\t</Subscriptions>\n"
                       "\t\t</OnStart>\n\t</TWaveSpawner>\n";
             Edit("_Level01.xmp", sTrigger, sTrigger + sWave3);
             Edit("_Level01.xmp", "<Item>REF:Wave1.Trigger</Item>", "<Item>REF:Wave1.Trigger</Item><Item>REF:Wave3.Trigger</Item>");
         },
         [LevelLineOf, bindingLine] {
             return std::vector<std::string>{
                 LevelLineOf("<TFlowSplineTrigger ID=\"Wave3.Trigger\"") + bindingLine("Wave3.Trigger"),
                 LevelLineOf("<TWaveSpawner ID=\"Wave3.Spawner\"") + bindingLine("Wave3.Spawner")};
         },
         true},
        {"a level's trigger moved into the game package with its context",
         [this, sTrigger, sTriggerName, sGameEnd] {
             Edit("_Level01.xmp", sTriggerName, "");
             Edit("_Level01.xmp", sTrigger, "");
             Edit("_Game.xmp", sGameEnd, sTriggerName + sTrigger + sGameEnd);
         },
         [this] {
             return std::vector<std::string>{PackageLineOf("_Game.xmp", "<TFlowSplineTrigger ID=\"Wave1.Trigger\"") +
                                             ": Wave1.Trigger (Context 2) is destroyed when _Level01.xmp "
                                             "loads, which replaces context 2: an instance of context 2 belongs in that package"};
         },
         false},
        {"a level's spawner copied into the game package",
         [this, sGameEnd] {
             Edit("_Game.xmp", sGameEnd,
                  "\t<tavIdName Name=\"Wave1.Spawner\" Value=\"$6F3B873F\"></tavIdName>\n"
                  "\t<TWaveSpawner ID=\"Wave1.Spawner\" Context=\"1\"></TWaveSpawner>\n" + sGameEnd);
         },
         [LevelLineOf, LineOf] {
             return std::vector<std::string>{LevelLineOf("<TWaveSpawner ID=\"Wave1.Spawner\"") +
                                             ": Wave1.Spawner is the ID of the TWaveSpawner at _Game.xmp " +
                                             LineOf("_Game.xmp", "<TWaveSpawner ID=\"Wave1.Spawner\"") +
                                             " too: one ID names one instance in all the packages; give one of them another ID"};
         },
         false},
    };
    const std::string sPristine = m_Drive.HostFolder() + "/Pristine";
    std::filesystem::copy(m_Drive.HostFolder() + "/Data", sPristine, std::filesystem::copy_options::recursive);
    for (const Case& test : aCases) {
        SCOPED_TRACE(test.pName);
        std::filesystem::remove_all(m_Drive.HostFolder() + "/Data");
        std::filesystem::copy(sPristine, m_Drive.HostFolder() + "/Data", std::filesystem::copy_options::recursive);
        test.fnEdit();
        const std::vector<std::string> lines = test.fnLines();
        const ToolRun run = LoadDemo();
        EXPECT_EQ(run.nExitStatus, lines.empty() ? 0 : 1);
        if (test.bAllLines)
            EXPECT_EQ(run.ErrorLines(), lines);
        else
            EXPECT_THAT(run.ErrorLines(), testing::Contains(lines[0]));
    }
}

// A file that a package names and the game refuses while it loads the packages: the game's own
// line, led by the package line that named the file, and exit status 1. A file that is not there
// is named by the package reader, as it reads the line, before anything looks for it.
TEST_F(TavpkgOnDemoData, AFileTheGameRefusesIsToldAtThePackageLineThatNamedIt)
{
    struct Case {
        const char* pName;
        const char* pPackage;
        const char* pNamingText; // the package's text that names the file
        std::function<void(const TestSupport::TempDrive&)> fnMistake;
        std::string sLine;       // the line after the package line
    };
    const Case aCases[] = {
        {"a sound misspelt", "_Application_Xbox.xmp", "<FileName>data\\sound\\Music01.ogg</FileName>",
         [this](const TestSupport::TempDrive&) {
             Edit("_Application_Xbox.xmp", "sound\\Music01.ogg", "sound\\Music1.ogg");
         },
         "Music01.SoundSample: Filename: File D:\\data\\sound\\Music1.ogg not found"},
        {"a sound of six channels", "_Application_Xbox.xmp", "<FileName>data\\sound\\Music01.ogg</FileName>",
         [](const TestSupport::TempDrive& drive) {
             drive.WriteFile("Data/Sound/Music01.ogg",
                             SoundTools::EncodeOggVorbis(SoundTools::SineFrames(6, 22050, 2205, 440.0, 0.5), 6, 22050));
         },
         "Audio kit: cannot load 'D:\\data\\sound\\Music01.ogg': it has 6 channels; only mono and stereo play"},
        {"a model's texture that is nowhere", "_Game.xmp", "<Path>Data\\Game\\HUD\\HUDSlider.dff</Path>",
         [](const TestSupport::TempDrive& drive) {
             std::filesystem::remove(drive.HostFolder() + "/Data/Game/HUD/Textures/Slider.bmp");
         },
         "RwTextureStreamRead: D:\\Data\\Game\\HUD\\HUDSlider.dff: the texture \"Slider\" is not in the current "
         "texture dictionary, and there is no image Slider.bmp in D:\\Data\\Game\\Enemies\\Textures\\ or "
         "D:\\Data\\Game\\HUD\\Textures\\"},
        {"a model path naming a file of another kind", "_Game.xmp", "<Path>Data\\Game\\Models\\Fighter.dff</Path>",
         [this](const TestSupport::TempDrive& drive) {
             Edit("_Game.xmp", "Models\\Fighter.dff", "Models\\Fighter.obj");
             drive.WriteFile("Data/Game/Models/Fighter.obj", "# Wavefront\nv 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n");
         },
         "_rwStreamReadChunkHeader: D:\\Data\\Game\\Models\\Fighter.obj: chunk 0x61572023 at offset 0 claims "
         "1919313270 bytes, but the stream holds only 32 after its header"},
    };
    const std::string sPristine = m_Drive.HostFolder() + "/Pristine";
    std::filesystem::copy(m_Drive.HostFolder() + "/Data", sPristine, std::filesystem::copy_options::recursive);
    for (const Case& test : aCases) {
        SCOPED_TRACE(test.pName);
        std::filesystem::remove_all(m_Drive.HostFolder() + "/Data");
        std::filesystem::copy(sPristine, m_Drive.HostFolder() + "/Data", std::filesystem::copy_options::recursive);
        const std::string sPackageLine = PackageLineOf(test.pPackage, test.pNamingText);
        test.fnMistake(m_Drive);
        const ToolRun run = LoadDemo();
        EXPECT_EQ(run.nExitStatus, 1);
        ASSERT_FALSE(run.ErrorLines().empty());
        EXPECT_EQ(run.ErrorLines()[0], sPackageLine + ": " + test.sLine);
    }
}

// Each file refused is laid at the line of the instance that was loading it, though two lines
// name the same file; a model that does not read is named by its file from the first line on.
TEST_F(TavpkgOnDemoData, EachRefusalIsToldAtTheLineOfItsOwnInstance)
{
    std::filesystem::remove(m_Drive.HostFolder() + "/Data/Game/Weapons/RocketMarker.png");
    const std::string sModel = m_Drive.ReadFile("Data/Game/Models/Fighter.dff");
    m_Drive.WriteFile("Data/Game/Models/Fighter.dff", sModel.substr(0, 300));
    const std::string sMarker1 = PackageLineOf("_Game.xmp", "<TScreenRectangle ID=\"Fighter1.RocketMarker\"");
    const std::string sMarker2 = PackageLineOf("_Game.xmp", "<TScreenRectangle ID=\"Fighter2.RocketMarker\"");
    const std::string sModelLine = PackageLineOf("_Game.xmp", "<Path>Data\\Game\\Models\\Fighter.dff</Path>");
    // The texture file names stand on the line after their instance's.
    const auto NextLine = [](const std::string& sPackageLine) {
        const size_t nOpen = sPackageLine.rfind('(');
        return sPackageLine.substr(0, nOpen + 1) + std::to_string(std::stoi(sPackageLine.substr(nOpen + 1)) + 1) + ")";
    };
    const ToolRun run = LoadDemo();
    EXPECT_EQ(run.nExitStatus, 1);
    const std::string sMarkerLine = ": Device: cannot read the texture file D:\\Data\\Game\\Weapons\\RocketMarker.png";
    EXPECT_THAT(run.ErrorLines(), testing::IsSupersetOf({NextLine(sMarker1) + sMarkerLine, NextLine(sMarker2) + sMarkerLine}));
    const std::string sCut = sModelLine + ": _rwStreamReadChunkHeader: D:\\Data\\Game\\Models\\Fighter.dff: chunk 0x10 at "
                                          "offset 0 claims ";
    EXPECT_THAT(run.ErrorLines(), testing::Contains(testing::StartsWith(sCut)));
    EXPECT_THAT(run.ErrorLines(), testing::Contains(sModelLine + ": Fighter.ClumpAsset: Path: The model file "
                                                                 "\"D:\\Data\\Game\\Models\\Fighter.dff\" holds no model"));
    // The kit's error is not repeated by the assertion that the graphics layer makes of it.
    EXPECT_THAT(run.sErrors, Not(HasSubstr("Graphics.cpp")));
}

// A package that cannot be read ends the game with its line alone; the tool loads nothing after
// it, and its last line is the one the game stops with.
TEST_F(TavpkgOnDemoData, WhereTheGamesLoadStopsTheToolStopsWithTheGamesLine)
{
    const auto bomb = [](const std::string& sPackage) {
        std::string sEntities = "<!DOCTYPE tavPackage [\n<!ENTITY a0 \"lol\">\n";
        for (int i = 1; i < 10; ++i) {
            sEntities += "<!ENTITY a" + std::to_string(i) + " \"";
            for (int j = 0; j < 10; ++j)
                sEntities += "&a" + std::to_string(i - 1) + ";";
            sEntities += "\">\n";
        }
        const size_t nRoot = sPackage.find("<tavPackage");
        const size_t nInside = sPackage.find('>', nRoot) + 1;
        return sPackage.substr(0, nRoot) + sEntities + "]>\n" + sPackage.substr(nRoot, nInside - nRoot) + "&a9;" +
               sPackage.substr(nInside);
    };
    const std::string sApplication = "D:\\Data\\_packages\\_Application_Xbox.xmp";
    const std::string sGame = "D:\\Data\\_packages\\_Game.xmp";
    // The level package's lines stand at the line of the application package that names it.
    const std::string sLevel = PackageLineOf("_Application_Xbox.xmp", "<Filename>data\\_packages\\_Level01.xmp</Filename>") +
                               ": Error in stream 'D:\\data\\_packages\\_Level01.xmp' ";
    struct Case {
        const char* pName;
        const char* pPackage;
        std::function<std::string(const std::string&)> fnEdit;
        std::vector<testing::Matcher<std::string>> Lines;
    };
    const Case aCases[] = {
        {"an application package of the XML declaration alone", "_Application_Xbox.xmp",
         [](const std::string&) { return std::string("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"); },
         {"Stream (61): false failed \"Error in stream '" + sApplication + "' no element found at line 2\""}},
        {"an entity bomb in the application package", "_Application_Xbox.xmp", bomb,
         {"Stream (61): false failed \"Error in stream '" + sApplication +
          "' limit on input amplification factor (from DTD and entities) breached at line 24\""}},
        {"a game package of 0 bytes", "_Game.xmp", [](const std::string&) { return std::string(); },
         {"Stream (61): false failed \"Error in stream '" + sGame + "' no element found at line 1\""}},
        {"a level package with a byte of Latin-1", "_Level01.xmp",
         [](const std::string& sText) {
             std::string sEdited = sText;
             sEdited.replace(sEdited.find("demo level"), 4, "d\xE9mo");
             return sEdited;
         },
         {testing::AllOf(testing::StartsWith(sLevel + "not well-formed (invalid token) at line 3 the file is not UTF-8 at line 3,"),
                         testing::EndsWith("(byte 0xE9); save it as UTF-8"))}},
        {"a level package in UTF-16", "_Level01.xmp",
         [](const std::string& sText) {
             std::string sWide = "\xFF\xFE";
             for (char c : sText)
                 sWide += std::string{c, '\0'};
             return sWide;
         },
         {testing::AllOf(testing::StartsWith(sLevel), testing::EndsWith("the file is in UTF-16; save it as UTF-8"))}},
    };
    const std::string sPristine = m_Drive.HostFolder() + "/Pristine";
    std::filesystem::copy(m_Drive.HostFolder() + "/Data", sPristine, std::filesystem::copy_options::recursive);
    for (const Case& test : aCases) {
        SCOPED_TRACE(test.pName);
        std::filesystem::remove_all(m_Drive.HostFolder() + "/Data");
        std::filesystem::copy(sPristine, m_Drive.HostFolder() + "/Data", std::filesystem::copy_options::recursive);
        const std::string sFile = std::string("Data/_packages/") + test.pPackage;
        m_Drive.WriteFile(sFile, test.fnEdit(m_Drive.ReadFile(sFile)));
        const ToolRun run = LoadDemo();
        EXPECT_EQ(run.nExitStatus, 1);
        EXPECT_THAT(run.ErrorLines(), ElementsAreArray(test.Lines));
    }
}

// The level package that the game level loaded is the same package however its path names it:
// in another case, with the other separator, or by its host path inside the drive folder.
TEST(Tavpkg, TheLevelPackageIsNotLoadedAgainWhateverItsPathsForm)
{
    TestSupport::TempDrive scratch;
    const std::string sHostLevel = (std::filesystem::path(DEMO_DRIVE_FOLDER) / "Data/_packages/_Level01.xmp").string();
    for (const std::string& sLevel : {std::string("'d:/DATA/_packages//_level01.xmp'"), "'" + sHostLevel + "'"}) {
        SCOPED_TRACE(sLevel);
        const ToolRun run = RunTavpkg(DEMO_DRIVE_FOLDER,
                                      "load 'Data\\_packages\\_Application_Xbox.xmp' 'Data\\_packages\\_Game.xmp' " + sLevel,
                                      scratch.HostFolder());
        EXPECT_EQ(run.nExitStatus, 0);
        EXPECT_THAT(run.ErrorLines(), IsEmpty());
    }
}

} // namespace
