/*
 * Checks TBezier from reading a curve to evaluating it: knot times, segment search, positions,
 * tangents, frames, arc length and closest time. Most tests turn a short text description into a
 * curve with ReadCurve and compare the results with values that can be worked out by hand. A
 * spline's knots are spread evenly over times 0 to 1, while an animation keeps the times of its
 * keys and derives its tangents from tension, continuity and bias. Evaluation takes a segment
 * index, where -1 lets the curve find the segment from the time, and a curve remembers the segment
 * it found last, so tests of the search itself use fresh curves. The last tests build the file's
 * bytes directly to see how broken input is refused.
 */
#include "Game/Engine/Scene/Bezier.h"

#include "CurveFixture.h"
#include "Support/AssertionCapture.h"
#include "Support/DataDrive.h"
#include "Support/MatrixExpectations.h"
#include "Support/MemoryStreams.h"
#include "TAV/Splines/HermiteCurve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using TestSupport::ExpectAssertions;
using TestSupport::ExpectVectorNear;
using TestSupport::ReadCurve;

// A straight line from the origin to (10, 0, 0), walked at constant speed.
constexpr const char* UNIFORM_LINE = "spline\n"
                                     "knot 0 0 0   10 0 0   10 0 0\n"
                                     "knot 10 0 0  10 0 0   10 0 0\n";

// The same line, but starting and stopping: zero tangents make the speed uneven.
constexpr const char* EASED_LINE = "spline\n"
                                   "knot 0 0 0   0 0 0   0 0 0\n"
                                   "knot 10 0 0  0 0 0   0 0 0\n";

// An arch over five knots; the speed varies along it.
constexpr const char* ARCH = "spline\n"
                             "knot 0 0 0    0 0 0    4 6 0\n"
                             "knot 4 4 0    4 0 0    4 0 0\n"
                             "knot 8 5 2    4 0 0    4 0 0\n"
                             "knot 12 4 4   4 -2 0   4 -2 0\n"
                             "knot 16 0 4   4 -6 0   0 0 0\n";

// Passes -1 so that the curve picks the segment itself, which also brings the remembered segment
// into play.
RwV3d PositionAt(TBezier& curve, float fTime)
{
    RwV3d v3Position;
    curve.GetPosition(&v3Position, fTime, -1);
    return v3Position;
}

float Length(const RwV3d& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }

