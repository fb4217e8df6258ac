/*
 * Evaluates a cubic Hermite curve at one parameter at a time. Attach starts at the curve's first
 * segment, SetParameter clamps the parameter and moves the pair of knot indices to the segment
 * that holds it, and GetValue and GetDerivative blend that segment's two knots. Both read what the
 * last SetParameter left, so Attach comes first, then SetParameter, then the reads.
 */
#include "TAV/Splines/HermiteCurveEvaluator.h"

#include "TAV/Core/Assert.h"
#include "TAV/Splines/HermiteCurve.h"

void THermiteCurveEvaluator::Attach(const THermiteCurve* pCurve)
{
    if (!TAV_ASSERT(pCurve != NULL) || !TAV_ASSERT(pCurve->m_pKnots.size() >= 2))
        return;
    m_pCurve = pCurve;
    m_nLower = 0;
    m_nUpper = 1;
    m_fParameter = 0.0f;
}

int THermiteCurveEvaluator::GetDimension() const
{
    if (!TAV_ASSERT(m_pCurve != NULL))
        return 0;
    return m_pCurve->m_nDimension;
}

void THermiteCurveEvaluator::SetParameter(float fParameter)
{
    if (!TAV_ASSERT(m_pCurve != NULL))
        return;
    const auto& knots = m_pCurve->m_pKnots;
    const int nKnots = static_cast<int>(knots.size());
    float t = fParameter;
    if (t < knots.front()->Time)
        t = knots.front()->Time;
    if (t > knots.back()->Time)
        t = knots.back()->Time;

    // Both ends count as inside, so a time shared by two segments keeps the current one: with
    // knots at 0, 0.5 and 1, t = 0.5 stays in segment 0 or 1, whichever is held.
    auto Holds = [&knots](int i, float f) { return knots[i]->Time <= f && f <= knots[i + 1]->Time; };
    if (!Holds(m_nLower, t)) {
        if (m_nLower > 0 && Holds(m_nLower - 1, t))
            --m_nLower;
        else if (m_nUpper < nKnots - 1 && Holds(m_nUpper, t))
            ++m_nLower;
        else
            m_nLower = FindSegment(t);
    }
    m_nUpper = m_nLower + 1;
    m_fParameter = t;
}

int THermiteCurveEvaluator::FindSegment(float t) const
{
    const auto& knots = m_pCurve->m_pKnots;
    int nLower = 0;
    int nUpper = static_cast<int>(knots.size()) - 1;
    // With knots at 0, 0.25, 0.5, 0.75 and 1, t = 0.5 moves nLower to 2, then nUpper to 3, and
    // gives 2. The last knot's time gives the last segment, since nUpper is not what is returned.
    while (nUpper - nLower > 1) {
        const int nMid = (nLower + nUpper) / 2;
        if (t < knots[nMid]->Time)
            nUpper = nMid;
        else
            nLower = nMid;
    }
    return nLower;
}

float THermiteCurveEvaluator::GetSegmentParameter() const
{
    const float t0 = m_pCurve->m_pKnots[m_nLower]->Time;
    const float t1 = m_pCurve->m_pKnots[m_nUpper]->Time;
    return (m_fParameter - t0) / (t1 - t0);
}

void THermiteCurveEvaluator::GetValue(float* pValues, int nDimension)
{
    if (!TAV_ASSERT(m_pCurve != NULL) || !TAV_ASSERT(m_pCurve->m_nDimension >= nDimension))
        return;
    const float s = GetSegmentParameter();
    const float s2 = s * s;
    const float s3 = s2 * s;
    const THermiteScalar* pScalar0 = m_pCurve->m_pKnots[m_nLower]->Scalar();
    const THermiteScalar* pScalar1 = m_pCurve->m_pKnots[m_nUpper]->Scalar();
    // At s = 0 only the lower value has weight, at s = 1 only the upper; at s = 0.5 the four
    // weights are 0.5, 0.5, 0.125 and -0.125.
    for (int d = 0; d < nDimension; ++d)
        pValues[d] = pScalar0[d].Value * (2 * s3 - 3 * s2 + 1) + pScalar1[d].Value * (-2 * s3 + 3 * s2) +
                     pScalar0[d].OutTangent * (s3 - 2 * s2 + s) + pScalar1[d].InTangent * (s3 - s2);
}

void THermiteCurveEvaluator::GetDerivative(float* pValues, int nDimension)
{
    if (!TAV_ASSERT(m_pCurve != NULL) || !TAV_ASSERT(m_pCurve->m_nDimension >= nDimension))
        return;
    const float s = GetSegmentParameter();
    const float s2 = s * s;
    const THermiteScalar* pScalar0 = m_pCurve->m_pKnots[m_nLower]->Scalar();
    const THermiteScalar* pScalar1 = m_pCurve->m_pKnots[m_nUpper]->Scalar();
    // The weights of GetValue differentiated by s: the result is the lower knot's OutTangent at s
    // = 0 and the upper knot's InTangent at s = 1.
    for (int d = 0; d < nDimension; ++d)
        pValues[d] = pScalar0[d].Value * (6 * s2 - 6 * s) + pScalar1[d].Value * (-6 * s2 + 6 * s) +
                     pScalar0[d].OutTangent * (3 * s2 - 4 * s + 1) + pScalar1[d].InTangent * (3 * s2 - 2 * s);
}
