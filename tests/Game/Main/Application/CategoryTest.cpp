/*
 * Checks how categories join the application's list and how they spawn instances. Most tests first
 * make an application, because a category that is initialised without one raises an assertion and
 * stays unlisted. List order is read back through the node embedded in each category. The spawn
 * tests pass an argument record through the category's steps and compare the static log those
 * steps write, so the fixture empties that log before each test.
 */
#include "ShellDoubles.h"

#include "Game/Main/Application/Application.h"
#include "Support/ApplicationPackage.h"
#include "Support/AssertionCapture.h"
#include "Support/DataDrive.h"
#include "TAV/Core/ObjectModelFixture.h"
#include "TAV/Xml/XmlArchive.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using TCategoryIterator = TNodeList::TIterator<TCategory, &TCategory::m_CategoryNode>;

class CategoryTest : public ObjectModelTest {
protected:
    void SetUp() override
    {
        ObjectModelTest::SetUp();
        // The log is static and outlives a test, so entries left by an earlier one would break the
        // exact string comparison.
        TTestState::s_aLog.clear();
    }

    TApplication* MakeApplication()
    {
        TApplication* pApplication = Create<TApplication>();
        pApplication->Initialize(false);
        return pApplication;
    }

    // Copies the list in its own order, so that one vector comparison catches a missing, repeated
    // or misplaced category.
    static std::vector<TCategory*> Listed(TApplication* pApplication)
    {
        std::vector<TCategory*> categories;
        // Next() runs before the first Get(): a fresh iterator stands ahead of the first node, and
        // an empty list gives an empty vector.
        for (TCategoryIterator it(pApplication->GetCategories()); it.Next();)
            categories.push_back(it.Get());
        return categories;
    }
};

// The package reader initialises in factory order, so the application comes first and the
// categories join its list by the priority of their classes, not by their order in the file.
// Each has derived its values before it is listed.
TEST_F(CategoryTest, PackageListsCategoriesInFactoryOrder)
{
    TestSupport::DataDrive drive;
    // The file names the data category (2) before the controller category (3), the reverse of the
    // order expected in the list.
    drive.WriteFile("Data/Categories.xmp", "<tavPackage ContextMask='1'>\n"
                                           "<TTestCategory ID='$00000002'><Value>3</Value></TTestCategory>\n"
                                           "<TTestControllerCategory ID='$00000003'></TTestControllerCategory>\n"
                                           + std::string(TestSupport::APPLICATION_ELEMENTS) +
                                           "</tavPackage>\n");
    TXmlArchive archive;
    archive.LoadFromFile("Data\\Categories.xmp", ELoadMode::LOAD_AUTO);

    TApplication* pApplication = TApplication::GetSingleton();
    ASSERT_NE(nullptr, pApplication);
    auto* pData = static_cast<TTestCategory*>(TInstance::FindInstance(2));
    auto* pController = static_cast<TTestCategory*>(TInstance::FindInstance(3));
    EXPECT_EQ((std::vector<TCategory*>{pController, pData}), Listed(pApplication));
    // The 3 in the file's Value element has become 6.
    EXPECT_EQ(6, pData->m_nDerived);
    EXPECT_FALSE(pData->m_bListedWhenDerived);
}

TEST_F(CategoryTest, CategoryInitialisedAgainStaysListedOnce)
{
    TApplication* pApplication = MakeApplication();
    TTestCategory* pCategory = Create<TTestCategory>();
    pCategory->Initialize(true);
    pCategory->Initialize(true);
    EXPECT_EQ(std::vector<TCategory*>{pCategory}, Listed(pApplication));
}

TEST_F(CategoryTest, CategoryWithoutApplicationIsReportedAndNotListed)
{
    TTestCategory* pCategory = Create<TTestCategory>();
    // Capturing starts after the creation, so the count covers Initialize alone.
    TestSupport::ExpectAssertions expected;
    pCategory->Initialize(true);
    ASSERT_EQ(1u, expected.Count());
    EXPECT_EQ("pApplication != NULL", expected.Captured()[0].sExpression);
    EXPECT_FALSE(pCategory->m_CategoryNode.IsLinked());
}

// A record left over from an earlier spawn is cleared, outputs of its kind included, before
// the steps run in order.
TEST_F(CategoryTest, SpawnClearsTheRecordAndRunsTheStepsInOrder)
{
    MakeApplication();
    TTestCategory* pCategory = Create<TTestCategory>();
    pCategory->Initialize(true);
    // The caller owns the record; args only refers into it and stays valid while pArgs lives.
    std::unique_ptr<TSpawnArgs> pArgs(pCategory->CreateSpawnArgs());
    auto& args = static_cast<TTestSpawnArgs&>(*pArgs);

    TInstance* pFirst = pCategory->Spawn(args);
    ASSERT_NE(nullptr, pFirst);
    EXPECT_EQ(pFirst, args.out_pInstance);
    EXPECT_EQ(pFirst, args.m_pCompanion);
    EXPECT_EQ("category:prepare category:setup category:initialize", TakeLog());

    // A stale companion that is neither instance: had it not been cleared first, the prepare step
    // would have seen pCategory instead of null.
    args.m_pCompanion = pCategory;
    TInstance* pSecond = pCategory->Spawn(args);
    EXPECT_EQ(nullptr, pCategory->m_pSeenAtPrepare);
    EXPECT_NE(pFirst, pSecond);
    EXPECT_EQ(pSecond, args.m_pCompanion);
}

// A category that supplies none of the steps reports each one and spawns nothing.
TEST_F(CategoryTest, MissingStepsAreReported)
{
    MakeApplication();
    TBareCategory* pCategory = Create<TBareCategory>();
    TestSupport::ExpectAssertions expected;
    EXPECT_EQ(nullptr, pCategory->CreateSpawnArgs());
    // The category supplied no record, so Spawn gets a plain one.
    TSpawnArgs args;
    EXPECT_EQ(nullptr, pCategory->Spawn(args));
    // The count spans both calls, CreateSpawnArgs and Spawn.
    ASSERT_EQ(4u, expected.Count());
    for (const TestSupport::CapturedAssertion& assertion : expected.Captured())
        EXPECT_EQ("false", assertion.sExpression);
}

} // namespace
