/*
 * Checks how paths from the data are turned into full paths on the drive D:, and which ones are
 * refused. A refused path gives an empty string and an assertion, not a null pointer. The resolver
 * is reached through a global pointer, so each test that changes it puts the former one back.
 */
#include "TAV/Core/PathResolver.h"

#include "Support/AssertionCapture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using TestSupport::ExpectAssertions;

class PathResolverTest : public testing::Test {
protected:
    // The former resolver is kept before this one is installed. The destructor's body puts it back
    // before m_Resolver dies, so the global never points to a dead object.
    PathResolverTest() : m_pPrevious(g_pPathResolver) { SetPathResolver(&m_Resolver); }
    ~PathResolverTest() override { SetPathResolver(m_pPrevious); }

    TPathResolver m_Resolver;
    TPathResolver* m_pPrevious;
};

struct PathCase {
    std::string sPath;
    std::string sResolved;
    const char* pMessage; // the assertion's message, or nullptr when none is expected
};

TEST_F(PathResolverTest, ResolvesRelativePathsOntoTheDataDrive)
{
    // The longest path that fits: with the three characters of "D:\" it makes 255, which leaves
    // one byte of 256 for the terminator.
    const std::string s252(252, 'p');
    // A leading dot or slash is reported but still resolved, while another drive, a colon further
    // in or a step above the root gives an empty result. A full path on D: comes back as written
    // unless it holds a ".." step. Dots within a name, as in "..x", are no such step. In
    // "data/a/./b/../../c//x" the two steps up remove b and a, which leaves "D:\data\c\x".
    const PathCase cases[] = {
        {"data\\_packages\\_Application_Xbox.xmp", "D:\\data\\_packages\\_Application_Xbox.xmp", nullptr},
        {"data/_packages/_Application_Xbox.xmp", "D:\\data\\_packages\\_Application_Xbox.xmp", nullptr},
        {"data//_packages\\\\_Application_Xbox.xmp", "D:\\data\\_packages\\_Application_Xbox.xmp", nullptr},
        {"data///x", "D:\\data\\\\x", nullptr},      // a run of n backslashes keeps n/2 rounded up
        {"data\\\\\\\\x", "D:\\data\\\\x", nullptr}, // four become two
        {"data\\..x\\x..\\y", "D:\\data\\..x\\x..\\y", nullptr},
        {"", "D:\\", nullptr},
        {s252, "D:\\" + s252, nullptr},
        {".hidden\\x", "D:\\.hidden\\x", "Path .hidden\\x should not start with . / or \\"},
        {"/data/x", "D:\\data\\x", "Path /data/x should not start with . / or \\"},
        {"\\data\\x", "D:\\data\\x", "Path \\data\\x should not start with . / or \\"},
        {"D:\\Data\\x.xmp", "D:\\Data\\x.xmp", nullptr},
        {"d:/data//x", "d:/data//x", nullptr},
        {"C:\\Windows\\x", "", "Path C:\\Windows\\x is not on the data drive D:"},
        {"data\\c:x", "", "Path data\\c:x is not on the data drive D:"},
        {"data\\..\\..\\etc\\passwd", "", "Path data\\..\\..\\etc\\passwd must not leave the data drive"},
        {"..\\x", "", "Path ..\\x must not leave the data drive"},
        // A ".." that stays on the drive resolves there, on a full path too.
        {"data\\_packages\\..\\sound\\Music01.ogg", "D:\\data\\sound\\Music01.ogg", nullptr},
        {"data/a/./b/../../c//x", "D:\\data\\c\\x", nullptr},
        {"data/..", "D:\\", nullptr},
        {"D:\\Data\\..\\x", "D:\\x", nullptr},
        {"d:data/../x", "D:\\x", nullptr},
        {"data\\..\\..\\x", "", "Path data\\..\\..\\x must not leave the data drive"},
        {"D:\\..\\x", "", "Path D:\\..\\x must not leave the data drive"},
        {"D:..\\x", "", "Path D:..\\x must not leave the data drive"},
    };
    for (const PathCase& test : cases) {
        SCOPED_TRACE(test.sPath);
        // Made anew for each case, so the count covers that case alone.
        ExpectAssertions expected;
        EXPECT_EQ(test.sResolved, GetDataPath(test.sPath.c_str()));
        if (test.pMessage == nullptr) {
            EXPECT_EQ(0u, expected.Count()) << expected.Expressions();
        } else {
            ASSERT_EQ(1u, expected.Count()) << expected.Expressions();
            EXPECT_EQ(test.pMessage, expected.Captured()[0].sMessage);
        }
    }
}

TEST_F(PathResolverTest, RefusesResultsThatDoNotFit)
{
    // One character more than the longest path that fits: 253 and 3 make 256, which is no longer
    // below the limit.
    const std::string s253(253, 'p');
    ExpectAssertions expected;
    EXPECT_STREQ("", GetDataPath(s253.c_str()));
    EXPECT_STREQ("", GetDataPath(std::string(5000, 'q').c_str()));
    EXPECT_EQ(2u, expected.Count());
    EXPECT_EQ("rwstrlen(pPath) + rwstrlen(m_sOutputPath) < OUTPUT_PATH_SIZE", expected.Captured()[0].sExpression);

    // A null path has its own assertion and gives an empty string too.
    EXPECT_STREQ("", GetDataPath(nullptr));
    EXPECT_TRUE(expected.Saw("pPath != NULL"));
}

TEST_F(PathResolverTest, TakesBackItsOwnResult)
{
    const char* pFirst = GetDataPath("data/x.xmp");
    EXPECT_STREQ("D:\\data\\x.xmp", pFirst);
    // Both sides are plain pointers, so this compares addresses: a full path comes back as the
    // same pointer, and its text must survive the call.
    EXPECT_EQ(pFirst, GetDataPath(pFirst));
    EXPECT_STREQ("D:\\data\\x.xmp", pFirst);

    ExpectAssertions expected;
    // Refused for its drive, which the capture above expects. The empty result then serves as
    // input and gives the root of the drive, as an empty path does.
    const char* pEmpty = GetDataPath("C:\\x");
    EXPECT_STREQ("D:\\", GetDataPath(pEmpty));
}

TEST(PathResolver, MissingResolverAsserts)
{
    TPathResolver* pPrevious = g_pPathResolver;
    SetPathResolver(nullptr);
    ExpectAssertions expected;
    // Asking for the resolver asserts once and resolving a path asserts once more, which makes the
    // two counted below.
    EXPECT_EQ(nullptr, GetPathResolver());
    EXPECT_STREQ("", GetDataPath("data\\x"));
    // Put back before the ASSERT_EQ, which leaves the test when it fails and would leave later
    // tests without a resolver.
    SetPathResolver(pPrevious);
    ASSERT_EQ(2u, expected.Count());
    EXPECT_EQ("g_pPathResolver != NULL", expected.Captured()[0].sExpression);
    EXPECT_EQ("Path resolver not yet set!", expected.Captured()[0].sMessage);
}

} // namespace
