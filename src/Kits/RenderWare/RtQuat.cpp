/*
 * Builds, combines and blends rotation quaternions and converts them to and from the rotation rows
 * of a matrix. Results go to storage the caller provides, and the same pointer is returned so that
 * calls can be chained. Blending and reading from a matrix both finish in the normalising
 * function, so rounding does not leave their results off unit length.
 */
#include "Kits/RenderWare/RtQuat.h"

#include <cmath>

namespace {

constexpr float DEGREES_TO_RADIANS = 3.14159265358979f / 180.0f;

float Dot(const RtQuat& a, const RtQuat& b)
{
    return a.imag.x * b.imag.x + a.imag.y * b.imag.y + a.imag.z * b.imag.z + a.real * b.real;
}

} // namespace

RtQuat* RtQuatMultiply(RtQuat* pOut, const RtQuat* pA, const RtQuat* pB)
{
    // Both inputs are copied first, since pOut may be one of them and is written one component at
    // a time.
    const RtQuat a = *pA;
    const RtQuat b = *pB;
    pOut->real = a.real * b.real - a.imag.x * b.imag.x - a.imag.y * b.imag.y - a.imag.z * b.imag.z;
    pOut->imag.x = a.real * b.imag.x + b.real * a.imag.x + a.imag.y * b.imag.z - a.imag.z * b.imag.y;
    pOut->imag.y = a.real * b.imag.y + b.real * a.imag.y + a.imag.z * b.imag.x - a.imag.x * b.imag.z;
    pOut->imag.z = a.real * b.imag.z + b.real * a.imag.z + a.imag.x * b.imag.y - a.imag.y * b.imag.x;
    return pOut;
}

RtQuat* RtQuatConjugate(RtQuat* pOut, const RtQuat* pIn)
{
    *pOut = {{-pIn->imag.x, -pIn->imag.y, -pIn->imag.z}, pIn->real};
    return pOut;
}

RtQuat* RtQuatNormalize(RtQuat* pOut, const RtQuat* pIn)
{
    const float fLength = std::sqrt(Dot(*pIn, *pIn));
    // Written as a negated "greater than" so that a NaN length also ends up as the identity.
    if (!(fLength > 1e-12f)) {
        *pOut = {{0.0f, 0.0f, 0.0f}, 1.0f};
        return pOut;
    }
    const float f = 1.0f / fLength;
    *pOut = {{pIn->imag.x * f, pIn->imag.y * f, pIn->imag.z * f}, pIn->real * f};
    return pOut;
}

RtQuat* RtQuatSlerp(RtQuat* pOut, const RtQuat* pA, const RtQuat* pB, float fAlpha)
{
    RtQuat b = *pB;
    // For unit quaternions this is the cosine of half the angle between the two rotations: 90
    // degrees apart gives about 0.707.
    float fCos = Dot(*pA, b);
    if (fCos < 0.0f) { // q and -q are the same rotation: take the shorter way
        b = {{-b.imag.x, -b.imag.y, -b.imag.z}, -b.real};
        fCos = -fCos;
    }
    // These weights stand for the straight blend unless the branch below replaces them.
    float fScaleA = 1.0f - fAlpha;
    float fScaleB = fAlpha;
    // Close rotations would divide by a vanishing sine; a straight blend is as good there.
    if (fCos < 0.9995f) {
        // fCos lies between 0 and 0.9995 here, so acos stays in its domain and the angle is at
        // least about 0.03 radians, which keeps the divisor away from zero.
        const float fAngle = std::acos(fCos);
        const float fSin = std::sin(fAngle);
        // Halfway between rotations 90 degrees apart, both weights are sin(22.5) / sin(45), about
        // 0.541.
        fScaleA = std::sin((1.0f - fAlpha) * fAngle) / fSin;
        fScaleB = std::sin(fAlpha * fAngle) / fSin;
    }
    const RtQuat a = *pA;
    const RtQuat blended{{a.imag.x * fScaleA + b.imag.x * fScaleB, a.imag.y * fScaleA + b.imag.y * fScaleB,
                          a.imag.z * fScaleA + b.imag.z * fScaleB},
                         a.real * fScaleA + b.real * fScaleB};
    // A straight blend cuts across the arc and comes out shorter than 1, so the length is restored
    // here.
    return RtQuatNormalize(pOut, &blended);
}

RtQuat* RtQuatRotate(RtQuat* pOut, const RwV3d* pAxis, float fAngle)
{
    RwV3d axis;
    RwV3dNormalize(&axis, pAxis);
    // A quaternion holds half the angle: 90 degrees gives a sine and cosine of 45 degrees, both
    // about 0.707.
    const float fHalf = fAngle * DEGREES_TO_RADIANS * 0.5f;
    const float fSin = std::sin(fHalf);
    *pOut = {{axis.x * fSin, axis.y * fSin, axis.z * fSin}, std::cos(fHalf)};
    return pOut;
}

RwMatrix* RtQuatConvertToMatrix(const RtQuat* pQuat, RwMatrix* pMatrix)
{
    // The formulas expect a unit quaternion; another length would scale or skew the rows. For 90
    // degrees about z, z and w are 0.707 and right becomes (0, 1, 0).
    const float x = pQuat->imag.x, y = pQuat->imag.y, z = pQuat->imag.z, w = pQuat->real;
    // Rows are the images of the axes (points are row vectors multiplied from the left).
    pMatrix->right = {1.0f - 2.0f * (y * y + z * z), 2.0f * (x * y + w * z), 2.0f * (x * z - w * y)};
    pMatrix->up = {2.0f * (x * y - w * z), 1.0f - 2.0f * (x * x + z * z), 2.0f * (y * z + w * x)};
    pMatrix->at = {2.0f * (x * z + w * y), 2.0f * (y * z - w * x), 1.0f - 2.0f * (x * x + y * y)};
    RwMatrixUpdate(pMatrix);
    return pMatrix;
}

RtQuat* RtQuatConvertFromMatrix(RtQuat* pQuat, const RwMatrix* pMatrix)
{
    const RwV3d& r = pMatrix->right;
    const RwV3d& u = pMatrix->up;
    const RwV3d& a = pMatrix->at;
    // The trace is 4 * real * real - 1, so a positive one means the real part is above one half
    // and can be divided by. Otherwise the largest diagonal entry picks the largest imaginary
    // component. In each branch s is four times the chosen component.
    const float fTrace = r.x + u.y + a.z;
    RtQuat q;
    if (fTrace > 0.0f) {
        const float s = std::sqrt(fTrace + 1.0f) * 2.0f;
        q = {{(u.z - a.y) / s, (a.x - r.z) / s, (r.y - u.x) / s}, 0.25f * s};
    } else if (r.x > u.y && r.x > a.z) {
        // A half turn about x has the diagonal (1, -1, -1): s is 4, x comes out as 1 and the rest
        // as 0.
        const float s = std::sqrt(1.0f + r.x - u.y - a.z) * 2.0f;
        q = {{0.25f * s, (r.y + u.x) / s, (a.x + r.z) / s}, (u.z - a.y) / s};
    } else if (u.y > a.z) {
        const float s = std::sqrt(1.0f + u.y - r.x - a.z) * 2.0f;
        q = {{(r.y + u.x) / s, 0.25f * s, (u.z + a.y) / s}, (a.x - r.z) / s};
    } else {
        const float s = std::sqrt(1.0f + a.z - r.x - u.y) * 2.0f;
        q = {{(a.x + r.z) / s, (u.z + a.y) / s, 0.25f * s}, (r.y - u.x) / s};
    }
    return RtQuatNormalize(pQuat, &q);
}
