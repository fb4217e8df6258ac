/*
 * Checks how a matrix is read from clause text by ParseMatrix and written back by FormatMatrix.
 * The expected matrices are built from four rows and pass through the kit's classification, so
 * their flags can be compared with those of a parsed matrix as well as their rows. Reading and
 * writing are first tested apart against fixed tables. The last test then joins them: a matrix is
 * written, read, compared and written again, and the two texts must be the same.
 */
#include "TAV/Design/MatrixProperty.h"

#include "Kits/RenderWare/RwMatrixOptimize.h"
#include "Support/MatrixExpectations.h"

#include <cmath>
#include <string>

namespace {

// The matrix of these rows, classified as a parsed matrix is.
RwMatrix ClassifiedMatrix(RwV3d right, RwV3d up, RwV3d at, RwV3d pos)
{
    RwMatrix m = TestSupport::MakeMatrix(right, up, at, pos);
    // Derives the flags from the rows; the null second argument selects the kit's default
    // tolerances. Without this step the flag comparisons below would test how the matrix was
    // built, not what it holds.
    RwMatrixOptimize(&m, nullptr);
    return m;
}

// Built during static initialization, before a test body or fixture runs, so what it calls has to
// work that early.
const RwMatrix IDENTITY = ClassifiedMatrix({1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, 0});

TEST(MatrixProperty, Clauses)
{
    // Clauses apply from left to right onto the identity, which is why the empty text gives the
    // identity. A later row clause replaces what a rotation left there: after "rot 0 90 0" the at
    // row is (1, 0, 0), and "at 0 0 1" overwrites that row alone, leaving right at (0, 0, -1).
    // "identity" ends the reading, so " pos 1 2 3" stays unread with its leading space. An unknown
    // word stops the reading without an error once a clause was read, but "position" as the first
    // word is refused. 1e39 is beyond the range of a float.
    const struct {
        const char* pText;
        bool bRead;
        RwMatrix matrix;
        const char* pRest;
    } cases[] = {
        {"identity", true, IDENTITY, ""},
        {"IDENTITY pos 1 2 3", true, IDENTITY, " pos 1 2 3"},
        {"pos 1m 2m 3m", true, ClassifiedMatrix({1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 2, 3}), ""},
        {"  POS 20cm 0 3km", true, ClassifiedMatrix({1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0.2f, 0, 3000}), ""},
        {"rot 0 90 0", true, ClassifiedMatrix({0, 0, -1}, {0, 1, 0}, {1, 0, 0}, {0, 0, 0}), ""},
        {"rot 90 0 0", true, ClassifiedMatrix({1, 0, 0}, {0, 0, 1}, {0, -1, 0}, {0, 0, 0}), ""},
        {"rot 0 0 90", true, ClassifiedMatrix({0, 1, 0}, {-1, 0, 0}, {0, 0, 1}, {0, 0, 0}), ""},
        {"scale 2 3 4", true, ClassifiedMatrix({2, 0, 0}, {0, 3, 0}, {0, 0, 4}, {0, 0, 0}), ""},
        {"len 2 3 4", true, ClassifiedMatrix({2, 0, 0}, {0, 3, 0}, {0, 0, 4}, {0, 0, 0}), ""},
        {"scale 2 2 2 rot 0 90 0", true, ClassifiedMatrix({0, 0, -2}, {0, 2, 0}, {2, 0, 0}, {0, 0, 0}), ""},
        {"right 0 1 0 up -1 0 0 at 0 0 2", true, ClassifiedMatrix({0, 1, 0}, {-1, 0, 0}, {0, 0, 2}, {0, 0, 0}), ""},
        {"rot 0 90 0 at 0 0 1", true, ClassifiedMatrix({0, 0, -1}, {0, 1, 0}, {0, 0, 1}, {0, 0, 0}), ""},
        {"pos 1 2 3 unknown 4", true, ClassifiedMatrix({1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 2, 3}), "unknown 4"},
        {"", true, IDENTITY, ""},
        {"position 1 2 3", false, {}, nullptr},
        {"pos 1 2", false, {}, nullptr},
        {"pos 1 2 3 rot 0 90", false, {}, nullptr},
        {"scale 1 1 1e39", false, {}, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("text '") + c.pText + "'");
        RwMatrix matrix{};
        const char* pEnd = nullptr;
        ASSERT_EQ(c.bRead, ParseMatrix(c.pText, matrix, &pEnd));
        if (!c.bRead) {
            // A refused text leaves the end pointer as it was, here null, so a caller can't use it
            // to find where the reading failed.
            EXPECT_EQ(nullptr, pEnd);
            continue;
        }
        TestSupport::ExpectMatrixNear(c.matrix, matrix);
        // The rows may differ by rounding, but flags are bits and must match exactly.
        EXPECT_EQ(c.matrix.flags, matrix.flags);
        EXPECT_STREQ(c.pRest, pEnd);
    }
}

TEST(MatrixProperty, Written)
{
    // One over the square root of two. The row (s, s, 0) has unit length, yet its dot product with
    // right (1, 0, 0) is about 0.707 and not 0, so the matrix is sheared although no row is
    // scaled.
    const float s = 0.70710677f;
    // The shortest form that can hold the value is expected: the bare word, then position and
    // angles, then added lengths, and the three rows where angles and lengths can't express the
    // matrix, as with a shear or a mirroring. At a first angle of 90 the other two turn about the
    // same axis, so "looking up" puts the whole turn into the third: right (0.866, 0, 0.5) gives
    // 30. Units follow the size of each number: 2000 is written 2km, -0.02 is -2cm and zero is
    // 0um.
    const struct {
        const char* pName;
        RwMatrix matrix;
        const char* pText;
    } cases[] = {
        {"identity", IDENTITY, "identity"},
        {"translation", ClassifiedMatrix({1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1.5f, -0.02f, 2000}), "pos 1.5m -2cm 2km  rot 0  0  0"},
        {"orthonormal", ClassifiedMatrix({0, 0, -1}, {0, 1, 0}, {1, 0, 0}, {0, 0, 0}), "pos 0um 0um 0um  rot 0  90  0"},
        {"looking down", ClassifiedMatrix({1, 0, 0}, {0, 0, -1}, {0, 1, 0}, {0, 0, 0}), "pos 0um 0um 0um  rot -90  0  0"},
        {"looking up", ClassifiedMatrix({0.8660254f, 0, 0.5f}, {-0.5f, 0, 0.8660254f}, {0, -1, 0}, {0, 0, 0}),
         "pos 0um 0um 0um  rot 90  0  30"},
        {"scaled", ClassifiedMatrix({2, 0, 0}, {0, 3, 0}, {0, 0, 0.5f}, {0, 0, 0}), "pos 0um 0um 0um  rot 0  0  0  len 2  3  0.5"},
        {"scaled rotation", ClassifiedMatrix({0, 0, -2}, {0, 2, 0}, {2, 0, 0}, {0, 1, 0}), "pos 0um 1m 0um  rot 0  90  0  len 2  2  2"},
        {"sheared", ClassifiedMatrix({1, 0, 0}, {s, s, 0}, {0, 0, 1}, {0, 0, 0}),
         "pos 0um 0um 0um  right 1m 0um 0um  up 7.07107dm 7.07107dm 0um  at 0um 0um 1m"},
        {"mirrored", ClassifiedMatrix({-1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, 0}),
         "pos 0um 0um 0um  right -1m 0um 0um  up 0um 1m 0um  at 0um 0um 1m"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pName);
        char sText[256];
        FormatMatrix(c.matrix, sText);
        EXPECT_STREQ(c.pText, sText);
    }
}

// The kit's flags on a matrix depend on how it was last set: the identity set row by row has
// none, a matrix may keep the identity flag after a move. The text follows the value alone.
TEST(MatrixProperty, OneValueIsWrittenOneWayWhateverItsFlags)
{
    const struct {
        const char* pName;
        RwMatrix matrix;
        const char* pText;
    } values[] = {
        {"identity", IDENTITY, "identity"},
        {"translation", ClassifiedMatrix({1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1.5f, 0, 0}), "pos 1.5m 0um 0um  rot 0  0  0"},
        {"rotation", ClassifiedMatrix({0, 0, -1}, {0, 1, 0}, {1, 0, 0}, {0, 0, 0}), "pos 0um 0um 0um  rot 0  90  0"},
        {"scaled", ClassifiedMatrix({2, 0, 0}, {0, 3, 0}, {0, 0, 0.5f}, {0, 0, 0}), "pos 0um 0um 0um  rot 0  0  0  len 2  3  0.5"},
    };
    // Several of these contradict the rows they are put on, such as the identity bit on a
    // translation or no bits at all on the identity. A writer that trusted the flags would fail on
    // those pairs.
    const uint32_t aFlags[] = {0, rwMATRIXTYPENORMAL, rwMATRIXTYPEORTHOGONAL, rwMATRIXTYPEORTHONORMAL,
                               rwMATRIXTYPEORTHONORMAL | rwMATRIXINTERNALIDENTITY};
    for (const auto& value : values) {
        for (const uint32_t nFlags : aFlags) {
            SCOPED_TRACE(std::string(value.pName) + " flagged " + std::to_string(nFlags));
            RwMatrix flagged = value.matrix;
            // Replaces the flags on a copy after classification, so the rows stay exact and the
            // pair under test is the one named in the trace.
            flagged.flags = nFlags;
            char sText[256];
            FormatMatrix(flagged, sText);
            EXPECT_STREQ(value.pText, sText);
        }
    }
}

TEST(MatrixProperty, WrittenMatricesReadBack)
{
    // These three come from texts because their rows are awkward to give by hand. They are parsed
    // before the table below, which copies them, and an ASSERT stops the test if one can't be
    // read.
    RwMatrix rotated{};
    const char* pEnd = nullptr;
    ASSERT_TRUE(ParseMatrix("pos 1m -2m 3.5km rot 30 45 60", rotated, &pEnd));
    RwMatrix scaledRotation{};
    ASSERT_TRUE(ParseMatrix("pos 1m 2m 3m rot -10 170 -95 scale 2 0.5 3", scaledRotation, &pEnd));
    RwMatrix gimbal{};
    ASSERT_TRUE(ParseMatrix("rot 90 0 30", gimbal, &pEnd));
    const float s = 0.70710677f;

    const struct {
        const char* pName;
        RwMatrix matrix;
    } cases[] = {
        {"identity", IDENTITY},
        {"translated", ClassifiedMatrix({1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {12.5f, 0.001f, -4000})},
        {"orthonormal", rotated},
        {"scaled rotation", scaledRotation},
        {"gimbal", gimbal},
        {"scaled", ClassifiedMatrix({2, 0, 0}, {0, 3, 0}, {0, 0, 4}, {0, 0, 0})},
        {"sheared", ClassifiedMatrix({1, 0, 0}, {s, s, 0}, {0, 0, 1}, {1, 2, 3})},
        {"mirrored", ClassifiedMatrix({0, 1, 0}, {1, 0, 0}, {0, 0, 1}, {0, 0, 0})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pName);
        char sText[256];
        FormatMatrix(c.matrix, sText);
        // Adds the written text to the trace, so a failed reading shows what was parsed.
        SCOPED_TRACE(sText);
        RwMatrix read{};
        ASSERT_TRUE(ParseMatrix(sText, read, &pEnd));
        EXPECT_STREQ("", pEnd);
        TestSupport::ExpectMatrixNear(c.matrix, read);
        EXPECT_EQ(c.matrix.flags, read.flags);
        char sRewritten[256];
        FormatMatrix(read, sRewritten);
        // Comparing the second text with the first shows that the written form is stable: saving a
        // loaded matrix again must not change it, even where the rows moved by a rounding error.
        EXPECT_STREQ(sText, sRewritten);
    }
}

} // namespace
