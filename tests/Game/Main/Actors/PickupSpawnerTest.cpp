// The pickup spawner: the chance against the shared random numbers, the serial and the random
// choice, a spawner without categories, where a drop starts, and what packages carry.
#include "Game/Main/Actors/PickupSpawner.h"

#include "NamedPackage.h"
#include "PickupFixture.h"
#include "Platform/System/Random.h"
#include "Support/AssertionCapture.h"
#include "Support/ReferenceEntries.h"
#include "TAV/ActivityFramework/ActivityFixture.h"
#include "TAV/Core/Cast.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace {

// The runtime's generator: state = state x A + C, the result its bits 16..30.
constexpr uint32_t RAND_A = 214013u;
constexpr uint32_t RAND_C = 2531011u;

// The seed after which the next random number is r.
uint32_t SeedForNextRand(int r)
{
    // An odd number squared is 1 modulo 8, so A is its own inverse in the lowest 3 bits. Each step
    // doubles the correct bits: 3, 6, 12, 24, 48. Five steps are therefore more than the 32 bits
    // need.
    uint32_t nInverse = RAND_A; // A is odd: Newton's steps give its inverse modulo 2^32
    for (int i = 0; i < 5; ++i)
        nInverse *= 2u - RAND_A * nInverse;
    // Puts r, which must be within 0..32767, into bits 16..30 where the generator reads its
    // result. The other bits don't matter and stay 0.
    const uint32_t nState = static_cast<uint32_t>(r) << 16;
    // Solves state = seed x A + C for the seed. The arithmetic is unsigned, so it wraps modulo
    // 2^32 just as the generator does.
    return (nState - RAND_C) * nInverse;
}

class PickupSpawnerTest : public PickupTest {
protected:
    void SetUp() override
    {
        // The base comes first, since MakeCategory needs the model, the sound and the icon made
        // there. The names A, B and C let a package refer to the categories.
        PickupTest::SetUp();
        m_aCategories = {MakeCategory("A"), MakeCategory("B"), MakeCategory("C")};
    }

    // Makes an initialised spawner over the first nCategories of A, B and C, so the number must
    // not exceed 3. The default chance of 1 lets every number drawn pass when the factor is 1.
    TPickupSpawner* MakeSpawner(EPickupSpawnerType eType, size_t nCategories, float fChance = 1.0f)
    {
        auto* pSpawner = Create<TPickupSpawner>();
        pSpawner->SetSpawnerType(eType);
        pSpawner->SetSpawnChance(fChance);
        pSpawner->GetPickupCategoryList().assign(m_aCategories.begin(), m_aCategories.begin() + nCategories);
        pSpawner->Initialize(false);
        return pSpawner;
    }

    // The pickups that hang under the game plane, in the order they were spawned.
    std::vector<TPickupActor*> Pickups()
    {
        std::vector<TPickupActor*> aPickups;
        // The level has other children as well; the cast gives null for those and they are passed
        // over.
        for (TActivity* pActivity : ChildrenOf(m_pLevel))
            if (auto* pPickup = Cast<TPickupActor>(pActivity))
                aPickups.push_back(pPickup);
        return aPickups;
    }

    std::vector<TPickupCategory*> m_aCategories;
};

TEST_F(PickupSpawnerTest, TheSeedHelperPredictsTheNextRandomNumber)
{
    // Both ends of the range, and the two values on either side of half of it, which the threshold
    // cases rely on.
    for (int r : {0, 1, 16383, 16384, 32767}) {
        Platform::SeedRand(SeedForNextRand(r));
        EXPECT_EQ(r, Platform::Rand());
    }
}

