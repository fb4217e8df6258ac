// Spline files: any bytes go to the spline reader; whatever it accepts is evaluated alone and
// through a composite that runs it at its own speed.
#include "FuzzInput.h"
#include "TAV/Splines/CompositeCurveEvaluator.h"
#include "TAV/Splines/HermiteCurve.h"
#include "TAV/Splines/HermiteCurveEvaluator.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// A refused input ends the run before any evaluator exists; an accepted one is sampled at evenly
// spaced parameters, with the results thrown away. The curve is declared ahead of the evaluators
// attached to it, so it is destroyed after them.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    TFuzzInput input(pData, nSize);
    THermiteCurve curve;
    if (!curve.Read(&input))
        return 0;
    const int nDimension = curve.GetDimension();
    std::vector<float> values(nDimension);

    THermiteCurveEvaluator evaluator;
    evaluator.Attach(&curve);
    TCompositeCurveEvaluator composite;
    auto* pCurve = new THermiteCurveEvaluator;
    auto* pParam = new THermiteCurveEvaluator;
    pCurve->Attach(&curve);
    pParam->Attach(&curve);
    // The one curve fills both roles, so a single input is enough to drive the composite.
    composite.Set(pCurve, pParam, true);

    constexpr int STEPS = 8;
    const float fStart = curve.GetKnot(0).Time;
    const float fEnd = curve.GetKnot(curve.GetKnotCount() - 1).Time;
    // Runs one step past each end: knots from 0 to 8 give parameters -1 to 9.
    for (int i = -1; i <= STEPS + 1; ++i) {
        const float fParameter = fStart + (fEnd - fStart) * static_cast<float>(i) / STEPS;
        // The casts give the braced list one element type, without which it would not compile.
        for (TCurveEvaluator* pEvaluator : {static_cast<TCurveEvaluator*>(&evaluator), static_cast<TCurveEvaluator*>(&composite)}) {
            pEvaluator->SetParameter(fParameter);
            pEvaluator->GetValue(values.data(), nDimension);
            pEvaluator->GetDerivative(values.data(), nDimension);
        }
    }
    return 0;
}
