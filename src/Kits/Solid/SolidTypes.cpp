/*
 * Turns three axis vectors into row storage: row 0 gathers the x of each column, and so on.
 */
#include "Kits/Solid/SolidTypes.h"

DT_Matrix3x3 DT_MatrixFromColumns(const DT_Vector3& column0, const DT_Vector3& column1, const DT_Vector3& column2)
{
    DT_Matrix3x3 matrix;
    matrix.rows[0] = {column0.x, column1.x, column2.x};
    matrix.rows[1] = {column0.y, column1.y, column2.y};
    matrix.rows[2] = {column0.z, column1.z, column2.z};
    return matrix;
}
