/*
 * Checks the matrix helpers by round trips: what a transform or product does, the inverse helper
 * has to undo within a tolerance. The shared matrices run from a plain translation through a
 * rotation to a scaled and sheared one, whose inverse is not just its transpose.
 */
#include "TAV/Core/MatrixHelpers.h"

#include "Support/MatrixExpectations.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using TestSupport::ExpectMatrixNear;
using TestSupport::MakeMatrix;

void ExpectNear(const RwV3d& expected, const RwV3d& actual) { TestSupport::ExpectVectorNear(expected, actual); }

// Must stay above g_Matrices, which is initialized from both values in order of declaration.
const float c = std::cos(1.1f);
const float s = std::sin(1.1f);
const RwMatrix g_Matrices[] = {
    MakeMatrix({1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {4, 5, 6}),
    MakeMatrix({c, 0, -s}, {0, 1, 0}, {s, 0, c}, {-3, 0.5f, 12}),
    MakeMatrix({0.5f, 0, 0}, {0.2f, 2, 0}, {0, 0.1f, 3}, {1, -1, 1}),
};

TEST(MatrixHelpers, InverseTransformPointUndoesTheTransform)
{
    const RwV3d point{1.5f, -2.5f, 7.0f};
    for (const RwMatrix& m : g_Matrices) {
        SCOPED_TRACE(m.pos.x);
        RwV3d moved{};
        RwV3dTransformPoint(&moved, &point, &m);
        RwV3d back{};
        ExpectNear(point, *InverseTransformPoint(&back, &m, &moved));
        // Source and destination are the same vector, so the result must not be written before all
        // components are read.
        InverseTransformPoint(&moved, &m, &moved); // in place
        ExpectNear(point, moved);
    }
}

TEST(MatrixHelpers, MultiplyByInverseExpressesAMatrixInAnothersSpace)
{
    const RwMatrix& a = g_Matrices[2];
    for (const RwMatrix& m : g_Matrices) {
        SCOPED_TRACE(m.pos.x);
        RwMatrix relative{};
        MultiplyByInverse(&relative, &m, &a);
        RwMatrix back{};
        // The product order matters: relative is a times the inverse of m, so relative times m
        // gives a back.
        ExpectMatrixNear(a, *RwMatrixMultiply(&back, &relative, &m));

        RwMatrix identity{};
        RwMatrixSetIdentity(&identity);
        ExpectMatrixNear(identity, *MultiplyByInverse(&relative, &m, &m));
    }
}

TEST(MatrixHelpers, TransformVectorIgnoresTheTranslation)
{
    const RwV3d v{0, 0, 2};
    RwV3d out{};
    // Only the third row counts for (0, 0, 2), giving twice (s, 0, c); the position (-3, 0.5, 12)
    // is not added.
    ExpectNear({2 * s, 0, 2 * c}, *TransformVector(&out, &g_Matrices[1], &v));
    ExpectNear(v, *TransformVector(&out, &g_Matrices[0], &v));
}

TEST(MatrixHelpers, SingularMatrixCountsAsTheIdentity)
{
    // The zero second row makes the determinant zero, so no inverse exists. The position (9, 9, 9)
    // is ignored too, as the point comes back unchanged.
    const RwMatrix flat = MakeMatrix({1, 0, 0}, {0, 0, 0}, {0, 0, 1}, {9, 9, 9});
    const RwV3d point{1, 2, 3};
    RwV3d out{};
    ExpectNear(point, *InverseTransformPoint(&out, &flat, &point));
    RwMatrix relative{};
    ExpectMatrixNear(g_Matrices[1], *MultiplyByInverse(&relative, &flat, &g_Matrices[1]));
}

} // namespace
