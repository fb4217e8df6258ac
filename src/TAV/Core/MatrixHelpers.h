#pragma once
// Matrix helpers over the kit's math. A singular matrix has no inverse: the helpers that need one
// take the identity in its place.
#include "Kits/RenderWare/RwMatrix.h"

// The point transformed by the inverse of the matrix: a world point in the matrix's own space.
RwV3d* InverseTransformPoint(RwV3d* pOut, const RwMatrix* pMatrix, const RwV3d* pPoint);

// A multiplied by the inverse of M (A applied first): A expressed in M's space.
RwMatrix* MultiplyByInverse(RwMatrix* pOut, const RwMatrix* pM, const RwMatrix* pA);

// The vector transformed as a direction, without the translation.
RwV3d* TransformVector(RwV3d* pOut, const RwMatrix* pMatrix, const RwV3d* pVector);
