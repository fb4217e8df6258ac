#pragma once
// TCompositeCurveEvaluator: traverses one curve at the speed that a second, one-scalar curve
// gives. The outer parameter goes to the parameter evaluator; its value becomes the parameter of
// the curve evaluator, and derivatives follow the chain rule. When it owns the two evaluators it
// deletes them on Clear and when it dies.
#include "TAV/Splines/CurveEvaluator.h"

class TCompositeCurveEvaluator : public TCurveEvaluator {
public:
    TCompositeCurveEvaluator() = default;
    ~TCompositeCurveEvaluator() override;
    TCompositeCurveEvaluator(const TCompositeCurveEvaluator&) = delete;
    TCompositeCurveEvaluator& operator=(const TCompositeCurveEvaluator&) = delete;

    // Set once: a second Set without a Clear asserts and changes nothing.
    void Set(TCurveEvaluator* pCurveEvaluator, TCurveEvaluator* pParamEvaluator, bool bOwns);
    void Clear();

    int GetDimension() const override;
    void SetParameter(float fParameter) override;
    void GetValue(float* pValues, int nDimension) override;
    void GetDerivative(float* pValues, int nDimension) override;

private:
    bool IsSet() const;

    bool m_bOwns = false;
    TCurveEvaluator* m_pCurveEvaluator = nullptr;
    TCurveEvaluator* m_pParamEvaluator = nullptr;
};
