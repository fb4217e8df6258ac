#include "Game/Graphics/DebugDisplay.h"

#include "Game/Engine/General/FrameTimer.h"
#include "Game/Graphics/Graphics.h"
#include "Game/Graphics/OpenGraphics.h"
#include "Kits/RenderWare/RwRenderState.h"
#include "Support/ScopedCounter.h"
#include "Support/TestDisplay.h"
#include "TAV/Debugging/DebugDisplay.h"

#include <string>

namespace {

using TestSupport::Pixel;
using TestSupport::PixelNear;

constexpr uint32_t BLUE = 0xFF0000C8;
constexpr Pixel BLUE_PIXEL{0, 0, 200, 255};

class DebugOverlay : public OpenGraphics {
protected:
    void SetUp() override
    {
        OpenGraphics::SetUp();
        GraphicsClear(0xF3, BLUE, 1.0f, 0);
    }

    Pixel At(uint32_t nX, uint32_t nY)
    {
        std::vector<uint8_t> pixels = Platform::DisplayReadBackBuffer();
        return TestSupport::PixelAt(pixels, 720, nX, nY);
    }

    static std::string WatchLine(int nWatch)
    {
        char sLine[400];
        FormatDebugWatch(TDebugDisplay::Get()->GetWatch(nWatch), sLine);
        return sLine;
    }
    static std::string FpsLine() { return WatchLine(0); }

    static int32_t ZState(RwRenderState eState)
    {
        int32_t nValue = -1;
        RwRenderStateGet(eState, &nValue);
        return nValue;
    }
};

TEST_F(DebugOverlay, OpenGraphicsOpensTheDisplayWithTheFrameRateWatches)
{
    ASSERT_NE(nullptr, TDebugDisplay::Get());
    ASSERT_EQ(2, TDebugDisplay::Get()->GetWatchCount());
    EXPECT_EQ("FPS: 0", FpsLine());
    // The pictures shown per second of real time, which no session counted here.
    EXPECT_EQ("Shown FPS: 0", WatchLine(1));

    GraphicsClose();
    EXPECT_EQ(nullptr, TDebugDisplay::Get());
    GraphicsOpen();
    EXPECT_EQ("FPS: 0", FpsLine()) << "a fresh display after a second start";
}

TEST_F(DebugOverlay, RenderTakesTheTimersFrameRateTruncated)
{
    TestSupport::ScopedCounter counter(1000, 0);
    TFrameTimer timer;
    // 59 frames in 1.001 s.
    for (int i = 0; i < 59; ++i) {
        counter->Advance(i < 58 ? 17 : 15);
        timer.Tick();
    }
    ASSERT_GT(timer.GetFPS(), 58.0f);
    ASSERT_LT(timer.GetFPS(), 59.0f);
    DebugDisplayRender(&timer, 0);
    EXPECT_EQ("FPS: 58", FpsLine());
    DebugDisplayRender(nullptr, 0);
    EXPECT_EQ("FPS: 58", FpsLine()) << "no timer keeps the last frame rate";
}

TEST_F(DebugOverlay, RenderSwitchesDepthOnAndDrawsTheDisplayOnlyWhenShown)
{
    RwRenderStateSet(rwRENDERSTATEZTESTENABLE, nullptr);
    RwRenderStateSet(rwRENDERSTATEZWRITEENABLE, nullptr);
    DebugDisplayRender(nullptr, 0);
    EXPECT_EQ(1, ZState(rwRENDERSTATEZTESTENABLE));
    EXPECT_EQ(1, ZState(rwRENDERSTATEZWRITEENABLE));
    EXPECT_TRUE(PixelNear(At(350, 10), BLUE_PIXEL)) << "hidden";

    DebugDisplayRender(nullptr, 1);
    // The first cell of "FPS: 0": the top left of the F over half of the blue, and the blank
    // column after it.
    EXPECT_TRUE(PixelNear(At(350, 10), {128, 128, 228, 191})) << At(350, 10);
    EXPECT_TRUE(PixelNear(At(355, 10), {0, 0, 100, 191})) << At(355, 10);
    EXPECT_TRUE(PixelNear(At(349, 10), BLUE_PIXEL));
    EXPECT_TRUE(PixelNear(At(350, 9), BLUE_PIXEL));
}

// The level draws its picture below a black band: the display keeps its place from the
// picture's top left corner, where it shows.
TEST_F(DebugOverlay, DisplayIsPlacedFromThePicturesTopLeft)
{
    GraphicsGetDevice()->SetViewport({0, 60, 720, 360, 0.0f, 1.0f});
    DebugDisplayRender(nullptr, 1);
    EXPECT_TRUE(PixelNear(At(350, 70), {128, 128, 228, 191})) << At(350, 70);
    EXPECT_TRUE(PixelNear(At(350, 69), BLUE_PIXEL));
    GraphicsGetDevice()->SetViewport({0, 0, 720, 480, 0.0f, 1.0f});
}

TEST_F(DebugOverlay, PrintfFormatsWhiteOnBlackAndCutsLongTexts)
{
    DebugPrintf(100, 100, "%c%d", '|', 7);
    EXPECT_TRUE(PixelNear(At(102, 100), {255, 255, 255, 255})) << "the bar of '|'";
    EXPECT_TRUE(PixelNear(At(100, 100), {0, 0, 0, 255}));
    EXPECT_TRUE(PixelNear(At(108, 100), {255, 255, 255, 255})) << "the top of '7'";

    // Characters 518 and 519 of a longer text fall on the screen's left edge: only the first of
    // them is printed.
    std::string sLong(600, '.');
    DebugPrintf(-6 * 518, 200, "%s", sLong.c_str());
    EXPECT_TRUE(PixelNear(At(2, 200), {0, 0, 0, 255})) << At(2, 200);
    EXPECT_TRUE(PixelNear(At(8, 200), BLUE_PIXEL)) << At(8, 200);
}

} // namespace
