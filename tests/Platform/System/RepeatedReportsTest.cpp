#include "Platform/System/RepeatedReports.h"

#include "Support/DebugOutputCapture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using TestSupport::DebugOutputCapture;

// Every case starts with no report seen (the test main forgets them before each).

// A report prints the first time and is then counted; the count names the report's text in the
// wording of every fold of the output, and comes once.
TEST(RepeatedReports, ARepeatedReportPrintsOnceAndItsCountNamesItsText)
{
    const char* pCamera = "src/Level.cpp (281) m_pSceneCamera != NULL";
    const char* pMissing = "File D:\\Data\\HUD\\Models\\radar.dff not found";
    EXPECT_TRUE(Platform::FirstReport(pCamera, "m_pSceneCamera != NULL failed"));
    EXPECT_TRUE(Platform::FirstReport("src/AssetPath.cpp (55) !bAssertFileExists", pMissing));
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(Platform::FirstReport(pCamera, "m_pSceneCamera != NULL failed"));
    EXPECT_FALSE(Platform::FirstReport("src/AssetPath.cpp (55) !bAssertFileExists", pMissing));

    DebugOutputCapture output;
    Platform::PrintRepeatedReports();
    EXPECT_EQ("(\"m_pSceneCamera != NULL failed\" repeated 3 more times among the lines above)\n"
              "(\"File D:\\Data\\HUD\\Models\\radar.dff not found\" repeated once more among the lines above)\n",
              output.Text());
    // The counts start again; the reports stay known.
    Platform::PrintRepeatedReports();
    EXPECT_FALSE(Platform::FirstReport("src/AssetPath.cpp (55) !bAssertFileExists", pMissing));
    Platform::ForgetReports();
    EXPECT_TRUE(Platform::FirstReport("src/AssetPath.cpp (55) !bAssertFileExists", pMissing));
    EXPECT_EQ(output.Text().find("radar.dff"), output.Text().rfind("radar.dff"));
}

// A text that differs from every earlier one of its check in a word or a name prints; one that
// differs only in the numbers standing alone in it (a count, a time, an address) is counted.
TEST(RepeatedReports, EveryOtherTextPrintsWhileOtherNumbersAreCounted)
{
    const struct {
        const char* pFirst;
        const char* pSecond;
        bool bSecondPrints;
    } aCases[] = {
        {"File D:\\Data\\HUD\\Models\\hud_3.dff not found", "File D:\\Data\\HUD\\Models\\hud_4.dff not found", true},
        {"File D:\\Data\\7.dff not found", "File D:\\Data\\8.dff not found", true},
        {"CAT_Wave1: ClumpAsset is not set", "CAT_Wave2: ClumpAsset is not set", true},
        {"texture 'Level01' missing", "texture 'Level02' missing", true},
        {"resolution 640x480 refused", "resolution 800x600 refused", true},
        {"ClumpAsset is not set", "SceneView is not set", true},
        {"Live instances: 627 after 5.0 s", "Live instances: 628 after 10.0 s", false},
        {"pool of 16 blocks is full", "pool of 32 blocks is full", false},
        {"speed -1.5e3m/s refused", "speed 12m/s refused", true}, // "m/s" makes no number of either
        {"speed -1.5e3 m/s refused", "speed 12 m/s refused", false},
        {"at 3.5s, 100% of the pool", "at 4s, 50% of the pool", false},
        {"Instance (id=0x0000a1b2 name='' addr=0x55d4e0a0) dies",
         "Instance (id=0x0000c3d4 name='' addr=0x55d4e1f0) dies", false},
        {"Instance (id=0x0000a1b2 name='Rocket' addr=0x55d4e0a0) dies",
         "Instance (id=0x0000c3d4 name='Enemy' addr=0x55d4e1f0) dies", true},
        {"the value 7.", "the value 8.", false},
        // Digits in a name are the name's, wherever the name stands.
        {"File 7.dff not found", "File 8.dff not found", true},
        {"Screenshot 01.png not saved", "Screenshot 02.png not saved", true},
        {"model 64bit.dff refused", "model 32bit.dff refused", true},
        {"took 12ms, 3.5dB over", "took 15ms, 2dB over", false},
        // The program's own address format, 16 hex digits with no prefix, is a number.
        {"a local or a global pointer (addr=00005581C3A0B2F0)", "a local or a global pointer (addr=00005581C3A0C410)",
         false},
        {"Instance = 0x00005581C3A0B2F0, Factory = TBullet", "Instance = 0x00005581C3A0C410, Factory = TBullet", false},
        {"same text", "same text", false},
    };
    for (const auto& c : aCases) {
        SCOPED_TRACE(std::string(c.pFirst) + " | " + c.pSecond);
        Platform::ForgetReports();
        EXPECT_TRUE(Platform::FirstReport("check", c.pFirst));
        EXPECT_EQ(c.bSecondPrints, Platform::FirstReport("check", c.pSecond));
        // The same text from another check is another report.
        EXPECT_TRUE(Platform::FirstReport("another check", c.pSecond));
    }
}