// A drop happens when the number drawn is at most chance x factor x 32767.
TEST_F(PickupSpawnerTest, ADropFollowsTheChanceThreshold)
{
    struct Case {
        float fChance, fFactor;
        int nRandom;
        bool bDrops;
    };
    // The cases sit on both sides of the threshold: 0.5 x 32767 = 16383.5 lets 16383 drop but not
    // 16384, and 0.25 x 32767 = 8191.75 does the same for 8191 and 8192. A chance of 0 still drops
    // when 0 is drawn, because the comparison includes equality.
    const Case aCases[] = {
        {1.0f, 1.0f, 32767, true},  {0.5f, 1.0f, 16383, true}, {0.5f, 1.0f, 16384, false},
        {0.0f, 1.0f, 0, true},      {0.0f, 1.0f, 1, false},    {0.5f, 2.0f, 32767, true},
        {1.0f, 0.25f, 8191, true}, {1.0f, 0.25f, 8192, false},
    };
    for (const Case& c : aCases) {
        SCOPED_TRACE(testing::Message() << c.fChance << " x " << c.fFactor << ", drawn " << c.nRandom);
        TPickupSpawner* pSpawner = MakeSpawner(PICKUP_SPAWNER_SERIAL, 1, c.fChance);
        // Pickups of earlier cases still hang under the level, so the count is compared with the
        // one before.
        const size_t nBefore = Pickups().size();
        // Seeded right before TrySpawn, so that the chance is the first number drawn after it.
        Platform::SeedRand(SeedForNextRand(c.nRandom));
        pSpawner->TrySpawn({0.0f, 0.0f, 0.0f}, c.fFactor);
        EXPECT_EQ(c.bDrops ? nBefore + 1 : nBefore, Pickups().size());
        // The spawner is new and starts at index 0; a serial choice moves it to 1, and a failed
        // chance must leave it alone.
        EXPECT_EQ(c.bDrops ? 1 : 0, pSpawner->GetCurrentSpawnIndex()) << "a choice only for a drop";
    }
}

TEST_F(PickupSpawnerTest, TheSerialChoiceCyclesThroughTheListFromTheStoredIndex)
{
    struct Case {
        size_t nCategories;
        int32_t nStartIndex;
        std::vector<int> aChosen;
        std::vector<int32_t> aIndexAfter;
    };
    // The choice is the stored index modulo the list's length, and the index after it is that
    // choice plus one. So the index runs from 1 to 3 rather than wrapping to 0: a stored 3 gives
    // category 0 and becomes 1. A start of 7 with three categories gives 7 % 3 = 1 and becomes 2.
    const Case aCases[] = {
        {3, 0, {0, 1, 2, 0, 1}, {1, 2, 3, 1, 2}},
        {1, 0, {0, 0, 0}, {1, 1, 1}},
        {3, 7, {1, 2, 0}, {2, 3, 1}},
    };
    for (const Case& c : aCases) {
        SCOPED_TRACE(testing::Message() << c.nCategories << " categories from " << c.nStartIndex);
        TPickupSpawner* pSpawner = MakeSpawner(PICKUP_SPAWNER_SERIAL, c.nCategories);
        pSpawner->SetCurrentSpawnIndex(c.nStartIndex);
        // The choices build on each other, as each one starts from the index that the last one
        // left.
        for (size_t i = 0; i < c.aChosen.size(); ++i) {
            EXPECT_EQ(m_aCategories[c.aChosen[i]], pSpawner->ChoosePickupCategory()) << "choice " << i;
            EXPECT_EQ(c.aIndexAfter[i], pSpawner->GetCurrentSpawnIndex()) << "choice " << i;
        }
    }
}

// Each drop draws its chance, then its category: the next number modulo the list's length.
TEST_F(PickupSpawnerTest, TheRandomChoiceDrawsAfterTheChance)
{
    TPickupSpawner* pSpawner = MakeSpawner(PICKUP_SPAWNER_RANDOM, 3);
    Platform::SeedRand(1234);
    std::vector<TPickupCategory*> aExpected;
    for (int i = 0; i < 8; ++i) {
        // The chance uses up a number even when it is certain to pass, so each drop takes two from
        // the sequence.
        Platform::Rand(); // the chance
        aExpected.push_back(m_aCategories[static_cast<size_t>(Platform::Rand()) % 3]);
    }
    // The same seed again, so the spawner sees the numbers that the expected list was made from.
    // Any further draw between the drops would shift the sequence and break the comparison.
    Platform::SeedRand(1234);
    for (int i = 0; i < 8; ++i)
        pSpawner->TrySpawn({0.0f, 0.0f, 0.0f}, 1.0f);
    std::vector<TPickupCategory*> aSpawned;
    for (TPickupActor* pPickup : Pickups())
        aSpawned.push_back(pPickup->GetPickupCategory());
    EXPECT_EQ(aExpected, aSpawned);
    EXPECT_EQ(0, pSpawner->GetCurrentSpawnIndex()) << "only the serial choice counts";
}

