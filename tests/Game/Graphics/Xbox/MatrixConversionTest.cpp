/*
 * Checks two matrix conversions against a matrix whose elements can be told apart: a transposing
 * one that also negates the position, and one to the device's layout that keeps it.
 */
#include "Game/Graphics/Xbox/MatrixConversion.h"

#include <gtest/gtest.h>

namespace {

// The numbers 1 to 12 are all different, so a misplaced element shows where it came from.
RwMatrix SampleMatrix()
{
    RwMatrix matrix{};
    matrix.right = {1, 2, 3};
    matrix.up = {4, 5, 6};
    matrix.at = {7, 8, 9};
    matrix.pos = {10, 11, 12};
    matrix.flags = 0x20003;
    return matrix;
}

TEST(MatrixConversion, TransposeRotationTurnsRowsIntoColumnsAndNegatesThePosition)
{
    const RwMatrix source = SampleMatrix();
    RwMatrix destination{};
    destination.flags = 0x55;
    EXPECT_EQ(&destination, RwMatrixTransposeRotation(&destination, &source));
    EXPECT_EQ(1, destination.right.x);
    EXPECT_EQ(4, destination.right.y);
    EXPECT_EQ(7, destination.right.z);
    EXPECT_EQ(2, destination.up.x);
    EXPECT_EQ(8, destination.up.z);
    EXPECT_EQ(3, destination.at.x);
    EXPECT_EQ(6, destination.at.y);
    EXPECT_EQ(9, destination.at.z);
    EXPECT_EQ(-10, destination.pos.x);
    EXPECT_EQ(-12, destination.pos.z);
    EXPECT_EQ(0x55u, destination.flags) << "the flags stay";

    // Writing right.y = 4 overwrites the 2 that up.x needs, so a conversion in place must save
    // values first.
    RwMatrix inPlace = SampleMatrix();
    RwMatrixTransposeRotation(&inPlace, &inPlace);
    EXPECT_EQ(4, inPlace.right.y) << "the source may be the destination";
    EXPECT_EQ(2, inPlace.up.x);
}

TEST(MatrixConversion, ToD3DMatrixKeepsThePositionInRowThree)
{
    const RwMatrix source = SampleMatrix();
    Platform::DeviceMatrix matrix{};
    RwMatrixToD3DMatrix(&matrix, &source);
    // Each basis vector becomes a column: right (1, 2, 3) runs down the first. The position stays
    // unnegated.
    const float aExpected[4][4] = {{1, 4, 7, 0}, {2, 5, 8, 0}, {3, 6, 9, 0}, {10, 11, 12, 1}};
    for (int nRow = 0; nRow < 4; ++nRow)
        for (int nColumn = 0; nColumn < 4; ++nColumn)
            EXPECT_EQ(aExpected[nRow][nColumn], matrix.m[nRow][nColumn]) << nRow << ", " << nColumn;
}

} // namespace
