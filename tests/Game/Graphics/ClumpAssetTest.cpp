/*
 * Tests how a clump asset gets its model, from a package, from a path set in code or from an open
 * stream, and what is reported when that fails. SetUp writes a good and a broken model file to a
 * test drive, and LoadAsset wraps an asset's properties in a package and loads it from there.
 * Assertions and kit messages are captured by scoped objects, so where one is declared decides
 * what it counts. The last test runs RenderClump on a hand-built clump whose atomics record
 * themselves instead of being drawn.
 */
#include "Game/Graphics/ClumpAsset.h"

#include "Game/Engine/Scene/BoundingSphere.h"
#include "Game/Engine/Scene/SceneBody.h"
#include "Game/Engine/Scene/SceneFixture.h"
#include "Game/Engine/Scene/SceneRoot.h"
#include "Support/AssertionCapture.h"
#include "Support/DataDrive.h"
#include "Support/KitMessages.h"
#include "TAV/Core/Garbage.h"
#include "TAV/Xml/XmlArchive.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class ClumpAssetTest : public SceneTest {
protected:
    // Loads a package of one asset with the given properties; answers the asset.
    TClumpAsset* LoadAsset(const std::string& sProperties)
    {
        // The asset element stands on the package's third line, which the failure cases expect as
        // "(3)"; a line added above it would shift that number.
        m_Drive.WriteFile("Data/Asset.xmp", "<tavPackage ContextMask='1'>\n"
                                            "<SearchPaths><Path>Data\\Models\\</Path></SearchPaths>\n"
                                            "<TClumpAsset ID='$00000100'>" +
                                                sProperties +
                                                "</TClumpAsset>\n"
                                                "</tavPackage>\n");
        TXmlArchive archive;
        archive.LoadFromFile("Data\\Asset.xmp", ELoadMode::LOAD_AUTO);
        // The id $00000100 in the package is hexadecimal, hence 0x100. Each load uses the same id,
        // so the looping tests destroy the asset before they load the next.
        return static_cast<TClumpAsset*>(TInstance::FindInstance(0x100));
    }

    void SetUp() override
    {
        SceneTest::SetUp();
        m_Drive.WriteFile("Data/Models/Ship.dff", SampleModel());
        // These 11 bytes are fewer than the 12 of a chunk header, so the kit fails on the header
        // itself. The expected kit message quotes the 11.
        m_Drive.WriteFile("Data/Models/Broken.dff", "not a model");
    }

    // Holds the test's files, which the code under test sees on drive D:.
    TestSupport::DataDrive m_Drive;
};

TEST_F(ClumpAssetTest, APackagePathIsFoundWithOrWithoutItsExtension)
{
    for (const char* pPath : {"Ship", "Ship.dff"}) {
        SCOPED_TRACE(pPath);
        TClumpAsset* pAsset = LoadAsset(std::string("<Path>") + pPath + "</Path><UseShaders>true</UseShaders>");
        ASSERT_NE(nullptr, pAsset);
        // Both spellings end at one full path: the package's search path goes in front, and ".dff"
        // is added where it is lacking.
        EXPECT_STREQ("D:\\Data\\Models\\Ship.dff", pAsset->GetPath());
        EXPECT_TRUE(pAsset->GetUseShaders());
        EXPECT_TRUE(pAsset->GetUseShaderPlugin());
        ASSERT_NE(nullptr, pAsset->GetRpClump());
        EXPECT_EQ(3, RpClumpGetNumAtomics(pAsset->GetRpClump()));
        MarkAsGarbage(pAsset);
        TerminateGarbage();
    }
}

// Each failure is named once, at the package's line, in the package's words: no path, a file that
// is not there (before anything looks for it) and a file that is no model (from its first bytes
// on, by the kit too).
TEST_F(ClumpAssetTest, LoadFailuresLeaveTheAssetEmpty)
{
    struct Case {
        const char* pProperties;
        const char* pExpressions;
        const char* pMessage;
        const char* pKitMessages;
    };
    // For these failures the captured expression is the place in the package, not a piece of code.
    // Gone.dff is in no search path and is reported at the drive's root, while Broken is found
    // first and so is named by its full path.
    const Case aCases[] = {
        {"", "D:\\Data\\Asset.xmp (3)", "$00000100: Path is not set", ""},
        {"<Path>Gone.dff</Path>", "D:\\Data\\Asset.xmp (3)", "$00000100: Path: File D:\\Gone.dff not found", ""},
        {"<Path>Broken</Path>", "D:\\Data\\Asset.xmp (3)",
         "$00000100: Path: The model file \"D:\\Data\\Models\\Broken.dff\" holds no model",
         "_rwStreamReadChunkHeader: D:\\Data\\Models\\Broken.dff: a chunk header at offset 0 is cut off: 11 bytes left "
         "in the stream"},
    };
    for (const Case& test : aCases) {
        SCOPED_TRACE(test.pProperties);
        TestSupport::KitMessages messages;
        TestSupport::ExpectAssertions assertions;
        TClumpAsset* pAsset = LoadAsset(test.pProperties);
        EXPECT_EQ(test.pExpressions, assertions.Expressions());
        ASSERT_EQ(1u, assertions.Count());
        EXPECT_EQ(test.pMessage, assertions.Captured()[0].sMessage);
        // Looks at the first kit message only, with an empty string standing for none, so the
        // first two cases can expect "".
        EXPECT_EQ(test.pKitMessages, messages.Count() > 0 ? messages.Text(0) : std::string());
        // The asset itself outlives the failure and can still be found by its id; it just has no
        // clump to give or to clone.
        ASSERT_NE(nullptr, pAsset);
        EXPECT_EQ(nullptr, pAsset->GetRpClump());
        EXPECT_EQ(nullptr, pAsset->CloneClump());
        MarkAsGarbage(pAsset);
        TerminateGarbage();
    }
}

