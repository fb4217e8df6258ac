/*
 * Does the kit's matrix arithmetic on row vectors. Two helpers carry one row through a matrix,
 * with or without its position, and the products and transforms are built on them. Rotating and
 * translating make a temporary matrix and combine it through RwMatrixTransform, which decides the
 * order of the product. The flags describe the rows and are kept, masked or set along with them,
 * so code that writes rows directly must see to the flags as well.
 */
#include "Kits/RenderWare/RwMatrix.h"

#include <cmath>
#include <new>

namespace {

RwV3d RotateRow(const RwV3d& v, const RwMatrix& m)
{
    return {v.x * m.right.x + v.y * m.up.x + v.z * m.at.x, v.x * m.right.y + v.y * m.up.y + v.z * m.at.y,
            v.x * m.right.z + v.y * m.up.z + v.z * m.at.z};
}

RwV3d TransformRow(const RwV3d& v, const RwMatrix& m)
{
    RwV3d r = RotateRow(v, m);
    return {r.x + m.pos.x, r.y + m.pos.y, r.z + m.pos.z};
}

} // namespace

RwMatrix* RwMatrixCreate()
{
    auto* pMatrix = new (std::nothrow) RwMatrix;
    return pMatrix != nullptr ? RwMatrixSetIdentity(pMatrix) : nullptr;
}

bool RwMatrixDestroy(RwMatrix* pMatrix)
{
    delete pMatrix;
    return true;
}

RwMatrix* RwMatrixSetIdentity(RwMatrix* pMatrix)
{
    *pMatrix = {};
    pMatrix->right.x = pMatrix->up.y = pMatrix->at.z = 1.0f;
    pMatrix->flags = rwMATRIXTYPEORTHONORMAL | rwMATRIXINTERNALIDENTITY;
    return pMatrix;
}

RwMatrix* RwMatrixCopy(RwMatrix* pDst, const RwMatrix* pSrc)
{
    *pDst = *pSrc;
    return pDst;
}

RwMatrix* RwMatrixUpdate(RwMatrix* pMatrix)
{
    // Clears the normal and orthogonal bits as well, since the orthonormal type is 1 | 2.
    pMatrix->flags &= ~(rwMATRIXTYPEORTHONORMAL | rwMATRIXINTERNALIDENTITY);
    return pMatrix;
}

RwMatrix* RwMatrixMultiply(RwMatrix* pDst, const RwMatrix* pA, const RwMatrix* pB)
{
    // Built aside because pDst may be one of the factors, whose rows are needed until the end.
    RwMatrix product{};
    product.right = RotateRow(pA->right, *pB);
    product.up = RotateRow(pA->up, *pB);
    product.at = RotateRow(pA->at, *pB);
    // The position is a point and so takes B's position too: moving by (1, 0, 0) and then by (0,
    // 2, 0) gives (1, 2, 0).
    product.pos = TransformRow(pA->pos, *pB);
    // A property that both factors have survives the product.
    product.flags = pA->flags & pB->flags;
    *pDst = product;
    return pDst;
}

RwMatrix* RwMatrixOrthoNormalize(RwMatrix* pDst, const RwMatrix* pSrc)
{
    RwV3d at = pSrc->at;
    if (RwV3dNormalize(&at, &at) == 0.0f)
        at = {0.0f, 0.0f, 1.0f};
    RwV3d right;
    RwV3dCrossProduct(&right, &pSrc->up, &at);
    // The cross product vanishes when the up row is zero or lies along at.
    if (RwV3dNormalize(&right, &right) == 0.0f) {
        const float ax = std::fabs(at.x), ay = std::fabs(at.y), az = std::fabs(at.z);
        // Takes the axis where at has its smallest component, ties going to x and then y. That
        // component of a unit vector is at most about 0.58, so the new cross product cannot
        // vanish. For at = (0, 0, 1) this picks x, giving right = (0, -1, 0) and up = (1, 0, 0).
        const RwV3d up = ax <= ay && ax <= az ? RwV3d{1.0f, 0.0f, 0.0f}
                         : ay <= az           ? RwV3d{0.0f, 1.0f, 0.0f}
                                              : RwV3d{0.0f, 0.0f, 1.0f};
        RwV3dCrossProduct(&right, &up, &at);
        RwV3dNormalize(&right, &right);
    }
    RwV3d up;
    // Both factors are unit vectors at right angles, so the result needs no normalising.
    RwV3dCrossProduct(&up, &at, &right);
    pDst->right = right;
    pDst->up = up;
    pDst->at = at;
    pDst->pos = pSrc->pos;
    pDst->flags = (pSrc->flags & ~rwMATRIXINTERNALIDENTITY) | rwMATRIXTYPEORTHONORMAL;
    return pDst;
}

