#pragma once
// Shapes placed in world space for the collision kit's tests, and the check that a vector written
// by a missed test separates the two shapes.
#include "Kits/Solid/Intersect.h"
#include "Kits/Solid/Shapes.h"
#include "Kits/Solid/Support.h"

#include <gtest/gtest.h>

#include <cmath>

namespace SolidTest {

constexpr DT_Scalar MARGIN = 0.0001f;
// The margins add 0.0002 to the reach of every pair: shapes that far apart still touch.
constexpr float TOUCH = 2.0f * MARGIN;
constexpr float NEAR_IN = TOUCH - 0.00001f;
constexpr float NEAR_OUT = TOUCH + 0.00001f;

inline DT_Transform At(const DT_Point3& origin, const DT_Matrix3x3& basis = {}) { return {basis, origin}; }

// Rotation by fAngle radians about z, as the axes right, up and at of a turned object.
inline DT_Matrix3x3 TurnAboutZ(float fAngle)
{
    const float c = std::cos(fAngle);
    const float s = std::sin(fAngle);
    return DT_MatrixFromColumns({c, s, 0.0f}, {-s, c, 0.0f}, {0.0f, 0.0f, 1.0f});
}

// Whether the shapes at their poses touch, with the margin of the game's collision objects.
inline bool Touch(const DT_Convex& a, const DT_Transform& a2w, const DT_Convex& b, const DT_Transform& b2w)
{
    DT_Vector3 v;
    return DT_Intersect(a2w, a, MARGIN, b2w, b, MARGIN, v);
}

// How far the placed, grown shape reaches along a direction.
inline double Reach(const DT_Convex& shape, const DT_Transform& transform, DT_Scalar fMargin, const DT_Vector3& dir)
{
    const DT_TransformWrapper placed{{DT_ShapeKind::TRANSFORM_WRAPPER}, &shape, &transform};
    const ccd_vec3_t d{{dir.x, dir.y, dir.z}};
    ccd_vec3_t point;
    DT_SupportPoint(placed, d, point);
    return ccdVec3Dot(&point, &d) + fMargin * std::sqrt(ccdVec3Len2(&d));
}

// A miss's vector is a unit vector along which all of A lies beyond all of B.
inline void ExpectSeparates(const DT_Vector3& v, const DT_Convex& a, const DT_Transform& a2w, const DT_Convex& b,
                            const DT_Transform& b2w)
{
    EXPECT_NEAR(1.0, std::sqrt(double(v.x) * v.x + double(v.y) * v.y + double(v.z) * v.z), 1e-6);
    const DT_Vector3 back{-v.x, -v.y, -v.z};
    const double dLowestA = -Reach(a, a2w, MARGIN, back);
    const double dHighestB = Reach(b, b2w, MARGIN, v);
    EXPECT_GT(dLowestA, dHighestB - 1e-6) << "v = (" << v.x << ", " << v.y << ", " << v.z << ")";
}

} // namespace SolidTest
