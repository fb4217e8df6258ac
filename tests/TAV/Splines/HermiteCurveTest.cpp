/*
 * Feeds spline bytes to THermiteCurve and checks the knots it builds from them. Three layouts are
 * covered: a bare knot count, the tag -1 before a knot count, and the tag -2 before a count of
 * keys, whose tension, continuity and bias become tangents. Malformed input must be refused with a
 * single error and leave the curve empty. The last test takes the same reading through a file on
 * the data drive.
 */
#include "TAV/Splines/HermiteCurve.h"

#include "SplineFixture.h"
#include "Support/AssertionCapture.h"
#include "Support/DataDrive.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using TestSupport::ExpectAssertions;
using TestSupport::MemoryInputStream;
using TestSupport::ReadSpline;
using TestSupport::SplineValues;

// Four knots; knot i holds values i, 10 + i, 20 + i, in-tangents 30 + i, ..., out-tangents 60 + i, ....
std::string FourKnots()
{
    // A knot is nine floats, grouped by kind and not by scalar: three values, three in-tangents,
    // three out-tangents. Knot 2 is 2 12 22, 32 42 52, 62 72 82. It holds no time.
    std::string sBytes;
    for (int i = 0; i < 4; ++i) {
        const float f = static_cast<float>(i);
        sBytes += SplineValues({f, 10 + f, 20 + f, 30 + f, 40 + f, 50 + f, 60 + f, 70 + f, 80 + f});
    }
    return sBytes;
}

void ExpectFourKnots(const THermiteCurve& curve)
{
    // The counts are asserted before any knot is touched, so a short curve ends the helper here
    // instead of being indexed past its end.
    ASSERT_EQ(3, curve.GetDimension());
    ASSERT_EQ(4, curve.GetKnotCount());
    // The times are not in the bytes: knot i of n lies at i / (n - 1), so the four knots span 0 to
    // 1.
    const float times[] = {0.0f, 1.0f / 3.0f, 2.0f / 3.0f, 1.0f};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const THermiteKnot& knot = curve.GetKnot(i);
        EXPECT_FLOAT_EQ(times[i], knot.Time);
        for (int d = 0; d < 3; ++d) {
            EXPECT_EQ(i + 10 * d, knot.Scalar()[d].Value);
            EXPECT_EQ(i + 30 + 10 * d, knot.Scalar()[d].InTangent);
            EXPECT_EQ(i + 60 + 10 * d, knot.Scalar()[d].OutTangent);
        }
    }
}

TEST(HermiteCurve, ReadsUntaggedAndTaggedHermiteKnotsAtEvenTimes)
{
    THermiteCurve untagged;
    // Without a tag the first integer is the knot count itself. It must be written as the integer
    // 4, since 4.0f has different bytes.
    ReadSpline(untagged, SplineValues({4}) + FourKnots());
    ExpectFourKnots(untagged);

    THermiteCurve tagged;
    ReadSpline(tagged, SplineValues({-1, 4}) + FourKnots());
    ExpectFourKnots(tagged);
}

TEST(HermiteCurve, TurnsKochanekBartelsKeysIntoHermiteKnots)
{
    THermiteCurve curve;
    ReadSpline(curve, TestSupport::SplineBytes("tcb\n"
                                               "key 0  0 0 0  0\n"
                                               "key 1  0 0 0  1\n"
                                               "key 2  0 0 0  0\n"));
    ASSERT_EQ(1, curve.GetDimension());
    ASSERT_EQ(3, curve.GetKnotCount());
    // Key times are kept as the file gives them, 0 to 2 here. The middle key averages the
    // differences 1 and -1 on its two sides to 0. The first key has its single difference, 1, on
    // both sides; the last has -1 coming in and 0 going out.
    const float expected[3][4] = {// time, value, in, out
                                  {0, 0, 1, 1},
                                  {1, 1, 0, 0},
                                  {2, 0, -1, 0}};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const THermiteKnot& knot = curve.GetKnot(i);
        EXPECT_FLOAT_EQ(expected[i][0], knot.Time);
        EXPECT_FLOAT_EQ(expected[i][1], knot.Scalar()[0].Value);
        EXPECT_FLOAT_EQ(expected[i][2], knot.Scalar()[0].InTangent);
        EXPECT_FLOAT_EQ(expected[i][3], knot.Scalar()[0].OutTangent);
    }
}

