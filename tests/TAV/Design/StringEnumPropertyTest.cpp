// The value texts of strings and enumerations.
#include "TAV/Design/EnumProperty.h"
#include "TAV/Design/StringProperty.h"

#include "Support/AssertionCapture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// The closing null name ends the list. The values leave gaps, so 5, which a later test writes,
// belongs to no entry.
constexpr TEnumEntry s_OwnershipEntries[] = {{"None", 0}, {"Root", 1}, {"Shared", 0x80}, {"Owned", 0x81}, {nullptr, 0}};
// The count of 4 leaves out the null terminator entry.
constexpr TEnumTable s_Ownership = {"OWNERSHIP", 4, s_OwnershipEntries};

TEST(StringProperty, TheTextIsTheValue)
{
    const char* pText = "  Fighter; two ";
    const char* pValue = nullptr;
    const char* pEnd = nullptr;
    ASSERT_TRUE(ParseString(pText, pValue, &pEnd));
    EXPECT_EQ(pText, pValue);
    // The end is the terminating null: unlike an enumeration's text, a string does not stop at the
    // semicolon and keeps its outer spaces.
    EXPECT_EQ(pText + std::strlen(pText), pEnd);

    char sText[256];
    // The return value points at the written terminator, 15 characters in: two spaces, eight for
    // "Fighter;", one space, "two" and a last space.
    EXPECT_EQ(sText + 15, FormatString(pText, sText));
    EXPECT_STREQ(pText, sText);
    FormatString(nullptr, sText);
    EXPECT_STREQ("(null)", sText);
}

TEST(StringProperty, ALongTextIsCutToTheBuffer)
{
    const std::string sLong(300, 'x');
    char sText[256];
    // Of the 300 characters 255 fit, since the last of the 256 bytes holds the terminator.
    EXPECT_EQ(sText + 255, FormatString(sLong.c_str(), sText));
    EXPECT_EQ(std::string(255, 'x'), sText);
}

TEST(EnumProperty, Texts)
{
    const struct {
        const char* pText;
        bool bRead;
        int32_t nValue;
        const char* pRest;
        const char* pWritten;
    } cases[] = {
        {"Owned", true, 0x81, "", "Owned"},
        {"owned", true, 0x81, "", "Owned"},
        {"  SHARED  ;Next", true, 0x80, ";Next", "Shared"},
        {"None", true, 0, "", "None"},
        {"Own", false, 0, nullptr, ""},
        {"Owned Shared", false, 0, nullptr, ""},
        {"", false, 0, nullptr, ""},
        {"1", false, 0, nullptr, ""},
    };
    // "  SHARED  ;Next" shows the reading rules together: case and outer spaces do not count, and
    // the item ends before the semicolon, where pEnd is left. A prefix such as "Own" or a number
    // such as "1" is no match.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("text '") + c.pText + "'");
        int32_t nValue = -1;
        const char* pEnd = nullptr;
        ASSERT_EQ(c.bRead, ParseEnum(c.pText, nValue, &pEnd, s_Ownership));
        if (!c.bRead) {
            EXPECT_EQ(nullptr, pEnd);
            continue;
        }
        EXPECT_EQ(c.nValue, nValue);
        EXPECT_STREQ(c.pRest, pEnd);
        char sText[256];
        FormatEnum(nValue, s_Ownership, sText);
        EXPECT_STREQ(c.pWritten, sText);
    }
}

TEST(EnumProperty, AValueWithoutAnEntryWritesAnEmptyTextThatDoesNotRead)
{
    // The old content shows that the empty text is really written and not just left there.
    char sText[256] = "stale";
    EXPECT_EQ(sText, FormatEnum(5, s_Ownership, sText));
    EXPECT_STREQ("", sText);
    int32_t nValue = 5;
    const char* pEnd = nullptr;
    EXPECT_FALSE(ParseEnum(sText, nValue, &pEnd, s_Ownership));
    EXPECT_EQ(5, nValue);
}

TEST(EnumProperty, ANameCutToTheBufferMatchesNothing)
{
    // An entry named by the first 255 characters of a longer item must not be chosen.
    const std::string sCut(255, 'a');
    // The entry points into sCut's storage, so sCut has to outlive the table.
    const TEnumEntry entries[] = {{sCut.c_str(), 7}, {nullptr, 0}};
    const TEnumTable table = {"LONG", 1, entries};
    int32_t nValue = 0;
    const char* pEnd = nullptr;
    EXPECT_TRUE(ParseEnum(sCut.c_str(), nValue, &pEnd, table));
    EXPECT_EQ(7, nValue);
    nValue = 0;
    // This item has 259 characters, and its first 255 equal the entry's name.
    EXPECT_FALSE(ParseEnum((sCut + "aaaa").c_str(), nValue, &pEnd, table));
    EXPECT_EQ(0, nValue);
}

TEST(EnumProperty, ParsersAssertOnAMissingEnd)
{
    TestSupport::ExpectAssertions expected;
    int32_t nValue = 0;
    const char* pValue = nullptr;
    EXPECT_FALSE(ParseEnum("Owned", nValue, nullptr, s_Ownership));
    EXPECT_FALSE(ParseString("x", pValue, nullptr));
    // Each parser adds one assertion, and the captured expressions are joined by a semicolon.
    EXPECT_EQ("ppEnd != NULL; ppEnd != NULL", expected.Expressions());
}

} // namespace
