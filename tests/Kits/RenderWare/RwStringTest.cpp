/*
 * Checks the kit's C string helpers at the edges of their buffers: formatting, copying, appending,
 * comparing and searching. Sizes passed to them count the terminator, so a buffer of 8 holds 7
 * characters. Buffers are filled with a marker beforehand where a test must show that a byte
 * stayed untouched.
 */
#include "Kits/RenderWare/RwString.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(RwString, FormattingCutsWhatDoesNotFit)
{
    char sBuffer[8];
    EXPECT_EQ(5, rwsprintf(sBuffer, sizeof(sBuffer), "%s-%d", "ab", 42));
    EXPECT_STREQ("ab-42", sBuffer);
    // The result is the length the whole text would need, 10, not the 7 characters stored, so a
    // caller can detect the cut.
    EXPECT_EQ(10, rwsprintf(sBuffer, sizeof(sBuffer), "%s", "abcdefghij"));
    EXPECT_STREQ("abcdefg", sBuffer);

    std::memset(sBuffer, 'x', sizeof(sBuffer));
    // With size 0 not even a terminator is written.
    EXPECT_EQ(3, rwsprintf(sBuffer, 0, "%s", "abc"));
    EXPECT_EQ('x', sBuffer[0]);
}

TEST(RwString, CopyAndAppendStayInsideTheBuffer)
{
    struct Case {
        const char* pStart;
        const char* pAppend;
        size_t nSize;
        const char* pCopied;
        const char* pJoined;
    };
    const Case cases[] = {
        {"ab", "cd", 8, "ab", "abcd"},
        {"abcdef", "gh", 8, "abcdef", "abcdefg"},
        {"abcdefghij", "k", 8, "abcdefg", "abcdefg"},
        {"", "", 1, "", ""},
        {"abc", "d", 1, "", ""},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(testing::Message() << test.pStart << " + " << test.pAppend << " in " << test.nSize);
        char sBuffer[16];
        std::memset(sBuffer, '#', sizeof(sBuffer));
        EXPECT_EQ(sBuffer, rwstrcpy(sBuffer, test.nSize, test.pStart));
        EXPECT_STREQ(test.pCopied, sBuffer);
        rwstrcat(sBuffer, test.nSize, test.pAppend);
        EXPECT_STREQ(test.pJoined, sBuffer);
        // The byte just past the stated size must keep its marker; the real buffer is larger, so
        // an overrun shows here without harming the test.
        EXPECT_EQ('#', sBuffer[test.nSize]);
    }

    char sUntouched[2] = {'z', 'z'};
    rwstrcpy(sUntouched, 0, "abc");
    EXPECT_EQ('z', sUntouched[0]);
}

TEST(RwString, CopyMayOverlap)
{
    char sBuffer[16] = "D:\\Data\\x";
    // Drops the drive prefix in place: the 7 bytes from index 3 move to index 0, so source and
    // target share indices 3 to 6.
    rwstrcpy(sBuffer, sizeof(sBuffer), sBuffer + 3);
    EXPECT_STREQ("Data\\x", sBuffer);
    rwstrcpy(sBuffer, sizeof(sBuffer), sBuffer);
    EXPECT_STREQ("Data\\x", sBuffer);
}

TEST(RwString, CaseInsensitiveComparisonFoldsOnlyLetters)
{
    struct Case {
        const char* pA;
        const char* pB;
        int nSign;
    };
    const Case cases[] = {
        {"TApplication", "tapplication", 0},
        {"TApplication", "TApplication", 0},
        {"Path", "PathX", -1},
        {"PATHx", "Path", 1},
        {"Data\\_Packages", "DATA\\_packages", 0},
        {"abc", "ABD", -1},
        {"abc", "AB", 1},
        {"", "a", -1},
        {"[", "{", -1}, // 0x5B and 0x7B differ in the case bit but are not letters
        {"@", "`", -1},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(testing::Message() << test.pA << " / " << test.pB);
        int nResult = rwstricmp(test.pA, test.pB);
        // Reduces the result to -1, 0 or 1, because just its sign is compared.
        EXPECT_EQ(test.nSign, (nResult > 0) - (nResult < 0));
    }
    EXPECT_NE(0, rwstrcmp("TApplication", "tapplication"));
    EXPECT_EQ(0, rwstrcmp("TApplication", "TApplication"));
}

TEST(RwString, SearchAndLength)
{
    const char* pPath = "data\\models\\ship.dff";
    EXPECT_EQ(20u, rwstrlen(pPath));
    EXPECT_EQ(pPath + 4, rwstrchr(pPath, '\\'));
    EXPECT_EQ(pPath + 11, rwstrrchr(pPath, '\\'));
    EXPECT_EQ(nullptr, rwstrchr(pPath, ':'));
    EXPECT_EQ(nullptr, rwstrrchr(pPath, '/'));
}

} // namespace
