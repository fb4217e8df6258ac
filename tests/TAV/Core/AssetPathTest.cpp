/*
 * Checks how an asset name becomes a full path on the data drive. The fixture writes a few small
 * files to a temporary drive and installs its own path resolver; each test then sets the reader's
 * search paths and defaults, puts a name into a buffer and calls the lookup, which replaces the
 * buffer's content when it finds a file. File names are chosen so that several folders could
 * match, which makes the search order visible.
 */
#include "TAV/Core/AssetPath.h"

#include "TAV/Core/ArchiveReader.h"
#include "TAV/Core/PathResolver.h"

#include "TAV/Core/MemoryArchive.h"
#include "Support/AssertionCapture.h"
#include "Support/TempDrive.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

using TestSupport::ExpectAssertions;

class AssetPathTest : public testing::Test {
protected:
    // The old resolver is read in the initialiser list, before the body replaces it.
    AssetPathTest() : m_pPrevious(g_pPathResolver)
    {
        SetPathResolver(&m_Resolver);
        m_Drive.WriteFile("data/models/ship.dff", "a");
        m_Drive.WriteFile("data/models/Hull", "b");
        m_Drive.WriteFile("data/extra/ship", "c");
        m_Drive.WriteFile("data/extra/ship.dff", "d");
        m_Drive.WriteFile("data/extra/parts/hull.dff", "e");
        m_Drive.WriteFile("data/root.anm", "f");
    }
    // Runs before the members are destroyed, so the global never points to a dead m_Resolver.
    ~AssetPathTest() override { SetPathResolver(m_pPrevious); }

    // m_sPath is both input and output: a second call starts from the path that the first one left
    // there.
    bool Resolve(const char* pExtension, const char* pFile, const char* pSubfolder, bool bMustExist)
    {
        return ResolveAssetPath(&m_Archive, m_sPath, sizeof(m_sPath), pExtension, pFile, pSubfolder, bMustExist);
    }
    void SetPath(const char* pPath) { std::snprintf(m_sPath, sizeof(m_sPath), "%s", pPath); }

    TestSupport::TempDrive m_Drive;
    TPathResolver m_Resolver;
    TPathResolver* m_pPrevious;
    TestSupport::ArchiveNode m_Root;
    // Built from m_Root, which therefore has to be declared before it.
    TestSupport::MemoryArchiveReader m_Archive{m_Root};
    char m_sPath[256] = {};
};

TEST_F(AssetPathTest, EmptyPathWithoutSearchPathsFailsAndAssertsOnlyWhenRequired)
{
    EXPECT_FALSE(Resolve(".dff", nullptr, nullptr, false));
    ExpectAssertions expected;
    EXPECT_FALSE(Resolve(".dff", nullptr, nullptr, true));
    EXPECT_EQ("*pAssetPath != 0 || !bAssertFileExists", expected.Expressions());
}

TEST_F(AssetPathTest, SecondTryWithTheExtensionUnderTheFirstSearchPathThatHasIt)
{
    // data\extra holds a file with the bare name, but data\models comes earlier and matches with
    // the extension. Both names are thus tried in one folder before the next folder is searched.
    // The result keeps the caller's capitals.
    m_Archive.m_SearchPaths = {"data\\missing\\", "data\\models\\", "data\\extra\\"};
    SetPath("SHIP");
    EXPECT_TRUE(Resolve(".dff", "", "", true));
    EXPECT_STREQ("D:\\data\\models\\SHIP.dff", m_sPath);

    // The name as written comes before the name with the extension.
    m_Archive.m_SearchPaths = {"data\\extra\\", "data\\models\\"};
    SetPath("ship");
    EXPECT_TRUE(Resolve(".dff", "", "", true));
    EXPECT_STREQ("D:\\data\\extra\\ship", m_sPath);
}

