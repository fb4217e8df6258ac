// The curve and spline writers' text form, and what assetdump prints of the files.
#include "CurveDump.h"
#include "CurveText.h"

#include "Support/TempDrive.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// A refused text fails the calling test with the writer's reason, but EXPECT_TRUE does not stop
// it, so the comparison that follows still runs on whatever sBytes holds.
std::string Write(const char* pText)
{
    std::string sBytes;
    std::string sError;
    EXPECT_TRUE(CurveTextToBytes(pText, sBytes, sError)) << sError;
    return sBytes;
}

// Copies the value's four bytes as they lie in memory, in the machine's own byte order. The
// explicit length matters: these bytes often hold zeros, where a plain C string would end.
std::string Int32(int32_t n) { return std::string(reinterpret_cast<const char*>(&n), 4); }
std::string Float(float f) { return std::string(reinterpret_cast<const char*>(&f), 4); }

TEST(CurveText, WritesEachKindInItsFileLayout)
{
    // The type is a single byte directly after the count, with no padding, so the floats start at
    // offset 5 and two knots make 5 + 18 * 4 = 77 bytes. It is added as a char because the string
    // literal "\0" would append nothing.
    std::string sSpline = Int32(2) + '\0';
    for (float f : {1.f, 2.f, 3.f, 4.f, 5.f, 6.f, 7.f, 8.f, 9.f, 9.f, 8.f, 7.f, 6.f, 5.f, 4.f, 3.f, 2.f, 1.f})
        sSpline += Float(f);
    // The comments, the blank line and the doubled spaces must leave no trace in the bytes.
    EXPECT_EQ(sSpline, Write("# a comment line\n"
                             "spline\n"
                             "knot 1 2 3  4 5 6  7 8 9   # position, in, out\n"
                             "\n"
                             "knot 9 8 7  6 5 4  3 2 1\n"));

    // Type 2 puts the begin and end times between the type byte and the keys. Each key is seven
    // floats with its time first, giving 5 + 8 + 2 * 28 = 69 bytes.
    std::string sAnimation = Int32(2) + '\x02' + Float(0) + Float(2);
    for (float f : {0.f, 1.f, 2.f, 3.f, 0.5f, 0.f, -0.5f, 2.f, 4.f, 5.f, 6.f, 0.f, 0.f, 0.f})
        sAnimation += Float(f);
    EXPECT_EQ(sAnimation, Write("animation 0 2\n"
                                "key 0  1 2 3  0.5 0 -0.5\n"
                                "key 2  4 5 6  0 0 0\n"));

    // Here a negative tag comes before the count, and there is neither a type byte nor a time: 8 +
    // 18 * 4 = 80 bytes.
    std::string sHermite = Int32(-1) + Int32(2);
    for (int i = 0; i < 18; ++i)
        sHermite += Float(static_cast<float>(i));
    EXPECT_EQ(sHermite, Write("hermite\n"
                              "knot 0 1 2  3 4 5  6 7 8\n"
                              "knot 9 10 11  12 13 14  15 16 17\n"));

    // Each key is five floats: the time, the three middle numbers, then the value. Bytes are
    // compared, so 0.1 in the text must parse to exactly the float 0.1f.
    std::string sTcb = Int32(-2) + Int32(2);
    for (float f : {0.f, 0.1f, 0.2f, 0.3f, 5.f, 1.f, 0.f, 0.f, 0.f, 6.f})
        sTcb += Float(f);
    EXPECT_EQ(sTcb, Write("tcb\n"
                          "key 0  0.1 0.2 0.3  5\n"
                          "key 1  0 0 0  6\n"));
}

TEST(CurveText, RefusesWrongTextWithItsLine)
{
    const struct {
        const char* pText;
        const char* pError;
    } cases[] = {
        {"", "line 1: no kind: expected 'spline', 'animation', 'hermite' or 'tcb'"},
        {"curve\n", "line 1: expected 'spline', 'animation BEGIN END', 'hermite' or 'tcb'"},
        {"animation 0\n", "line 1: 'animation' takes 2 numbers, not 1"},
        {"spline\nknot 1 2 3\n", "line 2: 'knot' takes 9 numbers, not 3"},
        {"spline\nkey 0 0 0 0 0 0 0\n", "line 2: expected 'knot', not 'key'"},
        {"spline\nknot 1 2 3 4 5 6 7 8 x9\n", "line 2: 'x9' is not a number"},
        {"spline\nknot 1 2 3 4 5 6 7 8 9\n", "line 2: a curve needs two knots at least"},
        {"tcb\nkey 1 0 0 0 0\n\nkey 1 0 0 0 0\n", "line 4: the key's time does not follow the time of the key before it"},
        {"animation 0 1\nkey 0 0 0 0 0 0 0\nkey 2 0 0 0 0 0 0\n", "line 3: the key's time lies outside the animation's time"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pText);
        std::string sBytes;
        std::string sError;
        EXPECT_FALSE(CurveTextToBytes(c.pText, sBytes, sError));
        EXPECT_EQ(c.pError, sError);
    }
}

