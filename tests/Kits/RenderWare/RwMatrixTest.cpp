/*
 * Checks the matrix and vector functions against results worked out by hand. Points are treated as
 * rows multiplied from the left, so in a product the first factor acts first; most expected values
 * rest on that rule. A quarter turn about z and a step along x serve as the shared building
 * blocks, because swapping their order gives visibly different results. Several tests also pass
 * the same object as source and destination.
 */
#include "Kits/RenderWare/RwMatrix.h"

#include "Support/MatrixExpectations.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

namespace {

using TestSupport::MakeMatrix;

// Rotation by 90 degrees about z: x goes to y, y goes to -x.
const RwMatrix g_RotateZ = MakeMatrix({0, 1, 0}, {-1, 0, 0}, {0, 0, 1}, {0, 0, 0});
const RwMatrix g_TranslateX = MakeMatrix({1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 0});

// Float rounding in the products rules out exact comparison; 1e-5 is the slack used for vectors
// and matrices alike.
void ExpectNear(const RwV3d& expected, const RwV3d& actual) { TestSupport::ExpectVectorNear(expected, actual, 1e-5f); }

void ExpectIdentity(const RwMatrix& m)
{
    TestSupport::ExpectMatrixNear(MakeMatrix({1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, 0}), m, 1e-5f);
}

TEST(RwMatrix, CreateGivesAnAlignedIdentity)
{
    RwMatrix* pMatrix = RwMatrixCreate();
    ASSERT_NE(nullptr, pMatrix);
    EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(pMatrix) % 16);
    ExpectIdentity(*pMatrix);
    // The new matrix carries the identity flag as well as the matching values.
    EXPECT_EQ(static_cast<uint32_t>(rwMATRIXTYPEORTHONORMAL | rwMATRIXINTERNALIDENTITY), pMatrix->flags);
    EXPECT_TRUE(RwMatrixDestroy(pMatrix));
}

TEST(RwMatrix, MultiplyAppliesTheFirstMatrixFirst)
{
    const RwV3d origin{0, 0, 0};
    RwV3d out{};
    RwMatrix product{};

    // The origin moves to (1, 0, 0) and then turns to (0, 1, 0). In the opposite order below, the
    // turn leaves the origin alone and it ends at (1, 0, 0).
    RwMatrixMultiply(&product, &g_TranslateX, &g_RotateZ);
    ExpectNear({0, 1, 0}, *RwV3dTransformPoint(&out, &origin, &product));
    RwMatrixMultiply(&product, &g_RotateZ, &g_TranslateX);
    ExpectNear({1, 0, 0}, *RwV3dTransformPoint(&out, &origin, &product));

    // The destination may be either factor.
    RwMatrix a = g_TranslateX;
    // Writing results into a factor before it has been fully read would spoil the remaining rows,
    // so both positions are tried.
    RwMatrixMultiply(&a, &a, &g_RotateZ);
    ExpectNear({0, 1, 0}, a.pos);
    RwMatrix b = g_RotateZ;
    RwMatrixMultiply(&b, &g_TranslateX, &b);
    ExpectNear({0, 1, 0}, b.pos);
}

