/*
 * Checks how TVertexLayout turns a format word into a declaration, element offsets and a stride.
 * One format is followed through all three results, a table then takes further formats through
 * declaration and stride, and the last test fixes the limit on texture sets.
 */
#include "Game/Shader/VertexLayout.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(VertexLayout, TheEffectsFormatDeclaresPackedNormalOneSetAndBothExtraVectors)
{
    TVertexLayout layout(0xE112, 0);
    ASSERT_TRUE(layout.IsValid());
    const std::vector<uint32_t> expected = {0x20000000, 0x40320000, 0x40160003, 0x40220007,
                                            0x4016000B, 0x4016000C, 0xFFFFFFFF};
    EXPECT_EQ(expected, layout.GetDeclaration());
    // Packing changes the types, not the sizes.
    EXPECT_EQ(0, layout.GetOffset(eVertexElement_Position));
    // An offset is the sum of the sizes before it: 12 bytes of position, 12 of normal, 8 of
    // texture coordinates, then 12 for each extra vector, 56 in all. Elements absent from the
    // format answer -1.
    EXPECT_EQ(12, layout.GetOffset(eVertexElement_Normal));
    EXPECT_EQ(-1, layout.GetOffset(eVertexElement_Diffuse));
    EXPECT_EQ(-1, layout.GetOffset(eVertexElement_Specular));
    EXPECT_EQ(24, layout.GetOffset(eVertexElement_TexCoord0));
    EXPECT_EQ(-1, layout.GetOffset(eVertexElement_TexCoord1));
    EXPECT_EQ(32, layout.GetOffset(eVertexElement_Extra0));
    EXPECT_EQ(44, layout.GetOffset(eVertexElement_Extra1));
    EXPECT_EQ(56u, layout.GetStride());
    // The second constructor argument is added to the stride: 56 + 4 = 60.
    EXPECT_EQ(60u, TVertexLayout(0xE112, 4).GetStride());
}

TEST(VertexLayout, EachFormatBitGivesItsElement)
{
    struct FormatCase {
        uint32_t nFormat;
        std::vector<uint32_t> tokens; // between the stream token and the end token
        uint32_t nStride;
    };
    // The stride may count bytes the declaration does not show: 0x004 has the same token as 0x002
    // but takes 16 bytes instead of 12. In the format with shifts, the size codes of the texture
    // sets start at bit 16, two bits each, so the first set keeps code 0 and takes 8 bytes, and
    // the second has code 1 and takes 12.
    const FormatCase aCases[] = {
        {0x002, {0x40320000}, 12},
        {0x004, {0x40320000}, 16},
        {0x006, {0x40320000}, 16},
        {0x008, {0x40320000}, 20},
        {0x00A, {0x40320000}, 24},
        {0x00C, {0x40320000, 0x40420001}, 28},
        {0x00E, {0x40420000, 0x40420001}, 32},
        {0x0D2, {0x40320000, 0x40320003, 0x40400005, 0x40400006}, 32},
        {0x402 | (1u << 18) | (2u << 20) | (3u << 22),
         {0x40320000, 0x40220007, 0x40320008, 0x40420009, 0x4042000A},
         12 + 8 + 12 + 16 + 16},
        {0x6002, {0x40320000, 0x4032000B, 0x4032000C}, 36},
        {0x8000, {}, 0},
    };
    for (const FormatCase& test : aCases) {
        SCOPED_TRACE(testing::Message() << "format 0x" << std::hex << test.nFormat);
        TVertexLayout layout(test.nFormat, 0);
        // A format without elements, such as 0x8000, still yields these two framing tokens.
        std::vector<uint32_t> expected = {0x20000000};
        expected.insert(expected.end(), test.tokens.begin(), test.tokens.end());
        expected.push_back(0xFFFFFFFF);
        EXPECT_EQ(expected, layout.GetDeclaration());
        EXPECT_EQ(test.nStride, layout.GetStride());
    }
}

TEST(VertexLayout, MoreThanFourTextureSetsHaveNoDeclaration)
{
    // The digit at bit 8 counts the texture sets, so 0x402 has four, the most allowed, and 0x502
    // has five.
    EXPECT_TRUE(TVertexLayout(0x402, 0).IsValid());
    TVertexLayout layout(0x502, 0);
    EXPECT_FALSE(layout.IsValid());
    EXPECT_TRUE(layout.GetDeclaration().empty());
}

} // namespace
