#include "Platform/System/RepeatedReports.h"

#include "Support/DebugOutputCapture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using TestSupport::DebugOutputCapture;

// Every case starts with no report seen (the test main forgets them before each).

// A report prints the first time and is then counted; the end tells each count, once.
TEST(RepeatedReports, ARepeatedReportPrintsOnceAndIsCountedAtTheEnd)
{
    EXPECT_TRUE(Platform::FirstReport("Level.cpp (281)", "m_pSceneCamera != NULL failed \"\""));
    EXPECT_TRUE(Platform::FirstReport("HUD.cpp (74)", "m_pCamera != NULL failed \"\""));
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(Platform::FirstReport("Level.cpp (281)", "m_pSceneCamera != NULL failed \"\""));
    EXPECT_FALSE(Platform::FirstReport("HUD.cpp (74)", "m_pCamera != NULL failed \"\""));

    DebugOutputCapture output;
    Platform::PrintRepeatedReports();
    EXPECT_EQ("Reports that came again:\n"
              "Level.cpp (281): m_pSceneCamera != NULL failed \"\" (3 more times, not printed again)\n"
              "HUD.cpp (74): m_pCamera != NULL failed \"\" (once more, not printed again)\n",
              output.Text());
    // The counts start again; the reports stay known.
    Platform::PrintRepeatedReports();
    EXPECT_FALSE(Platform::FirstReport("HUD.cpp (74)", "m_pCamera != NULL failed \"\""));
    Platform::ForgetReports();
    EXPECT_TRUE(Platform::FirstReport("HUD.cpp (74)", "m_pCamera != NULL failed \"\""));
    EXPECT_EQ(output.Text().find("Reports that came again:"), output.Text().rfind("Reports that came again:"));
}

// A check whose text changes every time (a count, a position) prints its share of texts; the
// rest of them are counted together.
TEST(RepeatedReports, ASiteWhoseTextChangesPrintsItsShareThenCounts)
{
    const size_t nMore = 5;
    for (size_t i = 0; i < Platform::MAX_REPORTS_PER_SITE + nMore; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(i < Platform::MAX_REPORTS_PER_SITE,
                  Platform::FirstReport("Pool.cpp (9)", "count " + std::to_string(i)));
    }
    // Another site still prints.
    EXPECT_TRUE(Platform::FirstReport("Pool.cpp (10)", "count 0"));

    DebugOutputCapture output;
    Platform::PrintRepeatedReports();
    EXPECT_EQ("Reports that came again:\nPool.cpp (9): 5 further reports, not printed\n", output.Text());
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
    const std::string sText = output.Text();
    EXPECT_NE(std::string::npos, sText.find("Site: first line (once more, not printed again)\n")) << sText;
    EXPECT_EQ(std::string::npos, sText.find("second line")) << sText;
    EXPECT_NE(std::string::npos, sText.find("Site: " + std::string(200, 'x') + "... (once more")) << sText;
}

} // namespace
