/*
 * Checks the vector arithmetic of the kit against results worked out by hand. Many calls pass the
 * same vector as input and output, because callers may do so and the functions must not read a
 * component they have already overwritten.
 */
#include "Kits/RenderWare/RwVector.h"

#include <gtest/gtest.h>

namespace {

void ExpectVector(const RwV3d& expected, const RwV3d& actual)
{
    EXPECT_FLOAT_EQ(expected.x, actual.x);
    EXPECT_FLOAT_EQ(expected.y, actual.y);
    EXPECT_FLOAT_EQ(expected.z, actual.z);
}

TEST(RwVector, ArithmeticWritesIntoAnOperand)
{
    RwV3d a{1.0f, 2.0f, 3.0f};
    const RwV3d b{10.0f, 20.0f, 30.0f};
    RwV3dAdd(&a, &a, &b);
    ExpectVector({11.0f, 22.0f, 33.0f}, a);
    // Here the output is the second operand: 10 - 11 = -1, 20 - 22 = -2, 30 - 33 = -3.
    RwV3dSub(&a, &b, &a);
    ExpectVector({-1.0f, -2.0f, -3.0f}, a);
    RwV3dScale(&a, &a, -2.0f);
    ExpectVector({2.0f, 4.0f, 6.0f}, a);
    EXPECT_FLOAT_EQ(2.0f * 10.0f + 4.0f * 20.0f + 6.0f * 30.0f, RwV3dDotProduct(&a, &b));
}

TEST(RwVector, CrossProductFollowsTheOperandOrder)
{
    const RwV3d x{1.0f, 0.0f, 0.0f};
    const RwV3d y{0.0f, 1.0f, 0.0f};
    RwV3d out{};
    RwV3dCrossProduct(&out, &x, &y);
    ExpectVector({0.0f, 0.0f, 1.0f}, out);
    RwV3dCrossProduct(&out, &y, &x);
    ExpectVector({0.0f, 0.0f, -1.0f}, out);

    RwV3d v{2.0f, -3.0f, 5.0f};
    RwV3dCrossProduct(&out, &v, &v);
    ExpectVector({0.0f, 0.0f, 0.0f}, out);

    // The output may be an input: the product must use the operands as they were.
    RwV3d a{1.0f, 2.0f, 3.0f};
    const RwV3d b{4.0f, 5.0f, 6.0f};
    // (2*6 - 3*5, 3*4 - 1*6, 1*5 - 2*4) = (-3, 6, -3). Were x stored before y is computed, y would
    // come out as 3*4 - (-3)*6 = 30.
    RwV3dCrossProduct(&a, &a, &b);
    ExpectVector({-3.0f, 6.0f, -3.0f}, a);
}

TEST(RwVector, NormalizeAnswersTheFormerLength)
{
    RwV3d v{3.0f, 0.0f, -4.0f};
    EXPECT_FLOAT_EQ(5.0f, RwV3dLength(&v));
    EXPECT_FLOAT_EQ(5.0f, RwV3dNormalize(&v, &v));
    ExpectVector({0.6f, 0.0f, -0.8f}, v);

    const RwV3d zero{0.0f, 0.0f, 0.0f};
    // Starts at 7 to show that a zero vector writes zeros to the output, neither leaving it alone
    // nor dividing by the length of 0.
    RwV3d out{7.0f, 7.0f, 7.0f};
    EXPECT_EQ(0.0f, RwV3dNormalize(&out, &zero));
    ExpectVector(zero, out);
}

} // namespace
