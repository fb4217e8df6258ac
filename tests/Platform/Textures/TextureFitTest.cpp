#include "Platform/Textures/TextureFit.h"

#include "Platform/Textures/PixelFormats.h"
#include "Support/DebugOutputCapture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

using namespace Platform;

TEST(TextureFit, SizesKeepTheirAspectWithinTheDevicesLimit)
{
    struct Case {
        uint32_t nWidth, nHeight, nFitWidth, nFitHeight;
    };
    const Case cases[] = {
        {6000, 4000, 4096, 2731}, {4000, 6000, 2731, 4096}, {5000, 100, 4096, 82},   {16384, 1, 4096, 1},
        {8192, 8192, 4096, 4096}, {4097, 4096, 4096, 4095}, {4096, 4096, 4096, 4096}, {1, 4096, 1, 4096},
        {3, 2, 3, 2}, {0, 32768, 0, 4096}, {5000, 0, 4096, 0}, {0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.nWidth) + " x " + std::to_string(c.nHeight));
        const TextureSize fitted = FittedTextureSize(c.nWidth, c.nHeight);
        EXPECT_EQ(c.nFitWidth, fitted.nWidth);
        EXPECT_EQ(c.nFitHeight, fitted.nHeight);
    }
}

// Each target pixel averages the source area it covers, a pixel cut by its edge counting by the
// share inside: 3 pixels into 2 give the first target 1 + 1/2 source pixels and the second the
// other 1/2 + 1.
TEST(TextureFit, ScalingAveragesTheAreaEachTexelCovers)
{
    const std::vector<uint8_t> row = {0, 30, 60, 255, 90, 120, 150, 255, 180, 210, 240, 0};
    EXPECT_EQ((std::vector<uint8_t>{30, 60, 90, 255, 150, 180, 210, 85}), ScaleDownRgba(row, 3, 1, 2, 1));

    // 2 x 2 blocks of four greys into one texel each: the rounded mean.
    std::vector<uint8_t> blocks;
    for (uint8_t nGrey : {10, 20, 101, 102, 30, 40, 103, 104})
        blocks.insert(blocks.end(), {nGrey, nGrey, nGrey, 255});
    EXPECT_EQ((std::vector<uint8_t>{25, 25, 25, 255, 103, 103, 103, 255}), ScaleDownRgba(blocks, 4, 2, 2, 1));
}

// A picture with a side of 0 has no pixels to average: it scales to transparent black of the
// size asked, and the fit keeps the side of 0.
TEST(TextureFit, APictureWithoutPixelsScalesWithoutHarm)
{
    EXPECT_TRUE(ScaleDownRgba({}, 0, 32768, 0, 4096).empty());
    EXPECT_EQ(std::vector<uint8_t>(2u * 3u * 4u, 0), ScaleDownRgba({}, 5000, 0, 2, 3));
    TestSupport::DebugOutputCapture output;
    DecodedImage picture{0, 32768, {}, {}};
    FitPictureToDevice("D:\\Data\\Flat.png", picture);
    EXPECT_EQ(0u, picture.nWidth);
    EXPECT_EQ(4096u, picture.nHeight);
    EXPECT_TRUE(picture.rgba.empty());
}

// A one-pixel checkerboard scaled by an uneven ratio blends to grey everywhere: picking single
// pixels would leave black and white texels.
TEST(TextureFit, AFineCheckerboardBlendsInsteadOfAliasing)
{
    constexpr uint32_t SIZE = 64;
    std::vector<uint8_t> board;
    for (uint32_t y = 0; y < SIZE; ++y)
        for (uint32_t x = 0; x < SIZE; ++x) {
            const uint8_t nGrey = (x + y) % 2 == 0 ? 0 : 255;
            board.insert(board.end(), {nGrey, nGrey, nGrey, 255});
        }
    const std::vector<uint8_t> scaled = ScaleDownRgba(board, SIZE, SIZE, 27, 27);
    ASSERT_EQ(27u * 27u * 4u, scaled.size());
    for (size_t i = 0; i < scaled.size(); i += 4) {
        EXPECT_NEAR(127.5, scaled[i], 12.0) << "texel " << i / 4;
        EXPECT_EQ(255, scaled[i + 3]);
    }
}

TEST(TextureFit, APictureLargerThanTheDeviceIsScaledWithALineNamingIt)
{
    TestSupport::DebugOutputCapture output;
    DecodedImage picture{5000, 2, std::vector<uint8_t>(5000u * 2u * 4u, 77), {}};
    FitPictureToDevice("D:\\Data\\Wide.png", picture);
    EXPECT_EQ(4096u, picture.nWidth);
    EXPECT_EQ(2u, picture.nHeight);
    EXPECT_EQ(std::vector<uint8_t>(4096u * 2u * 4u, 77), picture.rgba);
    EXPECT_EQ("Texture D:\\Data\\Wide.png: its 5000 x 2 pixels are scaled to 4096 x 2, the largest the device takes\n",
              output.Text());

    DecodedImage fitting{4096, 1, std::vector<uint8_t>(4096u * 4u, 5), {}};
    FitPictureToDevice("D:\\Data\\Fits.png", fitting);
    EXPECT_EQ(4096u, fitting.nWidth);
    EXPECT_EQ(std::vector<uint8_t>(4096u * 4u, 5), fitting.rgba);
    EXPECT_EQ(std::string::npos, output.Text().find("Fits.png")) << "a picture that fits is left alone";
}

TEST(TextureFit, ADdsServesWithItsFirstLevelThatFitsOrIsScaled)
{
    EXPECT_EQ(0u, FirstFittingLevel(4096, 16, 1));
    EXPECT_EQ(1u, FirstFittingLevel(8192, 16, 5));
    EXPECT_EQ(2u, FirstFittingLevel(16, 16384, 3));
    EXPECT_EQ(2u, FirstFittingLevel(16, 16384, 2)) << "none fits";
}

} // namespace
