// The debug display opened on a running kit, and drawn.
#include "TAV/Debugging/DebugDisplay.h"

#include "Kits/RenderWare/CharsetEngine.h"
#include "Support/AssertionCapture.h"

#include <string>
#include <vector>

namespace {

using DebugDisplay = CharsetEngine;

TEST_F(DebugDisplay, OpenJoinsTheHooksAndBecomesTheModulesDisplayUntilClosed)
{
    // The counts before Open are the baseline that Close has to return to.
    int nHooks = GetInstanceHooks().GetCount();
    int nTextures = static_cast<int>(m_pDevice->Textures().Count());
    int nValue = 1;
    TDebugDisplay display;
    // Constructing a display does not make it the module's display; Open does.
    EXPECT_EQ(nullptr, TDebugDisplay::Get());
    display.Open();
    EXPECT_EQ(&display, TDebugDisplay::Get());
    EXPECT_EQ(nHooks + 1, GetInstanceHooks().GetCount());
    EXPECT_EQ(nTextures + 1, static_cast<int>(m_pDevice->Textures().Count())) << "its character set";
    {
        // The inner block ends this capture before the one further down begins, so each sees only
        // its own assertion.
        TestSupport::ExpectAssertions assertions;
        display.Open();
        EXPECT_EQ("m_pCharset == NULL", assertions.Expressions()) << "opened twice";
    }
    display.AddWatch("FPS", &nValue);

    display.Close();
    EXPECT_EQ(nullptr, TDebugDisplay::Get());
    EXPECT_EQ(nHooks, GetInstanceHooks().GetCount());
    EXPECT_EQ(nTextures, static_cast<int>(m_pDevice->Textures().Count()));
    EXPECT_EQ(0, display.GetWatchCount());
    TestSupport::ExpectAssertions assertions;
    display.Draw(0, 0);
    EXPECT_EQ("m_pCharset != NULL", assertions.Expressions()) << "a closed display draws nothing";
}

TEST_F(DebugDisplay, DrawsTheWatchesThenTheMessagesOneCellHighEach)
{
    int nFps = 60;
    float fSpeed = 0.5f;
    TDebugDisplay display;
    display.Open();
    display.AddWatch("FPS", &nFps);
    display.AddWatch("Speed", &fSpeed);
    for (const char* pMessage : {"first", "second", "third"})
        display.AddMessage(pMessage);
    display.Draw(350, 10);
    // Read before Close and before the second drawing replaces the picture.
    std::vector<uint8_t> drawn = Platform::DisplayReadBackBuffer();
    display.Close();

    // The same lines printed one by one in the display's colours; empty rows print nothing.
    m_pDevice->Clear(Platform::CLEAR_TARGET, CLEAR_COLOR, 1.0f, 0);
    const RwRGBA foreground{255, 255, 255, 128};
    const RwRGBA background{0, 0, 0, 128};
    RtCharset* pCharset = RtCharsetCreate(&foreground, &background);
    ASSERT_NE(nullptr, pCharset);
    RtCharsetDesc desc{};
    RtCharsetGetDesc(pCharset, &desc);
    // Thirteen rows: two watches, the heading and ten message rows. Three messages fill the ten
    // from the bottom, so seven empty rows come first and "third" lands on row 12.
    const char* const aRows[] = {"FPS: 60", "Speed: 0.500000", "Messages:", "", "", "", "", "", "", "",
                                 "first",   "second",          "third"};
    for (int nRow = 0; nRow < static_cast<int>(std::size(aRows)); ++nRow)
        RtCharsetPrint(pCharset, aRows[nRow], 350, 10 + nRow * desc.height);
    RtCharsetDestroy(pCharset);
    std::vector<uint8_t> expected = Platform::DisplayReadBackBuffer();

    // The loop indexes both buffers with one size, so a difference in length has to stop the test
    // here.
    ASSERT_EQ(expected.size(), drawn.size());
    size_t nDifferent = 0;
    for (size_t i = 0; i < drawn.size(); ++i)
        nDifferent += drawn[i] != expected[i] ? 1 : 0;
    EXPECT_EQ(0u, nDifferent) << "bytes that differ from the lines printed one by one";
    // Two blank pictures would also be equal. This looks at row 12 to show that something was
    // really drawn.
    EXPECT_FALSE(TestSupport::PixelNear(TestSupport::PixelAt(drawn, 720, 350, 10 + 12 * desc.height), CLEAR_PIXEL))
        << "the last message row is drawn";
}

} // namespace
