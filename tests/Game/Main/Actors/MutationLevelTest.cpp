// The mutation level: levels from points, what a pickup adds and takes, the mutation type, and
// the points' package and snapshot forms.
#include "Game/Main/Actors/MutationLevel.h"

#include "Support/AssertionCapture.h"
#include "Support/DataDrive.h"
#include "Support/DebugOutputCapture.h"
#include "TAV/Core/MemoryArchive.h"
#include "TAV/Core/ObjectModelFixture.h"
#include "TAV/Design/FactoryNode.h"
#include "TAV/Xml/XmlArchive.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

namespace {

using TestSupport::ArchiveNode;
using TestSupport::MemoryArchiveWriter;

// Checks the arithmetic of TMutationLevel, which holds two point counts and derives levels,
// normalised levels and a mutation type from them. The static conversions are called directly; the
// other cases set both counts, apply a pickup or read a property, and compare both sides, because
// one pickup changes the two together. The property cases go through the member list, an archive
// writer and the XML loader. Where an assertion is expected, its capture is created before the
// call, and its count is checked before the entries are indexed.
class MutationLevelTest : public ObjectModelTest {
protected:
    TMutationLevel* MakeLevel(int32_t nOrganic, int32_t nMechanic)
    {
        TMutationLevel* pLevel = Create<TMutationLevel>();
        pLevel->SetOrganicPoints(nOrganic);
        pLevel->SetMechanicPoints(nMechanic);
        return pLevel;
    }
};

TEST_F(MutationLevelTest, LevelsAndNormalisedLevelsFollowTheTriangularThresholds)
{
    struct Case {
        int nPoints;
        int nLevel;
        float fNormalized;
    };
    // The points sit on both sides of the thresholds 1, 3, 6, 10 and 15. A normalised level is a
    // quarter per level, capped at 1: 9 points give level 3 and 0.75, while 15 points give level 5
    // and still 1.
    const Case aCases[] = {
        {0, 0, 0.0f},  {1, 1, 0.25f}, {2, 1, 0.25f}, {3, 2, 0.5f},  {5, 2, 0.5f},
        {6, 3, 0.75f}, {9, 3, 0.75f}, {10, 4, 1.0f}, {14, 4, 1.0f}, {15, 5, 1.0f},
    };
    for (const Case& c : aCases) {
        SCOPED_TRACE(c.nPoints);
        EXPECT_EQ(c.nLevel, TMutationLevel::LevelFromPoints(c.nPoints));
        // A fresh capture per case, opened after LevelFromPoints has run, so the text compared
        // below comes from this one NormalizeLevel call.
        TestSupport::DebugOutputCapture output;
        EXPECT_EQ(c.fNormalized, TMutationLevel::NormalizeLevel(c.nLevel));
        // Only a level beyond 4 says so, at every request.
        EXPECT_EQ(c.nLevel > 4 ? "Maximum mutation level reached!\n" : "", output.Text());
    }
    // Every threshold n(n+1)/2 opens level n, and the point before it still gives n - 1.
    for (int n = 1; n <= 2000; ++n) {
        // For n = 4 this is 10: 10 points must give level 4 and 9 points level 3. At n = 2000 the
        // product is about 4 million, well inside an int.
        const int nThreshold = n * (n + 1) / 2;
        ASSERT_EQ(n, TMutationLevel::LevelFromPoints(nThreshold)) << nThreshold;
        ASSERT_EQ(n - 1, TMutationLevel::LevelFromPoints(nThreshold - 1)) << nThreshold - 1;
    }
}

TEST_F(MutationLevelTest, ANegativeCountOrLevelIsReportedAndCountsAsNone)
{
    // Both calls must carry on after their assertion and return zero. The captured entries follow
    // the call order, so entry 0 is the points check and entry 1 the level check.
    TestSupport::ExpectAssertions expected;
    EXPECT_EQ(0, TMutationLevel::LevelFromPoints(-3));
    EXPECT_EQ(0.0f, TMutationLevel::NormalizeLevel(-1));
    ASSERT_EQ(2u, expected.Count());
    EXPECT_EQ("nPoints >= 0", expected.Captured()[0].sExpression);
    EXPECT_EQ("nLevel >= 0", expected.Captured()[1].sExpression);
}

TEST_F(MutationLevelTest, EachPickupAddsOneLevelAndTakesFromTheOtherSide)
{
    TMutationLevel* pLevel = MakeLevel(0, 0);
    // A pickup at level n adds n + 1 points, the gap between two neighbouring thresholds, so from
    // 0 the count lands on each threshold in turn: 0 + 1, 1 + 2, 3 + 3, 6 + 4, 10 + 5.
    for (int32_t nExpected : {1, 3, 6, 10, 15}) {
        pLevel->AddOrganic();
        EXPECT_EQ(nExpected, pLevel->GetOrganicPoints());
        EXPECT_EQ(0, pLevel->GetMechanicPoints());
    }
    EXPECT_EQ(5, pLevel->GetOrganicLevel());

    struct Case {
        int32_t nOrganic, nMechanic;
        bool bOrganic;
        int32_t nOrganicAfter, nMechanicAfter;
    };
    // With L the gaining side's level before the pickup, that side gains L + 1 points and the
    // other loses 2L + 2, down to 0 at the least. For 3 / 9 organic, L is 2: 3 + 3 = 6 and 9 - 6 =
    // 3.
    const Case aCases[] = {
        {10, 7, true, 15, 0},  // the mechanic side loses 2 * 4 + 2, clamped at 0
        {15, 0, false, 13, 1}, // the organic side loses 2 and stays at level 4
        {2, 0, true, 4, 0},    // from the middle of level 1 into level 2
        {3, 9, true, 6, 3},    // level 2 takes 6 mechanic points
        {0, 0, false, 0, 1},
    };
    for (const Case& c : aCases) {
        SCOPED_TRACE(testing::Message() << c.nOrganic << " / " << c.nMechanic);
        TMutationLevel* pCase = MakeLevel(c.nOrganic, c.nMechanic);
        // Read before the pickup, which moves the points that this level is derived from.
        const int nLevelBefore = c.bOrganic ? pCase->GetOrganicLevel() : pCase->GetMechanicLevel();
        c.bOrganic ? pCase->AddOrganic() : pCase->AddMechanic();
        EXPECT_EQ(c.nOrganicAfter, pCase->GetOrganicPoints());
        EXPECT_EQ(c.nMechanicAfter, pCase->GetMechanicPoints());
        EXPECT_EQ(nLevelBefore + 1, c.bOrganic ? pCase->GetOrganicLevel() : pCase->GetMechanicLevel());
    }
}

TEST_F(MutationLevelTest, PointsStayWithinTheirRange)
{
    // The gaining side stops at the largest count; the other side still pays for the level.
    constexpr int32_t MAX = std::numeric_limits<int32_t>::max();
    // MAX - 1 points are level 65535, so the pickup would add 65536 and overflow unless the sum is
    // limited first. The loss is still worked out from that level: 2 * 65535 + 2 = 131072 points.
    TMutationLevel* pLevel = MakeLevel(MAX - 1, MAX);
    const int nLevel = pLevel->GetOrganicLevel();
    pLevel->AddOrganic();
    EXPECT_EQ(MAX, pLevel->GetOrganicPoints());
    EXPECT_EQ(MAX - 2 * nLevel - 2, pLevel->GetMechanicPoints());
    EXPECT_EQ(1.0f, pLevel->GetNormalizedOrganicLevel());

    // The same limit on the mechanic side, starting at the maximum itself, with an organic side
    // that has nothing left to lose.
    TMutationLevel* pMechanic = MakeLevel(0, MAX);
    pMechanic->AddMechanic();
    EXPECT_EQ(MAX, pMechanic->GetMechanicPoints());
    EXPECT_EQ(0, pMechanic->GetOrganicPoints());

    // The property browser may step a count below 0: it stays at 0.
    pLevel->SetOrganicPoints(-5);
    EXPECT_EQ(0, pLevel->GetOrganicPoints());
}

TEST_F(MutationLevelTest, TheTypeComparesTheTwoCounts)
{
    struct Case {
        int32_t nOrganic, nMechanic;
        EMutationType eType;
        const char* pText;
    };
    // The larger count names the side, and a tie goes to the mechanic hybrid, 0 / 0 included. A
    // type is full when the larger side faces a 0, so 3 / 0 is full organic and 3 / 1 is a hybrid.
    const Case aCases[] = {
        {0, 0, MUTATION_MECHANIC_HYBRID, "MechanicHybrid"}, {3, 0, MUTATION_FULL_ORGANIC, "FullOrganic"},
        {3, 1, MUTATION_ORGANIC_HYBRID, "OrganicHybrid"},   {0, 2, MUTATION_FULL_MECHANIC, "FullMechanic"},
        {2, 2, MUTATION_MECHANIC_HYBRID, "MechanicHybrid"}, {1, 3, MUTATION_MECHANIC_HYBRID, "MechanicHybrid"},
    };
    for (const Case& c : aCases) {
        SCOPED_TRACE(testing::Message() << c.nOrganic << " / " << c.nMechanic);
        TMutationLevel* pLevel = MakeLevel(c.nOrganic, c.nMechanic);
        EXPECT_EQ(c.eType, pLevel->GetMutationType());
        // Starts empty, so a ToText that wrote nothing would fail the comparison.
        char sText[64] = "";
        FindMember(TMutationLevel::GetMemberList(), "MutationType")->ToText(pLevel, sText);
        EXPECT_STREQ(c.pText, sText);
    }
}

// Packages hold the two counts only; the derived values are read-only properties.
TEST_F(MutationLevelTest, OnlyThePointsAreWrittenAndOnlyThePointsAreWritable)
{
    // Different counts on the two sides make a mix-up visible: 6 points are level 3 and 0.75, 1
    // point is level 1 and 0.25.
    TMutationLevel* pLevel = MakeLevel(6, 1);
    ArchiveNode written;
    MemoryArchiveWriter writer(written);
    pLevel->WriteProperties(&writer);
    EXPECT_EQ("OrganicPoints=6\nMechanicPoints=1\n", written.Text());

    struct Case {
        const char* pName;
        const char* pText;
        bool bReadOnly;
    };
    const Case aCases[] = {
        {"OrganicPoints", "6", false},         {"MechanicPoints", "1", false},
        {"MutationType", "OrganicHybrid", true}, {"OrganicLevel", "3", true},
        {"MechanicLevel", "1", true},          {"NormalizedOrganicLevel", "0.75", true},
        {"NormalizedMechanicLevel", "0.25", true},
    };
    for (const Case& c : aCases) {
        SCOPED_TRACE(c.pName);
        TFactoryNode* pNode = FindMember(TMutationLevel::GetMemberList(), c.pName);
        ASSERT_NE(nullptr, pNode);
        char sText[64] = "";
        pNode->ToText(pLevel, sText);
        EXPECT_STREQ(c.pText, sText);
        EXPECT_EQ(c.bReadOnly, pNode->IsReadOnly());
    }
}

// A negative count in a package is reported with the file and line; the count is left as it was.
TEST_F(MutationLevelTest, ANegativeCountInAPackageIsReportedAndLeftOut)
{
    TestSupport::DataDrive drive;
    drive.WriteFile("Data/Mutation.xmp", "<tavPackage ContextMask='1'>\n"
                                         "<TMutationLevel ID='$00000100'>\n"
                                         "<OrganicPoints>-4</OrganicPoints>\n"
                                         "<MechanicPoints>3</MechanicPoints>\n"
                                         "</TMutationLevel>\n</tavPackage>\n");
    // In place before the load, because the bad value is reported while the file is being read.
    TestSupport::ExpectAssertions expected;
    TXmlArchive archive;
    archive.LoadFromFile("Data\\Mutation.xmp", ELoadMode::LOAD_AUTO);
    ASSERT_EQ(1u, expected.Count()) << expected.Expressions();
    // The rejected element stands on the third line of the package text, after the root and the
    // TMutationLevel element.
    EXPECT_EQ("D:\\Data\\Mutation.xmp (3)", expected.Captured()[0].sExpression);
    EXPECT_EQ("$00000100: OrganicPoints: \"-4\" is not a valid property value", expected.Captured()[0].sMessage);
    // The ID '$00000100' is hexadecimal, hence the lookup by 0x100.
    auto* pLevel = static_cast<TMutationLevel*>(TInstance::FindInstance(0x100));
    ASSERT_NE(nullptr, pLevel);
    EXPECT_EQ(0, pLevel->GetOrganicPoints());
    // The element after the rejected one is still read, so one bad value does not stop the rest of
    // the instance from loading.
    EXPECT_EQ(3, pLevel->GetMechanicPoints());
    EXPECT_EQ(MUTATION_FULL_MECHANIC, pLevel->GetMutationType());
}

} // namespace