float Dot(const RwV3d& a, const RwV3d& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// Right, up and at of unit length, at right angles and right-handed (right x up = at).
void ExpectOrthonormal(const RwMatrix& m)
{
    for (const RwV3d* pRow : {&m.right, &m.up, &m.at}) {
        // Checked separately so that a frame made by dividing by a zero length is reported as not
        // finite, not just as a wrong length.
        EXPECT_TRUE(std::isfinite(pRow->x) && std::isfinite(pRow->y) && std::isfinite(pRow->z));
        EXPECT_NEAR(1.0f, Length(*pRow), 1e-5f);
    }
    EXPECT_NEAR(0.0f, Dot(m.right, m.up), 1e-5f);
    EXPECT_NEAR(0.0f, Dot(m.right, m.at), 1e-5f);
    EXPECT_NEAR(0.0f, Dot(m.up, m.at), 1e-5f);
    // The lengths and dot products would also accept a mirrored frame; only the cross product
    // tells the two hands apart.
    RwV3d v3Cross;
    RwV3dCrossProduct(&v3Cross, &m.right, &m.up);
    ExpectVectorNear(m.at, v3Cross, 1e-5f);
}

TEST(Bezier, ATwoKnotSplineRunsOverTimeZeroToOne)
{
    TBezier curve;
    ReadCurve(curve, UNIFORM_LINE);
    EXPECT_EQ(TBezier::TYPE_Spline, curve.GetType());
    ASSERT_EQ(2, curve.GetKnotCount());
    EXPECT_EQ(0.0f, curve.GetKnot(0).GetTime());
    EXPECT_EQ(1.0f, curve.GetKnot(1).GetTime());
    EXPECT_EQ(0.0f, curve.GetStartTime());
    EXPECT_EQ(1.0f, curve.GetEndTime());
    // The line is walked at constant speed, so a quarter of the time gives a quarter of the way:
    // 10 x 0.25 = 2.5.
    ExpectVectorNear({2.5f, 0, 0}, PositionAt(curve, 0.25f));
    RwV3d v3Tangent;
    curve.GetTangent(&v3Tangent, 0.25f, -1);
    ExpectVectorNear({10, 0, 0}, v3Tangent);
}

TEST(Bezier, AStraightUniformSplineHasATwoEntryArcTable)
{
    TBezier curve;
    ReadCurve(curve, UNIFORM_LINE);
    ASSERT_EQ(2, curve.GetArcTableSize());
    // The table holds shares of the length from 0 to 1, not distances; the 10 units are kept apart
    // in GetLength. At constant speed share and time are equal, so the two end entries describe
    // the whole curve.
    EXPECT_EQ(0.0f, curve.GetArcTableEntry(0).fArc);
    EXPECT_EQ(0.0f, curve.GetArcTableEntry(0).fTime);
    EXPECT_EQ(1.0f, curve.GetArcTableEntry(1).fArc);
    EXPECT_EQ(1.0f, curve.GetArcTableEntry(1).fTime);
    EXPECT_FLOAT_EQ(10.0f, curve.GetLength());
    EXPECT_FLOAT_EQ(0.5f, curve.ArcLengthToTime(0.5f));
}

TEST(Bezier, AFiveKnotSplineHasEvenKnotTimesAndFindsItsSegments)
{
    TBezier curve;
    ReadCurve(curve, ARCH);
    ASSERT_EQ(5, curve.GetKnotCount());
    // Five knots make four segments, so knot i lies at i / 4 whatever the distance between the
    // knots.
    const float times[] = {0.0f, 0.25f, 0.5f, 0.75f, 1.0f};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(times[i], curve.GetKnot(i).GetTime());

    // A time shared by two segments belongs to the later one when searched afresh.
    const struct {
        float fTime;
        int nSegment;
    } cases[] = {{0.0f, 0}, {0.1f, 0}, {0.25f, 1}, {0.5f, 2}, {0.6f, 2}, {0.75f, 3}, {1.0f, 3}, {-0.01f, -1}, {1.01f, -1}};
    // Time 0.25 ends segment 0 and starts segment 1, and the search gives 1. Time 1.0 has no later
    // segment and stays in 3, and times outside 0 to 1 give -1.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fTime);
        // A new curve for each case, because a segment remembered from the case before could
        // change the answer at a shared time.
        TBezier fresh;
        ReadCurve(fresh, ARCH);
        EXPECT_EQ(c.nSegment, fresh.FindSegment(c.fTime));
    }
    // At each knot the curve passes through the knot's position.
    for (int i = 0; i < 5; ++i)
        ExpectVectorNear(curve.GetKnot(i).GetPosition(), PositionAt(curve, times[i]));
}

TEST(Bezier, TheSegmentCacheGivesTheSameResultsAsAFreshSearch)
{
    TBezier walked;
    ReadCurve(walked, ARCH);
    // The times walk forward, jump from the end back to the start, repeat a value, step back over
    // a knot (0.3 to 0.24) and finally land on knots from either side, so the remembered segment
    // is sometimes right, sometimes a neighbour and sometimes far off.
    const std::vector<float> times = {0.0f, 0.05f, 0.2f, 0.26f, 0.49f, 0.5f, 0.74f, 0.99f, 1.0f, 0.0f,
                                      0.8f, 0.3f,  0.3f, 0.24f, 0.51f, 0.76f, 0.5f, 0.25f, 0.75f};
    for (float fTime : times) {
        SCOPED_TRACE(fTime);
        TBezier fresh;
        ReadCurve(fresh, ARCH);
        // At a knot's time the remembered segment may be the one ending there.
        const int nFresh = fresh.FindSegment(fTime);
        const int nWalked = walked.FindSegment(fTime);
        // At 0.25 the fresh search gives 1, while a curve that was last in segment 0 may stay
        // there. The times all lie within 0 to 1, so nFresh is a valid knot index here.
        if (fTime == fresh.GetKnot(nFresh).GetTime())
            EXPECT_TRUE(nWalked == nFresh || nWalked == nFresh - 1);
        else
            EXPECT_EQ(nFresh, nWalked);
        const RwV3d v3Expected = PositionAt(fresh, fTime);
        // No tolerance is given: even where the two curves chose different segments at a shared
        // knot, the positions must be identical.
        ExpectVectorNear(v3Expected, PositionAt(walked, fTime), 0.0f);
    }
}

