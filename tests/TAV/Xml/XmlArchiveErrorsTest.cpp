// Every error that a package can cause, one small file each, with the line it is reported at and
// what the reader does after it.
#include "ArchiveFixture.h"

#include "TAV/Core/DescribeInstance.h"
#include "TAV/Core/IdMap.h"
#include "TAV/Design/NamedValue.h"

#include "Support/DebugOutputCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace {

struct ErrorCase {
    const char* pName;
    ELoadMode eMode;
    const char* pText;
    // "(<line>): <message>"; a "*" at the end compares only what stands before it, for
    // messages that describe an instance by its address.
    std::vector<std::string> Reports;
    // The labels of the records alive afterwards, in factory order.
    std::vector<std::string> Records;
};

void ExpectReports(const std::vector<std::string>& reports, const std::vector<std::string>& expected)
{
    ASSERT_EQ(reports.size(), expected.size()) << testing::PrintToString(reports);
    for (size_t i = 0; i < expected.size(); ++i) {
        if (expected[i].ends_with('*'))
            EXPECT_TRUE(reports[i].starts_with(expected[i].substr(0, expected[i].size() - 1))) << reports[i];
        else
            EXPECT_EQ(reports[i], expected[i]);
    }
}

const ErrorCase s_aErrorCases[] = {
    {"EmptyFile", ELoadMode::LOAD_AUTO, "",
     {"[parse] no element found at line 1", "[pRoot != NULL] ", "(0): Missing root XML element"}, {}},
    {"ForeignRoot", ELoadMode::LOAD_AUTO,
     "<Root Partial='true'>\n<TArchiveRecord ID='$1'><Label>read</Label></TArchiveRecord>\n</Root>",
     {"(1): Not a TAV document/package"}, {"read"}},
    {"NoContextMask", ELoadMode::LOAD_AUTO, "<tavPackage>\n<TArchiveRecord ID='$1'><Label>r</Label></TArchiveRecord>\n</tavPackage>",
     {"(1): Missing ContextMask attribute"}, {"r"}},
    {"ContextMaskNotANumber", ELoadMode::LOAD_AUTO, "<tavPackage ContextMask='all'/>", {"(1): Missing ContextMask attribute"}, {}},
    {"FullLoadOfAPartialFile", ELoadMode::LOAD_FULL, "<tavPackage Partial='true'/>", {"(1): Missing ContextMask attribute"}, {}},
    {"NameValueNotAnId", ELoadMode::LOAD_PARTIAL, "<tavDocument>\n<tavIdName Name='Lost' Value='nonsense'/>\n</tavDocument>",
     {"(2): Lost: Invalid ID attribute value \"nonsense\""}, {}},
    // The name that holds a value keeps it: the second name's instance takes a free id, without
    // a second line.
    {"TwoNamesOneValue", ELoadMode::LOAD_FULL,
     "<tavPackage ContextMask='1'>\n<tavIdName Name='First' Value='$00000101'/>\n"
     "<tavIdName Name='Second' Value='$00000101'/>\n<TArchiveRecord ID='Second'><Label>r</Label></TArchiveRecord>\n"
     "</tavPackage>",
     {"(3): Second: Invalid ID attribute value \"$00000101\": First has it already (line 2)"},
     {"r"}},
    {"IdNotAName", ELoadMode::LOAD_PARTIAL,
     "<tavDocument>\n<TArchiveRecord ID='Unknown'><Label>r</Label></TArchiveRecord>\n</tavDocument>",
     {"(2): " "\"Unknown\" is not a name this package binds: add <tavIdName Name=\"Unknown\" Value=\"$2D26A7C7\"></tavIdName> before the instances (an id no other name has)"}, {"r"}},
    // A missing ID is one slip, told once; elements without one are instances each, no twins.
    {"NoId", ELoadMode::LOAD_PARTIAL, "<tavPackage>\n\n<TArchiveRecord><Label>r</Label></TArchiveRecord>\n</tavPackage>",
     {"(3): Missing ID attribute"}, {"r"}},
    {"EmptyId", ELoadMode::LOAD_PARTIAL, "<tavPackage>\n<TArchiveRecord ID=''><Label>r</Label></TArchiveRecord>\n</tavPackage>",
     {"(2): Missing ID attribute"}, {"r"}},
    {"TwoElementsWithoutId", ELoadMode::LOAD_FULL,
     "<tavPackage ContextMask='1'>\n<TArchiveRecord><Label>a</Label></TArchiveRecord>\n"
     "<TArchiveRecord ID=' '><Label>b</Label></TArchiveRecord>\n<TArchiveRecord ID='Unknown'><Label>c</Label></TArchiveRecord>\n"
     "</tavPackage>",
     {"(2): Missing ID attribute", "(3): Invalid ID attribute value", "(4): " "\"Unknown\" is not a name this package binds: add <tavIdName Name=\"Unknown\" Value=\"$2D26A7C7\"></tavIdName> before the instances (an id no other name has)"},
     {"a", "b", "c"}},
    {"ContextNotANumber", ELoadMode::LOAD_PARTIAL,
     "<tavPackage>\n<TArchiveRecord ID='$1' Context='first'><Label>r</Label></TArchiveRecord>\n</tavPackage>",
     {"(2): Invalid Context attribute value"}, {"r"}},
    {"NoFactory", ELoadMode::LOAD_PARTIAL, "<tavPackage>\n<TMissing ID='$1'><Label>r</Label></TMissing>\n</tavPackage>",
     {"(2): Factory 'TMissing' not found"}, {}},
    {"IdTwiceInAPartialFile", ELoadMode::LOAD_PARTIAL,
     "<tavPackage>\n<TArchiveRecord ID='$1'><Label>first</Label></TArchiveRecord>\n"
     "<TArchiveRecord ID='$1'><Label>second</Label></TArchiveRecord>\n</tavPackage>",
     {"(3): Instance (id=0x00000000 name='NULL' type=TArchiveRecord addr=0x*"}, {"first", "second"}},
    // In a full file the first element of an id stands, whatever the second's class: one line.
    {"IdTwiceInAFullFile", ELoadMode::LOAD_FULL,
     "<tavPackage ContextMask='1'>\n<TArchiveRecord ID='$1'><Label>first</Label></TArchiveRecord>\n"
     "<TArchiveRecord ID='$1'><Label>second</Label></TArchiveRecord>\n</tavPackage>",
     {"(3): Instance (id=0x00000001 name='(null)' type=TArchiveRecord addr=0x*"}, {"first"}},
    {"IdTwiceWithTwoClassesInAFullFile", ELoadMode::LOAD_FULL,
     "<tavPackage ContextMask='1'>\n<TArchiveRecord ID='$1'><Label>first</Label></TArchiveRecord>\n"
     "<TArchiveOwner ID='$1'><Label>second</Label></TArchiveOwner>\n</tavPackage>",
     {"(3): Instance (id=0x00000001 name='(null)' type=TArchiveRecord addr=0x*"}, {"first"}},
    // A search path that no file could be found under is named at its own line and left out.
    {"SearchPathsOffTheDrive", ELoadMode::LOAD_PARTIAL,
     "<tavPackage>\n<SearchPaths>\n<Path>Data\\a\\..\\</Path>\n<Path>Data\\..\\..\\</Path>\n<Path> C:\\Data\\ </Path>\n"
     "</SearchPaths>\n</tavPackage>",
     {"(4): SearchPaths: Path Data\\..\\..\\ must not leave the data drive",
      "(5): SearchPaths: Path C:\\Data\\ is not on the data drive D:"},
     {}},
    // A check names the instance and the property at the line of the property's value, or of the
    // instance's element when the package gives no value.
    {"CheckFails", ELoadMode::LOAD_PARTIAL,
     "<tavPackage>\n<TArchiveRecord ID='$1'><Value>-1</Value></TArchiveRecord>\n<TArchiveRecord ID='$2'/>\n</tavPackage>",
     {"(2): TArchiveRecord $80000001: Value must not be negative"}, {"", ""}},
    {"CheckFailsForANamedInstance", ELoadMode::LOAD_FULL,
     "<tavPackage ContextMask='1'>\n<tavIdName Name='R1' Value='$00000101'/>\n<TArchiveRecord ID='R1'>\n"
     "<Value>-1</Value>\n</TArchiveRecord>\n</tavPackage>",
     {"(4): R1: Value must not be negative"}, {""}},

    // A value that does not read names the instance by its ID in the file, and the property.
    {"ValueNotANumber", ELoadMode::LOAD_PARTIAL,
     "<tavPackage>\n<TArchiveRecord ID='$1'>\n<Label>r</Label>\n<Value>many</Value>\n</TArchiveRecord>\n</tavPackage>",
     {"(4): $1: Value: \"many\" is not a valid property value"}, {"r"}},
    {"ItemNotANumberNamesItsList", ELoadMode::LOAD_PARTIAL,
     "<tavPackage>\n<TArchiveRecord ID='$1'>\n<Items>\n<Item>1</Item>\n<Item>x</Item>\n</Items>\n</TArchiveRecord>\n</tavPackage>",
     {"(5): $1: Items: \"x\" is not a valid property value"}, {""}},
    {"DanglingReference", ELoadMode::LOAD_FULL,
     "<tavPackage ContextMask='1'>\n<tavIdName Name='R1' Value='$00000101'/>\n<TArchiveRecord ID='R1'>\n"
     "<Other>REF:Foo</Other>\n</TArchiveRecord>\n</tavPackage>",
     {"(4): R1: Other: REF:Foo names no instance"}, {""}},
    {"ReferenceThatIsNoReference", ELoadMode::LOAD_FULL,
     "<tavPackage ContextMask='1'>\n<TArchiveRecord ID='$1'>\n<Other>Foo</Other>\n</TArchiveRecord>\n</tavPackage>",
     {"(3): $1: Other: \"Foo\" is not a valid property value"}, {""}},
};

