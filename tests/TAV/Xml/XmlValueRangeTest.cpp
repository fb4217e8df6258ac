// The range a class declares for a number property: a package's value outside it is refused with
// one line (file, line, instance, property, the range) and the member keeps its default; an empty
// value still reads as the default; the debug menu's edits meet the same range.
#include "ArchiveFixture.h"

#include "TAV/Core/ClassMacros.h"
#include "TAV/Core/Factory.h"
#include "TAV/Core/IdMap.h"
#include "TAV/Design/FieldExchange.h"
#include "TAV/Design/PropertyBlock.h"
#include "TAV/Design/PropertyDesigner.h"
#include "TAV/Design/ValueRange.h"

#include "Support/DebugOutputCapture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

// A camera-like record: a field of view, a count, a life, a pool size and a radius with ranges, a
// speed without one, and a map whose "Count" is no property of the record.
class TRangedRecord : public TInstance {
    TAV_DECLARE_CLASS(TRangedRecord);
    TAV_DECLARE_FIELDS();

public:
    float GetFOV() const { return m_fFOV; }
    void SetFOV(float fRadians) { m_fFOV = fRadians; }
    int32_t GetCount() const { return m_nCount; }
    void SetCount(int32_t nCount) { m_nCount = nCount; }
    float GetLife() const { return m_fLife; }
    int32_t GetPoolSize() const { return m_nPoolSize; }
    float GetSpeed() const { return m_fSpeed; }
    float GetRadius() const { return m_fRadius; }

    float m_fFOV = 0.7853982f; // 45 degrees
    int32_t m_nCount = 3;
    float m_fLife = 5.0f;
    int32_t m_nPoolSize = 100;
    float m_fSpeed = 1.0f;
    float m_fRadius = 1.0f;
    int32_t m_nInnerCount = 3;
};

TAV_IMPLEMENT_CLASS(TRangedRecord, TInstance, FACTORY_PRIORITY_DATA, 1);
TAV_IMPLEMENT_FIELDS(TRangedRecord, TInstance);

TAV_PROPERTIES(TRangedRecord) {
    TAV_RANGED_PROPERTY(ANGLE, "FOV", AboveBelow(0, DegreesAsRadians(180)), GetFOV, SetFOV);
    TAV_RANGED_PROPERTY(INTEGER, "Count", AtLeast(1), GetCount, SetCount);
    TAV_RANGED_PROPERTY(TIME, "Life", Above(0), GetLife);
    TAV_RANGED_PROPERTY(INTEGER, "PoolSize", FromTo(1, 262144), GetPoolSize);
    TAV_PROPERTY(REAL, "Speed", GetSpeed);
    TAV_RANGED_PROPERTY(LENGTH, "Radius", Above(0), GetRadius);
}

template <class TArchive>
void TRangedRecord::ExchangeProperties(TArchive* pArchive)
{
    ExchangeNamedValue(pArchive, "FOV", AsAngle(m_fFOV));
    ExchangeNamedValue(pArchive, "Count", m_nCount);
    ExchangeNamedValue(pArchive, "Life", m_fLife);
    ExchangeNamedValue(pArchive, "PoolSize", m_nPoolSize);
    ExchangeNamedValue(pArchive, "Speed", m_fSpeed);
    ExchangeNamedValue(pArchive, "Radius", AsLength(m_fRadius));
    if constexpr (std::is_same_v<TArchive, IArchiveReader>) {
        if (pArchive->BeginMap("Inner")) {
            ExchangeNamedValue(pArchive, "Count", m_nInnerCount);
            pArchive->EndMap();
        }
    }
}

namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

class XmlValueRange : public ArchiveTest {
protected:
    // Loads one record named R with the property lines; answers what the load reported.
    std::vector<std::string> LoadRecord(const std::string& sProperties)
    {
        return Load("<tavPackage ContextMask='1'>\n<tavIdName Name='R' Value='$00000101'/>\n<TRangedRecord ID='R'>\n" +
                    sProperties + "\n</TRangedRecord>\n</tavPackage>\n");
    }

    static TRangedRecord* Loaded()
    {
        auto* pRecord = static_cast<TRangedRecord*>(GetIdMap().GetInstance(0x101));
        EXPECT_NE(pRecord, nullptr);
        return pRecord;
    }

