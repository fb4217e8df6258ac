#include "TAV/Core/Assert.h"
#include "TAV/Core/DataError.h"

#include "Platform/System/DebugOutput.h"
#include "Platform/System/RepeatedReports.h"
#include "Platform/System/Trap.h"
#include "Support/AssertionCapture.h"
#include "Support/DebugOutputCapture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using TestSupport::DebugOutputCapture;
using TestSupport::ExpectAssertions;

TEST(Assert, HandlerPrintsBothReportsAndTraps)
{
    DebugOutputCapture output;
    ExpectAssertions expected;
    EXPECT_FALSE(AssertFailed("Application.cpp", 42, "m_pInputMgr != NULL", "no input manager"));

    EXPECT_EQ("Application.cpp (42): m_pInputMgr != NULL failed \"no input manager\"\n"
              "Assertion (m_pInputMgr != NULL) failed!\nFile: Application.cpp, Line: 42\nno input manager\n",
              output.Text());
    ASSERT_EQ(1u, expected.Count());
    EXPECT_EQ("m_pInputMgr != NULL", expected.Captured()[0].sExpression);
    EXPECT_EQ("no input manager", expected.Captured()[0].sMessage);
    EXPECT_FALSE(g_bInAssertion);
}

// A fault in a data file reads as the file's author would say it, with no source file of ours.
TEST(Assert, DataErrorsPrintTheDataFileLineAndWords)
{
    DebugOutputCapture output;
    ExpectAssertions expected;
    EXPECT_FALSE(DataErrorFailed("D:\\Data\\_Level01.xmp", 40, "CAT_Wave1: ClumpAsset is not set"));

    EXPECT_EQ("D:\\Data\\_Level01.xmp (40): CAT_Wave1: ClumpAsset is not set\n", output.Text());
    ASSERT_EQ(1u, expected.Count());
    EXPECT_EQ("D:\\Data\\_Level01.xmp (40)", expected.Captured()[0].sExpression);
    EXPECT_EQ("CAT_Wave1: ClumpAsset is not set", expected.Captured()[0].sMessage);
    EXPECT_FALSE(g_bInAssertion);
}

