// The rendering mode and the shader render-state table.
#include "Game/Shader/ShaderRenderState.h"

#include "Support/AssertionCapture.h"

#include <gtest/gtest.h>

namespace {

// The mode is a global that other tests draw with, so the value found at the start is put back at
// the end.
TEST(ShaderRenderState, RenderingModeIsStored)
{
    const RpShaderRenderingMode eKept = RpShaderGetRenderingMode();
    for (RpShaderRenderingMode eMode : {eShaderRenderingMode_Disabled, eShaderRenderingMode_Depth,
                                        eShaderRenderingMode_PointLight, eShaderRenderingMode_Base}) {
        EXPECT_TRUE(RpShaderSetRenderingMode(eMode));
        EXPECT_EQ(eMode, RpShaderGetRenderingMode());
    }
    RpShaderSetRenderingMode(eKept);
}

// Whole entries and three-component vectors share the same storage, so each is written and then
// read through both kinds of getter.
TEST(ShaderRenderState, EachEntryKeepsItsFourValues)
{
    for (uint32_t nIndex = eShaderRS_Reserved; nIndex < eShaderRS_Last; ++nIndex) {
        SCOPED_TRACE(nIndex);
        const auto aRS = static_cast<RpShaderRS>(nIndex);
        // The first value changes with the index, from one entry to the next, so a read that hit
        // an entry filled in an earlier round would not match.
        const float aValues[4] = {1.0f + static_cast<float>(nIndex), 2.0f, 3.0f, 0.25f};
        float aRead[4] = {};
        ASSERT_TRUE(RpShaderSetRS(aRS, aValues));
        ASSERT_TRUE(RpShaderGetRS(aRS, aRead));
        EXPECT_EQ(std::vector<float>(aValues, aValues + 4), std::vector<float>(aRead, aRead + 4));

        const RwV3d position{-1.0f, 0.5f, 8.0f};
        RwV3d readPosition{};
        ASSERT_TRUE(RpShaderSetRSV3d(aRS, &position));
        ASSERT_TRUE(RpShaderGetRS(aRS, aRead));
        // The vector setter also writes the fourth value, as 1. The 0.25 stored just before shows
        // that it is really overwritten and not left alone.
        EXPECT_EQ((std::vector<float>{-1.0f, 0.5f, 8.0f, 1.0f}), std::vector<float>(aRead, aRead + 4));
        ASSERT_TRUE(RpShaderGetRSV3d(aRS, &readPosition));
        EXPECT_EQ(8.0f, readPosition.z);
        const float aZeros[4] = {};
        // The table is global, so each entry is left at zero for later tests.
        RpShaderSetRS(aRS, aZeros);
    }
}

// eShaderRS_Last is the first index outside the table, which makes it the sharpest test of the
// bound.
TEST(ShaderRenderState, IndexBeyondTheTableAssertsAndTouchesNothing)
{
    const auto aRS = static_cast<RpShaderRS>(eShaderRS_Last);
    // The buffers are valid, so the index is the only reason for the four calls to fail.
    float aValues[4] = {};
    RwV3d vector{};
    TestSupport::ExpectAssertions assertions;
    EXPECT_FALSE(RpShaderSetRS(aRS, aValues));
    EXPECT_FALSE(RpShaderGetRS(aRS, aValues));
    EXPECT_FALSE(RpShaderSetRSV3d(aRS, &vector));
    EXPECT_FALSE(RpShaderGetRSV3d(aRS, &vector));
    // Each of the four functions checks the index itself and reports once; a vector version that
    // passed a bad index on to a second check would raise the count.
    ASSERT_EQ(4u, assertions.Count());
    for (const TestSupport::CapturedAssertion& assertion : assertions.Captured())
        EXPECT_EQ("aRS < eShaderRS_Last", assertion.sExpression);
}

} // namespace
