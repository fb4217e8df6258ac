/*
 * Checks that lengths, speeds and masses are written with a unit that suits their size and read
 * back from such text. Tables drive one test each for formatting and parsing through function
 * pointers, and further tests cover short buffers, the float forms, the round trip and missing
 * text. Lengths are in metres, speeds in kilometres per hour and masses in kilograms.
 */
#include "TAV/Core/Metric.h"

#include "Support/AssertionCapture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using TFormatter = char* (*)(double, std::span<char>, const char*);
using TParser = bool (*)(const char*, double&, const char**);

struct TFormatCase {
    TFormatter pFormat;
    double fValue;
    const char* pText;
};

std::string Format(TFormatter pFormat, double fValue)
{
    char sBuffer[64];
    // The format takes the number first and the unit symbol second; the function returns the
    // address of the terminator.
    char* pEnd = pFormat(fValue, std::span<char>(sBuffer), "%g%s");
    EXPECT_EQ('\0', *pEnd);
    return sBuffer;
}

TEST(Metric, FormatPicksTheUnitBySize)
{
    // The unit is the largest one that the value reaches: 0.25 is 2.5dm and 1500 is 1.5km. Speeds
    // use neither dm nor cm, so 0.0005km/h, half a metre an hour, is 500mm/h. Zero takes the
    // smallest unit and keeps its sign, and values past the largest unit stay in it, as 2e6 kg
    // gives 2000ton.
    const TFormatCase cases[] = {
        {FormatMetricLength, 1.5, "1.5m"},
        {FormatMetricLength, 0.25, "2.5dm"},
        {FormatMetricLength, 0.05, "5cm"},
        {FormatMetricLength, 0.003, "3mm"},
        {FormatMetricLength, 0.0004, "400um"},
        {FormatMetricLength, 150.0, "150m"},
        {FormatMetricLength, 1500.0, "1.5km"},
        {FormatMetricLength, 2000000.0, "2Mm"},
        {FormatMetricLength, 0.0, "0um"},
        {FormatMetricLength, -0.0, "-0um"},
        {FormatMetricLength, 4e-7, "0.4um"},
        {FormatMetricLength, -4e-7, "-0.4um"},
        {FormatMetricLength, -0.02, "-2cm"},
        {FormatMetricLength, -1500.0, "-1.5km"},
        {FormatMetricLength, 0.001, "1mm"},
        {FormatMetricLength, 0.0099999999, "1cm"},    // rounded to the micrometre, it is 1cm
        {FormatMetricLength, 999.9999999, "1km"},
        {FormatMetricLength, 1e10, "10000Mm"},       // beyond the largest unit
        {FormatMetricLength, 1e20, "1e+14Mm"},
        {FormatMetricLength, 1e-9, "0.001um"},       // below the finest step
        {FormatMetricSpeed, 50.0, "50km/h"},
        {FormatMetricSpeed, 0.5, "500m/h"},
        {FormatMetricSpeed, 0.0005, "500mm/h"},
        {FormatMetricSpeed, 2e-8, "20um/h"},
        {FormatMetricSpeed, 0.0, "0um/h"},
        {FormatMetricSpeed, 1000.0, "1Mm/h"},
        {FormatMetricSpeed, 5e6, "5000Mm/h"},
        {FormatMetricMass, 75.0, "75kg"},
        {FormatMetricMass, 0.5, "500g"},
        {FormatMetricMass, 0.0002, "200mg"},
        {FormatMetricMass, 1500.0, "1.5ton"},
        {FormatMetricMass, 2e6, "2000ton"},
        {FormatMetricMass, 0.0, "0mg"},
    };
    for (const TFormatCase& c : cases) {
        SCOPED_TRACE(c.pText);
        EXPECT_EQ(c.pText, Format(c.pFormat, c.fValue));
    }
}

TEST(Metric, FormatTakesTheCallersFormatAndAnswersTheEnd)
{
    char sBuffer[32];
    char* pEnd = FormatMetricLength(1.5f, sBuffer, "[%.2f %s]");
    EXPECT_STREQ("[1.50 m]", sBuffer);
    // "[1.50 m]" has eight characters, so the terminator is at index 8.
    EXPECT_EQ(sBuffer + 8, pEnd);
    // Four bytes hold only "1.5" of "1.5km" and the terminator. The end returned is that of the
    // cut text, index 3, not where the whole text would have ended.
    char sSmall[4];
    pEnd = FormatMetricLength(1500.0, sSmall, "%g%s");
    EXPECT_STREQ("1.5", sSmall);
    EXPECT_EQ(sSmall + 3, pEnd);
}

struct TParseCase {
    // The double reference in this type picks the double overload; the float one has its own test
    // below.
    TParser pParse;
    const char* pText;
    bool bRead;
    double fValue;
    // The text left after the number and its unit, or nullptr where parsing fails and no end is
    // given.
    const char* pRest;
};