TEST(Bezier, AGivenSegmentIsExtendedBeyondItsOwnTimes)
{
    TBezier curve;
    ReadCurve(curve, "spline\n"
                     "knot 0 0 0  1 0 0  1 0 0\n"
                     "knot 1 0 0  1 0 0  1 0 0\n"
                     "knot 5 5 5  0 0 0  0 0 0\n");
    // Segment 0 is the line x = s with s = 2t; at t = 1 it has gone on to x = 2.
    RwV3d v3Position;
    // Segment 0 covers times 0 to 0.5. Left to find the segment itself, the curve would end at (5,
    // 5, 5) at this time, so x = 2 shows that the given index is obeyed and the time is not
    // clamped.
    curve.GetPosition(&v3Position, 1.0f, 0);
    ExpectVectorNear({2, 0, 0}, v3Position);
}

TEST(Bezier, ATimeOutsideTheCurveTakesTheEndSegmentOnItsSide)
{
    TBezier curve;
    ReadCurve(curve, "spline\n"
                     "knot 0 0 0  1 0 0  1 0 0\n"
                     "knot 1 0 0  1 0 0  1 0 0\n"
                     "knot 5 5 5  0 0 0  0 0 0\n");
    struct TCase {
        float fTime;
        int nSegment;
    };
    // Segment 0 is the line x = 2t; segment 1 runs from (1, 0, 0) to (5, 5, 5).
    for (const TCase& c : {TCase{-0.25f, 0}, TCase{-3.0f, 0}, TCase{1.25f, 1}, TCase{7.0f, 1}}) {
        SCOPED_TRACE(c.fTime);
        RwV3d v3Position, v3Expected;
        curve.GetPosition(&v3Position, c.fTime, -1);
        curve.GetPosition(&v3Expected, c.fTime, c.nSegment);
        ExpectVectorNear(v3Expected, v3Position, 0.0f);
        RwMatrix mFrame, mExpected;
        curve.GetMatrix(c.fTime, &mFrame, -1);
        curve.GetMatrix(c.fTime, &mExpected, c.nSegment);
        ExpectVectorNear(mExpected.at, mFrame.at, 0.0f);
    }
    // A value worked out by hand, since the loop only shows that two calls agree: t = -0.25 gives
    // x = 2 x -0.25 = -0.5.
    RwV3d v3Before;
    curve.GetPosition(&v3Before, -0.25f, -1);
    ExpectVectorNear({-0.5f, 0, 0}, v3Before);
}

TEST(Bezier, AnEmptyCurveAssertsInsteadOfReadingKnots)
{
    TBezier curve;
    ExpectAssertions expect;
    // Filled with ones so that the zeros expected below must have been written by the call.
    // Segment 0 is given outright, so no failed search protects the knot access.
    RwV3d v3Position{1, 1, 1};
    curve.GetPosition(&v3Position, 0.0f, 0);
    EXPECT_EQ(1u, expect.Count()) << expect.Expressions();
    ExpectVectorNear({0, 0, 0}, v3Position, 0.0f);
}

TEST(Bezier, ArcLengthLookupsAtAndBeyondTheEnds)
{
    TBezier curve;
    ReadCurve(curve, ARCH);
    EXPECT_EQ(-1.0f, curve.ArcLengthToTime(-0.1f));
    EXPECT_EQ(-1.0f, curve.ArcLengthToTime(1.1f));
    // NaN compares false with everything, so a check written as "below 0 or above 1" would let it
    // through to the table.
    EXPECT_EQ(-1.0f, curve.ArcLengthToTime(std::nanf("")));
    EXPECT_EQ(0.0f, curve.ArcLengthToTime(0.0f));
    EXPECT_EQ(1.0f, curve.ArcLengthToTime(1.0f));
}

