// The framework's matrix: its layout, and the transforms in the kit's row-vector order.
#include "TAV/Core/Matrix.h"

#include "Support/MatrixExpectations.h"

#include <gtest/gtest.h>

#include <cstddef>

namespace {

using TestSupport::ExpectMatrixNear;
using TestSupport::ExpectVectorNear;
using TestSupport::MakeMatrix;

// A quarter turn about y: x goes to -z, z to x.
TMatrix QuarterTurnAboutY()
{
    TMatrix m;
    // Each row is where one axis lands, in the order x, y, z, with the position last.
    m.Assign(MakeMatrix({0, 0, -1}, {0, 1, 0}, {1, 0, 0}, {0, 0, 0}));
    // rwMATRIXTYPEORTHONORMAL includes the normal bit, which the scale test below expects Scale to
    // clear.
    m.flags = rwMATRIXTYPEORTHONORMAL;
    return m;
}

TEST(Matrix, IsTheKitsMatrixAndStartsAsTheIdentity)
{
    // Checked at compile time: four rows of 16 bytes, each three floats and one more word, make
    // the 64 bytes.
    static_assert(sizeof(TMatrix) == 64 && alignof(TMatrix) == 16);
    static_assert(offsetof(TMatrix, up) == 16 && offsetof(TMatrix, at) == 32 && offsetof(TMatrix, pos) == 48);
    const TMatrix identity;
    EXPECT_NE(0u, identity.flags & rwMATRIXINTERNALIDENTITY);
    for (const RwV3d& p : {RwV3d{0, 0, 0}, RwV3d{1, -2, 3}, RwV3d{1e6f, 0.5f, -7}}) {
        ExpectVectorNear(p, identity.TransformPoint(p));
        ExpectVectorNear(p, identity.TransformVector(p));
    }
}

TEST(Matrix, RowsAreReachedByReference)
{
    TMatrix m;
    m.GetPos() = TVector3(1, 2, 3);
    // The at row starts as (0, 0, 1), so doubling it through the returned reference must show as
    // (0, 0, 2) in the field itself.
    m.GetAt() *= 2.0f;
    ExpectVectorNear({1, 2, 3}, m.pos);
    ExpectVectorNear({0, 0, 2}, m.at);
    const TMatrix& rConst = m;
    ExpectVectorNear({0, 1, 0}, rConst.GetUp());
    ExpectVectorNear({1, 0, 0}, rConst.GetRight());
    EXPECT_EQ(&m.AsRwMatrix(), static_cast<RwMatrix*>(&m));
}

TEST(Matrix, PointsTakeTheTranslationAndVectorsDoNot)
{
    TMatrix m = QuarterTurnAboutY();
    m.GetPos() = TVector3(10, 0, 0);
    // The turn takes x to (0, 0, -1) and the position adds 10 on x; the vector form below leaves
    // out that last step.
    ExpectVectorNear({10, 0, -1}, m.TransformPoint(TVector3::UnitX));
    ExpectVectorNear({0, 0, -1}, m.TransformVector(TVector3::UnitX));
    TVector3 vOut;
    // The free function writes into its first argument and returns a reference to it, hence the
    // comparison of addresses.
    EXPECT_EQ(&vOut, &TransformPoint(vOut, m, TVector3::UnitZ));
    ExpectVectorNear({11, 0, 0}, vOut);
}

// Translate moves the position by exactly v in the parent's coordinates, whatever the rotation.
TEST(Matrix, TranslateAndScaleComeAfterTheMatrix)
{
    TMatrix m = QuarterTurnAboutY();
    m.GetPos() = TVector3(1, 2, 3);
    m.Translate(TVector3(5, 0, 0));
    // Had the offset been turned with the matrix, (5, 0, 0) would have become (0, 0, -5) and the
    // position (1, 2, -2).
    ExpectVectorNear({6, 2, 3}, m.pos);
    ExpectVectorNear({0, 0, -1}, m.right);
    EXPECT_EQ(0u, m.flags & rwMATRIXINTERNALIDENTITY);

    TMatrix identity;
    // The turn's flags never held the identity bit, so only a fresh identity shows that Translate
    // clears it, even for a zero offset.
    identity.Translate(TVector3(0, 0, 0));
    EXPECT_EQ(0u, identity.flags & rwMATRIXINTERNALIDENTITY) << "a translated matrix no longer claims to be the identity";

    m.Scale(TVector3(2, 3, 4));
    // Scaling multiplies every row, position included, component by component: (6, 2, 3) times (2,
    // 3, 4) is (12, 6, 12).
    ExpectVectorNear({12, 6, 12}, m.pos);
    ExpectVectorNear({0, 0, -4}, m.right);
    ExpectVectorNear({0, 3, 0}, m.up);
    ExpectVectorNear({2, 0, 0}, m.at);
    EXPECT_EQ(0u, m.flags & rwMATRIXTYPENORMAL);
}

TEST(Matrix, MultiplyAppliesTheFirstFactorFirst)
{
    TMatrix turn = QuarterTurnAboutY();
    TMatrix move;
    move.Translate(TVector3(0, 0, 5));
    TMatrix turnThenMove;
    turnThenMove.Multiply(turn, move);
    // x turns to (0, 0, -1) and then moves by 5 to (0, 0, 4). In the other order it moves to (1,
    // 0, 5) first, which turns to (5, 0, -1).
    ExpectVectorNear({0, 0, 4}, turnThenMove.TransformPoint(TVector3::UnitX));
    TMatrix moveThenTurn;
    moveThenTurn.Multiply(move, turn);
    ExpectVectorNear({5, 0, -1}, moveThenTurn.TransformPoint(TVector3::UnitX));
}

TEST(Matrix, InvertUndoesTheMatrixAndASingularOneGivesTheIdentity)
{
    TMatrix m = QuarterTurnAboutY();
    m.GetPos() = TVector3(1, 2, 3);
    // The scale makes the rows longer than one, so a plain transpose would not pass as the
    // inverse.
    m.Scale(TVector3(2, 2, 2));
    TMatrix inverse;
    inverse.Invert(m);
    const TVector3 p(4, -5, 6);
    ExpectVectorNear(p, inverse.TransformPoint(m.TransformPoint(p)));
    TMatrix product;
    product.Multiply(m, inverse);
    ExpectMatrixNear(TMatrix(), product);

    TMatrix flat;
    // A zero scale on y makes the matrix singular. The target still holds the inverse of m, so the
    // identity expected below must be written by Invert and cannot be left over.
    flat.Scale(TVector3(1, 0, 1));
    inverse.Invert(flat);
    ExpectMatrixNear(TMatrix(), inverse);
}

} // namespace