class XmlArchiveError : public ArchiveTest, public testing::WithParamInterface<ErrorCase> {};

TEST_P(XmlArchiveError, IsReportedWithItsLineAndTheLoadGoesOn)
{
    const ErrorCase& test = GetParam();
    ExpectReports(Load(test.pText, test.eMode), test.Reports);
    std::vector<std::string> labels;
    for (TArchiveRecord* pRecord : Records())
        labels.push_back(pRecord->m_sLabel.GetString());
    EXPECT_EQ(labels, test.Records);
}

INSTANTIATE_TEST_SUITE_P(EveryMessage, XmlArchiveError, testing::ValuesIn(s_aErrorCases),
                         [](const testing::TestParamInfo<ErrorCase>& info) { return std::string(info.param.pName); });

using XmlArchiveErrors = ArchiveTest;

TEST_F(XmlArchiveErrors, ContextMaskThatDoesNotReadDestroysNothing)
{
    for (const char* pMask : {"", "all", "-1", "0x1FFFFFFFF"}) {
        SCOPED_TRACE(pMask);
        CreateRecord("survivor");
        ExpectReports(Load(std::string("<tavPackage ContextMask='") + pMask + "'/>"), {"(1): Missing ContextMask attribute"});
        ASSERT_EQ(Records().size(), 1u);
        DestroyInstances(ALL_CONTEXTS);
    }
}