TEST(Bezier, ArcLengthFractionsMapToTimesAtThatShareOfTheLength)
{
    TBezier curve;
    ReadCurve(curve, EASED_LINE);
    EXPECT_NEAR(10.0f, curve.GetLength(), 1e-3f);
    for (float fFraction : {0.1f, 0.25f, 0.5f, 0.8f, 0.95f}) {
        SCOPED_TRACE(fFraction);
        // Equal shares of arc length must give equal distances along the line, although the
        // curve's speed is uneven; a fraction of 0.25 has to land at x = 2.5.
        const float fTime = curve.ArcLengthToTime(fFraction);
        EXPECT_NEAR(10.0f * fFraction, PositionAt(curve, fTime).x, 1e-2f);
    }
    // The eased line starts slowly: a tenth of its length takes more than a tenth of its time.
    EXPECT_GT(curve.ArcLengthToTime(0.1f), 0.15f);

    // On the arch, the length measured by fine steps is the table's length.
    TBezier arch;
    ReadCurve(arch, ARCH);
    float fLength = 0.0f;
    RwV3d v3Previous = PositionAt(arch, 0.0f);
    // Adds up 20000 short chords, starting from the position at time 0. This needs no arc table,
    // so it is an independent measure, and the two may differ by a thousandth of the length.
    for (int i = 1; i <= 20000; ++i) {
        const RwV3d v3Position = PositionAt(arch, i / 20000.0f);
        const RwV3d v3Step = {v3Position.x - v3Previous.x, v3Position.y - v3Previous.y, v3Position.z - v3Previous.z};
        fLength += Length(v3Step);
        v3Previous = v3Position;
    }
    EXPECT_NEAR(fLength, arch.GetLength(), fLength * 1e-3f);
}

TEST(Bezier, ACurveOfNoLengthKeepsOneArcEntryAndDividesByNothing)
{
    TBezier curve;
    ReadCurve(curve, "spline\n"
                     "knot 3 3 3  0 0 0  0 0 0\n"
                     "knot 3 3 3  0 0 0  0 0 0\n"
                     "knot 3 3 3  0 0 0  0 0 0\n");
    EXPECT_EQ(0.0f, curve.GetLength());
    // With a total length of 0, turning distances into shares would be 0 / 0, so the table keeps
    // its first entry alone and every fraction from 0 to 1 maps to time 0.
    ASSERT_EQ(1, curve.GetArcTableSize());
    EXPECT_EQ(0.0f, curve.ArcLengthToTime(0.0f));
    EXPECT_EQ(0.0f, curve.ArcLengthToTime(0.5f));
    EXPECT_EQ(0.0f, curve.ArcLengthToTime(1.0f));
}

TEST(Bezier, StretchesWithoutMovementDivideByNothing)
{
    // The curve waits at the origin, moves to (4, 0, 0) and waits there again.
    const char* pText = "spline\n"
                        "knot 0 0 0  0 0 0  0 0 0\n"
                        "knot 0 0 0  0 0 0  4 0 0\n"
                        "knot 4 0 0  4 0 0  0 0 0\n"
                        "knot 4 0 0  0 0 0  0 0 0\n";
    TBezier curve;
    ReadCurve(curve, pText);
    EXPECT_FLOAT_EQ(4.0f, curve.GetLength());
    // While the curve waits, neighbouring entries may hold the same share, so equality is allowed
    // but a decrease is not. Interpolating between two equal shares is where a division by zero
    // would arise.
    for (int i = 1; i < curve.GetArcTableSize(); ++i)
        EXPECT_GE(curve.GetArcTableEntry(i).fArc, curve.GetArcTableEntry(i - 1).fArc);
    // The curve already stands at (4, 0, 0) from time 2/3 on, but the full length still maps to
    // the end time.
    EXPECT_EQ(1.0f, curve.ArcLengthToTime(1.0f));
    for (float fFraction : {0.0f, 0.25f, 0.5f, 0.9f, 1.0f}) {
        SCOPED_TRACE(fFraction);
        const float fTime = curve.ArcLengthToTime(fFraction);
        ASSERT_TRUE(std::isfinite(fTime));
        // All movement happens in the middle segment, times 1/3 to 2/3, at constant speed: a
        // fraction of 0.25 falls at about time 0.417, where x = 1.
        EXPECT_NEAR(4.0f * fFraction, PositionAt(curve, fTime).x, 1e-3f);
    }
}

