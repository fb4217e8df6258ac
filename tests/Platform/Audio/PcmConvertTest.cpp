/*
 * Checks that samples are clipped to -1..1 and scaled by 32767 to 16 bits, NaN landing on the
 * negative limit, and that the shorter span bounds a conversion.
 */
#include "Platform/Audio/PcmConvert.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

struct ConvertCase {
    float fIn;
    float fClipped;
    int16_t nS16;
};

TEST(PcmConvert, ClipsIntoUnitRangeAndScalesTo16Bits)
{
    const ConvertCase cases[] = {
        {0.0f, 0.0f, 0},
        {0.5f, 0.5f, 16384}, // 16383.5 rounds to even
        {-0.25f, -0.25f, -8192},
        {1.0f, 1.0f, 32767},
        {-1.0f, -1.0f, -32767},
        {1.5f, 1.0f, 32767},
        {-7.0f, -1.0f, -32767},
        {INFINITY, 1.0f, 32767},
        {-INFINITY, -1.0f, -32767},
        {NAN, -1.0f, -32767},
    };
    for (const ConvertCase& test : cases) {
        SCOPED_TRACE(test.fIn);
        float fValue = test.fIn;
        Platform::ClipToUnit(std::span(&fValue, 1));
        EXPECT_EQ(test.fClipped, fValue);
        int16_t nOut = 0;
        // This reads the unclipped input, not fValue, so the conversion must clip for itself: 1.5
        // gives 32767.
        Platform::ConvertToS16(std::span(&test.fIn, 1), std::span(&nOut, 1));
        EXPECT_EQ(test.nS16, nOut);
    }
}

TEST(PcmConvert, WritesNoMoreThanBothSidesHold)
{
    const std::vector<float> in{0.5f, 0.5f, 0.5f};
    // The sevens mark untouched slots: first the output's two slots are the limit, then the
    // input's three samples.
    std::vector<int16_t> out(5, 7);
    Platform::ConvertToS16(in, std::span(out).first(2));
    EXPECT_EQ((std::vector<int16_t>{16384, 16384, 7, 7, 7}), out);
    Platform::ConvertToS16(in, out);
    EXPECT_EQ((std::vector<int16_t>{16384, 16384, 16384, 7, 7}), out);
}

} // namespace
