// tavpkg run as a program on packages in a drive folder of the test's own, and on the demo's packages.
#include "Support/TempDrive.h"
#include "Support/ToolRun.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

using testing::ElementsAre;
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
                ElementsAre("usage: tavpkg [--drive DIR] load PATH...", "       tavpkg [--drive DIR] save PATH... OUT"));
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

// A left-out end tag is named where it opened, and the instances that ended up inside the
// camera are told of once, not as properties that a camera does not have.
TEST_F(TavpkgOnDemoData, ALeftOutEndTagIsNamedWhereItOpened)
{
    Edit("_Game.xmp", "<FarClippingPlane>2000</FarClippingPlane>\n\t</TSceneCamera>\n", "<FarClippingPlane>2000</FarClippingPlane>\n");
    const ToolRun run = LoadDemo();
    EXPECT_EQ(run.nExitStatus, 1);
    ASSERT_FALSE(run.ErrorLines().empty());
    EXPECT_THAT(run.ErrorLines()[0], HasSubstr("mismatched tag at line 751 the end tag of <TSceneCamera>, opened at line 37, "
                                               "is missing or misspelt"));
    EXPECT_THAT(run.ErrorLines(), testing::Contains(testing::StartsWith(
                                      "D:\\Data\\_packages\\_Game.xmp (45): WARNING: GameCamera.Game: the file's elements "
                                      "from TSceneCamera on (")));
    EXPECT_THAT(run.sErrors, Not(HasSubstr("is no property of TSceneCamera")));
}

} // namespace
