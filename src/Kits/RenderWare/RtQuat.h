#pragma once
// The kit's rotation quaternions: an imaginary part (the axis scaled by the sine of half the
// angle) and a real part (the cosine of half the angle). Keyframes hold their rotations so.
#include "Kits/RenderWare/RwMatrix.h"

struct RtQuat {
    RwV3d imag;
    float real;
};

// pOut = A * B: the rotation B first, then A. pOut may be A or B.
RtQuat* RtQuatMultiply(RtQuat* pOut, const RtQuat* pA, const RtQuat* pB);
// The inverse of a unit quaternion: the same rotation the other way round.
RtQuat* RtQuatConjugate(RtQuat* pOut, const RtQuat* pIn);
// Scaled to length 1; a zero quaternion becomes the identity.
RtQuat* RtQuatNormalize(RtQuat* pOut, const RtQuat* pIn);
// The rotation fAlpha of the way from A to B along the shorter arc (0 gives A, 1 gives B).
RtQuat* RtQuatSlerp(RtQuat* pOut, const RtQuat* pA, const RtQuat* pB, float fAlpha);
// The rotation of fAngle degrees anticlockwise about the axis (normalised here).
RtQuat* RtQuatRotate(RtQuat* pOut, const RwV3d* pAxis, float fAngle);
// The rotation rows of the matrix; its position is left as it is.
RwMatrix* RtQuatConvertToMatrix(const RtQuat* pQuat, RwMatrix* pMatrix);
// The rotation of an orthonormal matrix.
RtQuat* RtQuatConvertFromMatrix(RtQuat* pQuat, const RwMatrix* pMatrix);