TEST(RwMatrix, InverseUndoesTheMatrixBothWays)
{
    const float c = std::cos(0.7f);
    const float s = std::sin(0.7f);
    // Ranges from identity through a pure shift and a rotation to a matrix with scale and shear,
    // so shortcuts that hold only for rotations fail on the last.
    const RwMatrix cases[] = {
        MakeMatrix({1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, 0}),
        MakeMatrix({1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {5, -6, 7}),
        MakeMatrix({c, s, 0}, {-s, c, 0}, {0, 0, 1}, {1, 2, 3}),
        MakeMatrix({2, 0.5f, 0}, {0, 3, 0}, {0.25f, 0, -4}, {-1, 10, 100}),
    };
    const RwV3d point{0.3f, -1.7f, 2.9f};
    for (const RwMatrix& m : cases) {
        SCOPED_TRACE(testing::Message() << "pos " << m.pos.x << ", " << m.pos.y << ", " << m.pos.z);
        RwMatrix inverse{};
        ASSERT_EQ(&inverse, RwMatrixInvert(&inverse, &m));
        RwMatrix product{};
        // Multiplying in both orders catches an inverse that is right on one side only, for
        // example through a wrong translation.
        ExpectIdentity(*RwMatrixMultiply(&product, &m, &inverse));
        ExpectIdentity(*RwMatrixMultiply(&product, &inverse, &m));

        RwV3d moved{};
        RwV3d back{};
        RwV3dTransformPoint(&moved, &point, &m);
        ExpectNear(point, *RwV3dTransformPoint(&back, &moved, &inverse));
    }
}

TEST(RwMatrix, SingularMatrixHasNoInverse)
{
    // The zero third row makes the determinant 0.
    const RwMatrix flat = MakeMatrix({1, 0, 0}, {0, 1, 0}, {0, 0, 0}, {1, 2, 3});
    RwMatrix dst = g_RotateZ;
    EXPECT_EQ(nullptr, RwMatrixInvert(&dst, &flat));
    // On failure the destination keeps its former contents, so callers have to check the returned
    // pointer.
    ExpectNear(g_RotateZ.right, dst.right);
    ExpectNear(g_RotateZ.up, dst.up);
}

TEST(RwMatrix, OrthoNormalizeKeepsTheAtDirectionAndThePosition)
{
    struct TCase {
        const char* pName;
        RwMatrix source;
        RwMatrix expected;
    };
    // The at row is scaled to unit length, up loses its part along at, and right is up x at. With
    // up (1, 2, 0) / sqrt(5) and at (0, 0, 1) that gives right (0.894, -0.447, 0), whatever right
    // was before. An up parallel to at, or a zero at, must still yield a full set of axes.
    const TCase aCases[] = {
        {"scaled", MakeMatrix({3, 0, 0}, {0, 2, 0}, {0, 0, 5}, {1, 2, 3}),
         MakeMatrix({1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 2, 3})},
        {"right ignored, up kept", MakeMatrix({3, 3, 3}, {1, 2, 0}, {0, 0, 5}, {0, 0, 0}),
         MakeMatrix({0.8944272f, -0.4472136f, 0}, {0.4472136f, 0.8944272f, 0}, {0, 0, 1}, {0, 0, 0})},
        {"up turned into the plane of at", MakeMatrix({0, 0, 0}, {0, 1, 1}, {0, 0, 2}, {0, 0, 0}),
         MakeMatrix({1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, 0})},
        {"up along at", MakeMatrix({1, 0, 0}, {0, 0, 3}, {0, 0, 1}, {4, 5, 6}),
         MakeMatrix({0, -1, 0}, {1, 0, 0}, {0, 0, 1}, {4, 5, 6})},
        {"zero at", MakeMatrix({1, 0, 0}, {0, 1, 0}, {0, 0, 0}, {0, 0, 0}),
         MakeMatrix({1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, 0})},
    };
    for (const TCase& c : aCases) {
        SCOPED_TRACE(c.pName);
        RwMatrix m = c.source;
        ASSERT_EQ(&m, RwMatrixOrthoNormalize(&m, &m));
        TestSupport::ExpectMatrixNear(c.expected, m, 1e-5f);
        // The mask drops the other flags, so only both orthonormal bits are required here.
        EXPECT_EQ(static_cast<uint32_t>(rwMATRIXTYPEORTHONORMAL), m.flags & rwMATRIXTYPEORTHONORMAL);
    }
}

TEST(RwMatrix, TransformCombinesAsAsked)
{
    const RwV3d origin{0, 0, 0};
    RwV3d out{};

    RwMatrix m = g_TranslateX;
    // Post-concatenation applies the rotation after the matrix's own shift, pre-concatenation
    // below applies it before.
    RwMatrixTransform(&m, &g_RotateZ, rwCOMBINEPOSTCONCAT);
    ExpectNear({0, 1, 0}, *RwV3dTransformPoint(&out, &origin, &m));

    m = g_TranslateX;
    RwMatrixTransform(&m, &g_RotateZ, rwCOMBINEPRECONCAT);
    ExpectNear({1, 0, 0}, *RwV3dTransformPoint(&out, &origin, &m));

    // The matrix still holds a shift from the step above; the origin staying in place shows that
    // it was discarded.
    RwMatrixTransform(&m, &g_RotateZ, rwCOMBINEREPLACE);
    ExpectNear(origin, *RwV3dTransformPoint(&out, &origin, &m));
}

TEST(RwMatrix, PointsTakeTheTranslationAndVectorsDoNot)
{
    RwMatrix m{};
    // Turn first, then shift: the point (1, 0, 0) goes to (0, 1, 0) and on to (1, 1, 0).
    RwMatrixMultiply(&m, &g_RotateZ, &g_TranslateX);
    RwV3d values[2] = {{1, 0, 0}, {0, 0, 2}};

    RwV3d points[2];
    RwV3dTransformPoints(points, values, 2, &m);
    ExpectNear({1, 1, 0}, points[0]);
    ExpectNear({1, 0, 2}, points[1]);

    // Works in place and applies the turn only, so the vector (1, 0, 0) stops at (0, 1, 0).
    RwV3dTransformVectors(values, values, 2, &m);
    ExpectNear({0, 1, 0}, values[0]);
    ExpectNear({0, 0, 2}, values[1]);
    // Starts from the result just written, so a second quarter turn takes (0, 1, 0) to (-1, 0, 0).
    RwV3dTransformVector(&values[0], &values[0], &m);
    ExpectNear({-1, 0, 0}, values[0]);
}

} // namespace
