#pragma once
// TCurveEvaluator: evaluates a curve of one or more scalars at a parameter. The parameter is set
// first; value and derivative then give the first nDimension scalars at it.

class TCurveEvaluator {
public:
    virtual ~TCurveEvaluator() = default;
    virtual int GetDimension() const = 0;
    virtual void SetParameter(float fParameter) = 0;
    virtual void GetValue(float* pValues, int nDimension) = 0;
    virtual void GetDerivative(float* pValues, int nDimension) = 0;
};
