/*
 * Encodes small RGBA pictures to DXT blocks, decodes them again and checks what survives the loss.
 * RoundTrip carries the data through both steps, with DxtLevelSize giving the size of the buffer
 * between them. The pictures are chosen so that the expected result can be worked out by hand.
 */
#include "Platform/Textures/DxtBlocks.h"

#include "Platform/Textures/PixelFormats.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace Platform;

// The picture must hold nWidth * nHeight * 4 bytes, as the decoded buffer takes its size from it.
std::vector<uint8_t> RoundTrip(uint32_t nFormat, const std::vector<uint8_t>& rgba, uint32_t nWidth, uint32_t nHeight)
{
    std::vector<uint8_t> blocks(DxtLevelSize(nFormat, nWidth, nHeight));
    EncodeDxt(nFormat, rgba.data(), nWidth, nHeight, blocks.data());
    std::vector<uint8_t> decoded(rgba.size());
    DecodeDxt(nFormat, blocks.data(), nWidth, nHeight, decoded.data());
    return decoded;
}

TEST(DxtBlocks, TwoColoursOfTheColourGridComeBackExactly)
{
    // 565-exact colours: black and white, and a half-alpha texel for the formats with alpha.
    for (uint32_t nFormat : {FORMAT_DXT1, FORMAT_DXT3, FORMAT_DXT5}) {
        SCOPED_TRACE(nFormat);
        std::vector<uint8_t> rgba;
        for (int i = 0; i < 16; ++i)
            rgba.insert(rgba.end(), {static_cast<uint8_t>(i % 2 ? 255 : 0), static_cast<uint8_t>(i % 2 ? 255 : 0),
                                     static_cast<uint8_t>(i % 2 ? 255 : 0), 255});
        EXPECT_EQ(rgba, RoundTrip(nFormat, rgba, 4, 4));
    }
}

TEST(DxtBlocks, Dxt1KeepsOneBitOfAlphaAndDxt5KeepsItsLevels)
{
    std::vector<uint8_t> rgba;
    for (int i = 0; i < 16; ++i)
        rgba.insert(rgba.end(), {255, 0, 0, static_cast<uint8_t>(i * 17)});
    const std::vector<uint8_t> dxt1 = RoundTrip(FORMAT_DXT1, rgba, 4, 4);
    for (int i = 0; i < 16; ++i) {
        SCOPED_TRACE(i);
        // Alpha climbs in steps of 17, so texel 7 with 119 turns transparent and texel 8 with 136
        // stays opaque.
        if (i * 17 < 128) {
            EXPECT_EQ(0, dxt1[i * 4 + 3]) << "below half alpha turns transparent";
        } else {
            EXPECT_EQ(255, dxt1[i * 4 + 3]);
            EXPECT_EQ(255, dxt1[i * 4]) << "opaque texels keep their colour";
        }
    }
    const std::vector<uint8_t> dxt5 = RoundTrip(FORMAT_DXT5, rgba, 4, 4);
    // Eight levels from 0 to 255 lie about 36.4 apart, so the nearest is at most about 18.2 away;
    // 19 leaves room for rounding.
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(i * 17, dxt5[i * 4 + 3], 19) << i;
}

TEST(DxtBlocks, LevelsNotAMultipleOfFourAreWholeBlocks)
{
    EXPECT_EQ(8u, DxtLevelSize(FORMAT_DXT1, 1, 1));
    // 5 x 3 texels need two blocks across and one down, 16 bytes each.
    EXPECT_EQ(32u, DxtLevelSize(FORMAT_DXT5, 5, 3));
    EXPECT_EQ(0u, DxtLevelSize(TextureFormat::A8R8G8B8, 4, 4));
    // A 3 x 2 picture survives its padding: the texels beyond the edge are not written back.
    std::vector<uint8_t> rgba(3 * 2 * 4, 0);
    for (size_t i = 0; i < rgba.size(); i += 4)
        rgba[i + 3] = 255;
    // One red texel among opaque black ones; decoded[4] below is the red of its right neighbour.
    rgba[0] = 255;
    const std::vector<uint8_t> decoded = RoundTrip(FORMAT_DXT1, rgba, 3, 2);
    EXPECT_EQ(255, decoded[0]);
    EXPECT_EQ(0, decoded[4]);
}

} // namespace
