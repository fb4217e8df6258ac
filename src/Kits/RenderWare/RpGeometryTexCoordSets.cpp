/*
 * Returns the stored set count; the geometry must not be null.
 */
#include "Kits/RenderWare/RpGeometryTexCoordSets.h"

int32_t RpGeometryGetNumTexCoordSets(const RpGeometry* pGeometry) { return pGeometry->numTexCoordSets; }
