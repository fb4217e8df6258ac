// tavpkg run as a program on packages in a drive folder of the test's own, and on the demo's packages.
#include "Support/TempDrive.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

namespace {

std::string ReadHostFile(const std::string& sPath)
{
    std::ifstream file(sPath, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

struct ToolRun {
    int nExitStatus;
    std::string sOutput;
    std::vector<std::string> ErrorLines;
};

// Runs tavpkg on the drive folder with the arguments; its standard output and error land beside
// the output stem.
ToolRun RunTool(const std::string& sDriveFolder, const std::string& sArguments, const std::string& sOutputStem)
{
    const std::string sOutput = sOutputStem + ".out";
    const std::string sErrors = sOutputStem + ".err";
    const std::string sCommand = std::string(TAVPKG_PATH) + " --drive '" + sDriveFolder + "' " + sArguments + " >'" +
                                 sOutput + "' 2>'" + sErrors + "'";
    const int nStatus = std::system(sCommand.c_str());
    ToolRun run{WIFEXITED(nStatus) ? WEXITSTATUS(nStatus) : -1, ReadHostFile(sOutput), {}};
    std::istringstream errors(ReadHostFile(sErrors));
    for (std::string sLine; std::getline(errors, sLine);)
        run.ErrorLines.push_back(sLine);
    std::remove(sOutput.c_str());
    std::remove(sErrors.c_str());
    return run;
}

// Its output lands in the drive folder's host side, outside "D:\".
ToolRun RunTool(const TestSupport::TempDrive& drive, const std::string& sArguments)
{
    return RunTool(drive.HostFolder(), sArguments, drive.HostFolder());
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
    const ToolRun run = RunTool(drive, "load 'Data\\Broken.xmp'");
    EXPECT_EQ(run.nExitStatus, 1);
    EXPECT_THAT(run.ErrorLines, ElementsAre("D:\\Data\\Broken.xmp (3): Factory 'TNoSuchClass' not found",
                                            "D:\\Data\\Broken.xmp (4): Invalid Context attribute value",
                                            "D:\\Data\\Broken.xmp (6): \"REF:$00000099\" is not a valid property value"));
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
    const ToolRun save = RunTool(drive, "save 'Data\\Clean.xmp' '" + sSaved + "'");
    EXPECT_EQ(save.nExitStatus, 0);
    EXPECT_THAT(save.ErrorLines, IsEmpty());
    EXPECT_THAT(save.sOutput, IsEmpty());
    const std::string sText = drive.ReadFile("Saved.xmp");
    EXPECT_THAT(sText, HasSubstr("<tavPackage ContextMask=\"0xffffffff\">\n\t<TActivity ID=\"$00000020\" Context=\"0\">\n"));

    // The saved file given by its host path; the drive does not hold it under that name.
    TestSupport::TempDrive elsewhere;
    const ToolRun load = RunTool(elsewhere, "load '" + sSaved + "'");
    EXPECT_EQ(load.nExitStatus, 0);
    EXPECT_THAT(load.ErrorLines, IsEmpty());
    EXPECT_THAT(load.sOutput, HasSubstr("\t<TActivity ID=\"$00000020\" Context=\"0\">\n"));
}

TEST(Tavpkg, MissingFileAndWrongCommandLine)
{
    TestSupport::TempDrive drive;
    const ToolRun missing = RunTool(drive, "load 'Data\\Missing.xmp'");
    EXPECT_EQ(missing.nExitStatus, 1);
    ASSERT_EQ(missing.ErrorLines.size(), 1u);
    EXPECT_THAT(missing.ErrorLines[0], HasSubstr("Error in stream 'D:\\Data\\Missing.xmp' Failed to open file"));

    const ToolRun wrong = RunTool(drive, "copy 'Data\\Missing.xmp'");
    EXPECT_EQ(wrong.nExitStatus, 2);
    EXPECT_THAT(wrong.ErrorLines, ElementsAre("usage: tavpkg [--drive DIR] load PATH", "       tavpkg [--drive DIR] save PATH OUT"));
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
            RunTool(DEMO_DRIVE_FOLDER, "load 'Data\\_packages\\" + sPackage + "'", scratch.HostFolder());
        EXPECT_THAT(run.nExitStatus, testing::AnyOf(0, 1)) << "ended by a signal or a wrong command line";
        EXPECT_THAT(run.sOutput, HasSubstr("<tavDocument ContextMask=\"0xffffffff\">\n"));
        if (sPackage == "_Game.xmp") {
            EXPECT_THAT(run.ErrorLines, testing::Contains("Texture D:\\Data\\Game\\Weapons\\RocketMarker.png is not "
                                                          "loaded: no graphics device is open"));
        }
    }
}

} // namespace
