/*
 * Checks texel decoding and encoding, size arithmetic and mip halving on hand-worked bytes, with
 * no device or file involved. Each format case decodes one packed texel to RGBA, repeats it across
 * a row to test the step between texels, then encodes the decoded result and expects the starting
 * bytes back. The tests share no state, so they can run in any order.
 */
#include "Platform/Textures/PixelFormats.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace Platform;

TEST(PixelFormats, EachUncompressedFormatHoldsItsOwnColoursExactly)
{
    struct Case {
        uint32_t nFormat;
        uint32_t nBytes;
        std::vector<uint8_t> texel; // one texel in the format
        std::vector<uint8_t> rgba;  // as R, G, B, A
    };
    // Texels are stored low byte first: {0x1F, 0xF8} is 0xF81F, so red and blue are 31 and green
    // is 0, which widen to 255, 0, 255. Alpha 8 of 15 widens to 0x88. The X1R5G5B5 texel has its
    // spare bit set because encoding must write it that way to match.
    const Case cases[] = {
        {TextureFormat::A8R8G8B8, 4, {0x30, 0x20, 0x10, 0x40}, {0x10, 0x20, 0x30, 0x40}},
        {TextureFormat::LIN_X8R8G8B8, 4, {0x30, 0x20, 0x10, 0xFF}, {0x10, 0x20, 0x30, 0xFF}},
        {TextureFormat::R5G6B5, 2, {0x1F, 0xF8}, {255, 0, 255, 255}},
        {TextureFormat::A1R5G5B5, 2, {0x00, 0xFC}, {255, 0, 0, 255}},
        {TextureFormat::X1R5G5B5, 2, {0xE0, 0x83}, {0, 255, 0, 255}},
        {TextureFormat::A4R4G4B4, 2, {0x0F, 0x80}, {0, 0, 255, 0x88}},
        {TextureFormat::LIN_L8, 1, {0x7F}, {0x7F, 0x7F, 0x7F, 0xFF}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nFormat);
        EXPECT_EQ(c.nBytes, TextureRowPitch(c.nFormat, 1));
        std::vector<uint8_t> rgba(4);
        DecodeTextureLevel(c.nFormat, c.texel.data(), 1, 1, rgba.data());
        EXPECT_EQ(c.rgba, rgba);
        // A row of three steps over each texel at the format's size.
        std::vector<uint8_t> row;
        for (int i = 0; i < 3; ++i)
            row.insert(row.end(), c.texel.begin(), c.texel.end());
        std::vector<uint8_t> rowRgba(12);
        DecodeTextureLevel(c.nFormat, row.data(), 3, 1, rowRgba.data());
        EXPECT_EQ(std::vector<uint8_t>(rowRgba.begin() + 8, rowRgba.end()), c.rgba);
        std::vector<uint8_t> texel(c.nBytes);
        EncodeTextureLevel(c.nFormat, rgba.data(), 1, 1, texel.data());
        EXPECT_EQ(c.texel, texel);
    }
}

TEST(PixelFormats, SizesOfLevelsAndChains)
{
    EXPECT_EQ(0u, TextureLevelSize(0x5348564E, 4, 4)) << "an unknown format has no size";
    EXPECT_FALSE(IsColourFormat(TextureFormat::D24S8));
    EXPECT_EQ(64u, TextureLevelSize(TextureFormat::D24S8, 4, 4));
    EXPECT_EQ(1u, FullChainLength(1, 1));
    // The longer side sets the length: 8, 4, 2, 1 is four levels.
    EXPECT_EQ(4u, FullChainLength(8, 2));
    EXPECT_EQ(13u, FullChainLength(4096, 1));
    // 2 halved five times would be 0; an extent stops at 1.
    EXPECT_EQ(1u, LevelExtent(2, 5));
}

TEST(PixelFormats, HalvingAveragesWhatEachTexelCovers)
{
    // 3 x 1: the last texel of the half level covers one texel only.
    const std::vector<uint8_t> rgba = {0, 0, 0, 255, 101, 0, 0, 255, 40, 0, 0, 255};
    const std::vector<uint8_t> half = HalveTextureLevel(rgba, 3, 1);
    EXPECT_EQ((std::vector<uint8_t>{51, 0, 0, 255}), half) << "rounded, and the odd column left out";
}

} // namespace
