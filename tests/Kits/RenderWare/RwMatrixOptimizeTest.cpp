/*
 * Checks how a matrix is classified from its rows, with the result stored as bits in its flags.
 * One test runs a table of matrices under the default tolerances, the other classifies the same
 * matrix twice to show what looser tolerances change.
 */
#include "Kits/RenderWare/RwMatrixOptimize.h"

#include "Support/MatrixExpectations.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(RwMatrixOptimize, FlagsWhatTheRowsAre)
{
    constexpr uint32_t ONLY_NORMAL = rwMATRIXTYPENORMAL;
    constexpr uint32_t ORTHONORMAL = rwMATRIXTYPEORTHONORMAL;
    constexpr uint32_t IDENTITY = rwMATRIXTYPEORTHONORMAL | rwMATRIXINTERNALIDENTITY;
    // Half the square root of 2, so the row (s, s, 0) has length 1.
    const float s = 0.70710677f;
    const struct {
        const char* pName;
        RwMatrix matrix;
        uint32_t nFlags;
    } cases[] = {
        {"identity", TestSupport::MakeMatrix({1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, 0}), IDENTITY},
        {"translated", TestSupport::MakeMatrix({1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, 1e-6f}), ORTHONORMAL},
        {"rotated", TestSupport::MakeMatrix({s, s, 0}, {-s, s, 0}, {0, 0, 1}, {5, 5, 5}), ORTHONORMAL},
        {"mirrored", TestSupport::MakeMatrix({-1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, 0}), ORTHONORMAL},
        {"scaled", TestSupport::MakeMatrix({2, 0, 0}, {0, 2, 0}, {0, 0, 2}, {0, 0, 0}), rwMATRIXTYPEORTHOGONAL},
        {"sheared", TestSupport::MakeMatrix({1, 0, 0}, {s, s, 0}, {0, 0, 1}, {0, 0, 0}), ONLY_NORMAL},
        {"flattened", TestSupport::MakeMatrix({1, 0, 0}, {0, 0, 0}, {0, 0, 1}, {0, 0, 0}), 0},
        {"nearly orthonormal", TestSupport::MakeMatrix({1.000001f, 0, 0}, {0, 1, 2e-6f}, {0, 0, 1}, {0, 0, 0}), ORTHONORMAL},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pName);
        RwMatrix matrix = c.matrix;
        // With every bit set beforehand, stale classification bits must be cleared for the
        // comparison to hold.
        matrix.flags = 0xFFFFFFFF;
        EXPECT_EQ(&matrix, RwMatrixOptimize(&matrix, nullptr));
        // Flags that do not classify the rows are kept.
        const uint32_t nOther = 0xFFFFFFFF & ~(rwMATRIXTYPEORTHONORMAL | rwMATRIXINTERNALIDENTITY);
        EXPECT_EQ(c.nFlags | nOther, matrix.flags);
    }
}

TEST(RwMatrixOptimize, ATolerancePassesNearValues)
{
    RwMatrix matrix = TestSupport::MakeMatrix({1, 0, 0}, {0, 1.01f, 0}, {0, 0, 1}, {0.001f, 0, 0});
    RwMatrixOptimize(&matrix, nullptr);
    // Compared without a mask, so the matrix must start with no unrelated flags, which would be
    // kept. The row of length 1.01 is perpendicular but not unit length.
    EXPECT_EQ(uint32_t(rwMATRIXTYPEORTHOGONAL), matrix.flags);
    const RwMatrixTolerance tolerance = {0.05f, 0.01f, 0.02f};
    RwMatrixOptimize(&matrix, &tolerance);
    EXPECT_EQ(uint32_t(rwMATRIXTYPEORTHONORMAL | rwMATRIXINTERNALIDENTITY), matrix.flags);
}

} // namespace