TEST_F(PickupSpawnerTest, ASpawnerWithoutCategoriesDropsNothing)
{
    // Both types are tried because both choose by a modulo of the list's length, which must not be
    // reached with a length of 0.
    for (EPickupSpawnerType eType : {PICKUP_SPAWNER_RANDOM, PICKUP_SPAWNER_SERIAL}) {
        SCOPED_TRACE(eType);
        TPickupSpawner* pSpawner = MakeSpawner(eType, 0);
        EXPECT_EQ(nullptr, pSpawner->ChoosePickupCategory());
        pSpawner->TrySpawn({0.0f, 0.0f, 0.0f}, 1.0f);
        EXPECT_TRUE(Pickups().empty());
        EXPECT_EQ(0, pSpawner->GetCurrentSpawnIndex());
    }
}

TEST_F(PickupSpawnerTest, AnUnknownSpawnerTypeIsAssertedAndChoosesNothing)
{
    // The capture is opened only after the spawner is made, so making it with this type must not
    // assert.
    TPickupSpawner* pSpawner = MakeSpawner(static_cast<EPickupSpawnerType>(5), 3);
    TestSupport::ExpectAssertions expected;
    EXPECT_EQ(nullptr, pSpawner->ChoosePickupCategory());
    pSpawner->TrySpawn({0.0f, 0.0f, 0.0f}, 1.0f);
    // One assertion comes from the direct choice and one from the choice inside TrySpawn, which
    // then drops nothing.
    EXPECT_EQ("false; false", expected.Expressions());
    EXPECT_TRUE(Pickups().empty());
}

// The plane stands turned and moved in the world: the drop starts where the enemy was, oriented
// like the plane.
TEST_F(PickupSpawnerTest, ADropStartsAtTheEnemysPositionInThePlanesFrame)
{
    // The rotation replaces the whole matrix, so the position has to be set after it.
    TMatrix placed;
    const RwV3d yAxis = {0.0f, 1.0f, 0.0f};
    RwMatrixRotate(&placed, &yAxis, 90.0f, rwCOMBINEREPLACE);
    placed.GetPos() = {10.0f, 2.0f, -3.0f};
    m_pPlaneNode->SetLocalTransform(&placed);
    TPickupSpawner* pSpawner = MakeSpawner(PICKUP_SPAWNER_SERIAL, 1);
    // Relative to the plane this is (1, 0.5, 2). The quarter turn about y lays the plane's at axis
    // along the world's x, so the depth is 1 or -1 depending on the turn's direction.
    const RwV3d vEnemy = {11.0f, 2.5f, -1.0f};
    pSpawner->TrySpawn(vEnemy, 1.0f);
    ASSERT_EQ(1u, Pickups().size());
    TPickupActor* pPickup = Pickups()[0];
    EXPECT_EQ(m_aCategories[0], pPickup->GetPickupCategory());
    const RwMatrix* pWorld = pPickup->GetWorldTransform();
    EXPECT_NEAR(vEnemy.x, pWorld->pos.x, 1e-5f);
    EXPECT_NEAR(vEnemy.y, pWorld->pos.y, 1e-5f);
    EXPECT_NEAR(vEnemy.z, pWorld->pos.z, 1e-5f);
    const RwMatrix* pPlane = m_pPlaneNode->GetWorldTransform();
    EXPECT_NEAR(pPlane->at.x, pWorld->at.x, 1e-5f);
    EXPECT_NEAR(pPlane->at.z, pWorld->at.z, 1e-5f);
    // Off the plane along its at axis: drawn onto it by the category's attraction.
    const RwV3d offset = {vEnemy.x - pPlane->pos.x, vEnemy.y - pPlane->pos.y, vEnemy.z - pPlane->pos.z};
    // The dot product with the at axis is the signed depth, which should be the z of the pickup's
    // local position.
    const float fDepth = offset.x * pPlane->at.x + offset.y * pPlane->at.y + offset.z * pPlane->at.z;
    ASSERT_NEAR(1.0f, std::fabs(fDepth), 1e-5f);
    EXPECT_NEAR(fDepth, pPickup->GetLocalTransform()->pos.z, 1e-5f);
    // Ends the frame of the drop and starts the next, so that a single Update of 0.1 seconds moves
    // the body. With the default attraction of 0.3 the depth shrinks by 0.1 x 0.3 = 0.03, from 1
    // to 0.97.
    pPickup->EndFrame(0.1f);
    pPickup->BeginFrame(0.1f);
    pPickup->Update(0.1f);
    EXPECT_NEAR(fDepth * (1.0f - 0.1f * 0.3f), pPickup->GetLocalTransform()->pos.z, 1e-5f);
}