    // The record's value of the property as its type writes it.
    static std::string Text(const char* pProperty)
    {
        char sText[64] = "";
        FindMember(&TRangedRecord::GetFactory()->GetMemberList(), pProperty)->ToText(Loaded(), sText);
        return sText;
    }
};

TEST_F(XmlValueRange, AValueOutsideTheRangeIsRefusedInOneLineAndTheDefaultKept)
{
    struct Case {
        const char* pLine;
        const char* pProperty;
        const char* pReport; // empty: taken without a word
        const char* pHeld;
    };
    const Case aCases[] = {
        {"<FOV>720</FOV>", "FOV", "(4): R: FOV: 720 is out of range: it must be above 0 and below 180; it stays 45", "45"},
        {"<FOV>-60</FOV>", "FOV", "(4): R: FOV: -60 is out of range: it must be above 0 and below 180; it stays 45", "45"},
        {"<FOV>180</FOV>", "FOV", "(4): R: FOV: 180 is out of range: it must be above 0 and below 180; it stays 45", "45"},
        {"<FOV> 90 </FOV>", "FOV", "", "90"},
        {"<Count>-4</Count>", "Count", "(4): R: Count: -4 is out of range: it must be at least 1; it stays 3", "3"},
        {"<Count>0</Count>", "Count", "(4): R: Count: 0 is out of range: it must be at least 1; it stays 3", "3"},
        {"<Count>1</Count>", "Count", "", "1"},
        {"<Life>0</Life>", "Life", "(4): R: Life: 0 is out of range: it must be above 0; it stays 5", "5"},
        {"<Life>0.01</Life>", "Life", "", "0.01"},
        {"<PoolSize>0</PoolSize>", "PoolSize", "(4): R: PoolSize: 0 is out of range: it must be from 1 to 262144; it stays 100",
         "100"},
        {"<PoolSize>-1</PoolSize>", "PoolSize",
         "(4): R: PoolSize: -1 is out of range: it must be from 1 to 262144; it stays 100", "100"},
        {"<PoolSize>262144</PoolSize>", "PoolSize", "", "262144"},
        {"<Speed>-1</Speed>", "Speed", "", "-1"},
        {"<Radius>-2m</Radius>", "Radius", "(4): R: Radius: -2m is out of range: it must be above 0; it stays 1m", "1m"},
        {"<Radius>24m</Radius>", "Radius", "", "24m"},
        // An empty value is the default, as saved packages hold it.
        {"<FOV></FOV>", "FOV", "", "45"},
        {"<FOV/>", "FOV", "", "45"},
        {"<Count></Count>", "Count", "", "3"},
    };
    for (const Case& c : aCases) {
        SCOPED_TRACE(c.pLine);
        const std::vector<std::string> reports = LoadRecord(c.pLine);
        if (*c.pReport == '\0')
            EXPECT_THAT(reports, IsEmpty());
        else
            EXPECT_THAT(reports, ElementsAre(c.pReport));
        EXPECT_EQ(Text(c.pProperty), c.pHeld);
        DestroyInstances(ALL_CONTEXTS);
    }
}

// A value inside one of the instance's maps is no property of its class, whatever its name.
TEST_F(XmlValueRange, AValueInsideAMapIsNotTheClasssProperty)
{
    EXPECT_THAT(LoadRecord("<Inner><Count>-4</Count></Inner>"), IsEmpty());
    EXPECT_EQ(Loaded()->m_nInnerCount, -4);
    EXPECT_EQ(Loaded()->m_nCount, 3);
}

// The debug menu types values through the declaration: a value outside the range is refused with
// one line, the value kept.
TEST_F(XmlValueRange, TheDebugMenuMeetsTheSameRange)
{
    ASSERT_THAT(LoadRecord("<Count>1</Count>"), IsEmpty());
    TRangedRecord* pRecord = Loaded();
    IPropertyDesigner* pFOV = FindMember(&TRangedRecord::GetFactory()->GetMemberList(), "FOV")->GetDesigner();

    TestSupport::DebugOutputCapture output;
    pFOV->ParseComponent(pRecord, 0, "720");
    EXPECT_EQ(Text("FOV"), "45");
    pFOV->ParseComponent(pRecord, 0, "90");
    EXPECT_EQ(Text("FOV"), "90");
    EXPECT_EQ(output.Text(), "R: FOV: 720 is out of range: it must be above 0 and below 180; it stays 45\n");
}