// Every body of an asset whose file did not load stands idle without a model: the asset's line
// is the one told, not one assertion per body.
TEST_F(ClumpAssetTest, BodiesOfAnAssetWithoutItsModelStandIdleWithNothingMoreSaid)
{
    TClumpAsset* pAsset = nullptr;
    {
        // The inner scope takes the asset's own report, so the captures further down start at zero
        // and count only what the bodies add.
        TestSupport::ExpectAssertions told;
        pAsset = LoadAsset("<Path>Gone.dff</Path>");
        ASSERT_EQ(1u, told.Count());
    }
    ASSERT_NE(nullptr, pAsset);
    TSceneRoot* pRoot = MakeRoot();
    TestSupport::KitMessages messages;
    TestSupport::ExpectAssertions assertions;
    for (int i = 0; i < 3; ++i) {
        auto* pBody = Create<TSceneBody>();
        pBody->SetRoot(pRoot);
        pBody->SetClumpAsset(pAsset);
        // Initialises with an asset that has no clump to clone, so the body ends without one and
        // adds nothing to the world.
        pBody->Initialize(false);
        EXPECT_EQ(nullptr, pBody->GetRpClump());
    }
    EXPECT_EQ(0u, assertions.Count()) << assertions.Expressions();
    EXPECT_EQ(0u, messages.Count());
    EXPECT_EQ(0, RpWorldGetNumClumps(pRoot->GetWorld()));
}

TEST_F(ClumpAssetTest, AnAssetMadeByCodeLoadsWhenInitialisedWithFalse)
{
    auto* pAsset = Create<TClumpAsset>();
    pAsset->SetPath("Data\\Models\\Ship.dff");
    // With true the path is only kept and nothing is loaded; the call with false below does the
    // loading.
    pAsset->Initialize(true);
    EXPECT_EQ(nullptr, pAsset->GetRpClump());
    pAsset->Initialize(false);
    ASSERT_NE(nullptr, pAsset->GetRpClump());
    RpClump* pLoaded = pAsset->GetRpClump();
    // Initialising again keeps the loaded clump, as the unchanged pointer shows. Calling Load
    // directly on a loaded asset asserts instead, and it too leaves the clump in place.
    pAsset->Initialize(false);
    EXPECT_EQ(pLoaded, pAsset->GetRpClump());
    {
        TestSupport::ExpectAssertions assertions;
        pAsset->Load();
        EXPECT_EQ("m_pRpClump == NULL", assertions.Expressions());
    }
    EXPECT_EQ(pLoaded, pAsset->GetRpClump());
}

TEST_F(ClumpAssetTest, AStreamIsReadOnlyIntoAnAssetWithoutPath)
{
    TClumpAsset* pAsset = MakeAsset();
    ASSERT_NE(nullptr, pAsset->GetRpClump());
    // The clone is a separate clump that belongs to the caller, who has to destroy it; the asset
    // keeps its own.
    RpClump* pClone = pAsset->CloneClump();
    ASSERT_NE(nullptr, pClone);
    EXPECT_NE(pAsset->GetRpClump(), pClone);
    RpClumpDestroy(pClone);

    auto* pWithPath = Create<TClumpAsset>();
    pWithPath->SetPath("Data\\Models\\Ship.dff");
    TestSupport::ExpectAssertions assertions;
    // The path is checked before any reading, so the null stream does not matter here.
    pWithPath->ReadFromStream(nullptr);
    EXPECT_EQ("m_sPath.IsEmpty()", assertions.Expressions());
    EXPECT_EQ(nullptr, pWithPath->GetRpClump());
}

