// A message about a data file stands at the package line that named the file, once the output is
// placed as the game places it; other lines stand as they are written.
#include "TAV/Core/PackageLineOfFile.h"

#include "Platform/System/DebugOutput.h"
#include "Platform/System/RepeatedReports.h"
#include "Support/AssertionCapture.h"
#include "Support/DebugOutputCapture.h"
#include "TAV/Core/Assert.h"
#include "TAV/Core/FileNaming.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

constexpr const char* GAME_PACKAGE = "D:\\Data\\_packages\\_Game.xmp";

// Starts the placing of output with two known namings for each test and stops it afterwards.
class PlacedOutput : public testing::Test {
protected:
    void SetUp() override
    {
        // Clears what is remembered of earlier reports, so that a test does not depend on those
        // run before it.
        Platform::ForgetReports();
        PlaceOutputAtPackageLines();
        // The file is named as a package writes it, without the drive, while the messages below
        // hold the full path on D:.
        TellFileNaming({"Data\\Game\\HUD\\Life.png", GAME_PACKAGE, 76, nullptr});
        TellFileNaming({"data\\prt_expl_center", GAME_PACKAGE, 122, nullptr});
    }

    // Stopping also drops the namings, so none reach the next test.
    void TearDown() override { StopPlacingOutput(); }
};

TEST_F(PlacedOutput, AMessageNamingAFileAPackageNamedStandsAtThatLine)
{
    // The expected prefix is the package's path, the line in brackets and a colon.
    const std::string sLife = std::string(GAME_PACKAGE) + " (76): ";
    const std::string sCenter = std::string(GAME_PACKAGE) + " (122): ";
    struct Case {
        const char* pWhat;
        std::string sWritten;
        std::string sShown;
    };
    // A path matches whatever its letter case and separators, but only as a whole: Life.png2 and
    // MyLife.png are other files. An added extension is accepted only where the naming had none,
    // so prt_expl_center.dds matches and Life.png.dds does not. The prefix goes to the line that
    // holds the path, not to its neighbours, and a line that already begins with a package place
    // keeps that one.
    const Case aCases[] = {
        {"the path as the drive resolves it", "RwXboxDDSTextureRead: D:\\Data\\Game\\HUD\\Life.png: not a DDS file\n",
         sLife + "RwXboxDDSTextureRead: D:\\Data\\Game\\HUD\\Life.png: not a DDS file\n"},
        {"in another case, with the other separator", "Device: cannot read the texture file d:/data/game/hud/LIFE.PNG\n",
         sLife + "Device: cannot read the texture file d:/data/game/hud/LIFE.PNG\n"},
        {"a name without extension, read with the one its class adds",
         "RwXboxDDSTextureRead: cannot read D:\\data\\prt_expl_center.dds\n",
         sCenter + "RwXboxDDSTextureRead: cannot read D:\\data\\prt_expl_center.dds\n"},
        {"each line of a message that begins one", "first\nD:\\Data\\Game\\HUD\\Life.png: cut\n  Life.png\n",
         "first\n" + sLife + "D:\\Data\\Game\\HUD\\Life.png: cut\n  Life.png\n"},
        {"a longer name", "cannot read D:\\Data\\Game\\HUD\\Life.png2\n", "cannot read D:\\Data\\Game\\HUD\\Life.png2\n"},
        {"a name before it", "cannot read D:\\Data\\Game\\HUD\\MyLife.png\n", "cannot read D:\\Data\\Game\\HUD\\MyLife.png\n"},
        {"another extension of a name that has one", "cannot read D:\\Data\\Game\\HUD\\Life.png.dds\n",
         "cannot read D:\\Data\\Game\\HUD\\Life.png.dds\n"},
        {"a line at its own data place", "D:\\data\\_packages\\_Level01.xmp (9): File D:\\Data\\Game\\HUD\\Life.png\n",
         "D:\\data\\_packages\\_Level01.xmp (9): File D:\\Data\\Game\\HUD\\Life.png\n"},
    };
    for (const Case& test : aCases) {
        SCOPED_TRACE(test.pWhat);
        // A new capture for each case, so its text holds that case's output alone.
        TestSupport::DebugOutputCapture output;
        Platform::DebugOutput(test.sWritten.c_str());
        EXPECT_EQ(test.sShown, output.Text());
    }
}

// A failed check whose message names such a file is that one line; it still reaches the trap.
TEST_F(PlacedOutput, AFailedAssertionAboutSuchAFileIsOneLineAtItsPlace)
{
    TestSupport::DebugOutputCapture output;
    TestSupport::ExpectAssertions assertions;
    // The line break in the message must come out as a space, or the report would take two lines.
    TAV_ASSERT_MSG(false, "Error in stream 'D:\\Data\\Game\\HUD\\Life.png'\nThe file is cut");
    TAV_ASSERT_MSG(1 == 2, "Another file is cut");
    ASSERT_EQ(2u, assertions.Count());
    // The placed line does not show the expression, but the captured assertion still has it.
    EXPECT_EQ("false", assertions.Captured()[0].sExpression);
    const std::string sText = output.Text();
    // Position 0 means that nothing is written ahead of the placed line.
    EXPECT_EQ(0u, sText.find(std::string(GAME_PACKAGE) +
                             " (76): Error in stream 'D:\\Data\\Game\\HUD\\Life.png' The file is cut\n"))
        << sText;
    // The ordinary form of a report is counted by its exclamation mark. Only the second check may
    // use it; a second mark would mean that the first was reported in both forms.
    EXPECT_EQ(1u, std::count(sText.begin(), sText.end(), '!')) << "one report of the other: " << sText;
    EXPECT_NE(std::string::npos, sText.find("1 == 2 failed \"Another file is cut\"")) << sText;
}

TEST_F(PlacedOutput, StoppedTheOutputStandsAsWrittenAndTheNamingsAreForgotten)
{
    StopPlacingOutput();
    // Placing is on again but the files are not named again, so an unchanged line shows that
    // stopping forgot them.
    PlaceOutputAtPackageLines();
    TestSupport::DebugOutputCapture output;
    Platform::DebugOutput("cannot read D:\\Data\\Game\\HUD\\Life.png\n");
    EXPECT_EQ("cannot read D:\\Data\\Game\\HUD\\Life.png\n", output.Text());
    // Asks the lookup directly, apart from how output is placed.
    EXPECT_FALSE(FindPackageLineOfFile("D:\\Data\\Game\\HUD\\Life.png"));
}

} // namespace
