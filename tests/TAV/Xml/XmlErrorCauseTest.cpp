// An XML error told in a designer's words: expat's line as it stands, then, where the cause lies
// elsewhere, one line that says what it is. The load goes on with what was read.
#include "ArchiveFixture.h"
#include "TAV/Xml/XmlTestParse.h"

#include "Support/DebugOutputCapture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

// The text in UTF-16 of the byte order, behind its byte-order mark when bMark.
std::string Utf16(const std::string& sText, bool bLittleEndian, bool bMark)
{
    std::string sWide;
    if (bMark)
        sWide = bLittleEndian ? "\xFF\xFE" : "\xFE\xFF";
    for (char c : sText) {
        sWide += bLittleEndian ? c : '\0';
        sWide += bLittleEndian ? '\0' : c;
    }
    return sWide;
}

constexpr const char* DECLARED_UTF8 = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Root><A>1</A></Root>\n";

struct CauseCase {
    const char* pName;
    std::string sXml;
    // The parse error: expat's line, and the line that follows it, if any.
    std::string sError;
};

const CauseCase s_aCauseCases[] = {
    {"EndTagLeftOut", "<Root>\n<Camera>\n<Fov>90</Fov>\n<Light/>\n</Root>\n",
     "mismatched tag at line 5\nthe end tag of <Camera>, opened at line 2, is missing or misspelt"},
    {"EndTagMisspelt", "<Root>\n<Camera>\n<Fov>90</Fvo>\n</Camera>\n</Root>\n",
     "mismatched tag at line 3\nthe end tag of <Fov>, opened at line 3, is missing or misspelt"},
    {"CutInsideAText", "<Root>\n<Camera>\n<Fov>9", "no element found at line 3\nthe file ends inside <Fov>, opened at line 3: it ends "
                                                   "early (cut short?)"},
    {"CutBetweenElements", "<Root>\n<Camera>\n<Fov>90</Fov>\n",
     "no element found at line 4\nthe file ends inside <Camera>, opened at line 2: it ends early (cut short?)"},
    {"CutInsideATag", "<Root>\n<Camera>\n<Fov Unit='deg",
     "unclosed token at line 3\nthe file ends inside <Camera>, opened at line 2: it ends early (cut short?)"},
    {"CutInsideTheRootTag", "<?xml version=\"1.0\"?>\n<Roo", "unclosed token at line 2\nthe file ends early (cut short?)"},
    {"CutInsideACharacter", "<Root>\n<A>\xC3", "partial character at line 2\nthe file ends inside <A>, opened at line 2: it ends "
                                                "early (cut short?)"},
    {"Utf16LittleEndianDeclaringUtf8", Utf16(DECLARED_UTF8, true, true),
     "encoding specified in XML declaration is incorrect at line 1\nthe file is in UTF-16; save it as UTF-8"},
    {"Utf16BigEndianDeclaringUtf8", Utf16(DECLARED_UTF8, false, true),
     "encoding specified in XML declaration is incorrect at line 1\nthe file is in UTF-16; save it as UTF-8"},
    {"Utf16WithoutMarkDeclaringUtf8", Utf16(DECLARED_UTF8, true, false),
     "encoding specified in XML declaration is incorrect at line 1\nthe file is in UTF-16; save it as UTF-8"},
    // Where expat's line says it all, nothing follows it.
    {"EmptyFile", "", "no element found at line 1"},
    {"WhiteSpaceOnly", "\n\n", "no element found at line 3"},
    {"JunkAfterTheRoot", "<Root/>\n<Second/>", "junk after document element at line 2"},
    // A byte of another encoding where UTF-8 is read, in a text or a comment.
    {"ByteOfAnotherEncoding", "<Root>\n<A>\xFF</A></Root>",
     "not well-formed (invalid token) at line 2\nthe file is not UTF-8 at line 2, column 4 (byte 0xFF); save it as UTF-8"},
    {"Windows1252InAComment", "<Root>\n<A>1</A>\n<!-- Gr\xFCn -->\n</Root>",
     "not well-formed (invalid token) at line 3\nthe file is not UTF-8 at line 3, column 8 (byte 0xFC); save it as UTF-8"},
    {"ControlCharacter", "<Root>\n<A>\x01</A></Root>", "not well-formed (invalid token) at line 2"},
    // Read as UTF-16, a file's own mistakes are told as in UTF-8.
    {"Utf16EndTagLeftOut", Utf16("<Root>\n<Camera>\n<Fov>90</Fov>\n<Light/>\n</Root>\n", true, true),
     "mismatched tag at line 5\nthe end tag of <Camera>, opened at line 2, is missing or misspelt"},
    {"Utf16CutShort", Utf16("<Root>\n<Camera>\n<Fov>90</Fov>\n", false, true),
     "no element found at line 4\nthe file ends inside <Camera>, opened at line 2: it ends early (cut short?)"},
};

