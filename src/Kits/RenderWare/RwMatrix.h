#pragma once
// The kit's matrix: right, up, at and position rows with a flags word, 64 bytes on a 16-byte
// boundary. Points are row vectors multiplied from the left: p' = x*right + y*up + z*at + pos.
#include "Kits/RenderWare/RwVector.h"

#include <cstdint>

struct alignas(16) RwMatrix {
    RwV3d right;
    uint32_t flags;
    RwV3d up;
    uint32_t pad1;
    RwV3d at;
    uint32_t pad2;
    RwV3d pos;
    uint32_t pad3;
};
static_assert(sizeof(RwMatrix) == 64 && alignof(RwMatrix) == 16);

// Type flags: what the callers know of the rotation part, and whether the matrix is the identity.
enum RwMatrixType : uint32_t {
    rwMATRIXTYPENORMAL = 0x00000001,
    rwMATRIXTYPEORTHOGONAL = 0x00000002,
    rwMATRIXTYPEORTHONORMAL = 0x00000003,
    rwMATRIXINTERNALIDENTITY = 0x00020000,
};

// How RwMatrixTransform combines the transform with the matrix.
enum RwOpCombineType {
    rwCOMBINEREPLACE,    // the matrix becomes the transform
    rwCOMBINEPRECONCAT,  // the transform applies first, then the matrix
    rwCOMBINEPOSTCONCAT, // the matrix applies first, then the transform
};

// A new identity matrix; NULL when out of memory.
RwMatrix* RwMatrixCreate();
bool RwMatrixDestroy(RwMatrix* pMatrix);

RwMatrix* RwMatrixSetIdentity(RwMatrix* pMatrix);

// Copies the rows and the type flags.
RwMatrix* RwMatrixCopy(RwMatrix* pDst, const RwMatrix* pSrc);

// Marks a matrix whose rows the caller changed: it no longer claims to be orthonormal or the
// identity until RwMatrixOptimize classifies it again.
RwMatrix* RwMatrixUpdate(RwMatrix* pMatrix);

// pDst = A then B. pDst may be A or B.
RwMatrix* RwMatrixMultiply(RwMatrix* pDst, const RwMatrix* pA, const RwMatrix* pB);

// pDst = the inverse of pSrc. A singular matrix has none: answers NULL and leaves pDst as it was.
RwMatrix* RwMatrixInvert(RwMatrix* pDst, const RwMatrix* pSrc);

// pDst = pSrc with an orthonormal rotation: the at row keeps its direction, the up row turns into
// the plane of at and up, and right = up x at completes the frame; the position is copied. A zero
// at row becomes the z axis, and an up row along at is replaced by the world axis least along it.
// pDst may be pSrc.
RwMatrix* RwMatrixOrthoNormalize(RwMatrix* pDst, const RwMatrix* pSrc);

RwMatrix* RwMatrixTransform(RwMatrix* pMatrix, const RwMatrix* pTransform, RwOpCombineType eCombine);

// Combines a rotation of fAngle degrees about the axis (normalised here; a zero axis turns
// nothing) with the matrix; positive angles turn anticlockwise looking down the axis.
RwMatrix* RwMatrixRotate(RwMatrix* pMatrix, const RwV3d* pAxis, float fAngle, RwOpCombineType eCombine);
RwMatrix* RwMatrixTranslate(RwMatrix* pMatrix, const RwV3d* pTranslation, RwOpCombineType eCombine);

// Points take the translation, vectors (directions) do not. Outputs may be the inputs.
RwV3d* RwV3dTransformPoint(RwV3d* pOut, const RwV3d* pPoint, const RwMatrix* pMatrix);
RwV3d* RwV3dTransformPoints(RwV3d* pOut, const RwV3d* pPoints, int nCount, const RwMatrix* pMatrix);
RwV3d* RwV3dTransformVector(RwV3d* pOut, const RwV3d* pVector, const RwMatrix* pMatrix);
RwV3d* RwV3dTransformVectors(RwV3d* pOut, const RwV3d* pVectors, int nCount, const RwMatrix* pMatrix);
