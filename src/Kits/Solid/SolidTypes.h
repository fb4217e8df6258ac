#pragma once
// The values the convex-collision kit works with: points and vectors of three floats, and the
// transform that places a shape (a 3 x 3 basis and an origin). A transform maps a local point x to
// (row0 . x, row1 . x, row2 . x) + origin.
#include <cstddef>
#include <cstdint>

using DT_Scalar = float;
using DT_Index = uint32_t;
using DT_Count = uint32_t;

struct DT_Vector3 {
    DT_Scalar x = 0.0f;
    DT_Scalar y = 0.0f;
    DT_Scalar z = 0.0f;
};
using DT_Point3 = DT_Vector3;
static_assert(sizeof(DT_Vector3) == 12);

struct DT_Matrix3x3 {
    DT_Vector3 rows[3]{{1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 1.0f}};
};

// Default-constructed: the identity.
struct DT_Transform {
    DT_Matrix3x3 basis;
    DT_Point3 origin;
};

// The basis whose columns are the three axes: it turns a shape by the rotation those axes describe.
DT_Matrix3x3 DT_MatrixFromColumns(const DT_Vector3& column0, const DT_Vector3& column1, const DT_Vector3& column2);

// Vertices that a polytope reads where their owner keeps them: vertex i is three floats at
// pBase + i * nStride bytes.
struct DT_VertexBase {
    const DT_Scalar* pBase = nullptr;
    size_t nStride = sizeof(DT_Vector3);
};
