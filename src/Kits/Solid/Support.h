#pragma once
// Support mappings: the point of a shape farthest along a direction, which is all the GJK test
// asks of a shape. Computed in double precision from the shapes' float data. A zero direction
// answers some point of the shape.
#include "Kits/Solid/Shapes.h"

#include <ccd/vec3.h>

void DT_SupportPoint(const DT_Convex& shape, const ccd_vec3_t& dir, ccd_vec3_t& point);

// A point inside the shape: where a test without an earlier separating direction starts looking.
void DT_CenterPoint(const DT_Convex& shape, ccd_vec3_t& point);
