// The value texts of vectors, positions and colours.
#include "TAV/Design/ColorProperty.h"
#include "TAV/Design/PositionProperty.h"
#include "TAV/Design/VectorProperty.h"

#include "TAV/Design/ValueTextCases.h"

namespace {

using ValueTexts::TCase;

// Runs tables of texts through the parse and format functions of vectors, positions and colours. A
// case gives the input, whether it can be read, the components expected and the text they are
// written back as, which may differ from the input. Two further tests cover the output arguments:
// what a failed read leaves behind and where the end pointer stops.
TEST(VectorProperty, Texts)
{
    const TCase<RwV3d> cases[] = {
        {"1 2 3", true, {1.0f, 2.0f, 3.0f}, "1  2  3"},
        {"1 2 3 4", true, {1.0f, 2.0f, 3.0f}, "1  2  3"},
        {" -0\t1e-05\n1.5", true, {-0.0f, 1e-05f, 1.5f}, "-0  1e-05  1.5"},
        {"0.1 1000000 -2.5", true, {0.1f, 1e6f, -2.5f}, "0.1  1e+06  -2.5"},
        {"1 2", false, {}, ""},
        {"1 2 1e39", false, {}, ""},
        {"1, 2, 3", false, {}, ""},
    };
    ValueTexts::ExpectTexts<RwV3d>(cases, ParseVector, FormatVector);
}

TEST(VectorProperty, AFailedReadLeavesTheComponentsThatRead)
{
    // The sevens make each write visible: 1 and 2 arrive, the third component becomes 0, and the
    // end pointer stays null.
    RwV3d vValue = {7.0f, 7.0f, 7.0f};
    const char* pEnd = nullptr;
    EXPECT_FALSE(ParseVector("1 2", vValue, &pEnd));
    EXPECT_TRUE(ValueTexts::Same(RwV3d{1.0f, 2.0f, 0.0f}, vValue));
    EXPECT_EQ(nullptr, pEnd);
}

TEST(PositionProperty, Texts)
{
    // A number without a unit counts as metres, and writing picks the unit by size: 0.5 becomes
    // 5dm and 1500 becomes 1.5km.
    const TCase<RwV3d> cases[] = {
        {"1m 2m 3m", true, {1.0f, 2.0f, 3.0f}, "1m 2m 3m"},
        {"1 2 3", true, {1.0f, 2.0f, 3.0f}, "1m 2m 3m"},
        {"0.5 20cm 3km", true, {0.5f, 0.2f, 3000.0f}, "5dm 2dm 3km"},
        {"-0.02 0 1500", true, {-0.02f, 0.0f, 1500.0f}, "-2cm 0um 1.5km"},
        {"1 m 2 m 3 m rest", true, {1.0f, 2.0f, 3.0f}, "1m 2m 3m"},
        {"1m 2m", false, {}, ""},
        {"1m 2m 1e39", false, {}, ""},
    };
    ValueTexts::ExpectTexts<RwV3d>(cases, ParsePosition, FormatPosition);
}

TEST(ColorProperty, Texts)
{
    // Percentages are divided by 100 and not clamped, so 200% reads as 2.0. The percent sign is
    // optional, and a missing fourth component gives alpha 1.
    const TCase<RwRGBAReal> cases[] = {
        {"50% 25% 0%", true, {0.5f, 0.25f, 0.0f, 1.0f}, "50% 25% 0% 100%"},
        {"50 25 0 50", true, {0.5f, 0.25f, 0.0f, 0.5f}, "50% 25% 0% 50%"},
        {"30% 60% 90% 10%", true, {0.3f, 0.6f, 0.9f, 0.1f}, "30% 60% 90% 10%"},
        {"100%%50 %0", true, {1.0f, 0.5f, 0.0f, 1.0f}, "100% 50% 0% 100%"},
        {"12.5% 0% 0% 0%", true, {0.125f, 0.0f, 0.0f, 0.0f}, "12.5% 0% 0% 0%"},
        {"200% -50% 0%", true, {2.0f, -0.5f, 0.0f, 1.0f}, "200% -50% 0% 100%"},
        {"50 25", false, {}, ""},
        {"50% 25% x", false, {}, ""},
        {"", false, {}, ""},
    };
    ValueTexts::ExpectTexts<RwRGBAReal>(cases, ParseColor, FormatColor);
}

TEST(ColorProperty, TheEndFollowsTheLastComponentRead)
{
    RwRGBAReal color = {};
    const char* pEnd = nullptr;
    // The blank after the last component is skipped too, so the end points at the "r".
    ASSERT_TRUE(ParseColor("10% 20% 30% 40% rest", color, &pEnd));
    EXPECT_STREQ("rest", pEnd);
    ASSERT_TRUE(ParseColor("10 20 30 rest", color, &pEnd));
    EXPECT_STREQ("rest", pEnd);
    EXPECT_EQ(1.0f, color.alpha);
}

} // namespace
