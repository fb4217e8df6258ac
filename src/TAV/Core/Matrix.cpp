#include "TAV/Core/Matrix.h"

TMatrix& TMatrix::Invert(const RwMatrix& source)
{
    RwMatrix inverse;
    if (RwMatrixInvert(&inverse, &source) == nullptr)
        RwMatrixSetIdentity(&inverse);
    return Assign(inverse);
}

TMatrix& TMatrix::Translate(const RwV3d& v)
{
    TMatrix translation;
    translation.pos = v;
    // A translation keeps the rotation part as it is, but is no longer the identity.
    translation.flags = rwMATRIXTYPEORTHONORMAL;
    RwMatrixTransform(this, &translation, rwCOMBINEPOSTCONCAT);
    return *this;
}

TMatrix& TMatrix::Scale(const RwV3d& v)
{
    TMatrix scaling;
    scaling.right.x = v.x;
    scaling.up.y = v.y;
    scaling.at.z = v.z;
    // A scaling is neither orthonormal nor the identity as far as the kit can tell.
    scaling.flags = 0;
    RwMatrixTransform(this, &scaling, rwCOMBINEPOSTCONCAT);
    return *this;
}

TMatrix& TMatrix::SetLookAt(const RwV3d& vEye, const RwV3d& vLookAt, const RwV3d& vUpPoint)
{
    TVector3 vAt, vUp;
    vAt.SetDifference(vLookAt, vEye);
    vUp.SetDifference(vUpPoint, vEye);
    vAt.Normalize();
    vUp.Normalize();
    TVector3 vRight = vUp.Cross(vAt);
    vRight.Normalize();
    TVector3 vFrameUp = vAt.Cross(vRight);
    vFrameUp.Normalize();
    GetRight() = vRight;
    GetUp() = vFrameUp;
    GetAt() = vAt;
    GetPos() = vEye;
    RwMatrixUpdate(this);
    return *this;
}