TEST_F(XmlArchiveErrors, ContextThatDoesNotReadLeavesTheCurrentOne)
{
    TScopedContext scopedContext(4);
    for (const char* pContext : {"first", "-3", "99999999999"}) {
        SCOPED_TRACE(pContext);
        ExpectReports(Load(std::string("<tavPackage Partial='true'><TArchiveRecord ID='$1' Context='") + pContext +
                           "'/></tavPackage>"),
                      {"(1): Invalid Context attribute value"});
        ASSERT_EQ(Records().size(), 1u);
        EXPECT_EQ(Records()[0]->GetContext(), 4);
        DestroyInstances(ALL_CONTEXTS);
    }
}

TEST_F(XmlArchiveErrors, FullLoadMeetingAnInstanceOfAnotherContextTakesItOver)
{
    TArchiveRecord* pOutside = CreateRecord("outside", 0);
    ASSERT_TRUE(pOutside->SetName("Outside"));
    ExpectReports(Load("<tavPackage ContextMask='0x2'>\n"
                       "<TArchiveRecord ID='Outside' Context='1'><Value>5</Value></TArchiveRecord>\n"
                       "</tavPackage>"),
                  {"(2): Outside is the ID of a TArchiveRecord that the program made: give this one another ID"});
    ASSERT_EQ(Records().size(), 1u);
    // Its own context 0 lies outside the file's mask, and the passes still reach it.
    EXPECT_EQ(pOutside->GetContext(), 0);
    EXPECT_EQ(pOutside->m_nValue, 5);
    EXPECT_EQ(pOutside->m_nInitializations, 2);
}

