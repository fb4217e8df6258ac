// The text of a value in a package as a designer types it: white space around a number, word,
// reference or file path is no part of it, and a text that reads only in part ("0,5" for a real)
// gives the value of the part, with one warning that names the file, the line and what is left.
#include "ArchiveFixture.h"

#include "TAV/Core/Cast.h"
#include "TAV/Design/NamedValue.h"
#include "TAV/Design/ValueType.h"

#include "Support/DataDrive.h"
#include "Support/DebugOutputCapture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

using testing::ElementsAre;
using testing::IsEmpty;

const TEnumEntry s_aModes[] = {{"STOP", 0}, {"GO", 1}, {nullptr, 0}};
const TEnumTable s_ModeTable = {"MODE", 2, s_aModes};

constexpr const char* UNREAD = "(unread)";

// The text between brackets, which show where it begins and ends.
std::string Bracketed(const char* pText)
{
    std::string sText(1, '[');
    sText.append(pText).push_back(']');
    return sText;
}

template <class T>
std::string Number(T value)
{
    std::ostringstream text;
    text << value;
    return text.str();
}

// Each reads the property "V" as one value type and answers what it holds as text.
using TReadAs = std::string (*)(IArchiveReader* pReader);

std::string ReadInteger(IArchiveReader* pReader)
{
    int32_t nValue = 0;
    return ReadNamedValue(pReader, "V", nValue) ? Number(nValue) : UNREAD;
}

std::string ReadUnsigned(IArchiveReader* pReader)
{
    uint32_t nValue = 0;
    return ReadNamedValue(pReader, "V", nValue) ? Number(nValue) : UNREAD;
}

std::string ReadReal(IArchiveReader* pReader)
{
    float fValue = 0;
    return ReadNamedValue(pReader, "V", fValue) ? Number(fValue) : UNREAD;
}

std::string ReadAngle(IArchiveReader* pReader)
{
    float fRadians = 0;
    if (!ReadNamedValue(pReader, "V", AsAngle(fRadians)))
        return UNREAD;
    char sDegrees[64];
    FormatAngle(fRadians, sDegrees);
    return sDegrees;
}

std::string ReadBoolean(IArchiveReader* pReader)
{
    bool bValue = false;
    if (!ReadNamedValue(pReader, "V", bValue))
        return UNREAD;
    return bValue ? "true" : "false";
}

std::string ReadMode(IArchiveReader* pReader)
{
    int32_t nMode = -1;
    if (!ReadNamedValue(pReader, "V", AsEnum(nMode, s_ModeTable)))
        return UNREAD;
    char sMode[32];
    FormatEnum(nMode, s_ModeTable, sMode);
    return sMode;
}

std::string ReadVector(IArchiveReader* pReader)
{
    RwV3d vValue{};
    if (!ReadNamedValue(pReader, "V", vValue))
        return UNREAD;
    char sVector[96];
    FormatVector(vValue, sVector);
    return sVector;
}

// The label of the record referred to.
std::string ReadReference(IArchiveReader* pReader)
{
    TRawPtr<TInstance> pValue;
    if (!ReadNamedValue(pReader, "V", pValue))
        return UNREAD;
    const auto* pRecord = Cast<TArchiveRecord>(pValue.GetPtr());
    return pRecord != nullptr ? pRecord->m_sLabel.GetString() : "NULL";
}

std::string ReadFilePathText(IArchiveReader* pReader)
{
    TFixedString<256> sPath;
    return ReadNamedValue(pReader, "V", AsFilePath(sPath, EDataFileKind::ANY)) ? Bracketed(sPath.GetString()) : UNREAD;
}

std::string ReadText(IArchiveReader* pReader)
{
    TFixedString<256> sText;
    return ReadNamedValue(pReader, "V", sText) ? Bracketed(sText.GetString()) : UNREAD;
}

struct ValueTextCase {
    const char* pName;
    TReadAs fnRead;
    const char* pText;
    const char* pValue;
    // What the load tells of the value after "memory (4): WARNING: $1: V: ", or after
    // "(4): $1: V: " for an error; nullptr for nothing.
    const char* pWarning;
    const char* pError;
};

