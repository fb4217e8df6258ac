#pragma once
// A matrix from its rows, for tables of matrix cases; the flags are left clear.
#include "Kits/RenderWare/RwMatrix.h"

inline RwMatrix MatrixFromRows(RwV3d right, RwV3d up, RwV3d at, RwV3d pos)
{
    RwMatrix m{};
    m.right = right;
    m.up = up;
    m.at = at;
    m.pos = pos;
    return m;
}
