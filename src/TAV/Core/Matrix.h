#pragma once
// The framework's affine transform, laid out exactly as the kit's RwMatrix (right, up, at and
// position rows with the flags word), so that it is handed to the kit by address. A new matrix
// is the identity.
#include "Kits/RenderWare/RwMatrix.h"

struct TMatrix : RwMatrix {
    TMatrix() { RwMatrixSetIdentity(this); }

    RwMatrix& AsRwMatrix() { return *this; }
    const RwMatrix& AsRwMatrix() const { return *this; }

    TMatrix& Assign(const RwMatrix& matrix)
    {
        AsRwMatrix() = matrix;
        return *this;
    }

    // The rows, by reference: writing through them changes the matrix.
    RwV3d& GetRight() { return right; }
    RwV3d& GetUp() { return up; }
    RwV3d& GetAt() { return at; }
    RwV3d& GetPos() { return pos; }
    const RwV3d& GetRight() const { return right; }
    const RwV3d& GetUp() const { return up; }
    const RwV3d& GetAt() const { return at; }
    const RwV3d& GetPos() const { return pos; }
};
static_assert(sizeof(TMatrix) == sizeof(RwMatrix));
