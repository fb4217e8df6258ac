#pragma once
// The framework's transform: the kit's RwMatrix as it stands (right, up, at and position rows
// with the flags word), so that a TMatrix goes to the kit's functions by address. A new matrix
// is the identity. Products follow the kit's row-vector order: a point is transformed as p * M,
// and Multiply(a, b) applies a first, then b.
#include "Kits/RenderWare/RwMatrix.h"
#include "TAV/Core/Vector3.h"

struct TMatrix : RwMatrix {
    TMatrix() { RwMatrixSetIdentity(this); }

    TMatrix& Assign(const RwMatrix& source)
    {
        static_cast<RwMatrix&>(*this) = source;
        return *this;
    }
    RwMatrix& AsRwMatrix() { return *this; }
    const RwMatrix& AsRwMatrix() const { return *this; }

    // The rows by reference: writing through them changes the matrix.
    TVector3& GetRight() { return static_cast<TVector3&>(right); }
    TVector3& GetUp() { return static_cast<TVector3&>(up); }
    TVector3& GetAt() { return static_cast<TVector3&>(at); }
    TVector3& GetPos() { return static_cast<TVector3&>(pos); }
    const TVector3& GetRight() const { return static_cast<const TVector3&>(right); }
    const TVector3& GetUp() const { return static_cast<const TVector3&>(up); }
    const TVector3& GetAt() const { return static_cast<const TVector3&>(at); }
    const TVector3& GetPos() const { return static_cast<const TVector3&>(pos); }

    // The point with rotation and translation; the vector with the rotation only.
    TVector3 TransformPoint(const RwV3d& vPoint) const
    {
        TVector3 vOut;
        RwV3dTransformPoints(&vOut, &vPoint, 1, this);
        return vOut;
    }
    TVector3 TransformVector(const RwV3d& vVector) const
    {
        TVector3 vOut;
        RwV3dTransformVectors(&vOut, &vVector, 1, this);
        return vOut;
    }

    // The matrix becomes the inverse of the source. A singular source has none: the matrix then
    // becomes the identity, as the framework's other inverse helpers do.
    TMatrix& Invert(const RwMatrix& source);
    // The matrix becomes a then b. Either may be the matrix itself.
    TMatrix& Multiply(const RwMatrix& a, const RwMatrix& b)
    {
        RwMatrixMultiply(this, &a, &b);
        return *this;
    }
    // Appends a translation by v after the matrix: v is added to the position in the parent's
    // coordinates, whatever the rotation.
    TMatrix& Translate(const RwV3d& v);
    // Appends a scaling by v after the matrix: every row is scaled component by component.
    TMatrix& Scale(const RwV3d& v);
    // The camera frame at the eye looking at a point, its up direction towards a second point:
    // at towards the look-at point, right = up x at, up = at x right, all of unit length.
    TMatrix& SetLookAt(const RwV3d& vEye, const RwV3d& vLookAt, const RwV3d& vUpPoint);
};
static_assert(sizeof(TMatrix) == sizeof(RwMatrix) && alignof(TMatrix) == alignof(RwMatrix));

// out = the point transformed by the matrix; answers out.
inline TVector3& TransformPoint(TVector3& vOut, const RwMatrix& matrix, const RwV3d& vPoint)
{
    RwV3dTransformPoints(&vOut, &vPoint, 1, &matrix);
    return vOut;
}
