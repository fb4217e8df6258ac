// Bringing a spline index or parameter back into 0 to 1: 1.0 stays at the end, whole numbers
// above it end there too, and huge, infinite or undefined values come back at once.
#include "Game/Main/Actors/WrapUnit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

TEST(WrapUnitTest, BringsValuesIntoZeroToOneKeepingOneAtTheEnd)
{
    constexpr float INF = std::numeric_limits<float>::infinity();
    struct Case {
        float fValue;
        float fExpected;
    };
    const Case aCases[] = {
        {0.0f, 0.0f},       {0.5f, 0.5f},      {1.0f, 1.0f},   {1.25f, 0.25f},   {-0.25f, 0.75f},
        {2.0f, 1.0f},       {-1.0f, 0.0f},     {-2.5f, 0.5f},  {3.75f, 0.75f},
        // Far from 0 to 1, a float is a whole number: above the range it ends at 1.0, below at 0.0.
        {1.0e30f, 1.0f},    {-1.0e30f, 0.0f},  {INF, 1.0f},    {-INF, 0.0f},
        {std::numeric_limits<float>::max(), 1.0f},
    };
    for (const Case& c : aCases) {
        SCOPED_TRACE(c.fValue);
        float fValue = c.fValue;
        WrapUnit(fValue);
        EXPECT_EQ(c.fExpected, fValue);
    }
}

TEST(WrapUnitTest, SumsOfIndicesWrapAsTheirStepsWould)
{
    struct Case {
        float fIndex;
        float fIncrement;
        float fExpected;
    };
    const Case aCases[] = {
        {0.5f, 0.5f, 1.0f},  // exactly 1.0 stays 1.0
        {1.0f, 0.25f, 0.25f},
        {1.0f, 0.1f, 0.1f},  // about 0.1
        {0.2f, -0.3f, 0.9f}, // about 0.9
    };
    for (const Case& c : aCases) {
        SCOPED_TRACE(c.fIndex + c.fIncrement);
        float fValue = c.fIndex + c.fIncrement;
        WrapUnit(fValue);
        EXPECT_NEAR(c.fExpected, fValue, 1.0e-6f);
    }
}

TEST(WrapUnitTest, AnUndefinedValueBecomesZero)
{
    float fValue = std::numeric_limits<float>::quiet_NaN();
    WrapUnit(fValue);
    EXPECT_EQ(0.0f, fValue);
}

} // namespace
