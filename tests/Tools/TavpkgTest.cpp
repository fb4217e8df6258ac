// tavpkg run as a program on packages in a drive folder of the test's own, and on the demo's packages.
#include "Support/TempDrive.h"
#include "Support/ToolRun.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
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

// Its output passes beside the drive folder, outside "D:\".
ToolRun RunTavpkg(const TestSupport::TempDrive& drive, const std::string& sArguments)
{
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
    EXPECT_THAT(wrong.ErrorLines(), ElementsAre("usage: tavpkg [--drive DIR] load PATH", "       tavpkg [--drive DIR] save PATH OUT"));
}

// The tool loads every package of the demo as the build writes it, though it opens no graphics:
// the textures that packages name are refused with a note. Each package alone misses the
// instances of those loaded before it in the game, which are reported; the tool still ends
// with its report and the instances it made.
TEST(Tavpkg, LoadsEveryDemoPackage)
{
    const std::filesystem::path packageFolder = std::filesystem::path(DEMO_DRIVE_FOLDER) / "Data" / "_packages";
    std::vector<std::string> packages;
    for (const auto& entry : std::filesystem::directory_iterator(packageFolder))
        if (entry.path().extension() == ".xmp")
            packages.push_back(entry.path().filename().string());
    std::sort(packages.begin(), packages.end());
    ASSERT_THAT(packages, testing::Contains("_Game.xmp"));
    TestSupport::TempDrive scratch;
    for (const std::string& sPackage : packages) {
        SCOPED_TRACE(sPackage);
        const ToolRun run =
            RunTavpkg(DEMO_DRIVE_FOLDER, "load 'Data\\_packages\\" + sPackage + "'", scratch.HostFolder());
        EXPECT_THAT(run.nExitStatus, testing::AnyOf(0, 1)) << "ended by a signal or a wrong command line";
        EXPECT_THAT(run.sOutput, HasSubstr("<tavDocument ContextMask=\"0xffffffff\">\n"));
        if (sPackage == "_Game.xmp") {
            EXPECT_THAT(run.ErrorLines(), testing::Contains("Texture D:\\Data\\Game\\Weapons\\RocketMarker.png is not "
                                                          "loaded: no graphics device is open"));
        }
    }
}

} // namespace