const ValueTextCase s_aValueTextCases[] = {
    {"DecimalCommaOfAReal", ReadReal, "0,5", "0", "\"0,5\" reads as 0; \",5\" is left unread", nullptr},
    {"DecimalCommaOfAnAngle", ReadAngle, "90,5", "90", "\"90,5\" reads as 90; \",5\" is left unread", nullptr},
    {"ExponentOfAnUnsigned", ReadUnsigned, "1e3", "1", "\"1e3\" reads as 1; \"e3\" is left unread", nullptr},
    {"TwoNumbers", ReadInteger, "25 6", "25", "\"25 6\" reads as 25; \"6\" is left unread", nullptr},
    {"FractionOfAnInteger", ReadInteger, "256.9", "256", "\"256.9\" reads as 256; \".9\" is left unread", nullptr},
    {"FourthNumberOfAVector", ReadVector, "1 2 3 4", "1  2  3", "\"1 2 3 4\" reads as 1 2 3; \"4\" is left unread", nullptr},
    {"SecondWordOfAnEnumeration", ReadMode, "GO;STOP", "GO", "\"GO;STOP\" reads as GO; \";STOP\" is left unread", nullptr},
    {"WordAfterAReference", ReadReference, "REF:$00000001 x", "r", "\"REF:$00000001 x\" reads as REF:$00000001; \"x\" is left unread",
     nullptr},
    {"WholeReal", ReadReal, "1.5", "1.5", nullptr, nullptr},
    {"IntegerInBlanks", ReadInteger, " 42 ", "42", nullptr, nullptr},
    {"RealInBlanks", ReadReal, "\t90 ", "90", nullptr, nullptr},
    {"BooleanInBlanks", ReadBoolean, " true ", "true", nullptr, nullptr},
    {"BooleanOnALineOfItsOwn", ReadBoolean, "\n\t\tfalse\n\t", "false", nullptr, nullptr},
    {"EnumerationInBlanks", ReadMode, " GO ", "GO", nullptr, nullptr},
    {"ReferenceInBlanks", ReadReference, " REF:$00000001 ", "r", nullptr, nullptr},
    {"NullInBlanks", ReadReference, " NULL ", "NULL", nullptr, nullptr},
    {"FilePathInBlanks", ReadFilePathText, " Data\\Game\\Models\\Rocket.dff ", "[Data\\Game\\Models\\Rocket.dff]", nullptr,
     nullptr},
    // A string is taken as the package holds it: its leading white space is never part of the
    // element's text, its trailing white space is.
    {"TextKeepsItsTrailingBlanks", ReadText, " two words ", "[two words ]", nullptr, nullptr},
    {"BooleanFollowedByAWord", ReadBoolean, "true x", UNREAD, nullptr, "\"true x\" is not a valid property value"},
    {"NumberAfterAWord", ReadInteger, "x 25", UNREAD, nullptr, "\"x 25\" is not a valid property value"},
    // A non-breaking space looks like a space in the message: it is named.
    {"IntegerInNonBreakingSpaces", ReadInteger, "\xC2\xA0" "60\xC2\xA0", UNREAD, nullptr,
     "\"\xC2\xA0" "60\xC2\xA0\" is not a valid property value (it holds a non-breaking space, U+00A0)"},
    {"RealBeforeANonBreakingSpace", ReadReal, "60\xC2\xA0", "60",
     "\"60\xC2\xA0\" reads as 60; \"\xC2\xA0\" is left unread (it holds a non-breaking space, U+00A0)", nullptr},
    {"EnumerationInNonBreakingSpaces", ReadMode, "\xC2\xA0GO", UNREAD, nullptr,
     "\"\xC2\xA0GO\" is not a valid enumeration value (it holds a non-breaking space, U+00A0)"},
};

// The lines of the debugger output that are warnings.
std::vector<std::string> WarningLines(const std::string& sOutput)
{
    std::vector<std::string> lines;
    std::istringstream text(sOutput);
    for (std::string sLine; std::getline(text, sLine);)
        if (sLine.find("WARNING") != std::string::npos)
            lines.push_back(sLine);
    return lines;
}

class XmlValueText : public ArchiveTest, public testing::WithParamInterface<ValueTextCase> {};

