// The debug display's watches and message lines, without drawing them.
#include "TAV/Debugging/DebugDisplay.h"

#include "Support/AssertionCapture.h"
#include "TAV/Core/ObjectModelFixture.h"
#include "TAV/Design/FactoryNode.h"
#include "TAV/Design/PropertyTestClasses.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Checks the debug display through the state it keeps: watch lines are formatted into a buffer and
// message rows are read back as text. WatchLine formats one watch at the moment of the call, so a
// test can change the watched variable and read the line again. Its buffer starts full of question
// marks and the result ends at the first zero byte, so a formatter that left its text unterminated
// would fail the comparison. The instance tests run on the object model fixture, because those
// watches follow the destruction of the objects they show.
std::string WatchLine(const TDebugDisplay& display, int nIndex, size_t nSize = 400)
{
    std::string sLine(nSize, '?');
    FormatDebugWatch(display.GetWatch(nIndex), std::span<char>(sLine.data(), nSize));
    return sLine.c_str();
}

TEST(DebugWatch, PlainWatchesShowTheirNameAndTheValueAtTheTimeOfReading)
{
    int nFps = 60;
    int nLives = -3;
    float fSpeed = 0.5f;
    // At six decimals this rounds to zero, but the sign is kept, hence "-0.000000".
    float fTiny = -0.0000004f;
    TVector3 vPosition{1.0f, -2.5f, 0.1234f};
    TDebugDisplay display;
    display.AddWatch("FPS", &nFps);
    display.AddWatch("Lives", &nLives);
    display.AddWatch("Speed", &fSpeed);
    display.AddWatch("Tiny", &fTiny);
    display.AddWatch("Pos", &vPosition);
    const char* const aExpected[] = {
        "FPS: 60", "Lives: -3", "Speed: 0.500000", "Tiny: -0.000000", "Pos: 1.000, -2.500, 0.123",
    };
    ASSERT_EQ(static_cast<int>(std::size(aExpected)), display.GetWatchCount());
    for (int i = 0; i < display.GetWatchCount(); ++i)
        EXPECT_EQ(aExpected[i], WatchLine(display, i));

    // The display was given addresses, not values, so a change shows without adding the watch
    // again; a watched variable must therefore outlive its reading.
    nFps = 59;
    vPosition.z = 1000.0f;
    EXPECT_EQ("FPS: 59", WatchLine(display, 0));
    EXPECT_EQ("Pos: 1.000, -2.500, 1000.000", WatchLine(display, 4));
}

TEST(DebugWatch, LinesAreCutToTheirBuffer)
{
    // The name alone overfills the buffer, so the value never appears: 400 bytes hold 399
    // characters and the terminator, and 5 bytes hold 4.
    std::string sLongName(500, 'n');
    int nValue = 7;
    TDebugDisplay display;
    display.AddWatch(sLongName.c_str(), &nValue);
    EXPECT_EQ(std::string(399, 'n'), WatchLine(display, 0));
    EXPECT_EQ("nnnn", WatchLine(display, 0, 5));
}

TEST(DebugWatch, RemoveWatchTakesTheFirstPlainWatchBeginningWithTheText)
{
    int nValue = 0;
    TDebugDisplay display;
    display.AddWatch("FPS", &nValue);
    display.AddWatch("FPS", &nValue);
    display.AddWatch("Frame", &nValue);
    // "FP" begins both FPS names, but one call takes one watch, so the count goes from 3 to 2 and
    // the rest keep their order.
    display.RemoveWatch("FP");
    ASSERT_EQ(2, display.GetWatchCount());
    EXPECT_STREQ("FPS", display.GetWatch(0).m_pName);
    EXPECT_STREQ("Frame", display.GetWatch(1).m_pName);

    // The watch's name must begin with the given text, not the reverse: "Frames" is longer than
    // "Frame" and matches nothing.
    display.RemoveWatch("Frames");
    display.RemoveWatch("X");
    EXPECT_EQ(2, display.GetWatchCount()) << "no name begins with those";
    // "Fr" passes over FPS at index 0 and takes Frame; "F" then takes the FPS that is left.
    display.RemoveWatch("Fr");
    display.RemoveWatch("F");
    EXPECT_EQ(0, display.GetWatchCount());
}

TEST(DebugWatch, WatchesWithoutNameOrValueAreRefused)
{
    int nValue = 0;
    TDebugDisplay display;
    // The capture has to be in place before the refused calls, since it collects their failed
    // assertions in call order, joined by "; ".
    TestSupport::ExpectAssertions assertions;
    display.AddWatch(nullptr, &nValue);
    display.AddWatch("Speed", static_cast<const float*>(nullptr));
    display.AddInstanceWatch(nullptr, nullptr);
    display.RemoveWatch(nullptr);
    display.AddMessage(nullptr);
    EXPECT_EQ("pName != NULL && pValue != NULL; pName != NULL && pValue != NULL; "
              "pInstance != NULL && pProperty != NULL; pName != NULL; pText != NULL",
              assertions.Expressions());
    EXPECT_EQ(0, display.GetWatchCount());
    // Row 9 is where the newest message appears, so an empty text there shows that the null
    // message was not stored.
    EXPECT_STREQ("", display.GetMessage(9));
}

