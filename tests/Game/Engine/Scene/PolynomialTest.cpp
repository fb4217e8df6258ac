/*
 * Checks polynomial arithmetic, evaluation, calculus and copying by comparing whole coefficient
 * lists. Make builds a polynomial from a list and Coefficients turns one back into a list, both
 * with the constant term first, so a wrong degree shows up as a wrong length.
 */
#include "Game/Engine/Scene/Polynomial.h"

#include "Support/AssertionCapture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using TestSupport::ExpectAssertions;

// The degree is one less than the number of coefficients, so the list must not be empty: that
// would ask for degree -1.
TPolynomial Make(std::vector<float> coefficients)
{
    return TPolynomial(static_cast<int>(coefficients.size()) - 1, coefficients.data());
}

std::vector<float> Coefficients(const TPolynomial& p)
{
    std::vector<float> result;
    for (int i = 0; i <= p.GetDegree(); ++i)
        result.push_back(p.GetCoefficient(i));
    return result;
}

TEST(Polynomial, ArithmeticKeepsTheDegreeItGivesWithoutTrimmingZeros)
{
    // (1 + 2x)(3 - x) = 3 - x + 6x - 2x^2 = 3 + 5x - 2x^2.
    const TPolynomial product = Make({1, 2}) * Make({3, -1});
    EXPECT_EQ(2, product.GetDegree());
    EXPECT_EQ((std::vector<float>{3, 5, -2}), Coefficients(product));

    // The x^2 terms cancel, but the degree stays 2 with zeros at the top.
    const TPolynomial difference = Make({1, 0, 1}) - Make({-1, 0, 1});
    EXPECT_EQ(2, difference.GetDegree());
    EXPECT_EQ((std::vector<float>{2, 0, 0}), Coefficients(difference));

    EXPECT_EQ((std::vector<float>{2, 2, 1}), Coefficients(Make({1, 2}) + Make({1, 0, 1})));
    EXPECT_EQ((std::vector<float>{0, -2, -1}), Coefficients(Make({1}) - Make({1, 2, 1})));
    EXPECT_EQ((std::vector<float>{1.5f, -3}), Coefficients(Make({1, -2}) * 1.5f));
}

TEST(Polynomial, OperandsAreLeftUnchanged)
{
    const TPolynomial p = Make({1, 2});
    const TPolynomial q = Make({3, -1});
    const TPolynomial sum = p + q;
    const TPolynomial product = p * q;
    EXPECT_EQ((std::vector<float>{1, 2}), Coefficients(p));
    EXPECT_EQ((std::vector<float>{3, -1}), Coefficients(q));
}

TEST(Polynomial, Evaluates)
{
    // 1 - 3 * 0.25 + 2 * 0.125 = 0.5.
    EXPECT_FLOAT_EQ(0.5f, Make({1, 0, -3, 2}).Evaluate(0.5f));
    EXPECT_FLOAT_EQ(8.0f, Make({0, 0, 0, 1}).Evaluate(2.0f));
    EXPECT_FLOAT_EQ(16.0f, Make({0, 0, 0, 0, 1}).Evaluate(2.0f));
    EXPECT_FLOAT_EQ(5.0f, Make({5}).Evaluate(100.0f));
}

TEST(Polynomial, IntegratesToTheAntiderivativeWithoutConstant)
{
    // 3x^2 becomes x^3 in place, with 0 as its constant term; the difference of the values at 1
    // and 0 is the integral over that range.
    TPolynomial p = Make({0, 0, 3});
    p.Integrate();
    EXPECT_EQ((std::vector<float>{0, 0, 0, 1}), Coefficients(p));
    EXPECT_FLOAT_EQ(1.0f, p.Evaluate(1.0f) - p.Evaluate(0.0f));
}

TEST(Polynomial, DerivativeLowersTheDegreeDownToAConstantZero)
{
    TPolynomial cube = Make({0, 0, 0, 1});
    cube.Derivative();
    EXPECT_EQ((std::vector<float>{0, 0, 3}), Coefficients(cube));

    // A constant keeps degree 0 and becomes zero, since the degree cannot go below that.
    TPolynomial constant = Make({5});
    constant.Derivative();
    EXPECT_EQ((std::vector<float>{0}), Coefficients(constant));
}

TEST(Polynomial, CopiesAreIndependentAndSelfAssignmentKeepsTheValue)
{
    TPolynomial p = Make({1, 2, 3});
    TPolynomial copy(p);
    TPolynomial assigned = Make({9});
    assigned = p;
    // Changed after both copies were made; storage shared with p would show the 7.
    p.SetCoefficient(0, 7);
    EXPECT_EQ((std::vector<float>{1, 2, 3}), Coefficients(copy));
    EXPECT_EQ((std::vector<float>{1, 2, 3}), Coefficients(assigned));

    // An assignment that released its storage before copying would lose the values here.
    TPolynomial& self = assigned;
    assigned = self;
    EXPECT_EQ((std::vector<float>{1, 2, 3}), Coefficients(assigned));
}

TEST(Polynomial, ANegativeDegreeOrMissingCoefficientsAssertAndGiveZero)
{
    ExpectAssertions expect;
    // Each constructor asserts once. The negative degree falls back to a constant zero, while
    // missing coefficients keep degree 2 and are filled with zeros.
    const TPolynomial negative(-1);
    const TPolynomial missing(2, nullptr);
    EXPECT_EQ(2u, expect.Count());
    EXPECT_TRUE(expect.Saw("m_Degree >= 0"));
    EXPECT_TRUE(expect.Saw("a_Coeffients != NULL"));
    EXPECT_EQ((std::vector<float>{0}), Coefficients(negative));
    EXPECT_EQ((std::vector<float>{0, 0, 0}), Coefficients(missing));
}

} // namespace
