#include "Game/Graphics/JointAsset.h"

#include "AnimationWriter.h"
#include "Game/Engine/Scene/SceneFixture.h"
#include "Kits/RenderWare/KitStreamFixtures.h"
#include "Kits/RenderWare/RpPluginAttach.h"
#include "Kits/RenderWare/RwEngine.h"
#include "SampleCannon.h"
#include "Support/AssertionCapture.h"
#include "Support/MatrixExpectations.h"
#include "TAV/ActivityFramework/AnimationUtilities.h"

#include <string>

namespace {

using TestSupport::ExpectAssertions;

class JointAssetTest : public SceneTest {
protected:
    void SetUp() override
    {
        // Frames made from here on carry the hierarchy plug-in's data.
        ASSERT_TRUE(RwEngineInit(nullptr, 0, 0));
        ASSERT_TRUE(RpHAnimPluginAttach());
        ASSERT_TRUE(RpSkinPluginAttach());
        SceneTest::SetUp();
    }
    void TearDown() override
    {
        SceneTest::TearDown();
        RwEngineTerm();
    }
    TJointAsset* MakeJoint(int32_t nTag)
    {
        auto* pJoint = Create<TJointAsset>();
        pJoint->SetTagNumber(nTag);
        pJoint->Initialize(false);
        return pJoint;
    }
    // A body showing the cannon, read from a model file as the game reads it.
    TSceneBody* MakeCannonBody(TSceneRoot* pRoot) { return MakeBody(pRoot, pRoot, MakeCannonAsset()); }
};

TEST_F(JointAssetTest, BindTakesTheLastNodeOfTheTag)
{
    RpClump* pCannon = CreateSampleCannon();
    RpHAnimHierarchy* pHierarchy = GetClumpHierarchy(pCannon);
    ASSERT_NE(nullptr, pHierarchy);
    // Two nodes of the barrel's tag: the sight's takes it too.
    pHierarchy->nodeInfo[3].nodeID = CANNON_BARREL;
    TJointAsset* pJoint = MakeJoint(CANNON_BARREL);
    {
        ExpectAssertions assertions;
        EXPECT_EQ(nullptr, pJoint->GetFrame());
        EXPECT_TRUE(assertions.Saw("bInitialised")) << assertions.Expressions();
    }
    pJoint->Bind(pHierarchy);
    EXPECT_EQ(pHierarchy->nodeInfo[3].pFrame, pJoint->GetFrame());

    // A hierarchy without the tag leaves the asset unbound: no frame of the earlier clump stays.
    pJoint->SetTagNumber(99);
    {
        ExpectAssertions assertions;
        pJoint->Bind(pHierarchy);
        EXPECT_TRUE(assertions.Saw("m_pFrame != NULL")) << assertions.Expressions();
        EXPECT_FALSE(pJoint->IsBound());
        EXPECT_EQ(nullptr, pJoint->GetFrame());
    }
    RpClumpDestroy(pCannon);
}

TEST_F(JointAssetTest, AttachmentPointFollowsTheAnimatedJoint)
{
    TSceneRoot* pRoot = MakeRoot();
    TSceneBody* pBody = MakeCannonBody(pRoot);
    ASSERT_NE(nullptr, pBody->GetRpClump());
    auto* pPoint = Create<TAttachmentPoint>();
    pPoint->SetRoot(pRoot);
    pPoint->SetParent(pRoot);
    pPoint->Initialize(false);
    pPoint->SetJointAsset(MakeJoint(CANNON_MUZZLE));

    RpHAnimHierarchy* pHierarchy = GetClumpHierarchy(pBody->GetRpClump());
    ASSERT_NE(nullptr, pHierarchy);
    RpHAnimHierarchyAttach(pHierarchy);
    pHierarchy->flags |= rpHANIMHIERARCHYUPDATEMODELLINGMATRICES;
    RtAnimAnimation* pTurn = CreateSampleCannonRotateY();
    RpHAnimHierarchySetCurrentAnim(pHierarchy, pTurn);
    // The body moved and turned in the scene, the cannon's base turned by its animation.
    RwMatrix placement;
    const RwV3d axis{0.3f, 1.0f, 0.2f};
    RwMatrixRotate(&placement, &axis, 30.0f, rwCOMBINEREPLACE);
    placement.pos = {2.0f, -1.0f, 4.0f};
    pBody->SetLocalTransform(&placement);
    RwFrame* pMuzzle = pHierarchy->nodeInfo[2].pFrame;
    for (float fTime : {0.3f, 1.2f}) {
        SCOPED_TRACE(fTime);
        RpHAnimHierarchySetCurrentAnimTime(pHierarchy, fTime);
        RpHAnimHierarchyUpdateMatrices(pHierarchy);
        pPoint->UpdateFromClump(pBody->GetRpClump());
        TestSupport::ExpectMatrixNear(*RwFrameGetLTM(pMuzzle), *pPoint->GetWorldTransform(), 1e-4f);
    }
    RtAnimAnimationDestroy(pTurn);
}

// Without its joint asset (named as its package loaded) the point stays put in silence; without
// a clump it asserts.
TEST_F(JointAssetTest, AttachmentPointWithoutJointAssetStaysPut)
{
    TSceneRoot* pRoot = MakeRoot();
    TSceneBody* pBody = MakeCannonBody(pRoot);
    auto* pPoint = Create<TAttachmentPoint>();
    pPoint->Initialize(false);
    const RwMatrix before = *pPoint->GetLocalTransform();
    ExpectAssertions assertions;
    pPoint->UpdateFromClump(pBody->GetRpClump());
    EXPECT_EQ(0u, assertions.Count()) << assertions.Expressions();
    pPoint->UpdateFromClump(nullptr);
    EXPECT_EQ("pRpClump != NULL", assertions.Expressions());
    TestSupport::ExpectMatrixNear(before, *pPoint->GetLocalTransform(), 0.0f);
}

// A tag that names no joint of the model is named once, with the joint asset, the tag and the
// body, and the point stays put: the joint asset is never bound to a joint it lacks.
TEST_F(JointAssetTest, AttachmentPointWhoseTagNamesNoJointIsNamedAndStaysPut)
{
    TSceneRoot* pRoot = MakeRoot();
    TSceneBody* pBody = MakeCannonBody(pRoot);
    for (int32_t nTag : {0, 99}) {
        SCOPED_TRACE(nTag);
        auto* pJoint = Create<TJointAsset>();
        pJoint->SetTagNumber(nTag);
        pJoint->Initialize(false);
        auto* pPoint = Create<TAttachmentPoint>();
        pPoint->SetJointAsset(pJoint);
        pPoint->SetParent(pBody);
        pPoint->Initialize(false);
        const RwMatrix before = *pPoint->GetLocalTransform();
        ExpectAssertions assertions;
        pPoint->UpdateFromClump(pBody->GetRpClump());
        ASSERT_EQ(1u, assertions.Count()) << assertions.Expressions();
        EXPECT_NE(std::string::npos,
                  assertions.Captured()[0].sMessage.find(": TagNumber " + std::to_string(nTag) + " names no joint of the model of "))
            << assertions.Captured()[0].sMessage;
        EXPECT_FALSE(pJoint->IsBound());
        TestSupport::ExpectMatrixNear(before, *pPoint->GetLocalTransform(), 0.0f);
    }
}

} // namespace