// An element whose ID does not read is an instance without ID of its own: it never takes over a
// live one that has no ID either (an instance the program made), whose properties it would
// overwrite.
TEST_F(XmlArchiveErrors, AnElementWithoutAReadableIdTakesOverNoInstanceWithoutId)
{
    TArchiveRecord* pLive = nullptr;
    {
        TScopedContext scopedContext(0);
        pLive = static_cast<TArchiveRecord*>(TArchiveRecord::GetFactory()->CreateInstance(0));
    }
    ASSERT_NE(nullptr, pLive);
    ASSERT_EQ(0u, pLive->GetId());
    pLive->m_sLabel.Assign("live");
    ExpectReports(Load("<tavPackage ContextMask='0x2'>\n"
                       "<TArchiveRecord ID='$none' Context='1'><Label>read</Label></TArchiveRecord>\n"
                       "</tavPackage>"),
                  {"(2): Invalid ID attribute value"});
    EXPECT_STREQ("live", pLive->m_sLabel.GetString());
    EXPECT_NE(nullptr, Record("read"));
}

// An element without ID is named by its class; its messages keep that name however many
// instances are described while it reads.
TEST_F(XmlArchiveErrors, AnElementWithoutIdKeepsItsNameWhileOthersAreDescribed)
{
    TArchiveRecord::s_fnReadMore = [](TArchiveRecord* pRecord, IArchiveReader* pReader) {
        if (pRecord->m_sLabel.GetString() != std::string_view("nameless"))
            return;
        for (TArchiveRecord* pOther : Records())
            DescribeInstance(pOther);
        int32_t nCount = 0;
        ReadNamedValue(pReader, "Count", nCount);
    };
    std::string sText =
        "<tavPackage>\n<TArchiveRecord>\n<Label>nameless</Label>\n<Count>many</Count>\n</TArchiveRecord>\n";
    for (int i = 1; i <= 9; ++i)
        sText += "<TArchiveRecord ID='$" + std::to_string(i) + "'/>\n";
    ExpectReports(Load(sText + "</tavPackage>", ELoadMode::LOAD_PARTIAL),
                  {"(2): Missing ID attribute", "(4): TArchiveRecord without ID: Count: \"many\" is not a valid property value"});
}

