#pragma once
// The frame of something that looks along a direction and stands upright against the world's up
// axis (0, 1, 0): at is the direction, right = up x at and up = at x right, all of unit length;
// the position is left as it was. A direction along the up axis has no such frame: the world's
// at axis (0, 0, 1) then stands in for the up axis. A direction of no length looks along the
// world's at axis.
#include "Kits/RenderWare/RwMatrix.h"

void BuildUprightFrame(RwMatrix* pMatrix, const RwV3d& vDirection);