TEST_F(AssetPathTest, EmptyPathTakesTheFileAndSubfolderOrTheReadersDefaults)
{
    m_Archive.m_SearchPaths = {"data/models/", "data/extra/"};
    m_Archive.m_sSubfolder = "parts\\";
    m_Archive.m_sFile = "hull";
    EXPECT_TRUE(Resolve(".dff", nullptr, nullptr, true));
    EXPECT_STREQ("D:\\data\\extra\\parts\\hull.dff", m_sPath);

    // The path has to be emptied again, or the previous result would be looked up instead of the
    // file argument.
    SetPath("");
    EXPECT_TRUE(Resolve(".dff", "Hull", "", true));
    EXPECT_STREQ("D:\\data\\models\\Hull", m_sPath);
}

TEST_F(AssetPathTest, WithoutAMatchTheAssetPathIsTriedOnTheDataDrive)
{
    m_Archive.m_SearchPaths = {"data\\models\\"};
    SetPath("data\\root.anm");
    EXPECT_TRUE(Resolve(".anm", "", "", true));
    EXPECT_STREQ("D:\\data\\root.anm", m_sPath);
    EXPECT_TRUE(Resolve(nullptr, "", "", true)); // already a full path
    EXPECT_STREQ("D:\\data\\root.anm", m_sPath);

    SetPath("data\\none.anm");
    EXPECT_FALSE(Resolve(".anm", "", "", false));
    ExpectAssertions expected;
    EXPECT_FALSE(Resolve(".anm", "", "", true));
    ASSERT_EQ(1u, expected.Count());
    EXPECT_EQ("!bAssertFileExists", expected.Captured()[0].sExpression);
    EXPECT_EQ("File data\\none.anm not found", expected.Captured()[0].sMessage);
    // A failed lookup leaves the name as it was given.
    EXPECT_STREQ("data\\none.anm", m_sPath);
}

TEST_F(AssetPathTest, APathThatDoesNotFitTheBufferIsNotTaken)
{
    m_Archive.m_SearchPaths = {"data\\models\\"};
    // The match D:\data\models\ship.dff needs 24 bytes with its terminator, twice the size of this
    // buffer.
    char sSmall[12] = "ship";
    EXPECT_FALSE(ResolveAssetPath(&m_Archive, sSmall, sizeof(sSmall), ".dff", "", "", false));
    EXPECT_STREQ("ship", sSmall);
}

TEST_F(AssetPathTest, FindInSearchPathsKeepsTheFirstThatExists)
{
    m_Archive.m_SearchPaths = {"data\\missing\\", "data\\extra\\", "data\\models\\"};
    char sFound[256] = "untouched";
    // A null name fails without touching the buffer, while a name that is not found, as at the end
    // of this test, leaves it empty.
    EXPECT_FALSE(FindInSearchPaths(&m_Archive, sFound, sizeof(sFound), nullptr));
    EXPECT_STREQ("untouched", sFound);

    EXPECT_TRUE(FindInSearchPaths(&m_Archive, sFound, sizeof(sFound), "ship.dff"));
    EXPECT_STREQ("D:\\data\\extra\\ship.dff", sFound);
    EXPECT_TRUE(FindInSearchPathsJoined(&m_Archive, sFound, sizeof(sFound), "parts\\", "hull.dff"));
    EXPECT_STREQ("D:\\data\\extra\\parts\\hull.dff", sFound);

    EXPECT_FALSE(FindInSearchPaths(&m_Archive, sFound, sizeof(sFound), "nothing.dds"));
    EXPECT_STREQ("", sFound);
}

TEST(ArchiveError, ReportsThroughTheReaderAndFails)
{
    TestSupport::ArchiveNode root;
    TestSupport::MemoryArchiveReader archive(root);
    // Returns false after reporting, and the reader receives the text with its arguments already
    // filled in.
    EXPECT_FALSE(ArchiveError(&archive, "Cannot parse '%s' as %s", "1.5x", "real"));
    ASSERT_EQ(1u, archive.m_Errors.size());
    EXPECT_EQ("Cannot parse '1.5x' as real", archive.m_Errors[0]);
}

} // namespace