TEST(Bezier, ArcLengthToTimeIsForSplinesOnly)
{
    TBezier curve;
    ReadCurve(curve, "animation 0 1\n"
                     "key 0  0 0 0  0 0 0\n"
                     "key 1  1 0 0  0 0 0\n");
    // Created after the curve is read, so what it captures comes from the lookup. The call must
    // both assert and return -1, the same answer as for a fraction out of range.
    ExpectAssertions expect;
    EXPECT_EQ(-1.0f, curve.ArcLengthToTime(0.5f));
    EXPECT_TRUE(expect.Saw("m_eType == TYPE_Spline")) << expect.Expressions();
}

TEST(Bezier, AnimationKeysGetKochanekBartelsTangents)
{
    TBezier curve;
    ReadCurve(curve, "animation 0 2\n"
                     "key 0  0 0 0  0 0 0\n"
                     "key 1  1 2 0  0 0 0\n"
                     "key 2  2 0 0  0 0 0\n");
    EXPECT_EQ(TBezier::TYPE_Animation, curve.GetType());
    EXPECT_EQ(0.0f, curve.GetStartTime());
    EXPECT_EQ(2.0f, curve.GetEndTime());
    // Key times are kept as written and not scaled to 0 to 1 as a spline's are.
    EXPECT_EQ(1.0f, curve.GetKnot(1).GetTime());
    // Between evenly spaced neighbours both tangents are (next - previous) / 2.
    ExpectVectorNear({1, 0, 0}, curve.GetKnot(1).GetInTangent());
    ExpectVectorNear({1, 0, 0}, curve.GetKnot(1).GetOutTangent());
    // An end key has a neighbour on one side only, so its tangent is the whole difference to it:
    // (1, 2, 0) - (0, 0, 0) for the first and (2, 0, 0) - (1, 2, 0) for the last.
    ExpectVectorNear({1, 2, 0}, curve.GetKnot(0).GetOutTangent());
    ExpectVectorNear({1, -2, 0}, curve.GetKnot(2).GetInTangent());
    ExpectVectorNear({1, 2, 0}, PositionAt(curve, 1.0f));
}

TEST(Bezier, AnimationTangentsFollowTensionBiasAndUnevenSpacing)
{
    TBezier curve;
    // Around the middle key: (V - Prev) = (1, 0, 0) over one second, (Next - V) = (0, 2, 0) over two.
    ReadCurve(curve, "animation 0 3\n"
                     "key 0  0 0 0  0 0 0\n"
                     "key 1  1 0 0  0.5 0.5 0.25\n"
                     "key 3  1 2 0  0.5 0 0\n");
    const float T = 0.5f, C = 0.5f, B = 0.25f;
    // The span factors are 2 x 1 / (1 + 2) = 2/3 on the way in and 2 x 2 / (1 + 2) = 4/3 on the
    // way out. Continuity pulls both towards 1, here by half.
    const float fIn = 2.0f / 3.0f + (1.0f / 3.0f) * C;  // 5/6
    const float fOut = 4.0f / 3.0f - (1.0f / 3.0f) * C; // 7/6
    // In numbers, the in tangent is about (0.130, 0.469, 0) and the out tangent about (0.547,
    // 0.219, 0). The lone factor 2 in y is the length of the chord to the next key; the chord from
    // the previous key has length 1.
    const RwV3d v3In = {(1 - T) * (1 - C) * (1 + B) / 2 * fIn, (1 - T) * (1 + C) * (1 - B) / 2 * 2 * fIn, 0};
    const RwV3d v3Out = {(1 - T) * (1 + C) * (1 + B) / 2 * fOut, (1 - T) * (1 - C) * (1 - B) / 2 * 2 * fOut, 0};
    ExpectVectorNear(v3In, curve.GetKnot(1).GetInTangent(), 1e-5f);
    ExpectVectorNear(v3Out, curve.GetKnot(1).GetOutTangent(), 1e-5f);
    // The end keys scale by their tension only.
    ExpectVectorNear({1, 0, 0}, curve.GetKnot(0).GetOutTangent(), 1e-5f);
    // The last key has tension 0.5, so half of its chord (0, 2, 0) is left.
    ExpectVectorNear({0, 1, 0}, curve.GetKnot(2).GetInTangent(), 1e-5f);
}

