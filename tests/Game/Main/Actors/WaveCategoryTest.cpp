// Wave categories: the defaults a package without properties leaves, the sixteen values that
// packages and snapshots carry, the check of the spline family and the enemy category, and the
// wave enemy category's record.
#include "Game/Main/Actors/WaveCategory.h"

#include "Game/Engine/General/SnapshotRoundTrip.h"
#include "Game/Main/Actors/WaveEnemyCategory.h"
#include "Game/Main/Actors/WaveEnemySpawnArgs.h"
#include "Support/AssertionCapture.h"
#include "TAV/ActivityFramework/ActivityFixture.h"
#include "TAV/Core/Context.h"
#include "TAV/Core/MemoryArchive.h"
#include "Support/UnsetRequired.h"
#include "WaveFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using TestSupport::ArchiveNode;
using WaveCategoryTest = WaveTest;

// Every value off its default.
void SetTuned(TWaveCategory* pWave, TWaveEnemyCategory* pEnemies)
{
    // The splines asset gets no value here, so a wave tuned this way still holds what its creation
    // left there.
    pWave->SetEnemyCategory(pEnemies);
    pWave->SetSpawnCountSerial(4);
    // Negative numbers, here and below, show that the setters and both round trips keep the sign
    // and clamp nothing to zero.
    pWave->SetSpawnCountParallel(-2);
    pWave->SetInitialSpawnInterval(1.5f);
    pWave->SetIncrementSpawnInterval(-0.25f);
    // The fractions set here are sums of powers of two, which a float holds exactly, so
    // ExpectTuned can compare with EXPECT_EQ instead of a tolerance.
    pWave->SetInitialSplineSpeed(0.125f);
    pWave->SetIncrementSplineSpeed(0.0625f);
    pWave->SetInitialSplineScale(TVector3{2.0f, 3.0f, 4.0f});
    pWave->SetIncrementSplineScale(TVector3{0.5f, -0.5f, 0.25f});
    pWave->SetInitialSplineIndex(-0.5f);
    pWave->SetIncrementSplineIndexSerial(0.75f);
    pWave->SetIncrementSplineIndexParallel(0.375f);
    pWave->SetIsCyclic(true);
    pWave->SetBankingFactor(-7);
    pWave->SetFlowSpeedFactor(2.5f);
}

void ExpectTuned(const TWaveCategory* pWave, TWaveEnemyCategory* pEnemies)
{
    // Compares the pointer itself: the caller passes the object that the wave must refer to, which
    // after a snapshot is the restored one.
    EXPECT_EQ(pEnemies, pWave->GetEnemyCategory());
    EXPECT_EQ(4, pWave->GetSpawnCountSerial());
    EXPECT_EQ(-2, pWave->GetSpawnCountParallel());
    EXPECT_EQ(1.5f, pWave->GetInitialSpawnInterval());
    EXPECT_EQ(-0.25f, pWave->GetIncrementSpawnInterval());
    EXPECT_EQ(0.125f, pWave->GetInitialSplineSpeed());
    EXPECT_EQ(0.0625f, pWave->GetIncrementSplineSpeed());
    // Between them the two scale vectors have x, y and z looked at, with a different number on
    // each axis of a vector, so swapped axes would show.
    EXPECT_EQ(3.0f, pWave->GetInitialSplineScale().y);
    EXPECT_EQ(4.0f, pWave->GetInitialSplineScale().z);
    EXPECT_EQ(0.5f, pWave->GetIncrementSplineScale().x);
    EXPECT_EQ(-0.5f, pWave->GetIncrementSplineScale().y);
    EXPECT_EQ(-0.5f, pWave->GetInitialSplineIndex());
    EXPECT_EQ(0.75f, pWave->GetIncrementSplineIndexSerial());
    EXPECT_EQ(0.375f, pWave->GetIncrementSplineIndexParallel());
    EXPECT_TRUE(pWave->GetIsCyclic());
    EXPECT_EQ(-7, pWave->GetBankingFactor());
    EXPECT_EQ(2.5f, pWave->GetFlowSpeedFactor());
}

TEST_F(WaveCategoryTest, APackageWithoutPropertiesLeavesTheDefaultsAndTwoReports)
{
    auto* pWave = Create<TWaveCategory>();
    // An empty property list is no read error in itself; the two required pointers are reported
    // apart, by the UnsetRequired check at the end.
    EXPECT_TRUE(ReadProperties(pWave, {}).empty());
    EXPECT_EQ(nullptr, pWave->GetSplinesAsset());
    EXPECT_EQ(nullptr, pWave->GetEnemyCategory());
    EXPECT_EQ(1, pWave->GetSpawnCountSerial());
    EXPECT_EQ(1, pWave->GetSpawnCountParallel());
    EXPECT_EQ(0.5f, pWave->GetInitialSpawnInterval());
    EXPECT_EQ(0.0f, pWave->GetIncrementSpawnInterval());
    // A spline parameter runs from 0 to 1, so at 0.05 per second an enemy needs 1 / 0.05 = 20
    // seconds for its path.
    EXPECT_EQ(0.05f, pWave->GetInitialSplineSpeed());
    EXPECT_EQ(0.0f, pWave->GetIncrementSplineSpeed());
    for (float fAxis : {pWave->GetInitialSplineScale().x, pWave->GetInitialSplineScale().y,
                        pWave->GetInitialSplineScale().z})
        EXPECT_EQ(1.0f, fAxis);
    for (float fAxis : {pWave->GetIncrementSplineScale().x, pWave->GetIncrementSplineScale().y,
                        pWave->GetIncrementSplineScale().z})
        EXPECT_EQ(0.0f, fAxis);
    EXPECT_EQ(0.0f, pWave->GetInitialSplineIndex());
    EXPECT_EQ(0.0f, pWave->GetIncrementSplineIndexSerial());
    EXPECT_EQ(0.1f, pWave->GetIncrementSplineIndexParallel());
    EXPECT_FALSE(pWave->GetIsCyclic());
    EXPECT_EQ(1000, pWave->GetBankingFactor());
    EXPECT_EQ(0.5f, pWave->GetFlowSpeedFactor());

    // The whole text is compared, so a further required property, or a change in the order of
    // these two, fails here.
    EXPECT_EQ("SplinesAsset; EnemyCategory", TestSupport::UnsetRequired(pWave));
}

