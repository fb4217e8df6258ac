#pragma once
// THermiteCurveEvaluator: evaluates a Hermite curve, which it does not own and which outlives it.
// The parameter is held within the curve's knot times. The evaluator remembers its segment, so a
// parameter that moves a little each frame finds its segment at once; a jump falls back to a
// binary search. The derivative is taken per unit of the segment's own parameter, not per unit of
// time.
#include "TAV/Splines/CurveEvaluator.h"

class THermiteCurve;

class THermiteCurveEvaluator : public TCurveEvaluator {
public:
    // The curve must hold at least two knots.
    void Attach(const THermiteCurve* pCurve);

    int GetDimension() const override;
    void SetParameter(float fParameter) override;
    void GetValue(float* pValues, int nDimension) override;
    void GetDerivative(float* pValues, int nDimension) override;

private:
    // A full binary search: at a time shared by two segments, the later one.
    int FindSegment(float t) const;
    // The segment's own parameter s, 0 at the lower knot and 1 at the upper.
    float GetSegmentParameter() const;

    const THermiteCurve* m_pCurve = nullptr;
    float m_fParameter = 0.0f;
    int m_nLower = 0;
    int m_nUpper = 1;
};