// The engine's animation curves and the framework's one-scalar spline files turn the same keys
// into the same tangents: one rule, checked here against values worked out by hand.
TEST(Bezier, AnimationCurvesAndSplineFilesShareTheKochanekBartelsRule)
{
    struct KnotTangents {
        float fIn;
        float fOut;
    };
    // Times 0, 1, 3, 4 (uneven spans) and values 0, 1, 3, 2.
    // Key 0 (first, T 0.5): both tangents (1 - T)(next - value) = 0.5; C and B do not enter.
    // Key 1 (T, C, B 0; spans 1 and 2): chords 1 and 2 give 1.5 each way, times 2/3 and 4/3.
    // Key 2 (T 0.5, C 0.5, B 0.25; spans 2 and 1; chords 2 and -1): in 0.15625 x 2 - 0.28125 = 0.03125
    // and out 0.46875 x 2 - 0.09375 = 0.84375, their span factors 4/3 and 2/3 pulled halfway to 1.
    // Key 3 (last, T 0.25): in (1 - T)(value - previous) = -0.75, out 0.
    const KnotTangents aExpected[] = {{0.5f, 0.5f}, {1.0f, 2.0f}, {0.03125f * 7.0f / 6.0f, 0.84375f * 5.0f / 6.0f},
                                      {-0.75f, 0.0f}};
    TBezier curve;
    ReadCurve(curve, "animation 0 4\n"
                     "key 0  0 0 0  0.5 0.3 0.2\n"
                     "key 1  1 0 0  0 0 0\n"
                     "key 3  3 0 0  0.5 0.5 0.25\n"
                     "key 4  2 0 0  0.25 0 0\n");
    THermiteCurve spline;
    // The same keys in the other format, where tension, continuity and bias stand before the value
    // and not after it. The animation curve uses x alone so that its tangents can be compared with
    // the scalar ones.
    TestSupport::MemoryInputStream stream(TestSupport::CurveBytes("tcb\n"
                                                                  "key 0  0.5 0.3 0.2   0\n"
                                                                  "key 1  0 0 0         1\n"
                                                                  "key 3  0.5 0.5 0.25  3\n"
                                                                  "key 4  0.25 0 0      2\n"));
    ASSERT_TRUE(spline.Read(&stream));
    ASSERT_EQ(4, curve.GetKnotCount());
    ASSERT_EQ(4, spline.GetKnotCount());
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(testing::Message() << "key " << i);
        const KnotTangents& expected = aExpected[i];
        ExpectVectorNear({expected.fIn, 0, 0}, curve.GetKnot(i).GetInTangent(), 1e-6f);
        ExpectVectorNear({expected.fOut, 0, 0}, curve.GetKnot(i).GetOutTangent(), 1e-6f);
        EXPECT_NEAR(expected.fIn, spline.GetKnot(i).Scalar()[0].InTangent, 1e-6f);
        EXPECT_NEAR(expected.fOut, spline.GetKnot(i).Scalar()[0].OutTangent, 1e-6f);
    }
}

TEST(Bezier, TheFrameLooksAlongTheTangentWithRightLevel)
{
    TBezier curve;
    ReadCurve(curve, UNIFORM_LINE);
    RwMatrix matrix;
    curve.GetMatrix(0.5f, &matrix, -1);
    ExpectVectorNear({1, 0, 0}, matrix.at);
    // Right is world up x at: (0, 1, 0) x (1, 0, 0) = (0, 0, -1). It has no y part, which keeps
    // the frame level.
    ExpectVectorNear({0, 0, -1}, matrix.right);
    ExpectVectorNear({0, 1, 0}, matrix.up);
    ExpectVectorNear({5, 0, 0}, matrix.pos);

    RwMatrix orientation;
    curve.GetOrientation(0.5f, &orientation, -1);
    ExpectVectorNear(matrix.at, orientation.at, 0.0f);
    // GetOrientation gives the same axes as GetMatrix but leaves the position at zero.
    ExpectVectorNear({0, 0, 0}, orientation.pos, 0.0f);
}

