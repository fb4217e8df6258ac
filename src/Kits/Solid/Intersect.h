#pragma once
// The collision test: whether two convex shapes, each placed by its transform and grown by a
// sphere of its margin, share a point. Shapes closer than the sum of their margins touch; the
// answer is right wherever the shapes are more than a millionth of a unit from touching.
//
// v carries a separating direction from one test of a pair to the next. A miss writes into it a
// unit vector along which every point of the first shape lies beyond every point of the second
// (margins included), and the next test of the pair starts looking there; a hit writes zero. A
// zero v starts from the line between the shapes' centres.
#include "Kits/Solid/Shapes.h"

bool DT_Intersect(const DT_Transform& a2w, const DT_Convex& a, DT_Scalar fMarginA, const DT_Transform& b2w,
                  const DT_Convex& b, DT_Scalar fMarginB, DT_Vector3& v);