TEST(DebugMessages, TheRingKeepsTheLastTenOldestFirst)
{
    struct RingCase {
        int nMessages;
        int nEmptyRows; // rows not yet written come first
        int nOldest;    // the message on the first written row; the next rows follow in order
    };
    // With 25 messages the oldest kept is 25 - 10 + 1 = 16, so rows 0 to 9 hold 16 to 25. With 9
    // messages row 0 is empty and rows 1 to 9 hold 1 to 9.
    const RingCase aCases[] = {{0, 10, 0}, {1, 9, 1},  {9, 1, 1},   {10, 0, 1},
                               {11, 0, 2}, {12, 0, 3}, {25, 0, 16}};
    for (const RingCase& test : aCases) {
        SCOPED_TRACE(test.nMessages);
        TDebugDisplay display;
        for (int i = 1; i <= test.nMessages; ++i)
            display.AddMessage(std::to_string(i).c_str());
        for (int nRow = 0; nRow < TDebugDisplay::MESSAGE_LINES; ++nRow) {
            std::string sExpected = nRow < test.nEmptyRows ? "" : std::to_string(test.nOldest + nRow - test.nEmptyRows);
            EXPECT_EQ(sExpected, display.GetMessage(nRow)) << "row " << nRow;
        }
    }
}

TEST(DebugMessages, ALongMessageIsCutToItsLine)
{
    TDebugDisplay display;
    std::string sLong(150, 'm');
    display.AddMessage(sLong.c_str());
    // The second message moves the long one up from row 9 to row 8.
    display.AddMessage("next");
    EXPECT_EQ(std::string(TDebugDisplay::MESSAGE_SIZE - 1, 'm'), display.GetMessage(8));
    EXPECT_STREQ("next", display.GetMessage(9));

    // A row past either end asserts and still gives an empty string, not a null pointer.
    TestSupport::ExpectAssertions assertions;
    EXPECT_STREQ("", display.GetMessage(TDebugDisplay::MESSAGE_LINES));
    EXPECT_STREQ("", display.GetMessage(-1));
    EXPECT_EQ(2u, assertions.Count());
}

class InstanceWatches : public ObjectModelTest {
protected:
    static TFactoryNode* Member(const char* pName) { return FindMember(TTestValues::GetMemberList(), pName); }
};

TEST_F(InstanceWatches, ShowThePropertysNameAndValueText)
{
    TTestValues* pValues = Create<TTestValues>();
    pValues->SetInteger(42);
    pValues->SetLabel("two words");
    TDebugDisplay display;
    display.AddInstanceWatch(pValues, Member("Integer"));
    display.AddInstanceWatch(pValues, Member("Label"));
    EXPECT_EQ("Integer: 42", WatchLine(display, 0));
    EXPECT_EQ("Label: two words", WatchLine(display, 1));
    pValues->SetInteger(-1);
    EXPECT_EQ("Integer: -1", WatchLine(display, 0));

    display.RemoveWatch("Integer");
    EXPECT_EQ(2, display.GetWatchCount()) << "removal by name takes plain watches only";
}

TEST_F(InstanceWatches, DieWithTheirInstanceWhileTheDisplayWatchesDestruction)
{
    TTestValues* pDoomed = Create<TTestValues>();
    TTestValues* pSurvivor = Create<TTestValues>();
    int nValue = 0;
    TDebugDisplay display;
    // The doomed instance's watches sit at indices 0 and 3, apart from each other, so the removal
    // must go through the whole list and keep the order of the three that stay.
    display.AddInstanceWatch(pDoomed, Member("Integer"));
    display.AddWatch("Plain", &nValue);
    display.AddInstanceWatch(pSurvivor, Member("Integer"));
    display.AddInstanceWatch(pDoomed, Member("Real"));
    display.AddInstanceWatch(pSurvivor, Member("Real"));

    // Hooks are counted relative to this number, so the test does not depend on how many were
    // there before.
    int nHooks = GetInstanceHooks().GetCount();
    display.Register();
    EXPECT_EQ(nHooks + 1, GetInstanceHooks().GetCount());
    pDoomed->Destroy();
    ASSERT_EQ(3, display.GetWatchCount());
    EXPECT_STREQ("Plain", display.GetWatch(0).m_pName);
    EXPECT_EQ(pSurvivor, display.GetWatch(1).m_pInstance);
    EXPECT_EQ(pSurvivor, display.GetWatch(2).m_pInstance);
    EXPECT_EQ("Real: 0", WatchLine(display, 2));
    display.Unregister();
    EXPECT_EQ(nHooks, GetInstanceHooks().GetCount());

    // The survivor's two watches are now only counted, not formatted, because their instance is
    // gone.
    pSurvivor->Destroy();
    EXPECT_EQ(3, display.GetWatchCount()) << "out of the hooks, the display hears of no destruction";
}

} // namespace
