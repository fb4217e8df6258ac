#pragma once
// How many texture-coordinate sets a geometry's vertices carry.
#include "Kits/RenderWare/RpGeometry.h"

int32_t RpGeometryGetNumTexCoordSets(const RpGeometry* pGeometry);
