/*
 * Plain component arithmetic, with length and normalisation built on the dot product. Each result
 * is worked out in full before it is stored, which is why the output may be one of the inputs.
 */
#include "Kits/RenderWare/RwVector.h"

#include <cmath>

void RwV3dAdd(RwV3d* pOut, const RwV3d* pA, const RwV3d* pB)
{
    *pOut = {pA->x + pB->x, pA->y + pB->y, pA->z + pB->z};
}

void RwV3dSub(RwV3d* pOut, const RwV3d* pA, const RwV3d* pB)
{
    *pOut = {pA->x - pB->x, pA->y - pB->y, pA->z - pB->z};
}

void RwV3dScale(RwV3d* pOut, const RwV3d* pIn, float fScale)
{
    *pOut = {pIn->x * fScale, pIn->y * fScale, pIn->z * fScale};
}

float RwV3dDotProduct(const RwV3d* pA, const RwV3d* pB)
{
    return pA->x * pB->x + pA->y * pB->y + pA->z * pB->z;
}

void RwV3dCrossProduct(RwV3d* pOut, const RwV3d* pA, const RwV3d* pB)
{
    *pOut = {pA->y * pB->z - pA->z * pB->y, pA->z * pB->x - pA->x * pB->z, pA->x * pB->y - pA->y * pB->x};
}

float RwV3dLength(const RwV3d* pIn) { return std::sqrt(RwV3dDotProduct(pIn, pIn)); }

float RwV3dNormalize(RwV3d* pOut, const RwV3d* pIn)
{
    // The length is taken before pOut is written, as both may be the same vector. (3, 0, 4) has
    // length 5, becomes about (0.6, 0, 0.8) and answers 5.
    float fLength = RwV3dLength(pIn);
    if (fLength == 0.0f) {
        *pOut = {0.0f, 0.0f, 0.0f};
        return 0.0f;
    }
    RwV3dScale(pOut, pIn, 1.0f / fLength);
    return fLength;
}
