/*
 * Checks the value and derivative of a three-knot Hermite curve at chosen parameters, first
 * through one evaluator and then through a composite that feeds one evaluator's result into
 * another. An evaluator keeps its parameter as state, so the helpers set it before each question.
 * Expected results come from the knots, from the cubic written out by hand, or from a second
 * evaluator on the same curve. Misuse is observed through captured assertions.
 */
#include "TAV/Splines/CompositeCurveEvaluator.h"
#include "TAV/Splines/HermiteCurveEvaluator.h"

#include "SplineFixture.h"
#include "Support/AssertionCapture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using TestSupport::ExpectAssertions;
using TestSupport::ReadSpline;
using TestSupport::SplineBytes;

// Three knots at times 0, 0.5 and 1 with distinct values and tangents per scalar.
constexpr const char* PATH = "hermite\n"
                             "knot 0 10 20   1 2 3   4 5 6\n"
                             "knot 1 11 21   7 8 9   -1 -2 -3\n"
                             "knot 3 12 25   2 2 2   0 0 0\n";

// nDimension sizes both the buffer and the request, so the evaluator is not asked for more scalars
// than there is room for. The vector starts as zeros, which is what a refused call would leave
// behind.
std::vector<float> ValueAt(TCurveEvaluator& evaluator, float fParameter, int nDimension = 3)
{
    std::vector<float> values(nDimension);
    evaluator.SetParameter(fParameter);
    evaluator.GetValue(values.data(), nDimension);
    return values;
}

std::vector<float> DerivativeAt(TCurveEvaluator& evaluator, float fParameter, int nDimension = 3)
{
    std::vector<float> values(nDimension);
    evaluator.SetParameter(fParameter);
    evaluator.GetDerivative(values.data(), nDimension);
    return values;
}

class CurveEvaluatorTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The knots have to be read before Attach, which asserts on a curve with fewer than two of
        // them.
        ReadSpline(m_Path, SplineBytes(PATH));
        m_Evaluator.Attach(&m_Path);
    }

    // The evaluator is given this curve's address. Members are destroyed in reverse order, so
    // declaring the curve first lets it outlive the evaluator.
    THermiteCurve m_Path;
    THermiteCurveEvaluator m_Evaluator;
};

TEST_F(CurveEvaluatorTest, KnotsGiveTheirValuesAndTangents)
{
    EXPECT_EQ(3, m_Evaluator.GetDimension());
    // At s = 0 the value is the lower knot's and the derivative its out-tangent; at s = 1 the
    // upper knot's value and in-tangent.
    EXPECT_EQ((std::vector<float>{0, 10, 20}), ValueAt(m_Evaluator, 0.0f));
    EXPECT_EQ((std::vector<float>{4, 5, 6}), DerivativeAt(m_Evaluator, 0.0f));
    // No derivative is compared here: the middle knot's in-tangent is 7 8 9 and its out-tangent -1
    // -2 -3, so the answer depends on which of the two segments is used.
    EXPECT_EQ((std::vector<float>{1, 11, 21}), ValueAt(m_Evaluator, 0.5f));
    EXPECT_EQ((std::vector<float>{3, 12, 25}), ValueAt(m_Evaluator, 1.0f));
    EXPECT_EQ((std::vector<float>{2, 2, 2}), DerivativeAt(m_Evaluator, 1.0f));
    // Fewer scalars than the curve has are the first ones.
    EXPECT_EQ((std::vector<float>{3}), ValueAt(m_Evaluator, 1.0f, 1));
}

TEST_F(CurveEvaluatorTest, ParametersBeyondTheEndsHoldTheEndKnots)
{
    // The end segments are not extrapolated: -3 gives the same result as 0, and 7 the same as 1.
    EXPECT_EQ((std::vector<float>{0, 10, 20}), ValueAt(m_Evaluator, -3.0f));
    EXPECT_EQ((std::vector<float>{3, 12, 25}), ValueAt(m_Evaluator, 7.0f));
}

TEST_F(CurveEvaluatorTest, EvaluatesTheHermiteCubicInTheSegmentsOwnParameter)
{
    // t = 0.75 is s = 0.5 of the second segment.
    const float s = 0.5f;
    // At s = 0.5 the weights come to h00 = h01 = 0.5, h10 = 0.125 and h11 = -0.125.
    const float h00 = 2 * s * s * s - 3 * s * s + 1, h01 = -2 * s * s * s + 3 * s * s;
    const float h10 = s * s * s - 2 * s * s + s, h11 = s * s * s - s * s;
    const std::vector<float> values = ValueAt(m_Evaluator, 0.75f);
    // The segment runs from the middle knot's out-tangent to the last knot's in-tangent, here -1
    // and 2, so the first scalar is 0.5 + 1.5 - 0.125 - 0.25 = 1.625. The tangents go in as
    // stored, not scaled by the segment's length of 0.5.
    EXPECT_FLOAT_EQ(1 * h00 + 3 * h01 - 1 * h10 + 2 * h11, values[0]);
    EXPECT_FLOAT_EQ(11 * h00 + 12 * h01 - 2 * h10 + 2 * h11, values[1]);
    EXPECT_FLOAT_EQ(21 * h00 + 25 * h01 - 3 * h10 + 2 * h11, values[2]);
}

