/*
 * Compares component by component with EXPECT macros, so one call reports every component that is
 * off and the test goes on.
 */
#pragma once
// Building kit matrices from their rows and comparing vectors and matrices with a tolerance.
#include "Kits/RenderWare/RwMatrix.h"

#include <gtest/gtest.h>

namespace TestSupport {

inline RwMatrix MakeMatrix(RwV3d right, RwV3d up, RwV3d at, RwV3d pos)
{
    RwMatrix m{};
    m.right = right;
    m.up = up;
    m.at = at;
    m.pos = pos;
    return m;
}

// The tolerance is absolute: from 1024 up, neighbouring floats lie more than 0.0001 apart, so the
// default accepts only equal values there.
inline void ExpectVectorNear(const RwV3d& expected, const RwV3d& actual, float fTolerance = 1e-4f)
{
    EXPECT_NEAR(expected.x, actual.x, fTolerance);
    EXPECT_NEAR(expected.y, actual.y, fTolerance);
    EXPECT_NEAR(expected.z, actual.z, fTolerance);
}

inline void ExpectMatrixNear(const RwMatrix& expected, const RwMatrix& actual, float fTolerance = 1e-4f)
{
    ExpectVectorNear(expected.right, actual.right, fTolerance);
    ExpectVectorNear(expected.up, actual.up, fTolerance);
    ExpectVectorNear(expected.at, actual.at, fTolerance);
    ExpectVectorNear(expected.pos, actual.pos, fTolerance);
}

} // namespace TestSupport
