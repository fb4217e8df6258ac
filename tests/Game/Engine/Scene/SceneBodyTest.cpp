/*
 * Checks that a body shows its own clone of an asset's model, keeps that clone in its root's world
 * while it lives, and takes over the placement of the model's root frame. A body is given its root
 * and its asset or file name first; loading and cloning happen at Initialize. The results are read
 * from the RenderWare clump, frames and world as well as from the body. Destruction takes two
 * steps, MarkAsGarbage and then TerminateGarbage, and the counts are read after the second.
 */
#include "Game/Engine/Scene/SceneBody.h"

#include "SceneFixture.h"
#include "Support/AssertionCapture.h"
#include "Support/DataDrive.h"
#include "Support/DebugOutputCapture.h"
#include "Support/KitMessages.h"
#include "Support/MatrixExpectations.h"
#include "TAV/Core/Garbage.h"

#include <gtest/gtest.h>

namespace {

using TestSupport::ExpectVectorNear;

using SceneBodyTest = SceneTest;

// Two bodies may share an asset but not a clump. The asset's own clump stays outside the world as
// the source to copy from, which is why its world is expected to be null while the clones report
// the root's.
TEST_F(SceneBodyTest, BodiesOfOneAssetShowIndependentClones)
{
    TSceneRoot* pRoot = MakeRoot();
    TClumpAsset* pAsset = MakeAsset();
    TSceneBody* pFirst = MakeBody(pRoot, pRoot, pAsset);
    TSceneBody* pSecond = MakeBody(pRoot, pRoot, pAsset);
    RpClump* pFirstClone = pFirst->GetRpClump();
    RpClump* pSecondClone = pSecond->GetRpClump();
    ASSERT_NE(nullptr, pFirstClone);
    ASSERT_NE(nullptr, pSecondClone);
    EXPECT_NE(pFirstClone, pSecondClone);
    EXPECT_NE(pAsset->GetRpClump(), pFirstClone);
    EXPECT_EQ(pRoot->GetWorld(), RpClumpGetWorld(pFirstClone));
    EXPECT_EQ(nullptr, RpClumpGetWorld(pAsset->GetRpClump()));
    EXPECT_EQ(3, RpClumpGetNumAtomics(pSecondClone));

    // One of the two clumps leaves the world with its body. The three atomics still counted on the
    // asset show that the death did not reach the shared source.
    MarkAsGarbage(pFirst);
    TerminateGarbage();
    EXPECT_EQ(1, RpWorldGetNumClumps(pRoot->GetWorld()));
    EXPECT_EQ(pRoot->GetWorld(), RpClumpGetWorld(pSecondClone));
    EXPECT_EQ(3, RpClumpGetNumAtomics(pAsset->GetRpClump()));
    EXPECT_EQ(pAsset, pSecond->GetClumpAsset());
    // The model still follows its body.
    RwMatrix moved = *pSecond->GetLocalTransform();
    // The position is changed on a copy of the current transform, so the rotation is handed back
    // as it was. With the body at x = 2 and the atomic one unit to the left, the atomic's world x
    // is 2 - 1 = 1.
    moved.pos = {2.0f, 0.0f, 0.0f};
    pSecond->SetLocalTransform(&moved);
    // Its first atomic hangs one to the left of the model's root.
    EXPECT_FLOAT_EQ(1.0f, RwFrameGetLTM(RpAtomicGetFrame(pSecondClone->atomics[0]))->pos.x);
}

// The offset kept in the model's root frame moves into the body's local transform, and the frame
// is reset to identity. Left in both places it would count twice: the holder at (10, 0, 0) plus
// (0, 1, 0) must give (10, 1, 0), not (10, 2, 0).
TEST_F(SceneBodyTest, TheModelsRootPlacementMovesIntoTheBody)
{
    TSceneRoot* pRoot = MakeRoot();
    TSceneNode* pHolder = MakeNode(pRoot, pRoot);
    RwMatrix placed = *pHolder->GetLocalTransform();
    placed.pos = {10.0f, 0.0f, 0.0f};
    pHolder->SetLocalTransform(&placed);
    TSceneBody* pBody = MakeBody(pRoot, pHolder, MakeAsset());

    // The sample model's root frame stands at (0, 1, 0).
    ExpectVectorNear({0.0f, 1.0f, 0.0f}, pBody->GetLocalTransform()->pos, 1e-6f);
    RwFrame* pModelRoot = RpClumpGetFrame(pBody->GetRpClump());
    RwMatrix identity;
    RwMatrixSetIdentity(&identity);
    TestSupport::ExpectMatrixNear(identity, *RwFrameGetMatrix(pModelRoot), 1e-6f);
    ExpectVectorNear({10.0f, 1.0f, 0.0f}, pBody->GetWorldTransform()->pos, 1e-6f);
    ExpectVectorNear(pBody->GetWorldTransform()->pos, RwFrameGetLTM(pModelRoot)->pos, 1e-6f);
}

TEST_F(SceneBodyTest, ABodyWithoutAssetLoadsItsFileThroughAnAssetOfItsOwn)
{
    TestSupport::DataDrive drive;
    // Written with forward slashes and asked for with backslashes; the load below shows that both
    // spellings reach the same file.
    drive.WriteFile("Data/Models/Ship.dff", SampleModel());
    TSceneRoot* pRoot = MakeRoot();
    auto* pBody = Create<TSceneBody>();
    // Read before a name is set, this pins the default text, which the warning prints for a body
    // that was given no file.
    EXPECT_STREQ("notset", pBody->GetClumpFilename());
    pBody->SetRoot(pRoot);
    pBody->SetClumpFilename("Data\\Models\\Ship.dff");
    TestSupport::DebugOutputCapture output;
    pBody->Initialize(false);
    EXPECT_EQ("There is still a SceneBody that is loaded without clumpasset: Data\\Models\\Ship.dff\n", output.Text());
    TClumpAsset* pAsset = pBody->GetClumpAsset();
    ASSERT_NE(nullptr, pAsset);
    EXPECT_FALSE(pAsset->GetUseShaders());
    EXPECT_STREQ("Data\\Models\\Ship.dff", pAsset->GetPath());
    ASSERT_NE(nullptr, pAsset->GetRpClump());
    ASSERT_NE(nullptr, pBody->GetRpClump());

    // The asset it made for itself dies with it.
    const uint32_t nAssetId = pAsset->GetId();
    MarkAsGarbage(pBody);
    TerminateGarbage();
    // Looked up by the id saved earlier, because pAsset dangles once the asset is destroyed.
    EXPECT_EQ(nullptr, TInstance::FindInstance(nAssetId));
}

// After a failed load the body still holds the asset it made, but that asset has no clump, so
// there is nothing to clone and nothing to add to the world.
TEST_F(SceneBodyTest, AModelThatDoesNotLoadLeavesTheBodyEmpty)
{
    TestSupport::DataDrive drive;
    TSceneRoot* pRoot = MakeRoot();
    auto* pBody = Create<TSceneBody>();
    pBody->SetRoot(pRoot);
    pBody->SetClumpFilename("Data\\Models\\Missing.dff");
    TestSupport::DebugOutputCapture output;
    TestSupport::KitMessages messages;
    TestSupport::ExpectAssertions assertions;
    pBody->Initialize(false);
    // The asset's failure is the one told: the body stands idle without cloning an empty asset.
    EXPECT_EQ("pStream != NULL", assertions.Expressions());
    EXPECT_EQ(nullptr, pBody->GetRpClump());
    ASSERT_NE(nullptr, pBody->GetClumpAsset());
    EXPECT_EQ(nullptr, pBody->GetClumpAsset()->GetRpClump());
    EXPECT_EQ(0, RpWorldGetNumClumps(pRoot->GetWorld()));
}

// A body given neither an asset nor a file has nothing to load: it warns as any body without an
// asset does, once for all such bodies, then stands idle without a model, with nothing more said.
TEST_F(SceneBodyTest, ABodyWithoutAssetOrFileStandsIdle)
{
    TSceneRoot* pRoot = MakeRoot();
    auto* pBody = Create<TSceneBody>();
    pBody->SetRoot(pRoot);
    TestSupport::DebugOutputCapture output;
    TestSupport::KitMessages messages;
    TestSupport::ExpectAssertions assertions;
    pBody->Initialize(false);
    // Each enemy of a category without a model is such a body: the line is told once.
    auto* pSecond = Create<TSceneBody>();
    pSecond->SetRoot(pRoot);
    pSecond->Initialize(false);
    EXPECT_EQ("There is still a SceneBody that is loaded without clumpasset: notset\n", output.Text());
    EXPECT_EQ(0u, assertions.Count()) << assertions.Expressions();
    EXPECT_EQ(0u, messages.Count());
    // Unlike the body whose file is missing, this one makes no asset at all, so callers have to
    // expect null from GetClumpAsset here.
    EXPECT_EQ(nullptr, pBody->GetClumpAsset());
    EXPECT_EQ(nullptr, pBody->GetRpClump());
    EXPECT_EQ(0, RpWorldGetNumClumps(pRoot->GetWorld()));
}

// Hiding leaves the clump in the world and the body in the collected list, so neither of them
// tells a hidden body from a shown one; GetVisible does.
TEST_F(SceneBodyTest, VisibilityOnlyFlagsTheBody)
{
    TSceneRoot* pRoot = MakeRoot();
    TSceneBody* pBody = MakeBody(pRoot, pRoot, MakeAsset());
    EXPECT_TRUE(pBody->GetVisible());
    pBody->SetVisible(false);
    EXPECT_FALSE(pBody->GetVisible());
    EXPECT_EQ(pRoot->GetWorld(), RpClumpGetWorld(pBody->GetRpClump()));
    EXPECT_EQ((std::vector<TSceneElement*>{pBody}), Collected(pRoot, ESceneElementType_Body));
}

// Setting the asset does not clone it, as that waits for Initialize. Destruction must therefore
// cope with a body that has an asset and a root but no clump to take out of the world.
TEST_F(SceneBodyTest, ABodyNeverInitialisedDiesQuietly)
{
    TSceneRoot* pRoot = MakeRoot();
    auto* pBody = Create<TSceneBody>();
    pBody->SetRoot(pRoot);
    pBody->SetClumpAsset(MakeAsset());
    EXPECT_EQ(nullptr, pBody->GetRpClump());
    MarkAsGarbage(pBody);
    TerminateGarbage();
    EXPECT_EQ(0, RpWorldGetNumClumps(pRoot->GetWorld()));
}

} // namespace