TEST_F(CurveEvaluatorTest, TheRememberedSegmentGivesTheSameValuesAsAFreshEvaluator)
{
    // Away from the inner knot: there the remembered segment may be the earlier one, whose
    // derivative ends in the knot's in-tangent rather than its out-tangent.
    for (float fParameter : {0.1f, 0.3f, 0.51f, 0.6f, 0.9f, 1.0f, 0.49f, 0.2f, 0.0f, 0.95f, 0.45f, 0.55f}) {
        SCOPED_TRACE(fParameter);
        THermiteCurveEvaluator fresh;
        fresh.Attach(&m_Path);
        EXPECT_EQ(ValueAt(fresh, fParameter), ValueAt(m_Evaluator, fParameter));
        EXPECT_EQ(DerivativeAt(fresh, fParameter), DerivativeAt(m_Evaluator, fParameter));
    }
}

TEST_F(CurveEvaluatorTest, MisuseAssertsAndLeavesTheOutputAlone)
{
    ExpectAssertions expect;
    // The curve has three scalars, so a request for four is refused. Both refused calls get this
    // same buffer, and the 7 still in its first place at the end speaks for both.
    float values[4] = {7, 7, 7, 7};
    m_Evaluator.GetValue(values, 4);
    EXPECT_TRUE(expect.Saw("m_pCurve->m_nDimension >= nDimension")) << expect.Expressions();

    THermiteCurveEvaluator unattached;
    unattached.SetParameter(0.5f);
    unattached.GetValue(values, 1);
    EXPECT_TRUE(expect.Saw("m_pCurve != NULL")) << expect.Expressions();
    EXPECT_EQ(7.0f, values[0]);

    THermiteCurve empty;
    THermiteCurveEvaluator onEmpty;
    onEmpty.Attach(&empty);
    EXPECT_TRUE(expect.Saw("pCurve->m_pKnots.size() >= 2")) << expect.Expressions();
    EXPECT_EQ(0, onEmpty.GetDimension());
}

TEST_F(CurveEvaluatorTest, ACompositeTraversesTheCurveAtTheParameterCurvesSpeed)
{
    // The parameter curve runs from 0 to 1 and passes 0.5 at 0.25, with slope 2 per unit of s there.
    THermiteCurve timing;
    ReadSpline(timing, SplineBytes("tcb\n"
                                   "key 0    0 0 0  0\n"
                                   "key 0.25 0 0 0  0.5\n"
                                   "key 1    0 0 0  1\n"));
    // These two evaluators come from new, are passed to Set with true, and are not deleted by the
    // test; the stack evaluators in MisuseAsserts are passed with false. Both curves are declared
    // before the composite or belong to the fixture, so they outlive it.
    auto* pParam = new THermiteCurveEvaluator;
    pParam->Attach(&timing);
    auto* pCurve = new THermiteCurveEvaluator;
    pCurve->Attach(&m_Path);
    TCompositeCurveEvaluator composite;
    composite.Set(pCurve, pParam, true);

    EXPECT_EQ(3, composite.GetDimension());
    // The parameter curve has a key of value 0.5 at time 0.25, so the composite must land on the
    // middle knot: 1, 11, 21.
    EXPECT_EQ(ValueAt(m_Evaluator, 0.5f), ValueAt(composite, 0.25f));

    // The derivative is the curve's times the parameter curve's.
    THermiteCurveEvaluator timingAlone;
    timingAlone.Attach(&timing);
    const float fParamVelocity = DerivativeAt(timingAlone, 0.1f, 1)[0];
    const float fParam = ValueAt(timingAlone, 0.1f, 1)[0];
    // By the chain rule the curve's derivative has to be taken at fParam, the value the parameter
    // curve gives at 0.1, and not at 0.1 itself.
    const std::vector<float> curveDerivative = DerivativeAt(m_Evaluator, fParam);
    const std::vector<float> derivative = DerivativeAt(composite, 0.1f);
    for (int d = 0; d < 3; ++d)
        EXPECT_FLOAT_EQ(curveDerivative[d] * fParamVelocity, derivative[d]);
}

TEST(CompositeCurveEvaluator, MisuseAsserts)
{
    ExpectAssertions expect;
    TCompositeCurveEvaluator composite;
    composite.SetParameter(0.5f);
    EXPECT_TRUE(expect.Saw("m_pCurveEvaluator != NULL && m_pParamEvaluator != NULL")) << expect.Expressions();

    THermiteCurveEvaluator a, b;
    // A pair can be set only while both places are empty, so the second Set asserts. Replacing a
    // pair takes a Clear first.
    composite.Set(&a, &b, false);
    composite.Set(&b, &a, false);
    EXPECT_TRUE(expect.Saw("m_pCurveEvaluator == NULL && m_pParamEvaluator == NULL")) << expect.Expressions();
    composite.Clear();
    composite.Set(&b, &a, false);
}

} // namespace