TEST_F(WaveCategoryTest, PackagesCarryTheSixteenValuesInOrder)
{
    auto* pEnemies = CreateNamed<TWaveEnemyCategory>("Wave.Enemies");
    auto* pWave = Create<TWaveCategory>();
    SetTuned(pWave, pEnemies);
    const std::string sWritten = WrittenProperties(pWave);
    // Each search starts where the previous name was found. A name written too early lies before
    // that point and is not found, which is how the loop checks order as well as presence.
    size_t nAt = 0;
    for (const char* pName : {"SplinesAsset", "EnemyCategory", "SpawnCountSerial", "SpawnCountParallel",
                              "InitialSpawnInterval", "IncrementSpawnInterval", "InitialSplineSpeed",
                              "IncrementSplineSpeed", "InitialSplineScale", "IncrementSplineScale",
                              "InitialSplineIndex", "IncrementSplineIndexSerial", "IncrementSplineIndexParallel",
                              "IsCyclic", "BankingFactor", "FlowSpeedFactor"}) {
        SCOPED_TRACE(pName);
        // The equals sign ties the match to the end of a property's name, so a longer name that
        // merely begins the same way does not count.
        const size_t nNext = sWritten.find(std::string(pName) + "=", nAt);
        // Stops at the first missing name and prints the whole text; going on would store npos in
        // nAt and make the later searches fail too.
        ASSERT_NE(std::string::npos, nNext) << sWritten;
        nAt = nNext;
    }

    ArchiveNode written = ArchiveNode::Group("", {});
    TestSupport::MemoryArchiveWriter writer(written);
    pWave->WriteProperties(&writer);
    // A fresh wave starts from the defaults, so the tuned values found in it can only have come
    // through the archive.
    auto* pRead = Create<TWaveCategory>();
    TestSupport::MemoryArchiveReader reader(written);
    pRead->ReadProperties(&reader);
    EXPECT_TRUE(reader.m_Errors.empty());
    // The reference must lead back to the same enemy category object, not to a copy of it.
    ExpectTuned(pRead, pEnemies);
}

TEST_F(WaveCategoryTest, SnapshotsCarryTheSixteenValues)
{
    // Opened before the objects are created, and closed by its destructor at the end of the test.
    TScopedContext context(TestSupport::CONTEXT_SNAPSHOT);
    auto* pEnemies = CreateNamed<TWaveEnemyCategory>("Snap.Enemies");
    auto* pWave = CreateNamed<TWaveCategory>("Snap.Wave");
    SetTuned(pWave, pEnemies);
    pEnemies->Initialize(false);
    pWave->Initialize(false);
    ASSERT_TRUE(TestSupport::SaveAndRestoreContext());
    // The restored objects are looked up by the names given at creation, and both pointers are
    // replaced so that nothing below uses the ones from before the restore.
    pWave = TestSupport::Restored<TWaveCategory>("Snap.Wave");
    pEnemies = TestSupport::Restored<TWaveEnemyCategory>("Snap.Enemies");
    ASSERT_NE(nullptr, pWave);
    ASSERT_NE(nullptr, pEnemies);
    // With the restored category passed in, this also proves that the wave's reference was turned
    // to the restored object.
    ExpectTuned(pWave, pEnemies);
}

TEST_F(WaveCategoryTest, AWaveEnemyRecordStartsEmptyAndOtherRecordsAreRefused)
{
    auto* pEnemies = MakeCategory<TWaveEnemyCategory>();
    // The caller owns the new record, and the unique_ptr frees it; pArgs below only looks into it.
    std::unique_ptr<TSpawnArgs> pRecord(pEnemies->CreateSpawnArgs());
    // CreateSpawnArgs is held through the base type, so the cast checks that the wave category
    // really makes its own kind of record.
    auto* pArgs = dynamic_cast<TWaveEnemySpawnArgs*>(pRecord.get());
    ASSERT_NE(nullptr, pArgs);
    EXPECT_EQ(nullptr, pArgs->in_pSpawner);
    EXPECT_EQ(0.0f, pArgs->in_fSplineSpeed);
    EXPECT_EQ(0.0f, pArgs->in_fSplineIndex);
    EXPECT_EQ(nullptr, pArgs->in_pParentElement);

    // A plain enemy record holds no spawner, speed or index: no enemy comes of it.
    m_pArgs->Reset();
    {
        // Captures the assertion that Spawn raises; the braces end the capture before the checks
        // that follow.
        TestSupport::ExpectAssertions expected;
        EXPECT_EQ(nullptr, pEnemies->Spawn(*m_pArgs));
        // Must be an ASSERT, since the next line reads the first captured entry and needs it to
        // exist.
        ASSERT_EQ(1u, expected.Count()) << expected.Expressions();
        EXPECT_EQ("not a wave enemy spawn record", expected.Captured()[0].sMessage);
    }
    // A refused spawn must also leave the record's results null, so a caller that reads them finds
    // no half-made enemy.
    EXPECT_EQ(nullptr, m_pArgs->out_pBody);
    EXPECT_EQ(nullptr, m_pArgs->out_pShootingController);
}

} // namespace