// Its steps never leave the range, without a word: held down, a value stops at a bound the range
// holds, else at the last step inside an open bound; whole steps add up exactly, and what a step
// leaves is saved as a text that loads again without a line.
TEST_F(XmlValueRange, TheDebugMenusStepsStopInsideTheRangeAndLoadAgain)
{
    struct Case {
        const char* pProperty;
        const char* pStart;
        int nDelta; // one press
        int nPresses;
        const char* pEnd;
    };
    const Case aCases[] = {
        {"FOV", "90", -1, 200, "1"},     // above 0: the last whole degree
        {"FOV", "90", 1, 200, "179.995"}, // below 180: an angle's own limit, 3.1415 radians
        {"FOV", "90", 1, 65, "155"},     // no drift
        {"FOV", "5", -10, 1, "1"},       // a page step goes as far as it can
        {"FOV", "0.5", -1, 3, "0.5"},    // no step of a degree stays above 0
        {"FOV", "178.5", 10, 1, "179.995"},
        {"FOV", "179.995", -1, 1, "179"},
        {"Count", "3", -1, 5, "1"},      // at least 1: the bound itself
        {"Count", "12", -10, 2, "1"},
        {"Count", "2147483646", 10, 1, "2147483647"},
    };
    for (const Case& c : aCases) {
        SCOPED_TRACE(std::string(c.pProperty) + " from " + c.pStart);
        const std::string sStart = std::string("<") + c.pProperty + ">" + c.pStart + "</" + c.pProperty + ">";
        ASSERT_THAT(LoadRecord(sStart), IsEmpty());
        IPropertyDesigner* pDesigner = FindMember(&TRangedRecord::GetFactory()->GetMemberList(), c.pProperty)->GetDesigner();
        TestSupport::DebugOutputCapture output;
        for (int i = 0; i < c.nPresses; ++i)
            pDesigner->StepComponent(Loaded(), c.nDelta, 0);
        EXPECT_EQ(Text(c.pProperty), c.pEnd);
        EXPECT_EQ(output.Text(), "");

        const std::string sSaved = Text(c.pProperty);
        EXPECT_THAT(LoadRecord(std::string("<") + c.pProperty + ">" + sSaved + "</" + c.pProperty + ">"), IsEmpty());
        EXPECT_EQ(Text(c.pProperty), sSaved);
    }

    // A value its class left outside the range has no bound above to stop at: it stays.
    Loaded()->m_nCount = -4;
    FindMember(&TRangedRecord::GetFactory()->GetMemberList(), "Count")->GetDesigner()->StepComponent(Loaded(), 1, 0);
    EXPECT_EQ(Loaded()->m_nCount, -4);
}

// A bound is written as the property's type writes it; an integer type that cannot hold a value
// (an open bound is infinite) writes it as a real instead of converting it.
TEST(ValueRange, ABoundIsWrittenAsTheTypeWritesAValueItHolds)
{
    struct Case {
        TValueRange range;
        EPropertyType eType;
        const char* pDescribed;
    };
    const Case aRanges[] = {
        {AtLeast(1), PROPERTY_INTEGER, "at least 1"},
        {Above(0), PROPERTY_UNSIGNED, "above 0"},
        {FromTo(1, 262144), PROPERTY_UNSIGNED, "from 1 to 262144"},
        {AboveUpTo(-2, 4294967295.0), PROPERTY_INTEGER, "above -2 and at most 4.29497e+09"},
    };
    for (const Case& c : aRanges) {
        char sText[160];
        c.range.Describe(c.eType, sText);
        EXPECT_STREQ(sText, c.pDescribed);
    }

    struct Number {
        EPropertyType eType;
        double fValue;
        const char* pText;
    };
    const Number aNumbers[] = {
        {PROPERTY_INTEGER, std::numeric_limits<double>::infinity(), "inf"},
        {PROPERTY_INTEGER, -3e9, "-3e+09"},
        {PROPERTY_INTEGER, -2147483648.0, "-2147483648"},
        {PROPERTY_UNSIGNED, std::numeric_limits<double>::infinity(), "inf"},
        {PROPERTY_UNSIGNED, -1, "-1"},
        {PROPERTY_UNSIGNED, 4294967295.0, "4294967295"},
    };
    for (const Number& n : aNumbers) {
        char sText[64];
        FormatNumber(n.eType, n.fValue, sText);
        EXPECT_STREQ(sText, n.pText) << n.fValue;
    }
}

} // namespace
