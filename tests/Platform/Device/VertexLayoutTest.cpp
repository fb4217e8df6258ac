/*
 * Checks how vertex layouts are built from a packed format word or from a list of declaration
 * tokens. Each test passes its words to LayoutFromFormat or LayoutFromDeclaration, which fill the
 * caller's layout or error text. ExpectLayout then compares by index, so element order and byte
 * offsets count as much as the registers.
 */
#include "Platform/Device/VertexLayout.h"

#include <gtest/gtest.h>

namespace {

using namespace Platform;

struct ExpectedElement {
    uint32_t nRegister;
    VertexElementType eType;
    uint32_t nOffset;
};

struct FormatCase {
    uint32_t nFormat;
    uint32_t nVertexSize;
    bool bPretransformed;
    std::vector<ExpectedElement> elements;
};

void ExpectLayout(const VertexLayout& layout, uint32_t nVertexSize, const std::vector<ExpectedElement>& elements)
{
    EXPECT_EQ(nVertexSize, layout.nVertexSize);
    // The counts must agree before the loop indexes both lists. A fatal check leaves only this
    // helper, so the caller's loop still reaches its next format.
    ASSERT_EQ(elements.size(), layout.elements.size());
    for (size_t i = 0; i < elements.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(elements[i].nRegister, layout.elements[i].nRegister);
        EXPECT_EQ(elements[i].eType, layout.elements[i].eType);
        EXPECT_EQ(elements[i].nOffset, layout.elements[i].nOffset);
    }
}

TEST(VertexLayout, FormatWordsGiveRegistersInStreamOrder)
{
    using T = VertexElementType;
    // The vertex size is the sum of the elements: 0x2D2 gives 12 + 12 + 4 + 4 + 8 + 8 = 48.
    const FormatCase aCases[] = {
        // The screen rectangle's format: pre-transformed position, diffuse, one texture set.
        {0x144, 28, true, {{0, T::FLOAT4, 0}, {5, T::COLOR, 16}, {7, T::FLOAT2, 20}}},
        {0x042, 16, false, {{0, T::FLOAT3, 0}, {5, T::COLOR, 12}}},
        {0x2D2, 48, false,
         {{0, T::FLOAT3, 0}, {3, T::FLOAT3, 12}, {5, T::COLOR, 24}, {6, T::COLOR, 28}, {7, T::FLOAT2, 32},
          {8, T::FLOAT2, 40}}},
        // One blend weight; texture sets of four, three and again four floats (code 3 as 2).
        {0x00360306, 60, false,
         {{0, T::FLOAT3, 0}, {1, T::FLOAT1, 12}, {7, T::FLOAT4, 16}, {8, T::FLOAT3, 32}, {9, T::FLOAT4, 44}}},
        {0x00C, 28, false, {{0, T::FLOAT3, 0}, {1, T::FLOAT4, 12}}},
    };
    for (const FormatCase& test : aCases) {
        SCOPED_TRACE(testing::Message() << "format 0x" << std::hex << test.nFormat);
        VertexLayout layout;
        std::string sError;
        ASSERT_TRUE(LayoutFromFormat(test.nFormat, layout, sError)) << sError;
        EXPECT_EQ(test.bPretransformed, layout.bPretransformed);
        ExpectLayout(layout, test.nVertexSize, test.elements);
    }
}

TEST(VertexLayout, FormatsTheFixedFunctionPathCannotDrawAreRefused)
{
    // The first two have no position; 0x542 is the accepted 0x042 with a texture set count of 5.
    for (uint32_t nFormat : {0x000u, 0x040u, 0x00Eu, 0x542u}) {
        SCOPED_TRACE(nFormat);
        VertexLayout layout;
        std::string sError;
        EXPECT_FALSE(LayoutFromFormat(nFormat, layout, sError));
        EXPECT_FALSE(sError.empty());
    }
}

TEST(VertexLayout, DeclarationOfTheEffectsFormat)
{
    using T = VertexElementType;
    // An element token holds its register in the low byte and its type in bits 16 to 23:
    // 0x40220007 is type 0x22, FLOAT2, for register 7. 0xFFFFFFFF ends the list, so the word after
    // it must add nothing.
    const uint32_t aTokens[] = {0x20000000, 0x40320000, 0x40160003, 0x40220007, 0x4016000B, 0x4016000C, 0xFFFFFFFF,
                                0xBADBAD};
    VertexLayout layout;
    std::string sError;
    ASSERT_TRUE(LayoutFromDeclaration(aTokens, layout, sError)) << sError;
    ExpectLayout(layout, 32,
                 {{0, T::FLOAT3, 0}, {3, T::NORM_PACKED3, 12}, {7, T::FLOAT2, 16}, {11, T::NORM_PACKED3, 24},
                  {12, T::NORM_PACKED3, 28}});
    EXPECT_EQ(&layout.elements[2], layout.Find(7));
    EXPECT_EQ(nullptr, layout.Find(5));
}

} // namespace