TEST_F(ClumpAssetTest, AnAssetDyingWithItsClumpInAWorldSaysSo)
{
    TSceneRoot* pRoot = MakeRoot();
    TClumpAsset* pAsset = MakeAsset();
    // Adds the asset's own clump rather than a clone, so it is still in the world when the asset
    // dies.
    RpWorldAddClump(pRoot->GetWorld(), pAsset->GetRpClump());
    TestSupport::ExpectAssertions assertions;
    MarkAsGarbage(pAsset);
    TerminateGarbage();
    // The kit may add its own word when it takes the clump out of the world.
    ASSERT_LE(1u, assertions.Count());
    EXPECT_EQ("RpClumpGetWorld(m_pRpClump) == NULL", assertions.Captured()[0].sExpression);
    EXPECT_EQ("Clump asset is still added to world on destruction", assertions.Captured()[0].sMessage);
    EXPECT_EQ(0, RpWorldGetNumClumps(pRoot->GetWorld()));

    // One that never loaded dies quietly.
    const size_t nBefore = assertions.Count();
    MarkAsGarbage(Create<TClumpAsset>());
    TerminateGarbage();
    EXPECT_EQ(nBefore, assertions.Count());
}

// Counts the atomics drawn, in place of the kit's drawing.
std::vector<RpAtomic*> g_Drawn;
// Stores each atomic in drawing order and returns it, as the kit's render callback type demands.
// The callback receives nothing but the atomic, hence the global list, which has to be cleared
// before each draw.
RpAtomic* RecordDrawn(RpAtomic* pAtomic)
{
    g_Drawn.push_back(pAtomic);
    return pAtomic;
}

// A clump of two atomics, each a unit sphere, at x 0 and x 10 of the clump's frame.
RpClump* TwoAtomicClump()
{
    RpClump* pClump = RpClumpCreate();
    RwFrame* pRoot = RwFrameCreate();
    RpClumpSetFrame(pClump, pRoot);
    for (float fX : {0.0f, 10.0f}) {
        RwFrame* pFrame = RwFrameCreate();
        const RwV3d position{fX, 0.0f, 0.0f};
        RwFrameTranslate(pFrame, &position, rwCOMBINEREPLACE);
        RwFrameAddChild(pRoot, pFrame);
        // Room for three vertices and one triangle that are not filled in: with drawing replaced,
        // only the bounding sphere set below matters.
        RpGeometry* pGeometry = RpGeometryCreate(3, 1, 0);
        pGeometry->morphTargets[0].boundingSphere = {{0.0f, 0.0f, 0.0f}, 1.0f};
        RpAtomic* pAtomic = RpAtomicCreate();
        RpAtomicSetFrame(pAtomic, pFrame);
        RpAtomicSetGeometry(pAtomic, pGeometry, 0);
        // The atomic holds its own reference by now, so this drops only the creator's and the
        // geometry lives on with the atomic.
        RpGeometryDestroy(pGeometry);
        RpAtomicSetRenderCallBack(pAtomic, &RecordDrawn);
        RpClumpAddAtomic(pClump, pAtomic);
    }
    return pClump;
}

TEST_F(ClumpAssetTest, RenderClumpDrawsTheAtomicsThatMeetTheLightInWorldSpace)
{
    RpClump* pClump = TwoAtomicClump();
    // Atomics keep the order in which they were added, so index 0 is the one at x 0 and index 1
    // the one at x 10.
    RpAtomic* pNear = pClump->atomics[0];
    RpAtomic* pFar = pClump->atomics[1];
    const TBoundingSphere atFar({10.0f, 0.0f, 0.0f}, 1.0f);
    // Centre distance 2 equals the radii's sum of 1 + 1, and such a touch does not count as
    // meeting, so nothing is drawn. The sphere at x 10 lies on the far atomic and 10 away from the
    // near one.
    const TBoundingSphere touchingNear({2.0f, 0.0f, 0.0f}, 1.0f);
    struct Case {
        const char* pWhat;
        const TBoundingSphere* pLight;
        std::vector<RpAtomic*> drawn;
    };
    const Case aCases[] = {
        {"no light sphere", nullptr, {pNear, pFar}},
        {"a light at the far atomic", &atFar, {pFar}},
        {"a light that only touches", &touchingNear, {}},
    };
    for (const Case& test : aCases) {
        SCOPED_TRACE(test.pWhat);
        g_Drawn.clear();
        RenderClump(pClump, test.pLight);
        EXPECT_EQ(test.drawn, g_Drawn);
    }

    // The clump moved by -10 on x brings its far atomic onto the origin.
    const RwV3d back{-10.0f, 0.0f, 0.0f};
    // The atomics now stand at x -10 and x 0. The light of radius 0.5 at the origin meets the far
    // one at distance 0 and misses the near one, where 10 exceeds 1.5. Comparing in the clump's
    // own space would pick the near one instead.
    RwFrameTranslate(RpClumpGetFrame(pClump), &back, rwCOMBINEREPLACE);
    const TBoundingSphere atOrigin({0.0f, 0.0f, 0.0f}, 0.5f);
    g_Drawn.clear();
    RenderClump(pClump, &atOrigin);
    EXPECT_EQ((std::vector<RpAtomic*>{pFar}), g_Drawn);
    RpClumpDestroy(pClump);
}

} // namespace
