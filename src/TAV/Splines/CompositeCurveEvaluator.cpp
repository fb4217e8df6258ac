/*
 * Chains two evaluators so that the output of one drives the parameter of the other. SetParameter
 * pushes the new parameter through both, so it must run before GetValue or GetDerivative. With
 * either evaluator missing, these calls assert and leave the caller's array untouched.
 */
#include "TAV/Splines/CompositeCurveEvaluator.h"

#include "TAV/Core/Assert.h"

TCompositeCurveEvaluator::~TCompositeCurveEvaluator() { Clear(); }

void TCompositeCurveEvaluator::Set(TCurveEvaluator* pCurveEvaluator, TCurveEvaluator* pParamEvaluator, bool bOwns)
{
    if (!TAV_ASSERT(m_pCurveEvaluator == NULL && m_pParamEvaluator == NULL))
        return;
    m_pCurveEvaluator = pCurveEvaluator;
    m_pParamEvaluator = pParamEvaluator;
    m_bOwns = bOwns;
}

void TCompositeCurveEvaluator::Clear()
{
    // Deleting null does nothing, so a half-filled pair is released too. An owned pair must be two
    // distinct objects, as each is deleted.
    if (m_bOwns) {
        delete m_pCurveEvaluator;
        delete m_pParamEvaluator;
    }
    m_pCurveEvaluator = nullptr;
    m_pParamEvaluator = nullptr;
}

bool TCompositeCurveEvaluator::IsSet() const
{
    return TAV_ASSERT(m_pCurveEvaluator != NULL && m_pParamEvaluator != NULL);
}

int TCompositeCurveEvaluator::GetDimension() const
{
    if (!IsSet())
        return 0;
    return m_pCurveEvaluator->GetDimension();
}

void TCompositeCurveEvaluator::SetParameter(float fParameter)
{
    if (!IsSet())
        return;
    m_pParamEvaluator->SetParameter(fParameter);
    float fParam = 0.0f;
    m_pParamEvaluator->GetValue(&fParam, 1);
    m_pCurveEvaluator->SetParameter(fParam);
}

void TCompositeCurveEvaluator::GetValue(float* pValues, int nDimension)
{
    if (!IsSet())
        return;
    m_pCurveEvaluator->GetValue(pValues, nDimension);
}

void TCompositeCurveEvaluator::GetDerivative(float* pValues, int nDimension)
{
    if (!IsSet())
        return;
    // With a curve derivative of 3 and a parameter speed of 2, the result is 6.
    m_pCurveEvaluator->GetDerivative(pValues, nDimension);
    float fParamVelocity = 0.0f;
    m_pParamEvaluator->GetDerivative(&fParamVelocity, 1);
    for (int d = 0; d < nDimension; ++d)
        pValues[d] *= fParamVelocity;
}
