/*
 * Draws a four by two YUV picture through the overlay and through the direct copy, then reads
 * single pixels of the back buffer to check colour and placement. The fixture clears the back
 * buffer to grey before each test, so a pixel nobody drew reads about 128. It turns the overlay
 * off afterwards, because that switch is kept outside the fixture and would carry over into the
 * next test.
 */
#include "Platform/Movies/VideoOverlay.h"

#include "Platform/Display/Display.h"
#include "Platform/Display/Gl.h"
#include "Support/TestDisplay.h"

#include <gtest/gtest.h>

namespace {

using namespace Platform;
using TestSupport::Pixel;

// A 4 x 2 picture: the left pair of pixels red, the right pair white, on both rows; the top row's
// right pair is black instead.
VideoTexture* MakeQuarters()
{
    VideoTexture* pTexture = VideoTextureCreate(4, 2);
    uint32_t nPitch = 0;
    uint8_t* pBytes = VideoTextureLock(pTexture, nPitch);
    EXPECT_EQ(8u, nPitch);
    // Bytes run Y, U, Y, V: two pixels share one U and V, so four pixels take the 8 bytes of pitch
    // checked above.
    const uint8_t aRed[4] = {81, 90, 81, 240};
    const uint8_t aWhite[4] = {235, 128, 235, 128};
    const uint8_t aBlack[4] = {16, 128, 16, 128};
    for (int i = 0; i < 4; ++i) {
        pBytes[i] = aRed[i];
        pBytes[4 + i] = aBlack[i];
        pBytes[nPitch + i] = aRed[i];
        pBytes[nPitch + 4 + i] = aWhite[i];
    }
    VideoTextureUnlock(pTexture);
    return pTexture;
}

class VideoOverlayTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(TestSupport::UseTestDisplay());
        const float aGrey[4] = {0.5f, 0.5f, 0.5f, 1.0f};
        glClearNamedFramebufferfv(DisplayGetBackBuffer(), GL_COLOR, 0, aGrey);
    }
    void TearDown() override { OverlayEnable(false); }

    static Pixel At(uint32_t nX, uint32_t nY)
    {
        return TestSupport::PixelAt(DisplayReadBackBuffer(), DisplayGetWidth(), nX, nY);
    }
};

TEST_F(VideoOverlayTest, ShowsThePictureStretchedOverTheDestinationOnlyWhileEnabled)
{
    VideoTexture* pTexture = MakeQuarters();
    ASSERT_NE(nullptr, pTexture);
    OverlayUpdate(pTexture, {0, 0, 4, 2}, {0, 0, 720, 480});
    EXPECT_TRUE(TestSupport::PixelNear({128, 128, 128, 255}, At(100, 100))) << At(100, 100);

    OverlayEnable(true);
    OverlayUpdate(pTexture, {0, 0, 4, 2}, {0, 0, 720, 480});
    EXPECT_TRUE(TestSupport::PixelNear({255, 0, 0, 255}, At(100, 100))) << At(100, 100);
    // (600, 100) maps to picture x 600 * 4 / 720 = 3, y 100 * 2 / 480 = 0, the black pair; at y
    // 400 the row is 1, the white pair.
    EXPECT_TRUE(TestSupport::PixelNear({0, 0, 0, 255}, At(600, 100))) << At(600, 100);
    EXPECT_TRUE(TestSupport::PixelNear({255, 255, 255, 255}, At(600, 400))) << At(600, 400);
    VideoTextureRelease(pTexture);
}

// The whole back buffer, whatever smaller viewport the game's last draw left the device clipped
// to; the device's clipping stands afterwards.
TEST_F(VideoOverlayTest, CopyToTheBackBufferFillsItWithoutTheOverlay)
{
    VideoTexture* pTexture = MakeQuarters();
    glEnable(GL_SCISSOR_TEST);
    // The band covers rows 60 to 419 counted from either end, so row 470 gets the picture only if
    // the copy ignores the scissor.
    glScissor(0, 60, 720, 360);
    VideoTextureCopyToBackBuffer(pTexture);
    EXPECT_TRUE(glIsEnabled(GL_SCISSOR_TEST));
    glDisable(GL_SCISSOR_TEST);
    EXPECT_TRUE(TestSupport::PixelNear({255, 0, 0, 255}, At(10, 470))) << At(10, 470);
    EXPECT_TRUE(TestSupport::PixelNear({255, 255, 255, 255}, At(710, 470))) << At(710, 470);
    VideoTextureRelease(pTexture);
}

// Each pair breaks one rule only: 4098 is even, so its size alone refuses it.
TEST(VideoTexture, AnOddWidthOrAnEmptyOrOversizedPictureIsRefused)
{
    for (auto [nWidth, nHeight] : {std::pair{3u, 2u}, std::pair{0u, 2u}, std::pair{4u, 0u}, std::pair{4098u, 2u},
                                   std::pair{4u, 4097u}})
        EXPECT_EQ(nullptr, VideoTextureCreate(nWidth, nHeight)) << nWidth << " x " << nHeight;
}

} // namespace