// A name longer than a name may be, wherever the file gives it, is told once at its line with the
// limit and the start of the name; no text is cut with a warning of its own. A name at the limit
// binds and is found.
TEST_F(XmlArchiveErrors, ANameTooLongIsToldAtItsLineWithTheLimitAndItsStart)
{
    const std::string sLong = "Long" + std::string(296, 'n');
    const std::string sToldName = "the name \"Long" + std::string(36, 'n') + "...\" has 300 characters; a name has at most 255";
    const std::string sLongest(255, 'm');
    struct Case {
        const char* pName;
        std::string sText;
        std::vector<std::string> Reports;
    };
    const Case aCases[] = {
        {"bound by tavIdName",
         "<tavPackage ContextMask='1'>\n<tavIdName Name='" + sLong + "' Value='$00000101'/>\n</tavPackage>",
         {"(2): tavIdName: " + sToldName}},
        {"as an ID", "<tavPackage ContextMask='1'>\n<TArchiveRecord ID='" + sLong + "'/>\n</tavPackage>",
         {"(2): Invalid ID attribute value: " + sToldName}},
        {"in a reference",
         "<tavPackage ContextMask='1'>\n<TArchiveRecord ID='$1'>\n<Other>REF:" + sLong + "</Other>\n</TArchiveRecord>\n</tavPackage>",
         {"(3): $1: Other: " + sToldName}},
        {"as the ID of the instance whose value is wrong",
         "<tavPackage ContextMask='1'>\n<tavIdName Name='" + sLongest + "' Value='$00000101'/>\n<TArchiveRecord ID='" + sLongest +
             "'>\n<Value>many</Value>\n</TArchiveRecord>\n</tavPackage>",
         {"(4): " + sLongest.substr(0, 61) + "...: Value: \"many\" is not a valid property value"}},
    };
    for (const Case& test : aCases) {
        SCOPED_TRACE(test.pName);
        TestSupport::DebugOutputCapture output;
        ExpectReports(Load(test.sText), test.Reports);
        EXPECT_EQ(output.Text().find("WARNING"), std::string::npos) << output.Text();
        DestroyInstances(ALL_CONTEXTS);
    }
    EXPECT_EQ(GetIdMap().GetId(sLong.c_str()), 0u);

    ExpectReports(Load("<tavPackage ContextMask='1'>\n<tavIdName Name='" + sLongest + "' Value='$00000101'/>\n<TArchiveRecord ID='" +
                       sLongest + "'><Label>named</Label></TArchiveRecord>\n<TArchiveRecord ID='$2'><Label>pointing</Label><Other>REF:" +
                       sLongest + "</Other></TArchiveRecord>\n</tavPackage>"),
                  {});
    ASSERT_NE(Record("pointing"), nullptr);
    EXPECT_EQ(Record("pointing")->m_pOther.Get(), Record("named"));
    EXPECT_EQ(GetIdMap().GetId(sLongest.c_str()), 0x101u);
}

// One instance taken out that many elements name is told at the first few of them; one line at
// the end of the load sums up the rest. Each is still an error of the load.
TEST_F(XmlArchiveErrors, ACauseToldAtManyLinesIsSummedUpAfterItsFirstFew)
{
    std::string sText = "<tavPackage ContextMask='1'>\n";
    for (int i = 1; i <= 6; ++i)
        sText += "<TArchiveRecord ID='$" + std::to_string(i) + "'><Other>REF:Gone</Other></TArchiveRecord>\n";
    sText += "<TArchiveRecord ID='$7'><Other>REF:Away</Other></TArchiveRecord>\n</tavPackage>";
    TestSupport::DebugOutputCapture output;
    ExpectReports(Load(sText), {"(2): $1: Other: REF:Gone names no instance", "(3): $2: Other: REF:Gone names no instance",
                                "(4): $3: Other: REF:Gone names no instance", "(5): $4: Other: REF:Gone names no instance",
                                "(6): $5: Other: REF:Gone names no instance", "(7): $6: Other: REF:Gone names no instance",
                                "(8): $7: Other: REF:Away names no instance"});
    EXPECT_EQ(output.Text(), "memory (2): $1: Other: REF:Gone names no instance\n"
                             "memory (3): $2: Other: REF:Gone names no instance\n"
                             "memory (4): $3: Other: REF:Gone names no instance\n"
                             "memory (8): $7: Other: REF:Away names no instance\n"
                             "memory (5): the same \"REF:Gone names no instance\" at 3 more lines, from here to line 7\n");
}

// The passes read one class after another, not the file from its top: the lines printed of a
// cause are its first in the file, and the line that sums up the rest runs from the first of
// them to the last. The package read again prints none of them again.
TEST_F(XmlArchiveErrors, TheLinesPrintedOfACauseAreItsFirstInTheFile)
{
    std::string sText = "<tavPackage ContextMask='1'>\n";
    for (int i = 1; i <= 3; ++i)
        sText += "<TArchiveRecord ID='$" + std::to_string(i) + "'><Other>REF:Gone</Other></TArchiveRecord>\n";
    // Owners come first in the passes.
    for (int i = 4; i <= 6; ++i)
        sText += "<TArchiveOwner ID='$" + std::to_string(i) + "'><Other>REF:Gone</Other></TArchiveOwner>\n";
    sText += "<TArchiveRecord ID='$7'><Other>REF:Gone</Other></TArchiveRecord>\n</tavPackage>";
    for (int nLoad = 0; nLoad < 2; ++nLoad) {
        SCOPED_TRACE(nLoad);
        TestSupport::DebugOutputCapture output;
        std::vector<std::string> expected;
        for (int nLine = 2; nLine <= 8; ++nLine)
            expected.push_back(std::string("(") + std::to_string(nLine) + "): $" + std::to_string(nLine - 1) +
                               ": Other: REF:Gone names no instance");
        ExpectReports(Load(sText), expected);
        EXPECT_EQ(output.Text(), nLoad > 0 ? ""
                                           : "memory (2): $1: Other: REF:Gone names no instance\n"
                                             "memory (3): $2: Other: REF:Gone names no instance\n"
                                             "memory (4): $3: Other: REF:Gone names no instance\n"
                                             "memory (5): the same \"REF:Gone names no instance\" at 4 more lines, from here "
                                             "to line 8\n");
    }
}

