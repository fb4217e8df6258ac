#include "Kits/RenderWare/RwFrame.h"

#include "Kits/RenderWare/RpClump.h"
#include "Kits/RenderWare/RpLight.h"
#include "Support/MatrixExpectations.h"
#include "Support/SmallStack.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

using TestSupport::ExpectMatrixNear;
using TestSupport::ExpectVectorNear;
using TestSupport::MakeMatrix;

const RwV3d Y_AXIS{0.0f, 1.0f, 0.0f};

// A root, a child and a grandchild, each moved along x.
class FrameChain : public testing::Test {
protected:
    void SetUp() override
    {
        m_pRoot = RwFrameCreate();
        m_pChild = RwFrameCreate();
        m_pGrandchild = RwFrameCreate();
        ASSERT_NE(nullptr, RwFrameAddChild(m_pRoot, m_pChild));
        ASSERT_NE(nullptr, RwFrameAddChild(m_pChild, m_pGrandchild));
        for (RwFrame* pFrame : {m_pRoot, m_pChild, m_pGrandchild}) {
            const RwV3d step{1.0f, 0.0f, 0.0f};
            RwFrameTranslate(pFrame, &step, rwCOMBINEREPLACE);
        }
    }

    void TearDown() override { RwFrameDestroyHierarchy(m_pRoot); }

    RwV3d WorldPosition(RwFrame* pFrame) { return RwFrameGetLTM(pFrame)->pos; }

    RwFrame* m_pRoot = nullptr;
    RwFrame* m_pChild = nullptr;
    RwFrame* m_pGrandchild = nullptr;
};

TEST_F(FrameChain, WorldMatricesFollowTheirParentsWhenAParentMoves)
{
    ExpectVectorNear({3, 0, 0}, WorldPosition(m_pGrandchild));

    // The modelling matrix is the frame's own: changed in place, made known by UpdateObjects.
    RwMatrix* pMatrix = RwFrameGetMatrix(m_pRoot);
    pMatrix->pos = {0.0f, 5.0f, 0.0f};
    RwMatrixUpdate(pMatrix);
    RwFrameUpdateObjects(m_pRoot);
    ExpectVectorNear({2, 5, 0}, WorldPosition(m_pGrandchild));
    ExpectVectorNear({1, 5, 0}, WorldPosition(m_pChild));

    // Turning the middle frame swings what hangs below it, not what is above.
    RwFrameRotate(m_pChild, &Y_AXIS, 90.0f, rwCOMBINEPRECONCAT);
    ExpectVectorNear({1, 5, -1}, WorldPosition(m_pGrandchild));
    ExpectVectorNear({0, 5, 0}, WorldPosition(m_pRoot));
}

TEST_F(FrameChain, MovedSubtreesTakeTheirNewParentsPlacement)
{
    RwFrameRemoveChild(m_pChild);
    EXPECT_EQ(nullptr, RwFrameGetParent(m_pChild));
    ExpectVectorNear({2, 0, 0}, WorldPosition(m_pGrandchild));
    EXPECT_EQ(1, RwFrameCount(m_pRoot));

    RwFrame* pOther = RwFrameCreate();
    const RwV3d far{0.0f, 0.0f, 10.0f};
    RwFrameTranslate(pOther, &far, rwCOMBINEREPLACE);
    RwFrameAddChild(pOther, m_pChild);
    ExpectVectorNear({2, 0, 10}, WorldPosition(m_pGrandchild));
    EXPECT_EQ(pOther, RwFrameGetRoot(m_pGrandchild));

    // Back under the root, as its last child.
    RwFrame* pSibling = RwFrameCreate();
    RwFrameAddChild(m_pRoot, pSibling);
    RwFrameAddChild(m_pRoot, m_pChild);
    EXPECT_EQ(pSibling, m_pRoot->child);
    EXPECT_EQ(m_pChild, pSibling->next);
    ExpectVectorNear({3, 0, 0}, WorldPosition(m_pGrandchild));
    RwFrameDestroy(pOther);
}

TEST_F(FrameChain, AFrameCannotHangBelowItself)
{
    EXPECT_EQ(nullptr, RwFrameAddChild(m_pGrandchild, m_pRoot));
    EXPECT_EQ(nullptr, RwFrameAddChild(m_pChild, m_pChild));
    EXPECT_EQ(m_pChild, RwFrameGetParent(m_pGrandchild));
    EXPECT_EQ(nullptr, RwFrameGetParent(m_pRoot));
}

TEST_F(FrameChain, DestroyingAFrameFreesItsChildrenAndItsObjects)
{
    RpLight* pLight = RpLightCreate(rpLIGHTPOINT);
    RpLightSetFrame(pLight, m_pChild);
    RwFrameDestroy(m_pChild);
    EXPECT_EQ(nullptr, RpLightGetFrame(pLight));
    EXPECT_EQ(nullptr, RwFrameGetParent(m_pGrandchild));
    EXPECT_EQ(nullptr, m_pRoot->child);
    ExpectVectorNear({1, 0, 0}, WorldPosition(m_pGrandchild));
    RwFrameDestroy(m_pGrandchild);
    RpLightDestroy(pLight);
}

