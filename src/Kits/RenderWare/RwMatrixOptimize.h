#pragma once
// Classifies a matrix: sets its type flags from what its rows are.
#include "Kits/RenderWare/RwMatrix.h"

// How far a matrix may be from each property and still carry its flag.
struct RwMatrixTolerance {
    float Normal;     // |length² - 1| of each row
    float Orthogonal; // |cos| of the angle between two rows
    float Identity;   // each element's distance from the identity (translation included)
};

// Normal: every row has length 1. Orthogonal: the rows are non-zero and at right angles to each
// other. Identity: orthonormal, rows on the axes and no translation. With no tolerance, rows
// may be 1e-5 off and only the exact identity is flagged as such.
RwMatrix* RwMatrixOptimize(RwMatrix* pMatrix, const RwMatrixTolerance* pTolerance);