TEST(Metric, ParseReadsANumberAndAUnitSymbol)
{
    // Blanks after the number are skipped, but those after a unit are left: "2.5dm 3m" leaves "
    // 3m". An unknown symbol is left unread and the number stays unscaled, which is also what
    // happens to the speed symbols and to "ton".
    const TParseCase cases[] = {
        {ParseMetricLength, "20cm", true, 0.2, ""},
        {ParseMetricLength, "20 cm", true, 0.2, ""},
        {ParseMetricLength, "0.2", true, 0.2, ""},
        {ParseMetricLength, " 0.2  ", true, 0.2, ""},
        {ParseMetricLength, "3km", true, 3000.0, ""},
        {ParseMetricLength, "1Mm", true, 1000000.0, ""},
        {ParseMetricLength, "1mm", true, 0.001, ""},
        {ParseMetricLength, "400um", true, 0.0004, ""},
        {ParseMetricLength, "2.5dm 3m", true, 0.25, " 3m"},
        {ParseMetricLength, "1e+14Mm", true, 1e20, ""},
        {ParseMetricLength, "-2cm", true, -0.02, ""},
        {ParseMetricLength, "5xy", true, 5.0, "xy"},
        {ParseMetricLength, "5 xy", true, 5.0, "xy"},
        {ParseMetricLength, "5M", true, 5.0, "M"},    // symbols are case-sensitive
        {ParseMetricLength, "5mmm", true, 0.005, "m"}, // at most two letters
        {ParseMetricLength, "1m;2m", true, 1.0, ";2m"},
        {ParseMetricLength, "", false, 0.0, nullptr},
        {ParseMetricLength, "cm", false, 0.0, nullptr},
        {ParseMetricLength, "1e999m", false, 0.0, nullptr},
        {ParseMetricLength, "1e307Mm", false, 0.0, nullptr}, // overflows once scaled
        {ParseMetricLength, "nan", false, 0.0, nullptr},
        {ParseMetricSpeed, "5km/h", true, 5.0, "km/h"},
        {ParseMetricSpeed, "5m/h", true, 5.0, "m/h"},
        {ParseMetricSpeed, "5", true, 5.0, ""},
        {ParseMetricMass, "5kg", true, 5.0, ""},
        {ParseMetricMass, "3g", true, 0.003, ""},
        {ParseMetricMass, "2mg", true, 0.000002, ""},
        {ParseMetricMass, "2ton", true, 2.0, "ton"},
    };
    for (const TParseCase& c : cases) {
        SCOPED_TRACE(c.pText);
        // The start value 42 matches no case, so the zero expected after a failure must have been
        // written by the parser.
        double fValue = 42.0;
        const char* pEnd = nullptr;
        EXPECT_EQ(c.bRead, c.pParse(c.pText, fValue, &pEnd));
        EXPECT_DOUBLE_EQ(c.fValue, fValue);
        if (c.pRest == nullptr) {
            EXPECT_EQ(nullptr, pEnd);
        } else {
            EXPECT_STREQ(c.pRest, pEnd);
        }
    }
}

TEST(Metric, ParseWithoutAnEnd)
{
    double fValue = 0.0;
    // The end pointer is optional.
    EXPECT_TRUE(ParseMetricLength("3km", fValue, nullptr));
    EXPECT_EQ(3000.0, fValue);
}

TEST(Metric, FloatFormsRefuseValuesBeyondAFloat)
{
    float fValue = 1.0f;
    const char* pEnd = nullptr;
    EXPECT_TRUE(ParseMetricLength("20cm", fValue, &pEnd));
    EXPECT_EQ(0.2f, fValue);
    EXPECT_STREQ("", pEnd);

    // The first two exceed the largest float, about 3.4e38, the second only once scaled to 4e39.
    // 1e-39 lies below the smallest normal float, and "x" holds no number. Each must turn the
    // preset 1 into 0.
    for (const char* pText : {"1e39", "4e33Mm", "1e-39", "x"}) {
        SCOPED_TRACE(pText);
        fValue = 1.0f;
        pEnd = nullptr;
        EXPECT_FALSE(ParseMetricLength(pText, fValue, &pEnd));
        EXPECT_EQ(0.0f, fValue);
        EXPECT_EQ(nullptr, pEnd);
    }
    EXPECT_TRUE(ParseMetricMass("500g", fValue, &pEnd));
    EXPECT_EQ(0.5f, fValue);
    EXPECT_TRUE(ParseMetricSpeed("2.5", fValue, &pEnd));
    EXPECT_EQ(2.5f, fValue);
}

TEST(Metric, WrittenLengthsReadBack)
{
    // "%g" keeps six significant digits, and no value here needs more, so each comes back as the
    // same float: 123.456 is written as "123.456m".
    for (const float fValue : {1.5f, 0.25f, 0.05f, 0.003f, 0.0004f, 150.0f, 1500.0f, 2e6f, -0.02f, 0.0f, 123.456f, 1e-6f, 3e10f}) {
        char sBuffer[32];
        FormatMetricLength(fValue, sBuffer, "%g%s");
        SCOPED_TRACE(sBuffer);
        // The start of -1 shows that the zero case is really written.
        float fRead = -1.0f;
        const char* pEnd = nullptr;
        ASSERT_TRUE(ParseMetricLength(sBuffer, fRead, &pEnd));
        EXPECT_EQ(fValue, fRead);
        EXPECT_STREQ("", pEnd);
    }
}

TEST(Metric, ParseAssertsOnAMissingText)
{
    // Takes the two assertions that follow, one from the double form and one from the float form.
    TestSupport::ExpectAssertions expected;
    double fValue = 1.0;
    float fFloat = 1.0f;
    EXPECT_FALSE(ParseMetricLength(nullptr, fValue, nullptr));
    EXPECT_FALSE(ParseMetricMass(nullptr, fFloat, nullptr));
    ASSERT_EQ(2u, expected.Count());
    EXPECT_EQ("pString != NULL", expected.Captured()[0].sExpression);
}

} // namespace
