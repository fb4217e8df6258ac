/*
 * Checks a text buffer of fixed size with a guard word in front of its characters. Texts that are
 * too long are reported and cut to fit, and a changed guard word is reported both on request and
 * when the string dies. Assertions are captured, so each test can compare the exact expressions
 * that fired.
 */
#include "TAV/Core/FixedString.h"

#include "Support/AssertionCapture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

using TestSupport::ExpectAssertions;

template <size_t N>
void CheckCapacity()
{
    SCOPED_TRACE(N);
    // The longest text that fits, since one place goes to the terminator: 15 characters for a size
    // of 16.
    const std::string sFits(N - 1, 'f');
    TFixedString<N> text(sFits.c_str());
    EXPECT_EQ(sFits, text.GetString());

    // For a size of 16 this is 56 characters. Assign asserts once, keeps the first 15 and must
    // leave the guard word untouched.
    const std::string sTooLong(N + 40, 'x');
    ExpectAssertions expected;
    text.Assign(sTooLong.c_str());
    EXPECT_EQ("rwstrlen(pSource) < MAX_LENGTH", expected.Expressions());
    EXPECT_EQ(std::string(N - 1, 'x'), text.GetString());
    EXPECT_TRUE(text.CheckEndMarker());
}

TEST(FixedString, HoldsUpToOneCharacterLessThanItsSize)
{
    CheckCapacity<16>();
    CheckCapacity<256>();
    CheckCapacity<512>();
}

TEST(FixedString, StartsEmptyAndTakesTexts)
{
    TFixedString<16> text;
    EXPECT_TRUE(text.IsEmpty());
    EXPECT_STREQ("", text);
    text.Assign("D:\\Data");
    EXPECT_FALSE(text.IsEmpty());
    EXPECT_STREQ("D:\\Data", text);
    // The source lies inside the string's own buffer, three characters in. Emptying the buffer
    // before copying would lose the text.
    text.Assign(text.GetString() + 3);
    EXPECT_STREQ("Data", text.GetString());

    ExpectAssertions expected;
    // A null source asserts and empties the string; the former text does not stay.
    text.Assign(nullptr);
    EXPECT_EQ("pSource != NULL", expected.Expressions());
    EXPECT_TRUE(text.IsEmpty());
}

TEST(FixedString, ReportsAnOverwrittenGuardWord)
{
    // Declared outside the block so that it outlives the string and also catches the assertion
    // from its destructor.
    ExpectAssertions expected;
    uintptr_t nAddress = 0;
    {
        TFixedString<16> text("abc");
        // Kept as a number, because the messages are compared after the string is gone.
        nAddress = reinterpret_cast<uintptr_t>(&text);
        // The guard word is the string's first member.
        uint32_t& nMarker = *reinterpret_cast<uint32_t*>(&text);
        nMarker = 0x12345678;
        EXPECT_FALSE(text.CheckEndMarker());
        // The string reports again when it dies.
    }
    ASSERT_EQ(2u, expected.Count());
    for (const auto& captured : expected.Captured()) {
        EXPECT_EQ("m_EndMarker == 0xDEADCAFE", captured.sExpression);
        // The address prints as the console printed pointers: zero-padded upper-case hex.
        const std::string sPrefix = "End of string buffer at 0x";
        const std::string sSuffix = " is corrupted!";
        // Sixteen digits are the full width of a 64-bit pointer, leading zeros included.
        ASSERT_EQ(sPrefix.size() + 16 + sSuffix.size(), captured.sMessage.size()) << captured.sMessage;
        EXPECT_EQ(0u, captured.sMessage.find(sPrefix));
        EXPECT_EQ(sPrefix.size() + 16, captured.sMessage.rfind(sSuffix));
        std::string sDigits = captured.sMessage.substr(sPrefix.size(), 16);
        EXPECT_EQ(std::string::npos, sDigits.find_first_not_of("0123456789ABCDEF")) << sDigits;
        EXPECT_EQ(nAddress, std::stoull(sDigits, nullptr, 16));
    }
}

} // namespace