// However many different texts one check gives, each prints: none is hidden behind a count.
// Copies with other numbers are counted as such.
TEST(RepeatedReports, ACheckPrintsEachOfItsTextsAndCountsOtherNumbersAsSuch)
{
    for (int i = 1; i <= 20; ++i) {
        const std::string sText = "File D:\\Data\\HUD\\Models\\Marker" + std::to_string(i) + ".dff not found";
        EXPECT_TRUE(Platform::FirstReport("src/AssetPath.cpp (55)", sText)) << sText;
    }
    for (int i = 0; i < 6; ++i) {
        const std::string sText = "pool full after " + std::to_string(i * 16) + " blocks";
        EXPECT_EQ(i == 0, Platform::FirstReport("src/Pool.cpp (9)", sText)) << sText;
    }
    for (int i = 0; i < 2; ++i)
        Platform::FirstReport("src/AssetPath.cpp (55)", "File D:\\Data\\HUD\\Models\\Marker1.dff not found");

    DebugOutputCapture output;
    Platform::PrintRepeatedReports();
    EXPECT_EQ("(\"File D:\\Data\\HUD\\Models\\Marker1.dff not found\" repeated 2 more times among the lines above)\n"
              "(\"pool full after 0 blocks\" repeated 5 more times among the lines above, with other numbers)\n",
              output.Text());
}

// A check whose text names something new each time keeps its latest texts only: the one it saw
// least recently is forgotten, its count printed first, and prints as new when it comes back.
TEST(RepeatedReports, ACheckWithANewNameEachTimeKeepsABoundedTable)
{
    const auto Missing = [](size_t i) { return "File D:\\Data\\Shot" + std::to_string(i) + ".png not found"; };
    EXPECT_TRUE(Platform::FirstReport("src/AssetPath.cpp (55)", Missing(0)));
    EXPECT_FALSE(Platform::FirstReport("src/AssetPath.cpp (55)", Missing(0)));
    DebugOutputCapture output;
    for (size_t i = 1; i < 10 * Platform::REPORT_TEXTS_PER_CHECK; ++i) {
        EXPECT_TRUE(Platform::FirstReport("src/AssetPath.cpp (55)", Missing(i))) << i;
        EXPECT_FALSE(Platform::FirstReport("src/AssetPath.cpp (55)", Missing(i))) << i;
    }
    // The counts of the forgotten texts came when they were forgotten, in the order they printed.
    const std::string sText = output.Text();
    EXPECT_EQ(0u, sText.find("(\"" + Missing(0) + "\" repeated once more among the lines above)\n")) << sText;
    EXPECT_NE(std::string::npos, sText.find("(\"" + Missing(1) + "\" repeated once more among the lines above)\n"));
    // The latest texts are known; the first one is forgotten and prints again.
    const size_t nLast = 10 * Platform::REPORT_TEXTS_PER_CHECK - 1;
    EXPECT_FALSE(Platform::FirstReport("src/AssetPath.cpp (55)", Missing(nLast)));
    EXPECT_FALSE(Platform::FirstReport("src/AssetPath.cpp (55)", Missing(nLast + 1 - Platform::REPORT_TEXTS_PER_CHECK)));
    EXPECT_TRUE(Platform::FirstReport("src/AssetPath.cpp (55)", Missing(0)));
    // Another check keeps its own texts whatever this one does.
    EXPECT_TRUE(Platform::FirstReport("src/Pool.cpp (9)", "pool full"));
    for (size_t i = 0; i < 2 * Platform::REPORT_TEXTS_PER_CHECK; ++i)
        Platform::FirstReport("src/AssetPath.cpp (55)", Missing(1000 + i));
    EXPECT_FALSE(Platform::FirstReport("src/Pool.cpp (9)", "pool full"));
}

// A report's first line stands for it, cut to a line's length.
TEST(RepeatedReports, TheCountShowsTheReportsFirstLine)
{
    const std::string sLong(300, 'x');
    const std::string aReports[] = {"first line\nsecond line", sLong};
    for (const std::string& sReport : aReports) {
        Platform::FirstReport("Site", sReport);
        Platform::FirstReport("Site", sReport);
    }
    DebugOutputCapture output;
    Platform::PrintRepeatedReports();
    EXPECT_EQ("(\"first line\" repeated once more among the lines above)\n"
              "(\"" + std::string(200, 'x') + "...\" repeated once more among the lines above)\n",
              output.Text());
}

} // namespace