TEST(Bezier, AVerticalOrStillTangentStillGivesAnOrthonormalFrame)
{
    TBezier rising;
    ReadCurve(rising, "spline\n"
                      "knot 0 0 0  0 5 0  0 5 0\n"
                      "knot 0 5 0  0 5 0  0 5 0\n");
    RwMatrix matrix;
    rising.GetMatrix(0.5f, &matrix, -1);
    // The tangent runs along world up, so their cross product is zero and cannot supply the right
    // axis; another one has to be chosen. Only the at axis and the orthonormality are fixed here,
    // not which right axis is taken.
    ExpectOrthonormal(matrix);
    ExpectVectorNear({0, 1, 0}, matrix.at);
    ExpectVectorNear({0, 2.5f, 0}, matrix.pos);

    TBezier eased;
    ReadCurve(eased, EASED_LINE);
    eased.GetMatrix(0.0f, &matrix, -1);
    ExpectOrthonormal(matrix);
    // The eased line has a zero tangent at its start, which gives no direction to look in, so the
    // frame falls back to looking along +z.
    ExpectVectorNear({0, 0, 1}, matrix.at);
}

TEST(Bezier, FindsTheClosestTime)
{
    TBezier curve;
    ReadCurve(curve, UNIFORM_LINE);
    EXPECT_LT(curve.FindClosestTime({0, 0, 0}, -1), 1e-6f);
    // The point lies 3 units off the line, and its nearest point is (5, 0, 0), halfway along.
    EXPECT_NEAR(0.5f, curve.FindClosestTime({5, 3, 0}, -1), 1e-4f);
    EXPECT_NEAR(0.3f, curve.FindClosestTime({3, 0, -2}, 0), 1e-4f);
    // The point lies beyond the end of the line, so the answer stops at the end time and does not
    // extend the curve as GetPosition would.
    EXPECT_NEAR(1.0f, curve.FindClosestTime({12, 0, 0}, -1), 1e-4f);
}

// A file header: knot count and type byte.
std::string Header(int32_t nKnots, uint8_t nType)
{
    // Appended piece by piece to get exactly five bytes; writing a struct of the two fields would
    // add padding after the type. The cases below use type 0 for splines, 1 for position
    // animations and 2 for animations.
    std::string sBytes(reinterpret_cast<const char*>(&nKnots), 4);
    sBytes.push_back(static_cast<char>(nType));
    return sBytes;
}

std::string Floats(std::vector<float> values)
{
    return std::string(reinterpret_cast<const char*>(values.data()), values.size() * sizeof(float));
}