RwMatrix* RwMatrixInvert(RwMatrix* pDst, const RwMatrix* pSrc)
{
    const RwV3d& r = pSrc->right;
    const RwV3d& u = pSrc->up;
    const RwV3d& a = pSrc->at;
    float fDet = r.x * (u.y * a.z - u.z * a.y) - r.y * (u.x * a.z - u.z * a.x) + r.z * (u.x * a.y - u.y * a.x);
    // Only an exact 0 is refused; a nearly flat matrix still gets an inverse, with very large
    // elements.
    if (fDet == 0.0f)
        return nullptr;
    float f = 1.0f / fDet;

    RwMatrix inverse{};
    // Each element is a cofactor divided by the determinant. For a scale by 2, 4 and 1 the
    // determinant is 8, f is 0.125 and right.x becomes 4 * 0.125 = 0.5.
    inverse.right = {(u.y * a.z - u.z * a.y) * f, (r.z * a.y - r.y * a.z) * f, (r.y * u.z - r.z * u.y) * f};
    inverse.up = {(u.z * a.x - u.x * a.z) * f, (r.x * a.z - r.z * a.x) * f, (r.z * u.x - r.x * u.z) * f};
    inverse.at = {(u.x * a.y - u.y * a.x) * f, (r.y * a.x - r.x * a.y) * f, (r.x * u.y - r.y * u.x) * f};
    // The inverse must take the old position back to the origin, so that position goes through the
    // inverted rows and is negated: with the scale above, 6 along x becomes -3.
    RwV3d pos = RotateRow(pSrc->pos, inverse);
    inverse.pos = {-pos.x, -pos.y, -pos.z};
    inverse.flags = pSrc->flags;
    *pDst = inverse;
    return pDst;
}

RwMatrix* RwMatrixTransform(RwMatrix* pMatrix, const RwMatrix* pTransform, RwOpCombineType eCombine)
{
    switch (eCombine) {
    case rwCOMBINEREPLACE:
        *pMatrix = *pTransform;
        break;
    case rwCOMBINEPRECONCAT:
        // A pure rotation combined this way leaves the matrix's position alone, while postconcat
        // turns the position as well.
        RwMatrixMultiply(pMatrix, pTransform, pMatrix);
        break;
    case rwCOMBINEPOSTCONCAT:
        RwMatrixMultiply(pMatrix, pMatrix, pTransform);
        break;
    }
    return pMatrix;
}

RwV3d* RwV3dTransformPoint(RwV3d* pOut, const RwV3d* pPoint, const RwMatrix* pMatrix)
{
    return RwV3dTransformPoints(pOut, pPoint, 1, pMatrix);
}

RwV3d* RwV3dTransformPoints(RwV3d* pOut, const RwV3d* pPoints, int nCount, const RwMatrix* pMatrix)
{
    // Each point is read in full before its result is stored, so pOut may equal pPoints. An output
    // that starts partway into the input would overwrite points not yet read.
    for (int i = 0; i < nCount; ++i)
        pOut[i] = TransformRow(pPoints[i], *pMatrix);
    return pOut;
}

RwV3d* RwV3dTransformVector(RwV3d* pOut, const RwV3d* pVector, const RwMatrix* pMatrix)
{
    return RwV3dTransformVectors(pOut, pVector, 1, pMatrix);
}

RwV3d* RwV3dTransformVectors(RwV3d* pOut, const RwV3d* pVectors, int nCount, const RwMatrix* pMatrix)
{
    for (int i = 0; i < nCount; ++i)
        pOut[i] = RotateRow(pVectors[i], *pMatrix);
    return pOut;
}

RwMatrix* RwMatrixRotate(RwMatrix* pMatrix, const RwV3d* pAxis, float fAngle, RwOpCombineType eCombine)
{
    RwV3d axis;
    RwMatrix rotation;
    RwMatrixSetIdentity(&rotation);
    // With a zero axis the rotation stays the identity, so rwCOMBINEREPLACE still resets the
    // matrix.
    if (RwV3dNormalize(&axis, pAxis) > 0.0f) {
        constexpr float DEGREES_TO_RADIANS = 3.1415927f / 180.0f;
        const float c = std::cos(fAngle * DEGREES_TO_RADIANS);
        const float s = std::sin(fAngle * DEGREES_TO_RADIANS);
        const float t = 1.0f - c;
        const float x = axis.x, y = axis.y, z = axis.z;
        // Rows for row vectors: the image of each axis.
        rotation.right = {t * x * x + c, t * x * y + s * z, t * x * z - s * y};
        // For 90 degrees about z, c is about 0 and s and t about 1: right becomes (0, 1, 0) and up
        // becomes (-1, 0, 0).
        rotation.up = {t * x * y - s * z, t * y * y + c, t * y * z + s * x};
        rotation.at = {t * x * z + s * y, t * y * z - s * x, t * z * z + c};
        rotation.flags = rwMATRIXTYPEORTHONORMAL;
    }
    return RwMatrixTransform(pMatrix, &rotation, eCombine);
}

RwMatrix* RwMatrixTranslate(RwMatrix* pMatrix, const RwV3d* pTranslation, RwOpCombineType eCombine)
{
    RwMatrix translation;
    RwMatrixSetIdentity(&translation);
    translation.pos = *pTranslation;
    // The rows are still orthonormal, but the identity flag has to go: a product with an identity
    // matrix would otherwise keep it on a matrix that moves points.
    translation.flags = rwMATRIXTYPEORTHONORMAL;
    return RwMatrixTransform(pMatrix, &translation, eCombine);
}
