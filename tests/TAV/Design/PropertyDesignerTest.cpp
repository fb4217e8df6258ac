// Editing declared properties component by component: steps, ranges and component texts.
#include "TAV/Design/PropertyDesigner.h"

#include "PropertyFixture.h"

#include "Support/AssertionCapture.h"

#include <cfloat>
#include <cmath>

namespace {

using TestSupport::ExpectAssertions;

class PropertyDesignerTest : public PropertyTest {
protected:
    static IPropertyDesigner* Designer(const char* pName) { return Member(pName)->GetDesigner(); }

    std::string Component(const char* pName, int nComponent)
    {
        char sText[256] = "untouched";
        Designer(pName)->FormatComponent(m_pValues, nComponent, sText);
        return sText;
    }
};

struct TStepCase {
    const char* pName;
    const char* pStart; // set as text first
    int nDelta;
    int nComponent;
    const char* pResult;
};

// Whole numbers step by 1 within their width, reals by 0.1, angles by a degree (a value between
// two whole steps first to the nearer one in the step's direction), colour components within
// 0 .. 1, enumerations from entry to entry.
const TStepCase s_aSteps[] = {
    {"Enabled", "false", -1, 0, "false"},
    {"Enabled", "false", 1, 0, "true"},
    {"Enabled", "true", 7, 0, "true"},
    {"Enabled", "true", -2, 0, "false"},
    {"Integer", "2147483647", 1, 0, "2147483647"},
    {"Integer", "-2147483648", -1, 0, "-2147483648"},
    {"Integer", "-2147483648", 2147483647, 0, "-1"},
    {"Integer", "5", -3, 0, "2"},
    {"Unsigned", "0", -1, 0, "0"},
    {"Unsigned", "4294967295", 1, 0, "4294967295"},
    {"Unsigned", "4294967295", -2147483647 - 1, 0, "2147483647"},
    {"OtherId", "$00000001", -5, 0, "$00000000"},
    {"OtherId", "$FFFFFFFE", 3, 0, "$FFFFFFFF"},
    {"Real", "1", 1, 0, "1.1"},
    {"Duration", "0", -5, 0, "-0.5"},
    {"Range", "1", 1, 0, "1.1m"},
    // An angle steps by whole degrees of its text, within -3.1415 .. 3.1415 radians.
    {"Heading", "0", 30, 0, "30"},
    {"Heading", "90.25", -1, 0, "90"},
    {"Heading", "90.25", 2, 0, "92"},
    {"Real", "0.35", 1, 0, "0.4"},
    {"Real", "0.35", -1, 0, "0.3"},
    // Where the text shows no tenths a step is a unit of its last digit.
    {"Real", "200000", 1, 0, "200001"},
    {"Real", "-200000", -1, 0, "-200001"},
    {"Real", "200000", -3, 0, "199997"},
    {"Real", "100000", -1, 0, "99999.9"},
    {"Real", "1.23457e+06", 1, 0, "1.23458e+06"},
    {"Real", "3e+38", 1, 0, "3.00001e+38"},
    {"Heading", "170", 20, 0, "179.995"},
    {"Heading", "-170", -20, 0, "-179.995"},
    {"Direction", "1 2 3", 2, 1, "1  2.2  3"},
    {"Direction", "1 2 3", -10, 2, "1  2  2"},
    {"Offset", "1m 1m 1m", 10, 0, "2m 1m 1m"},
    {"Tint", "50% 50% 50% 50%", 10, 3, "50% 50% 50% 100%"},
    {"Tint", "50% 50% 50% 50%", -10, 0, "0% 50% 50% 50%"},
    {"Tint", "50% 50% 50% 50%", 1, 2, "50% 50% 60% 50%"},
    {"Mode", "Idle", 1, 0, "Run"},
    {"Mode", "Run", 5, 0, "Stop"},
    {"Mode", "Stop", -5, 0, "Idle"},
    {"Label", "tag", 3, 0, "tag"},
};

TEST_F(PropertyDesignerTest, StepsChangeOneComponentWithinItsRange)
{
    for (const TStepCase& c : s_aSteps) {
        SCOPED_TRACE(std::string(c.pName) + " " + c.pStart + " by " + std::to_string(c.nDelta));
        ASSERT_TRUE(FromText(c.pName, c.pStart));
        Designer(c.pName)->StepComponent(m_pValues, c.nDelta, c.nComponent);
        EXPECT_EQ(c.pResult, Text(c.pName));
    }
}

// Steps start from the value as its text shows it, so that many add up to what they should
// instead of drifting in the last digits.
TEST_F(PropertyDesignerTest, ManyStepsAddUpExactly)
{
    struct Case {
        const char* pName;
        const char* pStart;
        int nDelta;
        int nPresses;
        int nComponent;
        const char* pResult;
    };
    const Case aCases[] = {
        {"Heading", "90", 1, 65, 0, "155"},
        {"Heading", "90", -1, 179, 0, "-89"},
        {"Real", "0", 1, 1000, 0, "100"},
        {"Real", "0.3", -1, 7, 0, "-0.4"},
        {"Real", "199990", 1, 20, 0, "200010"},
        {"Duration", "1.25", 10, 30, 0, "31.2"},
        {"Direction", "0 0 0", 1, 333, 2, "0  0  33.3"},
    };
    for (const Case& c : aCases) {
        SCOPED_TRACE(std::string(c.pName) + " " + c.pStart + " by " + std::to_string(c.nDelta));
        ASSERT_TRUE(FromText(c.pName, c.pStart));
        for (int i = 0; i < c.nPresses; ++i)
            Designer(c.pName)->StepComponent(m_pValues, c.nDelta, c.nComponent);
        EXPECT_EQ(c.pResult, Text(c.pName));
    }
}

TEST_F(PropertyDesignerTest, RealsStayWithinTheFloatRange)
{
    m_pValues->m_fReal = INFINITY;
    Designer("Real")->StepComponent(m_pValues, 1, 0);
    EXPECT_EQ(FLT_MAX, m_pValues->m_fReal);
    m_pValues->m_vDirection = {-INFINITY, 0.0f, 0.0f};
    Designer("Direction")->StepComponent(m_pValues, -1, 0);
    EXPECT_EQ(-FLT_MAX, m_pValues->m_vDirection.x);
}

TEST_F(PropertyDesignerTest, AnEnumerationStepsFromAValueOutsideItsTableAsIfAfterTheLastEntry)
{
    m_pValues->m_eMode = static_cast<ETestMode>(3);
    Designer("Mode")->StepComponent(m_pValues, -1, 0);
    EXPECT_EQ(ETestMode::STOP, m_pValues->m_eMode);

    m_pValues->m_eMode = static_cast<ETestMode>(3);
    Designer("Mode")->StepComponent(m_pValues, 1, 0);
    EXPECT_EQ(ETestMode::STOP, m_pValues->m_eMode);

    // Without entries there is nothing to step to.
    m_pValues->m_nEmpty = 4;
    Designer("Empty")->StepComponent(m_pValues, 1, 0);
    Designer("Empty")->StepComponent(m_pValues, -1, 0);
    EXPECT_EQ(4, m_pValues->m_nEmpty);
}

TEST_F(PropertyDesignerTest, ComponentsAreCountedFormattedAndParsedOneByOne)
{
    EXPECT_EQ(1, Designer("Integer")->GetComponentCount());
    EXPECT_EQ(1, Designer("Label")->GetComponentCount());
    EXPECT_EQ(3, Designer("Direction")->GetComponentCount());
    EXPECT_EQ(3, Designer("Offset")->GetComponentCount());
    EXPECT_EQ(4, Designer("Tint")->GetComponentCount());

    ASSERT_TRUE(FromText("Offset", "1m 2cm 3m"));
    ASSERT_TRUE(FromText("Tint", "50% 25% 0% 100%"));
    ASSERT_TRUE(FromText("Integer", "42"));
    // A position's and a colour's component show as plain reals, not lengths or percentages.
    EXPECT_EQ("0.02", Component("Offset", 1));
    EXPECT_EQ("0.25", Component("Tint", 1));
    EXPECT_EQ("42", Component("Integer", 0));

    Designer("Tint")->ParseComponent(m_pValues, 1, "2");
    EXPECT_EQ("50% 100% 0% 100%", Text("Tint"));
    Designer("Tint")->ParseComponent(m_pValues, 2, "-1");
    EXPECT_EQ("50% 100% 0% 100%", Text("Tint"));
    Designer("Offset")->ParseComponent(m_pValues, 2, "0.5");
    EXPECT_EQ("1m 2cm 5dm", Text("Offset"));
    // A component that does not read keeps its value.
    Designer("Offset")->ParseComponent(m_pValues, 0, "left");
    EXPECT_EQ("1m 2cm 5dm", Text("Offset"));
    Designer("Integer")->ParseComponent(m_pValues, 0, "0x20");
    EXPECT_EQ(32, m_pValues->m_nInteger);
}

TEST_F(PropertyDesignerTest, ReadOnlyPropertiesAndStringsAreNotEdited)
{
    EXPECT_TRUE(Designer("Serial")->IsReadOnly());
    EXPECT_FALSE(Designer("Integer")->IsReadOnly());
    // A string shows its text but is never edited through its designer, though its setter works.
    EXPECT_TRUE(Designer("Label")->IsReadOnly());
    EXPECT_FALSE(Member("Label")->IsReadOnly());

    Designer("Serial")->StepComponent(m_pValues, 1, 0);
    Designer("Serial")->ParseComponent(m_pValues, 0, "3");
    EXPECT_EQ("7", Text("Serial"));

    m_pValues->m_sLabel.Assign("tag");
    Designer("Label")->ParseComponent(m_pValues, 0, "other");
    EXPECT_EQ("tag", Component("Label", 0));
    EXPECT_STREQ("tag", m_pValues->m_sLabel);
}

TEST_F(PropertyDesignerTest, AComponentBeyondTheValueAssertsAndChangesNothing)
{
    ASSERT_TRUE(FromText("Direction", "1 2 3"));
    ExpectAssertions expected;
    Designer("Direction")->StepComponent(m_pValues, 1, 3);
    Designer("Direction")->ParseComponent(m_pValues, -1, "9");
    EXPECT_EQ("", Component("Direction", 5));
    Designer("Tint")->StepComponent(m_pValues, 1, 4);
    EXPECT_EQ(4u, expected.Count());
    EXPECT_TRUE(expected.Saw("nComponent >= 0 && nComponent < 3"));
    EXPECT_TRUE(expected.Saw("nComponent >= 0 && nComponent < 4"));
    EXPECT_EQ("1  2  3", Text("Direction"));
}

} // namespace