class XmlErrorCause : public testing::TestWithParam<CauseCase> {};

TEST_P(XmlErrorCause, FollowsExpatsLine)
{
    const auto parsed = TestSupport::ParseXml(GetParam().sXml);
    EXPECT_THAT(parsed.Errors, ElementsAre(GetParam().sError));
}

INSTANTIATE_TEST_SUITE_P(Errors, XmlErrorCause, testing::ValuesIn(s_aCauseCases),
                         [](const testing::TestParamInfo<CauseCase>& info) { return std::string(info.param.pName); });

// A UTF-16 file that says nothing else of its encoding is one that expat reads.
TEST(XmlErrorCauses, AUtf16FileWithoutDeclarationStillReads)
{
    const auto parsed = TestSupport::ParseXml(Utf16("<Root><A>1</A></Root>", true, true));
    EXPECT_THAT(parsed.Errors, testing::IsEmpty());
    ASSERT_NE(parsed.pDocument->GetRootElement(), nullptr);
    EXPECT_EQ(parsed.pDocument->GetRootElement()->GetText(), "1");
}

using XmlErrorCauseInPackage = ArchiveTest;

// The instances after a left-out end tag stand inside the instance it should have closed: they
// are told of in one line, not as properties that the class does not have.
TEST_F(XmlErrorCauseInPackage, ALeftOutEndTagIsNamedAndTheInstancesInsideToldOfOnce)
{
    TestSupport::DebugOutputCapture output;
    const std::vector<std::string> reports =
        Load("<tavPackage ContextMask='1'>\n"
             "<TArchiveRecord ID='$1'>\n<Label>one</Label>\n"
             "<TArchiveRecord ID='$2'><Label>two</Label></TArchiveRecord>\n"
             "<TArchiveOwner ID='$3'><Label>three</Label></TArchiveOwner>\n"
             "<TArchiveRecord ID='$4'><Label>four</Label></TArchiveRecord>\n"
             "<Colour>red</Colour>\n"
             "</tavPackage>\n");
    EXPECT_THAT(reports, ElementsAre("[parse] mismatched tag at line 8\nthe end tag of <TArchiveRecord>, opened at line 2, "
                                     "is missing or misspelt"));
    ASSERT_EQ(Records().size(), 1u);
    EXPECT_EQ(std::string(Records()[0]->m_sLabel.GetString()), "one");
    const std::string sOutput = output.Text();
    EXPECT_THAT(sOutput, HasSubstr("memory (4): WARNING: $1: the file's elements from TArchiveRecord on (3 in all) stand "
                                   "inside it and are not loaded; is its end tag </TArchiveRecord> missing?\n"));
    EXPECT_THAT(sOutput, HasSubstr("memory (7): WARNING: $1: Colour is no property of TArchiveRecord; it is ignored\n"));
    EXPECT_THAT(sOutput, Not(HasSubstr("TArchiveOwner is no property")));
}

// A byte of another encoding ends the parse where it stands: what came before it loads.
TEST_F(XmlErrorCauseInPackage, APackageWithAByteOfAnotherEncodingLoadsWhatCameBeforeIt)
{
    const std::vector<std::string> reports = Load("<tavPackage ContextMask='1'>\n"
                                                  "<TArchiveRecord ID='$1'><Label>one</Label></TArchiveRecord>\n"
                                                  "<!-- f\xFCr -->\n"
                                                  "<TArchiveRecord ID='$2'><Label>two</Label></TArchiveRecord>\n"
                                                  "</tavPackage>\n");
    EXPECT_THAT(reports, ElementsAre("[parse] not well-formed (invalid token) at line 3\nthe file is not UTF-8 at line 3, "
                                     "column 7 (byte 0xFC); save it as UTF-8"));
    ASSERT_EQ(Records().size(), 1u);
    EXPECT_EQ(std::string(Records()[0]->m_sLabel.GetString()), "one");
}

// A package cut short loads what it holds up to the cut.
TEST_F(XmlErrorCauseInPackage, APackageCutShortLoadsWhatItHolds)
{
    const std::vector<std::string> reports = Load("<tavPackage ContextMask='1'>\n"
                                                  "<TArchiveRecord ID='$1'><Label>one</Label></TArchiveRecord>\n"
                                                  "<TArchiveRecord ID='$2'><Label>tw");
    EXPECT_THAT(reports, ElementsAre("[parse] no element found at line 3\nthe file ends inside <Label>, opened at line 3: "
                                     "it ends early (cut short?)"));
    std::vector<std::string> labels;
    for (TArchiveRecord* pRecord : Records())
        labels.push_back(pRecord->m_sLabel.GetString());
    // The text cut short never reached its element.
    EXPECT_THAT(labels, ElementsAre("one", ""));
}

} // namespace