TEST_P(XmlValueText, ReadsAsTheDesignerMeantOrSaysWhatWasLeft)
{
    const ValueTextCase& test = GetParam();
    std::string sValue = "(not read at all)";
    TArchiveRecord::s_fnReadMore = [&](TArchiveRecord*, IArchiveReader* pReader) { sValue = test.fnRead(pReader); };
    TestSupport::DebugOutputCapture output;
    const std::vector<std::string> reports = Load(std::string("<tavPackage ContextMask='1'>\n<TArchiveRecord ID='$1'>\n"
                                                              "<Label>r</Label>\n<V>") +
                                                  test.pText + "</V>\n</TArchiveRecord>\n</tavPackage>\n");
    EXPECT_EQ(sValue, test.pValue);
    if (test.pError != nullptr)
        EXPECT_THAT(reports, ElementsAre(std::string("(4): $1: V: ") + test.pError));
    else
        EXPECT_THAT(reports, IsEmpty());
    if (test.pWarning != nullptr)
        EXPECT_THAT(WarningLines(output.Text()), ElementsAre(std::string("memory (4): WARNING: $1: V: ") + test.pWarning));
    else
        EXPECT_THAT(WarningLines(output.Text()), IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Texts, XmlValueText, testing::ValuesIn(s_aValueTextCases),
                         [](const testing::TestParamInfo<ValueTextCase>& info) { return std::string(info.param.pName); });

using XmlValueTexts = ArchiveTest;

// A class that reads one value twice hears of its rest once; each item of a list is told of at
// its own line, in the order of the file's lines.
TEST_F(XmlValueTexts, AreToldOfOncePerValueAtTheirOwnLine)
{
    TArchiveRecord::s_fnReadMore = [](TArchiveRecord*, IArchiveReader* pReader) {
        ReadReal(pReader);
        ReadReal(pReader);
    };
    TestSupport::DebugOutputCapture output;
    const std::vector<std::string> reports = Load("<tavPackage ContextMask='1'>\n<TArchiveRecord ID='$1'>\n"
                                                  "<V>0,5</V>\n<Items>\n<Item>1 2</Item>\n<Item>3</Item>\n"
                                                  "<Item>4;5</Item>\n</Items>\n</TArchiveRecord>\n</tavPackage>\n");
    EXPECT_THAT(reports, IsEmpty());
    EXPECT_THAT(WarningLines(output.Text()),
                ElementsAre("memory (3): WARNING: $1: V: \"0,5\" reads as 0; \",5\" is left unread",
                            "memory (5): WARNING: $1: Items: \"1 2\" reads as 1; \"2\" is left unread",
                            "memory (7): WARNING: $1: Items: \"4;5\" reads as 4; \";5\" is left unread"));
    ASSERT_EQ(Records().size(), 1u);
    EXPECT_THAT(Records()[0]->m_Items, ElementsAre(1, 3, 4));
}

// An item that does not read is reported at its own line, not at the next item's.
TEST_F(XmlValueTexts, ABadItemIsReportedAtItsOwnLine)
{
    EXPECT_THAT(Load("<tavPackage ContextMask='1'>\n<TArchiveRecord ID='$1'>\n<Items>\n<Item>x</Item>\n<Item>3</Item>\n"
                     "</Items>\n</TArchiveRecord>\n</tavPackage>\n"),
                ElementsAre("(4): $1: Items: \"x\" is not a valid property value"));
}

// Search paths and the file an instance names are file paths too.
TEST_F(XmlValueTexts, SearchPathsAndTheInstanceFileLoseTheirBlanks)
{
    TestSupport::DataDrive drive;
    EXPECT_THAT(Load("<tavPackage ContextMask='1'>\n<SearchPaths><Path> Data\\Models\\ </Path></SearchPaths>\n"
                     "<TArchiveRecord ID='$1' Filename=' Ships\\Fighter.dff '/>\n</tavPackage>\n"),
                IsEmpty());
    ASSERT_EQ(Records().size(), 1u);
    EXPECT_EQ(Records()[0]->m_sDefaultSubfolder, "Ships\\");
    EXPECT_EQ(Records()[0]->m_sDefaultFile, "Fighter.dff");
    ASSERT_EQ(m_Archive.GetSearchPathCount(), 1);
    EXPECT_STREQ(m_Archive.GetSearchPath(0), "Data\\Models\\");
}

} // namespace