TEST(HermiteCurve, KeyTangentsScaleWithTheSpansAroundThem)
{
    // Middle key: P - Pp = 1, Pn - P = 2; spans 1 before and 2 after.
    const struct {
        // With no continuity the factors are twice each span's share of both: 2 * 1 / 3 and 2 * 2
        // / 3. Continuity moves them towards 1 by its absolute value: at 0.5, 2/3 goes halfway to
        // 5/6 and 4/3 to 7/6. The last case has -0.5 and expects the same factors, so the sign
        // plays no part.
        float fTension, fContinuity, fBias;
        float fInFactor, fOutFactor;
    } cases[] = {
        {0, 0, 0, 2.0f / 3.0f, 4.0f / 3.0f},
        {0, 0.5f, 0, 5.0f / 6.0f, 7.0f / 6.0f},
        {0.5f, -0.5f, 0.25f, 5.0f / 6.0f, 7.0f / 6.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.fTension << " " << c.fContinuity << " " << c.fBias);
        THermiteCurve curve;
        // After the tag and the count each key is five floats: time, tension, continuity, bias,
        // value. The keys lie at times 0, 1 and 3 with values equal to their times.
        ReadSpline(curve, SplineValues({-2, 3, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, c.fTension, c.fContinuity, c.fBias, 1.0f,
                                        3.0f, 0.0f, 0.0f, 0.0f, 3.0f}));
        const float T = c.fTension, C = c.fContinuity, B = c.fBias;
        // These are the tangents before the spans are considered. With all three settings 0 both
        // come to 1 + 0.5 = 1.5, and the factors turn them into 1 and 2, which is a slope of 1 per
        // unit of time over spans of 1 and 2.
        const float fIn = (1 - T) * (1 + C) * (1 - B) * 0.5f * 2 + (1 - T) * (1 - C) * (1 + B) * 0.5f * 1;
        const float fOut = (1 - T) * (1 - C) * (1 - B) * 0.5f * 2 + (1 - T) * (1 + C) * (1 + B) * 0.5f * 1;
        EXPECT_FLOAT_EQ(c.fInFactor * fIn, curve.GetKnot(1).Scalar()[0].InTangent);
        EXPECT_FLOAT_EQ(c.fOutFactor * fOut, curve.GetKnot(1).Scalar()[0].OutTangent);
    }
}

TEST(HermiteCurve, MalformedFilesAreRefusedAndLeaveTheCurveEmpty)
{
    const std::string sKnot = SplineValues({1.0f, 2.0f, 3.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f});
    const std::string sKey0 = SplineValues({0.0f, 0.0f, 0.0f, 0.0f, 5.0f});
    const std::string sKey1 = SplineValues({1.0f, 0.0f, 0.0f, 0.0f, 6.0f});
    // A knot with three scalars takes 36 bytes and a key 20, so 19 bytes of the second key are one
    // short. The large counts must be refused although only one record follows: 0x40000000 keys of
    // 20 bytes are 5 * 2^32 bytes, a size that wraps to 0 in 32 bits. The two-byte count needs an
    // explicit length because it contains a zero byte.
    const struct {
        const char* pName;
        std::string sBytes;
        const char* pMessage;
    } cases[] = {
        {"empty", "", "ends before its knot count"},
        {"count cut short", std::string("\x04\x00", 2), "ends before its knot count"},
        {"tag without count", SplineValues({-1}), "ends before its knot count"},
        {"one knot", SplineValues({1}) + sKnot, "holds 1 knots"},
        {"tagged negative count", SplineValues({-2, -7}), "holds -7 knots"},
        {"unknown tag", SplineValues({-3, 2}) + sKnot + sKnot, "Unknown spline file tag -3"},
        {"knots cut short", SplineValues({3}) + sKnot + sKnot, "ends early"},
        {"count beyond the file", SplineValues({-1, 0x7FFFFFFF}) + sKnot, "ends early"},
        {"keys cut short", SplineValues({-2, 2}) + sKey0 + sKey1.substr(0, 19), "ends early"},
        {"key count beyond the file", SplineValues({-2, 0x40000000}) + sKey0, "ends early"},
        {"keys out of order", SplineValues({-2, 2}) + sKey1 + sKey0, "not after the key before it"},
        {"keys at one time", SplineValues({-2, 2}) + sKey0 + sKey0, "not after the key before it"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pName);
        THermiteCurve curve;
        // A good read first gives the curve two knots, so the zero counts below show that the
        // failed read emptied it.
        ReadSpline(curve, SplineValues({2}) + sKnot + sKnot);
        MemoryInputStream stream(c.sBytes);
        EXPECT_FALSE(curve.Read(&stream));
        // Exactly one error is required, and the assertion also guards the access to the first
        // element below.
        ASSERT_EQ(1u, stream.Errors().size());
        EXPECT_NE(std::string::npos, stream.Errors()[0].find(c.pMessage)) << stream.Errors()[0];
        EXPECT_EQ(0, curve.GetKnotCount());
        EXPECT_EQ(0, curve.GetDimension());
    }
}

TEST(HermiteCurve, LoadsFromTheDataDriveAndReportsAMissingFile)
{
    TestSupport::DataDrive drive;
    // The file is written under a path with forward slashes and loaded with backslashes, so the
    // load has to cope with both separators.
    drive.WriteFile("Data/Waves/Swoop.hsv3", TestSupport::SplineBytes("hermite\n"
                                                                      "knot 0 0 0  1 0 0  1 0 0\n"
                                                                      "knot 1 0 0  1 0 0  1 0 0\n"));
    THermiteCurve curve;
    EXPECT_TRUE(curve.LoadFromFile("Data\\Waves\\Swoop.hsv3"));
    EXPECT_EQ(2, curve.GetKnotCount());

    // Capturing starts after the successful load, so the count of one belongs to the missing file
    // alone. That failure arrives as an assertion.
    ExpectAssertions expect;
    THermiteCurve missing;
    EXPECT_FALSE(missing.LoadFromFile("Data\\Waves\\Swoop.tcbf"));
    ASSERT_EQ(1u, expect.Count());
    EXPECT_NE(std::string::npos, expect.Captured()[0].sMessage.find("Failed to open file"));
}

} // namespace
