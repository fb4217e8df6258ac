/*
 * Checks the text scanners, the matchers and the bounded printing, through tables of inputs and
 * through direct calls. A scanner returns whether it succeeded, writes its result to the caller's
 * variable and sets an end pointer to the unread rest. The tests start these outputs from known
 * contents, so that one left alone can be told from one written. Failure treats the end
 * differently by function and cause: it stays as it was, returns to the start or, for booleans,
 * lands behind the leading blanks.
 */
#include "TAV/Core/Text.h"

#include "Support/AssertionCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

namespace {

// Where a scan stopped, as the rest of the text; "(untouched)" when the end was not set.
constexpr const char* UNTOUCHED = "(untouched)";

// Null means that the end was never set, so callers clear pEnd before each scan. An end at the
// terminator gives "", which stays distinct from UNTOUCHED.
std::string RestAfter(const char* pEnd) { return pEnd == nullptr ? UNTOUCHED : pEnd; }

struct TIntegerCase {
    const char* pText;
    int nBase;
    bool bRead;
    // Compared on failure too: a number out of range leaves the nearest limit, and text without a
    // usable digit leaves 0.
    int32_t nValue;
    const char* pRest;
};

TEST(Text, ScanInteger)
{
    // With base 0, leading zeros do not make a number octal: "010" reads as 10. Behind a minus
    // sign they do: "-010" reads as -8. A lone "0x" has no hexadecimal digit, so only its zero is
    // read and "x" remains.
    const TIntegerCase cases[] = {
        {"0x10", 0, true, 16, ""},
        {"010", 0, true, 10, ""},
        {"-010", 0, true, -8, ""},
        {"007", 0, true, 7, ""},
        {"0", 0, true, 0, ""},
        {"00", 0, true, 0, ""},
        {"0x1F", 0, true, 31, ""},
        {"0008", 0, true, 8, ""},
        {"  \t\n42 rest", 0, true, 42, " rest"},
        {"+5", 0, true, 5, ""},
        {"2147483647", 0, true, 2147483647, ""},
        {"-2147483648", 0, true, INT32_MIN, ""},
        {"2147483648", 0, false, 2147483647, UNTOUCHED},
        {"-2147483649", 0, false, INT32_MIN, UNTOUCHED},
        {"99999999999999999999999", 0, false, 2147483647, UNTOUCHED},
        {"0x", 0, true, 0, "x"},
        {"12abc", 0, true, 12, "abc"},
        {"00AB", 16, true, 0xAB, ""},
        {"ff", 16, true, 255, ""},
        {"", 0, false, 0, UNTOUCHED},
        {"   ", 0, false, 0, UNTOUCHED},
        {"abc", 0, false, 0, UNTOUCHED},
        {"-", 0, false, 0, UNTOUCHED},
        {"08", 8, false, 0, UNTOUCHED},
    };
    for (const TIntegerCase& c : cases) {
        SCOPED_TRACE(std::string("text '") + c.pText + "' base " + std::to_string(c.nBase));
        // No row expects -99, so a scan that writes nothing fails the comparison, even where it
        // rightly returns false.
        int32_t nValue = -99;
        const char* pEnd = nullptr;
        EXPECT_EQ(c.bRead, ScanInteger(c.pText, nValue, &pEnd, c.nBase));
        EXPECT_EQ(c.nValue, nValue);
        EXPECT_EQ(c.pRest, RestAfter(pEnd));
    }
}

struct TUnsignedCase {
    const char* pText;
    int nBase;
    bool bRead;
    const char* pRest;
    uint32_t nValue;
};

TEST(Text, ScanUnsigned)
{
    // The largest 32-bit value passes and one more fails. A minus sign alone is no reason to
    // refuse: "-0" is still zero.
    const TUnsignedCase cases[] = {
        {"4294967295", 0, true, "", 4294967295u},
        {"0xFFFFFFFF", 0, true, "", 0xFFFFFFFFu},
        {"4294967296", 0, false, UNTOUCHED, 0},
        {"-0", 0, true, "", 0},
        {"  -00", 0, true, "", 0},
        {"2A", 16, true, "", 0x2A},
        {"0000002A", 16, true, "", 0x2A},
        {"0x2a", 16, true, "", 0x2A},
        {"", 0, false, UNTOUCHED, 0},
        {"xyz", 16, false, UNTOUCHED, 0},
    };
    for (const TUnsignedCase& c : cases) {
        SCOPED_TRACE(std::string("text '") + c.pText + "'");
        uint32_t nValue = 99;
        const char* pEnd = nullptr;
        EXPECT_EQ(c.bRead, ScanUnsigned(c.pText, nValue, &pEnd, c.nBase));
        EXPECT_EQ(c.pRest, RestAfter(pEnd));
        // The value after a failure is left open here; the 0 in those rows is only a filler.
        if (c.bRead) {
            EXPECT_EQ(c.nValue, nValue);
        }
    }
}

TEST(Text, ScanUnsignedRefusesEveryNegativeNumberWithTheEndAtTheStart)
{
    // A 32-bit conversion wraps "-4294967295" to 1: that must not read as 1.
    for (const char* pText : {"-1", " -5", "-2147483648", "-4294967295", "-0x10"}) {
        SCOPED_TRACE(pText);
        uint32_t nValue = 0;
        const char* pEnd = nullptr;
        EXPECT_FALSE(ScanUnsigned(pText, nValue, &pEnd, 0));
        // This compares addresses, not text: the end must be the very start of the string, before
        // the blank in " -5". An overflow, by contrast, leaves the end untouched.
        EXPECT_EQ(pText, pEnd);
    }
}

struct TRealCase {
    const char* pText;
    bool bRead;
    float fValue;
    const char* pRest;
};

TEST(Text, ScanReal)
{
    // A number can fail in two ways. 1e39 fits a double but not a float, and sends the end back to
    // the start; 1e999 fits neither and leaves the end alone. At the low end, 1.1754944e-38 is the
    // smallest normal float, and 1e-39 below it is refused rather than rounded to zero.
    const TRealCase cases[] = {
        {"0", true, 0.0f, ""},
        {"1.5", true, 1.5f, ""},
        {"  -2.25e2 m", true, -225.0f, " m"},
        {".5", true, 0.5f, ""},
        {"5.", true, 5.0f, ""},
        {"3.4028234e38", true, 3.4028234e38f, ""},
        {"1.1754944e-38", true, 1.1754944e-38f, ""},
        {"1e39", false, 7.0f, "1e39"},  // outside the float range: the end goes back to the start
        {"1e-39", false, 7.0f, "1e-39"},
        {" -1e39", false, 7.0f, " -1e39"},
        {"1e999", false, 7.0f, UNTOUCHED},  // a range error of the conversion itself
        {"inf", false, 7.0f, UNTOUCHED},
        {"nan", false, 7.0f, UNTOUCHED},
        {"", false, 7.0f, UNTOUCHED},
        {"x1", false, 7.0f, UNTOUCHED},
    };
    for (const TRealCase& c : cases) {
        SCOPED_TRACE(std::string("text '") + c.pText + "'");
        // The failing rows expect this 7 back: a refused scan must not change the value, unlike
        // ScanInteger, which stores a limit or 0.
        float fValue = 7.0f;
        const char* pEnd = nullptr;
        EXPECT_EQ(c.bRead, ScanReal(c.pText, fValue, &pEnd));
        EXPECT_EQ(c.fValue, fValue);
        EXPECT_EQ(c.pRest, RestAfter(pEnd));
    }
}

TEST(Text, ScanRealKeepsTheSignOfZero)
{
    float fValue = 1.0f;
    const char* pEnd = nullptr;
    ASSERT_TRUE(ScanReal("-0", fValue, &pEnd));
    EXPECT_EQ(0.0f, fValue);
    // -0.0f compares equal to 0.0f, so only the sign bit shows that the minus survived.
    EXPECT_TRUE(std::signbit(fValue));
}

TEST(Text, ScanDouble)
{
    double fValue = 0.0;
    const char* pEnd = nullptr;
    // 1e39 is beyond a float but well within a double, so the same text that ScanReal refuses is
    // read here.
    EXPECT_TRUE(ScanDouble(" 1e39x", fValue, &pEnd));
    EXPECT_EQ(1e39, fValue);
    EXPECT_STREQ("x", pEnd);
    for (const char* pText : {"1e999", "-1e999", "inf", "nan", "", "m"}) {
        SCOPED_TRACE(pText);
        pEnd = nullptr;
        EXPECT_FALSE(ScanDouble(pText, fValue, &pEnd));
        EXPECT_EQ(nullptr, pEnd);
    }
}

struct TBooleanCase {
    const char* pText;
    bool bRead;
    bool bValue;
    // Offset from pText at which the end must land, in failing rows as well.
    size_t nEnd;
};

TEST(Text, ScanBoolean)
{
    // The word must be all that is left of the text, so "true ", "yes;" and "10" fail. Leading
    // blanks are skipped and counted: "  true" ends at 6, and the failing "  tru" at 2, where the
    // word begins.
    const TBooleanCase cases[] = {
        {"TRUE", true, true, 4},   {"Yes", true, true, 3},    {"1", true, true, 1},
        {"  true", true, true, 6}, {"false", true, false, 5}, {"No", true, false, 2},
        {"0", true, false, 1},     {"true ", false, false, 0}, {"truely", false, false, 0},
        {"  tru", false, false, 2}, {"10", false, false, 0},   {"", false, false, 0},
        {"yes;", false, false, 0}, {"on", false, false, 0},
    };
    for (const TBooleanCase& c : cases) {
        SCOPED_TRACE(std::string("text '") + c.pText + "'");
        // Starts as the opposite of the expected value, so a successful scan that forgets to write
        // it is caught.
        bool bValue = !c.bValue;
        const char* pEnd = nullptr;
        EXPECT_EQ(c.bRead, ScanBoolean(c.pText, bValue, &pEnd));
        if (c.bRead) {
            EXPECT_EQ(c.bValue, bValue);
        }
        EXPECT_EQ(c.pText + c.nEnd, pEnd);
    }
}

TEST(Text, ScanIdentifier)
{
    char sName[16];
    const char* pEnd = nullptr;
    EXPECT_TRUE(ScanIdentifier("_Fighter2.Fire", sName, &pEnd));
    EXPECT_STREQ("_Fighter2", sName);
    EXPECT_STREQ(".Fire", pEnd);

    // Unlike the number scanners, this one does not skip leading blanks: " Fighter" fails just as
    // a leading digit does.
    for (const char* pText : {"2Fighter", " Fighter", "", ".x"}) {
        SCOPED_TRACE(pText);
        pEnd = nullptr;
        EXPECT_FALSE(ScanIdentifier(pText, sName, &pEnd));
        EXPECT_EQ(nullptr, pEnd);
    }
}

TEST(Text, ScanItemStopsAtTheSeparatorAndTrimsBlanks)
{
    // Blanks inside an item stay, as in "Two words", and the separator stays in the rest for the
    // caller to consume. An empty item is still a success.
    struct {
        const char* pText;
        const char* pItem;
        const char* pRest;
    } const cases[] = {
        {"  Owned  ; rest", "Owned", "; rest"},
        {"Two words\t", "Two words", ""},
        {"", "", ""},
        {"   ", "", ""},
        {";", "", ";"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("text '") + c.pText + "'");
        char sItem[256];
        const char* pEnd = nullptr;
        EXPECT_TRUE(ScanItem(c.pText, sItem, &pEnd));
        EXPECT_STREQ(c.pItem, sItem);
        EXPECT_STREQ(c.pRest, pEnd);
    }
}

TEST(Text, NamesLongerThanTheirBufferAreCutAndFail)
{
    char sBuffer[256];
    // 255 characters and the terminator fill the buffer exactly, the longest name that fits.
    const std::string sFits(255, 'a');
    const std::string sLong = std::string(300, 'a') + ";x";
    const char* pEnd = nullptr;

    EXPECT_TRUE(ScanItem(sFits.c_str(), sBuffer, &pEnd));
    EXPECT_EQ(sFits, sBuffer);
    EXPECT_TRUE(ScanIdentifier(sFits.c_str(), sBuffer, &pEnd));

    pEnd = nullptr;
    // Wipes out the terminator left by the scans above, so the length of 255 shows that the cut
    // name got its own.
    std::memset(sBuffer, 'z', sizeof(sBuffer));
    EXPECT_FALSE(ScanItem(sLong.c_str(), sBuffer, &pEnd));
    EXPECT_EQ(nullptr, pEnd);
    EXPECT_EQ(255u, std::strlen(sBuffer));
    EXPECT_FALSE(ScanIdentifier(sLong.c_str(), sBuffer, &pEnd));
    EXPECT_EQ(nullptr, pEnd);
    EXPECT_EQ(255u, std::strlen(sBuffer));
}

TEST(Text, MatchPrefixKeywordAndSeparator)
{
    const char* pEnd = nullptr;
    EXPECT_TRUE(MatchPrefix("ReF:$2A", "ref:", &pEnd));
    EXPECT_STREQ("$2A", pEnd);
    // A prefix may end in the middle of a word; MatchKeyword below may not.
    EXPECT_TRUE(MatchPrefix("position", "pos", &pEnd));
    EXPECT_STREQ("ition", pEnd);
    pEnd = nullptr;
    EXPECT_FALSE(MatchPrefix("po", "pos", &pEnd));
    EXPECT_FALSE(MatchPrefix(" pos", "pos", &pEnd));
    EXPECT_EQ(nullptr, pEnd);

    EXPECT_TRUE(MatchKeyword("null", "NULL", &pEnd));
    EXPECT_STREQ("", pEnd);
    EXPECT_TRUE(MatchKeyword("NULL;x", "NULL", &pEnd));
    EXPECT_STREQ(";x", pEnd);
    pEnd = nullptr;
    // A letter, an underscore or a digit right behind the keyword makes it another word, while ";"
    // or the end of the text does not.
    for (const char* pText : {"NULLx", "NULL_", "NULL1", "NUL"})
        EXPECT_FALSE(MatchKeyword(pText, "NULL", &pEnd)) << pText;
    EXPECT_EQ(nullptr, pEnd);

    // Blanks on both sides of the separator are skipped, so the end lands on the next item.
    EXPECT_TRUE(MatchSeparator(" \t; TFighter", &pEnd));
    EXPECT_STREQ("TFighter", pEnd);
    EXPECT_TRUE(MatchSeparator(";", &pEnd));
    EXPECT_STREQ("", pEnd);
    pEnd = nullptr;
    EXPECT_FALSE(MatchSeparator("  x;", &pEnd));
    EXPECT_EQ(nullptr, pEnd);
}

TEST(Text, ScannersAssertOnAMissingEnd)
{
    TestSupport::ExpectAssertions expected;
    int32_t nValue = 0;
    uint32_t nUnsigned = 0;
    float fValue = 0.0f;
    double fDouble = 0.0;
    bool bValue = false;
    char sBuffer[8];
    // Each call gets text that it would otherwise accept, so the null end is the only reason to
    // fail.
    EXPECT_FALSE(ScanInteger("1", nValue, nullptr, 0));
    EXPECT_FALSE(ScanUnsigned("1", nUnsigned, nullptr, 0));
    EXPECT_FALSE(ScanReal("1", fValue, nullptr));
    EXPECT_FALSE(ScanDouble("1", fDouble, nullptr));
    EXPECT_FALSE(ScanBoolean("1", bValue, nullptr));
    EXPECT_FALSE(ScanIdentifier("a", sBuffer, nullptr));
    EXPECT_FALSE(ScanItem("a", sBuffer, nullptr));
    EXPECT_FALSE(MatchPrefix("a", "a", nullptr));
    EXPECT_FALSE(MatchKeyword("a", "a", nullptr));
    EXPECT_FALSE(MatchSeparator(";", nullptr));
    ASSERT_EQ(10u, expected.Count());
    // The captured text is the asserted expression itself, so renaming the parameter in the
    // scanners breaks this comparison.
    for (const TestSupport::CapturedAssertion& captured : expected.Captured())
        EXPECT_EQ("ppEnd != NULL", captured.sExpression);
}

TEST(Text, PrintIntoCutsToTheBufferAndChains)
{
    char sBuffer[8];
    char* pEnd = PrintInto(sBuffer, "%s", "abc");
    EXPECT_EQ(sBuffer + 3, pEnd);
    // Three of the eight bytes are used, which leaves five: "1234" and the terminator. The
    // returned end points at that terminator, not to where the whole number would have ended.
    pEnd = PrintInto(RemainingAfter(sBuffer, pEnd), "%d", 12345678);
    EXPECT_STREQ("abc1234", sBuffer);
    EXPECT_EQ(sBuffer + 7, pEnd);
    // Only the terminator's byte remains, so nothing is added and the end stays put; further
    // chained calls are harmless.
    pEnd = PrintInto(RemainingAfter(sBuffer, pEnd), "%s", "more");
    EXPECT_STREQ("abc1234", sBuffer);
    EXPECT_EQ(sBuffer + 7, pEnd);
}

} // namespace
