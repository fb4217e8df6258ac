// The wave enemy: which two splines its index picks.
#include "Game/Main/Actors/WaveEnemyActor.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

// The index scales to the number of splines; its floor picks the lower spline and the next one
// round, its fraction the blend. Indices outside 0 to 1 count round the splines both ways.
TEST(WaveSplineChoiceTest, TheIndexPicksTwoNeighbouringSplinesAndTheirBlend)
{
    struct TCase {
        int nSplines;
        float fIndex;
        int nLower;
        int nUpper;
        float fBlend;
    };
    const float fNaN = std::numeric_limits<float>::quiet_NaN();
    const float fInfinity = std::numeric_limits<float>::infinity();
    const TCase aCases[] = {
        {4, 0.5f, 2, 3, 0.0f},   {4, 0.9f, 3, 0, 0.6f},  {4, 1.0f, 0, 1, 0.0f},     {4, 0.0f, 0, 1, 0.0f},
        {4, 0.3f, 1, 2, 0.2f},   {1, 0.0f, 0, 0, 0.0f},  {1, 0.7f, 0, 0, 0.7f},     {1, 1.0f, 0, 0, 0.0f},
        {3, 1.25f, 0, 1, 0.75f}, {4, -0.1f, 3, 0, 0.6f}, {4, -0.25f, 3, 0, 0.0f},   {4, -2.5f, 2, 3, 0.0f},
        {4, 1.0e30f, 0, 1, 0.0f}, {4, -1.0e30f, 0, 1, 0.0f}, {4, fNaN, 0, 1, 0.0f}, {4, fInfinity, 0, 1, 0.0f}, {4, 3.0e38f, 0, 1, 0.0f},
        {0, 0.5f, 0, 0, 0.0f},   {-3, 0.5f, 0, 0, 0.0f},
    };
    for (const TCase& c : aCases) {
        SCOPED_TRACE(testing::Message() << c.nSplines << " splines, index " << c.fIndex);
        const TWaveSplineChoice choice = ChooseWaveSplines(c.nSplines, c.fIndex);
        EXPECT_EQ(c.nLower, choice.nLower);
        EXPECT_EQ(c.nUpper, choice.nUpper);
        EXPECT_NEAR(c.fBlend, choice.fBlend, 1e-5f);
    }
}

} // namespace