// Runs a dump into a temporary file and answers what it printed.
std::string Dump(bool (*fnDump)(const char*, std::FILE*, std::string&), const std::string& sPath, bool& bRead,
                 std::string& sError)
{
    std::FILE* pOut = std::tmpfile();
    bRead = fnDump(sPath.c_str(), pOut, sError);
    // C requires repositioning between writing to a stream and reading from it; this also takes
    // the read back to the start.
    std::rewind(pOut);
    std::string sText;
    char buffer[256];
    // Only nRead bytes are appended, since the last block is usually shorter than the buffer. A
    // count of zero ends the loop.
    while (size_t nRead = std::fread(buffer, 1, sizeof(buffer), pOut))
        sText.append(buffer, nRead);
    std::fclose(pOut);
    return sText;
}

TEST(CurveDump, PrintsTheKindKnotsTimesAndLength)
{
    TestSupport::TempDrive drive;
    // The text gives no times, so three knots are spread evenly over 0 to 1, at 0, 0.5 and 1. The
    // two straight pieces, from z 0 to 2 and 2 to 4, add up to length 4.
    const std::string sLine = drive.WriteFile("Line.curve", Write("spline\n"
                                                                  "knot 0 0 0  0 0 2  0 0 2\n"
                                                                  "knot 0 0 2  0 0 2  0 0 2\n"
                                                                  "knot 0 0 4  0 0 2  0 0 2\n"));
    // The keys lie inside the span on purpose: the dump's first line must show the animation's 0
    // to 4, and its second the keys' own 0.5 and 3.
    const std::string sLook = drive.WriteFile("Look.curve", Write("animation 0 4\n"
                                                                  "key 0.5  0 0 0  0 0 0\n"
                                                                  "key 3    1 0 0  0 0 0\n"));
    const std::string sSwoop = drive.WriteFile("Swoop.hsv3", Write("hermite\n"
                                                                   "knot 0 0 0  1 0 0  1 0 0\n"
                                                                   "knot 1 0 0  1 0 0  1 0 0\n"));
    const std::string sSpeed = drive.WriteFile("Swoop.tcbf", Write("tcb\n"
                                                                   "key 0 0 0 0  0\n"
                                                                   "key 2 0 0 0  1\n"));
    bool bRead = false;
    std::string sError;
    EXPECT_EQ("curve: type spline, 3 knots, time 0 to 1, length 4\ntimes 0 0.5 1\n",
              Dump(DumpCurveFile, sLine, bRead, sError));
    EXPECT_TRUE(bRead);
    EXPECT_EQ("curve: type animation, 2 knots, time 0 to 4\ntimes 0.5 3\n", Dump(DumpCurveFile, sLook, bRead, sError));
    EXPECT_TRUE(bRead);
    EXPECT_EQ("spline: Hermite knots, 3 scalars, 2 knots, time 0 to 1\ntimes 0 1\n",
              Dump(DumpSplineFile, sSwoop, bRead, sError));
    EXPECT_TRUE(bRead);
    EXPECT_EQ("spline: Kochanek-Bartels keys, 1 scalars, 2 knots, time 0 to 2\ntimes 0 2\n",
              Dump(DumpSplineFile, sSpeed, bRead, sError));
    EXPECT_TRUE(bRead);
}

TEST(CurveDump, ARefusedFileAnswersTheReadersReason)
{
    TestSupport::TempDrive drive;
    // The count promises 3 * 9 * 4 = 108 bytes of knots, but a single float follows the header.
    const std::string sShort = drive.WriteFile("Short.curve", Int32(3) + '\0' + Float(1));
    // No knot data follows, yet the expected reason is the type, so the type has to be checked
    // before the size.
    const std::string sOld = drive.WriteFile("Old.curve", Int32(2) + '\x01');
    const std::string sTag = drive.WriteFile("Odd.hsv3", Int32(-9) + Int32(2));
    const struct {
        bool (*fnDump)(const char*, std::FILE*, std::string&);
        std::string sPath;
        const char* pError;
    } cases[] = {
        {DumpCurveFile, sShort, "The curve file ends early: 3 knots need 108 bytes, 4 remain"},
        {DumpCurveFile, sOld, "Bezier position animation not supported anymore"},
        {DumpSplineFile, sTag, "Unknown spline file tag -9"},
        {DumpSplineFile, drive.HostFolder() + "/None.hsv3", "No such file or directory"},
        {DumpCurveFile, drive.HostFolder(), "The curve file ends before its knot count and type"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sPath);
        // Starts as true so that the false expected below can only come from the dump.
        bool bRead = true;
        std::string sError;
        // A refused file must print nothing at all. This call also fills bRead and sError, so it
        // has to come before their checks.
        EXPECT_EQ("", Dump(c.fnDump, c.sPath, bRead, sError));
        EXPECT_FALSE(bRead);
        EXPECT_EQ(c.pError, sError);
    }
}

} // namespace