TEST_F(FrameChain, ClonedHierarchiesAreIndependent)
{
    RwFrame* pCopy = RwFrameCloneHierarchy(m_pRoot);
    ASSERT_NE(nullptr, pCopy);
    EXPECT_EQ(3, RwFrameCount(pCopy));
    ExpectVectorNear({3, 0, 0}, WorldPosition(pCopy->child->child));
    RwFrameTranslate(m_pRoot, &Y_AXIS, rwCOMBINEPOSTCONCAT);
    ExpectVectorNear({3, 0, 0}, WorldPosition(pCopy->child->child));
    ExpectVectorNear({3, 1, 0}, WorldPosition(m_pGrandchild));
    RwFrameDestroyHierarchy(pCopy);
}

// A chain of frames deeper than a stack takes one call per frame: moving its top marks every
// frame below, and destroying it frees them all.
TEST(RwFrame, AChainOfAnyDepthIsMarkedAndDestroyedWithoutAWalkAsDeepAsTheChain)
{
    constexpr size_t DEPTH = 50000;
    std::vector<RwFrame*> chain(DEPTH);
    for (RwFrame*& pFrame : chain) {
        pFrame = RwFrameCreate();
        ASSERT_NE(nullptr, pFrame);
    }
    // Linked from the bottom up, each under a frame that is a root still.
    for (size_t i = DEPTH - 1; i > 0; --i)
        ASSERT_NE(nullptr, RwFrameAddChild(chain[i - 1], chain[i]));
    // Read from the top down, each frame's world matrix needs only its parent's, just read.
    const auto readAll = [&chain] {
        for (RwFrame* pFrame : chain)
            RwFrameGetLTM(pFrame);
    };
    readAll();
    const RwV3d up{0.0f, 1.0f, 0.0f};
    RwFrameTranslate(chain.front(), &up, rwCOMBINEREPLACE);
    EXPECT_TRUE(std::all_of(chain.begin(), chain.end(), [](const RwFrame* pFrame) { return pFrame->bLTMDirty; }));
    readAll();
    ExpectVectorNear({0, 1, 0}, RwFrameGetLTM(chain.back())->pos);

    // A frame in the middle, moved after the frames below it were read, moves them again.
    RwFrameTranslate(chain[DEPTH / 2], &up, rwCOMBINEREPLACE);
    readAll();
    ExpectVectorNear({0, 2, 0}, RwFrameGetLTM(chain.back())->pos);
    ExpectVectorNear({0, 1, 0}, RwFrameGetLTM(chain[DEPTH / 2 - 1])->pos);
    EXPECT_TRUE(RwFrameDestroyHierarchy(chain.front()));
}

// Read from its leaf first, with every frame above dirty, counted and cloned (a clump's clone
// maps each frame to its copy), a chain deeper than a small stack takes no call per frame.
TEST(RwFrame, AChainOfAnyDepthIsReadFromItsLeafCountedAndClonedOnASmallStack)
{
    TestSupport::OnSmallStack([] {
        constexpr int32_t DEPTH = 50000;
        RwFrame* pTop = RwFrameCreate();
        RwFrame* pLeaf = pTop;
        for (int32_t i = 1; i < DEPTH; ++i) {
            RwFrame* pChild = RwFrameCreate();
            RwFrameAddChild(pLeaf, pChild);
            pLeaf = pChild;
        }
        const RwV3d up{0.0f, 1.0f, 0.0f};
        RwFrameTranslate(pTop, &up, rwCOMBINEREPLACE);
        RwFrameTranslate(pLeaf, &up, rwCOMBINEPOSTCONCAT);
        ExpectVectorNear({0, 2, 0}, RwFrameGetLTM(pLeaf)->pos);
        EXPECT_FALSE(pTop->bLTMDirty);
        EXPECT_FALSE(pTop->child->bLTMDirty);
        EXPECT_EQ(DEPTH, RwFrameCount(pTop));

        RpClump* pClump = RpClumpCreate();
        RpClumpSetFrame(pClump, pTop);
        RpLight* pLight = RpLightCreate(rpLIGHTPOINT);
        RpLightSetFrame(pLight, pLeaf);
        RpClumpAddLight(pClump, pLight);
        RpClump* pCopy = RpClumpClone(pClump);
        ASSERT_NE(nullptr, pCopy);
        RwFrame* pCopyLeaf = RpClumpGetFrame(pCopy);
        while (pCopyLeaf->child != nullptr)
            pCopyLeaf = pCopyLeaf->child;
        EXPECT_EQ(DEPTH, RwFrameCount(RpClumpGetFrame(pCopy)));
        ASSERT_EQ(1, RpClumpGetNumLights(pCopy));
        EXPECT_EQ(pCopyLeaf, RpLightGetFrame(pCopy->lights[0]));
        ExpectVectorNear({0, 2, 0}, RwFrameGetLTM(pCopyLeaf)->pos);
        RpClumpDestroy(pCopy);
        RpClumpDestroy(pClump);
    });
}