TEST(Bezier, MalformedFilesAreRefusedAndLeaveTheCurveEmpty)
{
    // A spline knot is nine floats, 36 bytes: position, in tangent and out tangent, with no time.
    const std::string sSplineKnot = Floats({1, 2, 3, 0, 0, 0, 0, 0, 0});
    // An animation key is seven floats: its time, its position, then tension, continuity and bias.
    // The two keys differ only in time, so swapping or repeating them breaks nothing but the
    // order.
    const std::string sKey0 = Floats({0, 0, 0, 0, 0, 0, 0});
    const std::string sKey1 = Floats({1, 0, 0, 0, 0, 0, 0});
    const struct {
        const char* pName;
        // Held as a std::string because the bytes contain zeros; the "no type" case passes its
        // length of 4 for the same reason, as a plain literal would end at the first zero.
        std::string sBytes;
        // A part of the expected error. The case with a count of 0x7FFFFFFF must end in "ends
        // early" like any short file, although its knots would take some 77 GB, so the count
        // cannot be trusted for reserving memory or for a 32-bit size.
        const char* pMessage;
    } cases[] = {
        {"empty", "", "ends before its knot count"},
        {"no type", std::string("\x02\x00\x00\x00", 4), "ends before its knot count"},
        {"no knots", Header(0, 0), "holds 0 knots"},
        {"one knot", Header(1, 0) + sSplineKnot, "holds 1 knots"},
        {"negative count", Header(-5, 0), "holds -5 knots"},
        {"position animation", Header(2, 1) + sSplineKnot + sSplineKnot, "Bezier position animation not supported anymore"},
        {"unknown type", Header(2, 7) + sSplineKnot + sSplineKnot, "Unknown curve type 7"},
        {"spline cut short", Header(3, 0) + sSplineKnot + sSplineKnot, "ends early"},
        {"spline knot cut short", Header(2, 0) + sSplineKnot + sSplineKnot.substr(0, 35), "ends early"},
        {"count beyond the file", Header(0x7FFFFFFF, 0) + sSplineKnot, "ends early"},
        {"animation without times", Header(2, 2), "ends early"},
        {"animation cut short", Header(2, 2) + Floats({0, 1}) + sKey0, "ends early"},
        {"keys out of order", Header(2, 2) + Floats({0, 1}) + sKey1 + sKey0, "not after the key before it"},
        {"keys at one time", Header(2, 2) + Floats({0, 1}) + sKey0 + sKey0, "not after the key before it"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pName);
        TBezier curve;
        // A good curve is read first, so the empty state checked below shows that the failed Read
        // dropped the old knots, arc table and length.
        TestSupport::ReadCurve(curve, UNIFORM_LINE);
        TestSupport::MemoryInputStream stream(c.sBytes);
        EXPECT_FALSE(curve.Read(&stream));
        // Exactly one error per file: reading stops at the first problem and does not report what
        // follows from it.
        ASSERT_EQ(1u, stream.Errors().size());
        EXPECT_NE(std::string::npos, stream.Errors()[0].find(c.pMessage)) << stream.Errors()[0];
        EXPECT_EQ(0, curve.GetKnotCount());
        EXPECT_EQ(0, curve.GetArcTableSize());
        EXPECT_EQ(0.0f, curve.GetLength());
        EXPECT_EQ(-1, curve.FindSegment(0.0f));
    }
}

TEST(Bezier, AKeyOutsideTheAnimationTimeIsReportedAndKept)
{
    // The animation runs from 0 to 1, but the second key is at time 2. Its order is correct, so
    // unlike a key out of order it raises an assertion only, and Read still succeeds with both
    // keys.
    std::string sBytes = Header(2, 2) + Floats({0, 1}) + Floats({0, 0, 0, 0, 0, 0, 0}) + Floats({2, 1, 0, 0, 0, 0, 0});
    TestSupport::MemoryInputStream stream(sBytes);
    TBezier curve;
    ExpectAssertions expect;
    EXPECT_TRUE(curve.Read(&stream));
    EXPECT_TRUE(expect.Saw("(fTime >= m_fBeginTime) && (fTime <= m_fEndTime)")) << expect.Expressions();
    EXPECT_EQ(2, curve.GetKnotCount());
}

TEST(Bezier, LoadsACurveFileFromTheDataDrive)
{
    TestSupport::DataDrive drive;
    drive.WriteFile("Data/Paths/Line.curve", TestSupport::CurveBytes(UNIFORM_LINE));
    TBezier curve;
    // The file is found although the case of the path differs from the name written and the
    // slashes are reversed.
    EXPECT_TRUE(curve.Load(TFixedString<256>("D:\\data\\paths\\line.curve")));
    EXPECT_EQ(2, curve.GetKnotCount());
    EXPECT_FLOAT_EQ(10.0f, curve.GetLength());

    // Begins after the successful load, so the single assertion counted belongs to the file that
    // does not exist.
    ExpectAssertions expect;
    TBezier missing;
    EXPECT_FALSE(missing.Load(TFixedString<256>("D:\\Data\\Paths\\None.curve")));
    EXPECT_EQ(1u, expect.Count());
    EXPECT_NE(std::string::npos, expect.Captured()[0].sMessage.find("Failed to open file"));
    EXPECT_EQ(0, missing.GetKnotCount());
}

} // namespace