TEST_F(PickupSpawnerTest, WithoutARunningGamePlaneNothingIsDropped)
{
    TPickupSpawner* pSpawner = MakeSpawner(PICKUP_SPAWNER_SERIAL, 1);
    // Taken away after the spawner is made, so only the drop meets the missing level. The plane's
    // node still exists but can no longer be reached through the application.
    m_pApplication->SetCurLevel(nullptr);
    TestSupport::ExpectAssertions expected;
    pSpawner->TrySpawn({0.0f, 0.0f, 0.0f}, 1.0f);
    EXPECT_EQ("pPlaneNode != NULL", expected.Expressions());
    EXPECT_TRUE(Pickups().empty());
}

TEST_F(PickupSpawnerTest, PackagesCarryTheListTheTypeAndTheIndex)
{
    // The list names C before A, which shows that the file's order is kept and that a package in
    // context 1 can refer to the fixture's categories.
    LoadPackage("Spawner.xmp", TestSupport::PackageNaming("0x2", {"Standard.PickupSpawner"}) +
                                              "<TPickupSpawner ID='Standard.PickupSpawner' Context='1'>\n"
                                              "<SpawnChance>0.25</SpawnChance>\n"
                                              "<PickupCategoryList>\n"
                                              "<Item>REF:C</Item>\n<Item>REF:A</Item>\n"
                                              "</PickupCategoryList>\n"
                                              "<SpawnerType>Random</SpawnerType>\n"
                                              "<CurrentSpawnIndex>7</CurrentSpawnIndex>\n"
                                              "</TPickupSpawner>\n</tavPackage>\n");
    auto* pSpawner = static_cast<TPickupSpawner*>(TInstance::FindInstance(StaticNameId("Standard.PickupSpawner")));
    ASSERT_NE(nullptr, pSpawner);
    EXPECT_EQ(0.25f, pSpawner->GetSpawnChance());
    EXPECT_EQ((std::vector<TPickupCategory*>{m_aCategories[2], m_aCategories[0]}), TestSupport::Entries(pSpawner->GetPickupCategoryList()));
    EXPECT_EQ(PICKUP_SPAWNER_RANDOM, pSpawner->GetSpawnerType());
    // An index beyond the two entries is kept as it is; it is brought into range only when a
    // category is chosen.
    EXPECT_EQ(7, pSpawner->GetCurrentSpawnIndex());
    const std::string sWritten = WrittenProperties(pSpawner);
    // The type is written by its name, in the form that the package gave it.
    EXPECT_NE(std::string::npos, sWritten.find("Random")) << sWritten;
    EXPECT_NE(std::string::npos, sWritten.find("CurrentSpawnIndex")) << sWritten;
}

TEST_F(PickupSpawnerTest, AnUnknownSpawnerTypeInAPackageIsReported)
{
    TestSupport::ExpectAssertions expected;
    LoadPackage("Spawner.xmp", "<tavPackage ContextMask='2'>\n"
                                          "<TPickupSpawner ID='$00000100' Context='1'>\n"
                                          "<SpawnerType>Shuffled</SpawnerType>\n"
                                          "</TPickupSpawner>\n</tavPackage>\n");
    // The unknown word is reported once, and loading goes on: the spawner exists afterwards and
    // has the serial type.
    ASSERT_EQ(1u, expected.Count()) << expected.Expressions();
    EXPECT_NE(std::string::npos, expected.Captured()[0].sMessage.find("Shuffled")) << expected.Captured()[0].sMessage;
    // The ID '$00000100' in the package is hexadecimal, hence 0x100.
    auto* pSpawner = static_cast<TPickupSpawner*>(TInstance::FindInstance(0x100));
    ASSERT_NE(nullptr, pSpawner);
    EXPECT_EQ(PICKUP_SPAWNER_SERIAL, pSpawner->GetSpawnerType());
}

} // namespace
