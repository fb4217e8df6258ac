/*
 * Small transforms over the kit's matrix functions; the two that work in a matrix's own space
 * share one inversion helper.
 */
#include "TAV/Core/MatrixHelpers.h"

namespace {

RwMatrix InverseOf(const RwMatrix* pMatrix)
{
    RwMatrix inverse;
    // Set beforehand because the inversion's result is not tested: when it fails, this identity is
    // what callers get.
    RwMatrixSetIdentity(&inverse);
    RwMatrixInvert(&inverse, pMatrix);
    return inverse;
}

} // namespace

RwV3d* InverseTransformPoint(RwV3d* pOut, const RwMatrix* pMatrix, const RwV3d* pPoint)
{
    RwMatrix inverse = InverseOf(pMatrix);
    return RwV3dTransformPoint(pOut, pPoint, &inverse);
}

RwMatrix* MultiplyByInverse(RwMatrix* pOut, const RwMatrix* pM, const RwMatrix* pA)
{
    RwMatrix inverse = InverseOf(pM);
    return RwMatrixMultiply(pOut, pA, &inverse);
}

RwV3d* TransformVector(RwV3d* pOut, const RwMatrix* pMatrix, const RwV3d* pVector)
{
    return RwV3dTransformVector(pOut, pVector, pMatrix);
}