// Whatever is printed after a report starts a line of its own.
TEST(Assert, TheReportEndsItsLineOnce)
{
    const struct {
        const char* pMessage;
        const char* pReportEnd;
    } cases[] = {
        {"no input manager", "Line: 42\nno input manager\nnext\n"},
        {"Error in stream 'a'\nend of stream\n", "Line: 42\nError in stream 'a'\nend of stream\nnext\n"},
        {nullptr, "Line: 42\nnext\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pReportEnd);
        DebugOutputCapture output;
        ExpectAssertions expected;
        AssertFailed("Application.cpp", 42, "m_pInputMgr != NULL", c.pMessage);
        Platform::DebugOutput("next\n");
        const std::string sText = output.Text();
        EXPECT_EQ(c.pReportEnd, sText.substr(sText.size() - std::string(c.pReportEnd).size())) << sText;
        EXPECT_EQ(c.pMessage != nullptr ? c.pMessage : "", expected.Captured().at(0).sMessage);
    }
}

TEST(Assert, NullMessagePrintsAsEmpty)
{
    DebugOutputCapture output;
    ExpectAssertions expected;
    AssertFailed("Stream", 61, "false", nullptr);
    EXPECT_EQ("Stream (61): false failed \"\"\nAssertion (false) failed!\nFile: Stream, Line: 61\n", output.Text());
    ASSERT_EQ(1u, expected.Count());
    EXPECT_EQ("", expected.Captured()[0].sMessage);
}

TEST(Assert, LongMessagesAreCutToTheBuffers)
{
    const std::string sLong(3000, 'm');
    DebugOutputCapture output;
    ExpectAssertions expected;
    const char* pMessage = FormatAssertMessage("%s", sLong.c_str());
    EXPECT_EQ(std::string(1023, 'm'), pMessage);
    AssertFailed("File.cpp", 1, "x", sLong.c_str());

    // The first report is cut at 511 characters, which cuts off its line end: the output ends its
    // line before the assertion text, cut at 1279.
    std::string sText = output.Text();
    std::string sHeader = "\nAssertion (x) failed!\nFile: File.cpp, Line: 1\n";
    size_t nSecond = sText.find(sHeader);
    ASSERT_NE(std::string::npos, nSecond);
    EXPECT_EQ(511u, nSecond);
    ++nSecond;
    EXPECT_EQ(1279u, sText.size() - nSecond);
    EXPECT_EQ('\n', sText.back()) << "the cut report still ends its line";
}

TEST(Assert, MacrosCheckOnceAndCallTheHandlerOnlyOnFailure)
{
    int nEvaluated = 0;
    int nMessages = 0;
    auto check = [&](bool bValue) {
        ++nEvaluated;
        return bValue;
    };
    auto message = [&]() {
        ++nMessages;
        return FormatAssertMessage("value %d", 7);
    };

    EXPECT_TRUE(TAV_ASSERT(check(true)));
    EXPECT_TRUE(TAV_ASSERT_MSG(check(true), message()));
    EXPECT_EQ(2, nEvaluated);
    EXPECT_EQ(0, nMessages);

    ExpectAssertions expected;
    EXPECT_FALSE(TAV_ASSERT(check(false)));
    EXPECT_FALSE(TAV_ASSERT_MSG(check(1 + 1 == 3), message()));
    EXPECT_EQ(4, nEvaluated);
    EXPECT_EQ(1, nMessages);
    ASSERT_EQ(2u, expected.Count());
    EXPECT_EQ("check(false)", expected.Captured()[0].sExpression);
    EXPECT_EQ("", expected.Captured()[0].sMessage);
    EXPECT_EQ("check(1 + 1 == 3)", expected.Captured()[1].sExpression);
    EXPECT_EQ("value 7", expected.Captured()[1].sMessage);
}

// A check that fails again and again prints its first failure only; every failure still reaches
// the trap, so that a program told to stop stops and a test sees each. The end counts the rest.
TEST(Assert, ARepeatedFailurePrintsOnceAndTrapsEveryTime)
{
    DebugOutputCapture output;
    ExpectAssertions expected;
    for (int nFrame = 0; nFrame < 3; ++nFrame) {
        AssertFailed("Level.cpp", 281, "m_pSceneCamera != NULL", nullptr);
        DataErrorFailed("D:\\Data\\_Game.xmp", 37, "GameCamera.Game: SceneView is not set");
    }
    // The same check with another message, or another check, prints.
    AssertFailed("Level.cpp", 281, "m_pSceneCamera != NULL", "another message");
    AssertFailed("Level.cpp", 282, "m_pSceneCamera != NULL", nullptr);
    EXPECT_EQ(8u, expected.Count());
    EXPECT_EQ("Level.cpp (281): m_pSceneCamera != NULL failed \"\"\n"
              "Assertion (m_pSceneCamera != NULL) failed!\nFile: Level.cpp, Line: 281\n"
              "D:\\Data\\_Game.xmp (37): GameCamera.Game: SceneView is not set\n"
              "Level.cpp (281): m_pSceneCamera != NULL failed \"another message\"\n"
              "Assertion (m_pSceneCamera != NULL) failed!\nFile: Level.cpp, Line: 281\nanother message\n"
              "Level.cpp (282): m_pSceneCamera != NULL failed \"\"\n"
              "Assertion (m_pSceneCamera != NULL) failed!\nFile: Level.cpp, Line: 282\n",
              output.Text());

    // The counts name what to mend: the message or failed expression, the data file's line.
    DebugOutputCapture summary;
    Platform::PrintRepeatedReports();
    EXPECT_EQ("(\"m_pSceneCamera != NULL failed\" repeated 2 more times among the lines above)\n"
              "(\"D:\\Data\\_Game.xmp (37): GameCamera.Game: SceneView is not set\" repeated 2 more times among the "
              "lines above)\n",
              summary.Text());
}

// On the console a failed assertion's lines are one report: printed again right after itself (its
// check forgotten in between), it is counted whole, in one line, never line by line.
TEST(Assert, TheConsoleFoldsAFailedAssertionAsOneReport)
{
    ExpectAssertions expected;
    Platform::DebugOutputFlush();
    testing::internal::CaptureStderr();
    for (int i = 0; i < 3; ++i) {
        Platform::ForgetReports();
        AssertFailed("src/TAV/Core/Factory.cpp", 77, "m_pFreeList == NULL", nullptr);
    }
    Platform::DebugOutputFlush();
    EXPECT_EQ("src/TAV/Core/Factory.cpp (77): m_pFreeList == NULL failed \"\"\n"
              "Assertion (m_pFreeList == NULL) failed!\nFile: src/TAV/Core/Factory.cpp, Line: 77\n"
              "(the 3 lines above repeated 2 more times)\n",
              testing::internal::GetCapturedStderr());
    EXPECT_EQ(3u, expected.Count());
}

// One check that finds seven files missing names each of them, and so does a data line that
// reports seven faults; only the copies of a report are counted.
TEST(Assert, EachFaultThatACheckFindsIsNamed)
{
    DebugOutputCapture output;
    ExpectAssertions expected;
    for (int nPass = 0; nPass < 2; ++nPass)
        for (int i = 1; i <= 7; ++i) {
            const std::string sFile = "D:\\Data\\HUD\\Models\\Marker" + std::to_string(i) + ".dff";
            AssertFailed("src/TAV/Core/AssetPath.cpp", 55, "!bAssertFileExists",
                         FormatAssertMessage("File %s not found", sFile.c_str()));
            DataErrorFailed("D:\\Data\\_HUD.xmp", 12, ("Model: " + sFile + " cannot be read").c_str());
        }
    EXPECT_EQ(28u, expected.Count());
    const std::string sText = output.Text();
    for (int i = 1; i <= 7; ++i) {
        const std::string sFile = "D:\\Data\\HUD\\Models\\Marker" + std::to_string(i) + ".dff";
        SCOPED_TRACE(sFile);
        const std::string sAssertion = "src/TAV/Core/AssetPath.cpp (55): !bAssertFileExists failed \"File " + sFile +
                                       " not found\"\n";
        const std::string sDataError = "D:\\Data\\_HUD.xmp (12): Model: " + sFile + " cannot be read\n";
        EXPECT_NE(std::string::npos, sText.find(sAssertion)) << sText;
        EXPECT_EQ(sText.find(sAssertion), sText.rfind(sAssertion)) << sText;
        EXPECT_NE(std::string::npos, sText.find(sDataError)) << sText;
        EXPECT_EQ(sText.find(sDataError), sText.rfind(sDataError)) << sText;
    }
    EXPECT_EQ(std::string::npos, sText.find("not printed")) << sText;
}

// A report names a source file from the top of the source tree, however the build handed it to
// the compiler; the checks of this very file show what this build hands on.
TEST(Assert, TheSourceFileIsNamedFromTheTopOfTheSourceTree)
{
    const char* aFiles[] = {"src/TAV/Xml/XmlIterator.cpp", "../../src/TAV/Xml/XmlIterator.cpp",
                            "./src/TAV/Xml/XmlIterator.cpp", "../src/TAV/Xml/XmlIterator.cpp"};
    for (const char* pFile : aFiles) {
        SCOPED_TRACE(pFile);
        Platform::ForgetReports();
        DebugOutputCapture output;
        ExpectAssertions expected;
        AssertFailed(pFile, 27, "pNode != NULL", nullptr);
        EXPECT_EQ("src/TAV/Xml/XmlIterator.cpp (27): pNode != NULL failed \"\"\n"
                  "Assertion (pNode != NULL) failed!\nFile: src/TAV/Xml/XmlIterator.cpp, Line: 27\n",
                  output.Text());
    }

    DebugOutputCapture output;
    ExpectAssertions expected;
    const int nLine = __LINE__ + 1;
    TAV_ASSERT(nLine < 0);
    const std::string sLine = std::to_string(nLine);
    EXPECT_EQ("tests/TAV/Core/AssertTest.cpp (" + sLine + "): nLine < 0 failed \"\"\n"
              "Assertion (nLine < 0) failed!\nFile: tests/TAV/Core/AssertTest.cpp, Line: " + sLine + "\n",
              output.Text());
}

const char* MessageThatAsserts()
{
    TAV_ASSERT_MSG(2 + 2 == 5, "raised while the message is built");
    return FormatAssertMessage("outer %s", "message");
}

TEST(Assert, AssertionRaisedWhileReportingIsDropped)
{
    DebugOutputCapture output;
    ExpectAssertions expected;
    TAV_ASSERT_MSG(1 == 0, MessageThatAsserts());
    ASSERT_EQ(1u, expected.Count()) << expected.Expressions();
    EXPECT_EQ("1 == 0", expected.Captured()[0].sExpression);
    EXPECT_EQ("outer message", expected.Captured()[0].sMessage);
    EXPECT_EQ(std::string::npos, output.Text().find("2 + 2 == 5"));
    EXPECT_FALSE(g_bInAssertion);
}

int g_nTrapsSeen = 0;

void TrapThatAsserts(const char* pExpression, const char* pMessage)
{
    ++g_nTrapsSeen;
    TestSupport::RecordTrap(pExpression, pMessage);
    AssertFailed("Trap.cpp", 1, "raised inside the trap", nullptr);
}

TEST(Assert, AssertionRaisedInsideTheTrapIsDropped)
{
    ExpectAssertions expected;
    g_nTrapsSeen = 0;
    Platform::TrapHook pPrevious = Platform::SetTrapHook(&TrapThatAsserts);
    AssertFailed("Outer.cpp", 2, "outer", nullptr);
    Platform::SetTrapHook(pPrevious);
    EXPECT_EQ(1, g_nTrapsSeen);
    EXPECT_EQ("outer", expected.Expressions());
}

} // namespace
