// The value texts of booleans, integers, unsigned numbers, reals, times, angles and lengths.
#include "TAV/Design/AngleProperty.h"
#include "TAV/Design/BooleanProperty.h"
#include "TAV/Design/IntegerProperty.h"
#include "TAV/Design/LengthProperty.h"
#include "TAV/Design/RealProperty.h"
#include "TAV/Design/TimeProperty.h"
#include "TAV/Design/UnsignedProperty.h"

#include "TAV/Design/ValueTextCases.h"

#include <cfloat>

namespace {

using ValueTexts::TCase;

// Each row holds the text, whether it parses, the value and the text written back; refused rows
// carry placeholders in the last two. The whole text must match, in either case: "true " with its
// trailing space is refused, unlike "12 apples" for an integer.
TEST(BooleanProperty, Texts)
{
    const TCase<bool> cases[] = {
        {"TRUE", true, true, "true"},    {"Yes", true, true, "true"}, {"1", true, true, "true"},
        {"false", true, false, "false"}, {"NO", true, false, "false"}, {"0", true, false, "false"},
        {"true ", false, false, ""},     {"truely", false, false, ""}, {"", false, false, ""},
    };
    ValueTexts::ExpectTexts<bool>(cases, ParseBoolean, FormatBoolean);
}

// A leading zero does not make a number octal, so "010" is 10, but after a minus sign it does:
// "-010" is -8. The limits are tested one step outside as well: 2147483648 and -0x80000001, which
// is -2147483649, are both refused instead of wrapping.
TEST(IntegerProperty, Texts)
{
    const TCase<int32_t> cases[] = {
        {"0x10", true, 16, "16"},
        {"010", true, 10, "10"},
        {"-010", true, -8, "-8"},
        {"007", true, 7, "7"},
        {"12 apples", true, 12, "12"},
        {"2147483647", true, 2147483647, "2147483647"},
        {"-2147483648", true, INT32_MIN, "-2147483648"},
        {"2147483648", false, 0, ""},
        {"-0x80000001", false, 0, ""},
        {"twelve", false, 0, ""},
    };
    ValueTexts::ExpectTexts<int32_t>(cases, ParseInteger, FormatInteger);
}

// A minus sign is refused for its value and not as a character: "-0" reads as 0, while "-1" must
// not wrap to 4294967295.
TEST(UnsignedProperty, Texts)
{
    const TCase<uint32_t> cases[] = {
        {"4294967295", true, 4294967295u, "4294967295"},
        {"0xffffffff", true, 4294967295u, "4294967295"},
        {"-0", true, 0, "0"},
        {"017", true, 17, "17"},
        {"-1", false, 0, ""},
        {"4294967296", false, 0, ""},
    };
    ValueTexts::ExpectTexts<uint32_t>(cases, ParseUnsigned, FormatUnsigned);
}

// Reals are written with six significant digits, so a text need not read back to the same float:
// 123456789 is stored as 123456792 and shown as "1.23457e+08". The exponent form starts at a
// million. Numbers too large for a float are refused, and so is 1e-39, which lies below the
// smallest normal one.
TEST(RealProperty, Texts)
{
    const TCase<float> cases[] = {
        {"0", true, 0.0f, "0"},
        {"-0", true, -0.0f, "-0"},
        {"1.5", true, 1.5f, "1.5"},
        {" 0.1 s", true, 0.1f, "0.1"},
        {"1e-05", true, 1e-05f, "1e-05"},
        {"0.0001", true, 0.0001f, "0.0001"},
        {"100000", true, 100000.0f, "100000"},
        {"1000000", true, 1000000.0f, "1e+06"},
        {"123456789", true, 123456792.0f, "1.23457e+08"},
        {"-2.5E3", true, -2500.0f, "-2500"},
        {"3.4028234e38", true, FLT_MAX, "3.40282e+38"},
        {"1e39", false, 0.0f, ""},
        {"1e-39", false, 0.0f, ""},
        {"nan", false, 0.0f, ""},
        {"", false, 0.0f, ""},
    };
    ValueTexts::ExpectTexts<float>(cases, ParseReal, FormatReal);
}

TEST(TimeProperty, TextsAreRealSeconds)
{
    const TCase<float> cases[] = {
        {"2.5", true, 2.5f, "2.5"},
        {"0.016", true, 0.016f, "0.016"},
        {"1e39", false, 0.0f, ""},
    };
    ValueTexts::ExpectTexts<float>(cases, ParseTime, FormatTime);
}

// Parsing turns degrees into radians, formatting turns them back and rounds to three decimals:
// 12.3456 becomes 0.21547137 and shows as "12.346". Values are not wrapped, so 720 stays two full
// turns. Negative zero keeps its sign when parsed but shows as "0", unlike a real.
TEST(AngleProperty, Texts)
{
    const TCase<float> cases[] = {
        {"90", true, 1.5707964f, "90"},
        {"180", true, 3.1415927f, "180"},
        {"-45", true, -0.78539819f, "-45"},
        {"0", true, 0.0f, "0"},
        {"-0", true, -0.0f, "0"},
        {"12.3456", true, 0.21547137f, "12.346"},
        {"0.0004", true, 6.981317e-06f, "0"},
        {"720", true, 12.566371f, "720"},
        {"1e39", false, 0.0f, ""},
        {"right", false, 0.0f, ""},
    };
    ValueTexts::ExpectTexts<float>(cases, ParseAngle, FormatAngle);
}

// Formats radians directly, without a text as their source. 0.5 is 28.6479 degrees and shows as
// "28.648"; 1e-7 rounds away to "0".
TEST(AngleProperty, WritesRadiansAsRoundedDegrees)
{
    const struct {
        float fRadians;
        const char* pText;
    } cases[] = {
        {1.5707964f, "90"}, {3.1415927f, "180"}, {-3.1415927f, "-180"}, {0.5f, "28.648"}, {1e-7f, "0"}, {-0.0f, "0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pText);
        char sText[32];
        FormatAngle(c.fRadians, sText);
        EXPECT_STREQ(c.pText, sText);
    }
}

// The text uses the largest unit that leaves a number of at least one: 0.2 shows as "2dm" and
// 0.0004 as "400um", while zero falls to the smallest unit. A missing or unknown unit means
// metres, so "5xy" is 5, and "5km/h" reads its km and ignores the rest. Case matters, as "1Mm" is
// a million metres.
TEST(LengthProperty, Texts)
{
    const TCase<float> cases[] = {
        {"1.5m", true, 1.5f, "1.5m"},
        {"20cm", true, 0.2f, "2dm"},
        {"20 cm", true, 0.2f, "2dm"},
        {"0.2", true, 0.2f, "2dm"},
        {"3km", true, 3000.0f, "3km"},
        {"1Mm", true, 1e6f, "1Mm"},
        {"0.0004", true, 0.0004f, "400um"},
        {"0", true, 0.0f, "0um"},
        {"-2cm", true, -0.02f, "-2cm"},
        {"5xy", true, 5.0f, "5m"},
        {"5km/h", true, 5000.0f, "5km"},
        {"1e39", false, 0.0f, ""},
        {"m", false, 0.0f, ""},
    };
    ValueTexts::ExpectTexts<float>(cases, ParseLength, FormatLength);
}

} // namespace