// A class name stands in any letter case wherever it stands: an instance's element, an event's
// class, a method's class, as property names do. A method's own name, and a class that is no
// class, are values that do not read, told at their line.
TEST_F(XmlArchiveErrors, AClassNameInAnyCaseIsOneLookupWhereverItStands)
{
    const struct {
        const char* pElement;
        const char* pMethod;
        const char* pEvent;
        std::vector<std::string> Reports;
        bool bBound;
    } cases[] = {
        {"TArchiveRecord", "TArchiveRecord.OnChanged", "TArchiveRecord.ChangedEvent", {}, true},
        {"tarchiveRECORD", "TARCHIVERECORD.OnChanged", "tarchiverecord.ChangedEvent", {}, true},
        {"TArchiveRecord", "TArchiveRecord.onchanged", "TArchiveRecord.ChangedEvent",
         {"(3): $1: OnChanged: \"TArchiveRecord.onchanged\" is not a valid property value",
          "(3): $1: OnChanged: \"REF:$1;TArchiveRecord.ChangedEvent\" cannot be subscribed: the handler is not bound"},
         false},
        {"TArchiveRecord", "TArchiveRecrd.OnChanged", "TArchiveRecord.ChangedEvent",
         {"(3): $1: OnChanged: \"TArchiveRecrd.OnChanged\" is not a valid property value",
          "(3): $1: OnChanged: \"REF:$1;TArchiveRecord.ChangedEvent\" cannot be subscribed: the handler is not bound"},
         false},
        {"TArchiveRecord", "TArchiveRecord.OnChanged", "TArchiveRecrd.ChangedEvent",
         {"(3): $1: OnChanged: \"REF:$1;TArchiveRecrd.ChangedEvent\" is not a valid property value"}, true},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(std::string(test.pElement) + " " + test.pMethod + " " + test.pEvent);
        const std::string sElement = test.pElement;
        ExpectReports(Load("<tavPackage ContextMask='1'>\n<" + sElement + " ID='$1'><Label>r</Label>\n<OnChanged><Delegate>"
                           "<Object>REF:$1</Object><Method>" + test.pMethod + "</Method></Delegate><Subscriptions><Event>REF:$1;" +
                           test.pEvent + "</Event></Subscriptions></OnChanged></" + sElement + ">\n</tavPackage>"),
                      test.Reports);
        ASSERT_NE(Record("r"), nullptr);
        EXPECT_EQ(Record("r")->m_OnChanged.GetDelegate().IsCallable(), test.bBound);
        DestroyInstances(ALL_CONTEXTS);
    }
}

// A name's value that reads only in part binds what was read, told as a property's value is.
TEST_F(XmlArchiveErrors, ANameValueReadInPartBindsWhatWasReadWithAWarning)
{
    TestSupport::DebugOutputCapture output;
    ExpectReports(Load("<tavPackage ContextMask='1'>\n<tavIdName Name='TestPS' Value='$3CE28XC7'/>\n"
                       "<TArchiveRecord ID='TestPS'><Label>r</Label></TArchiveRecord>\n</tavPackage>"),
                  {});
    EXPECT_EQ(output.Text(), "memory (2): WARNING: TestPS: Value: \"$3CE28XC7\" reads as $3CE28; \"XC7\" is left unread\n");
    EXPECT_EQ(GetIdMap().GetId("TestPS"), 0x3CE28u);
}

} // namespace