// A copy keeps the tree's shape: each frame below its parent's copy, brothers in their order.
TEST(RwFrame, ACloneKeepsEveryBranchAndTheOrderOfBrothers)
{
    // Root: A (A1 (A11)), B, C (C1, C2); each frame moved along x by its number in the walk.
    RwFrame* pRoot = RwFrameCreate();
    const auto Add = [](RwFrame* pParent, float fX) {
        RwFrame* pFrame = RwFrameCreate();
        const RwV3d step{fX, 0.0f, 0.0f};
        RwFrameTranslate(pFrame, &step, rwCOMBINEREPLACE);
        RwFrameAddChild(pParent, pFrame);
        return pFrame;
    };
    RwFrame* pA = Add(pRoot, 1.0f);
    Add(Add(pA, 2.0f), 3.0f);
    Add(pRoot, 4.0f);
    RwFrame* pC = Add(pRoot, 5.0f);
    Add(pC, 6.0f);
    Add(pC, 7.0f);

    RwFrame* pCopy = RwFrameCloneHierarchy(pRoot);
    ASSERT_NE(nullptr, pCopy);
    EXPECT_EQ(8, RwFrameCount(pCopy));
    // The walk of the copy, children first, gives each frame's own step and its parent's.
    std::vector<std::pair<float, float>> walk;
    for (RwFrame* pFrame = pCopy->child; pFrame != nullptr;) {
        walk.emplace_back(pFrame->modelling.pos.x, pFrame->parent->modelling.pos.x);
        if (pFrame->child != nullptr) {
            pFrame = pFrame->child;
            continue;
        }
        while (pFrame != pCopy && pFrame->next == nullptr)
            pFrame = pFrame->parent;
        pFrame = pFrame != pCopy ? pFrame->next : nullptr;
    }
    const std::vector<std::pair<float, float>> expected{{1, 0}, {2, 1}, {3, 2}, {4, 0}, {5, 0}, {6, 5}, {7, 5}};
    EXPECT_EQ(expected, walk);
    RwFrameDestroyHierarchy(pCopy);
    RwFrameDestroyHierarchy(pRoot);
}

TEST(RwFrame, PostConcatenationAppliesTheTransformAfterTheModellingMatrix)
{
    RwFrame* pFrame = RwFrameCreate();
    const RwV3d step{1.0f, 0.0f, 0.0f};
    RwFrameTranslate(pFrame, &step, rwCOMBINEREPLACE);

    // Post: first move, then turn about the origin: the position turns too.
    RwFrameRotate(pFrame, &Y_AXIS, 90.0f, rwCOMBINEPOSTCONCAT);
    ExpectMatrixNear(MakeMatrix({0, 0, -1}, {0, 1, 0}, {1, 0, 0}, {0, 0, -1}), *RwFrameGetLTM(pFrame));
    // Pre: the turn applies first, in the frame's own space: the position stays.
    RwFrameRotate(pFrame, &Y_AXIS, -90.0f, rwCOMBINEPRECONCAT);
    ExpectMatrixNear(MakeMatrix({1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, -1}), *RwFrameGetLTM(pFrame));
    RwFrameDestroy(pFrame);
}

TEST(RwFrame, TypeFlagsOfTheModellingAndWorldMatrices)
{
    RwFrame* pParent = RwFrameCreate();
    RwFrame* pChild = RwFrameCreate();
    RwFrameAddChild(pParent, pChild);
    EXPECT_EQ(rwMATRIXTYPEORTHONORMAL | rwMATRIXINTERNALIDENTITY, RwFrameGetMatrix(pChild)->flags);
    EXPECT_EQ(rwMATRIXTYPEORTHONORMAL | rwMATRIXINTERNALIDENTITY, RwFrameGetLTM(pChild)->flags);

    // A changed matrix claims nothing until it is classified again; its children's world matrices
    // claim only what both factors claim.
    RwMatrix* pMatrix = RwFrameGetMatrix(pParent);
    pMatrix->right = {2.0f, 0.0f, 0.0f};
    RwMatrixUpdate(pMatrix);
    RwFrameUpdateObjects(pParent);
    EXPECT_EQ(0u, RwFrameGetLTM(pChild)->flags & (rwMATRIXTYPEORTHONORMAL | rwMATRIXINTERNALIDENTITY));
    RwFrameDestroyHierarchy(pParent);
}

} // namespace
