/*
 * Tests the hierarchy plugin that ties animation nodes to frames. Hierarchies come either from a
 * sample cannon clump, used directly, cloned or written and read back, or from hand-written words
 * that ReadFrameData feeds to the frame plugin registry. The tests check node order and flags,
 * lookup by id, attachment to frames, refusal of malformed data, and the poses and matrices an
 * animation yields. Nodes are found by id and attached to frames in a separate step, so several
 * tests look at a hierarchy both before and after RpHAnimHierarchyAttach.
 */
#include "Kits/RenderWare/RpHAnim.h"

#include "Kits/RenderWare/AnimationFixtures.h"
#include "Kits/RenderWare/RpClumpStream.h"
#include "SampleCannon.h"
#include "Support/KitMessages.h"
#include "Support/MatrixExpectations.h"

#include <cmath>

namespace {

using TestSupport::KitMessages;

// Destroys the clump a test leaves in m_pClump before the base class shuts down, so a test that
// stops at a failed ASSERT still gives it back. A clump kept only in a local variable is the
// test's own to destroy.
class RpHAnimTest : public AnimationPlugins {
protected:
    void TearDown() override
    {
        if (m_pClump != nullptr)
            RpClumpDestroy(m_pClump);
        AnimationPlugins::TearDown();
    }
    RpClump* m_pClump = nullptr;
};

// A failed write is reported through EXPECT, so the caller still gets the bytes written up to
// then.
std::vector<uint8_t> ClumpBytes(const RpClump* pClump)
{
    ChunkWriter writer;
    EXPECT_TRUE(WriteClump(writer, pClump, AnimatedClumpWriteOptions()));
    return writer.Data();
}

// Null when there is no clump chunk or the reader refuses it; otherwise the caller owns the clump.
RpClump* ReadClumpBytes(const std::vector<uint8_t>& bytes)
{
    MemoryStream stream(bytes);
    if (!RwStreamFindChunk(stream, rwID_CLUMP, nullptr, nullptr))
        return nullptr;
    return RpClumpStreamRead(stream);
}

// The cannon's hierarchy sits on this frame, its base joint, and not on the clump's root frame.
RwFrame* FirstChild(RpClump* pClump) { return RpClumpGetFrame(pClump)->child; }

// A frame's hierarchy sub-chunk as its own stream, read onto a new frame.
RwFrame* ReadFrameData(const std::vector<int32_t>& words)
{
    // The words go into a hierarchy chunk inside an extension chunk, the form in which the
    // registry reads plugin data, so no clump is needed.
    ChunkWriter writer;
    writer.Begin(rwID_EXTENSION);
    writer.Begin(rwID_HANIMPLUGIN);
    for (int32_t nWord : words)
        writer.Int32(nWord);
    writer.End();
    writer.End();
    MemoryStream stream(writer.Data());
    RwFrame* pFrame = RwFrameCreate();
    // On refusal the new frame is destroyed here and null is returned; on success it passes to the
    // caller.
    if (!_rwPluginRegistryReadDataChunks(_rwFrameGetPluginRegistry(), stream, pFrame)) {
        RwFrameDestroy(pFrame);
        return nullptr;
    }
    return pFrame;
}

TEST_F(RpHAnimTest, CannonHierarchyReadsBackOnItsJointFrames)
{
    RpClump* pWritten = CreateSampleCannon();
    ASSERT_NE(nullptr, pWritten);
    const std::vector<uint8_t> bytes = ClumpBytes(pWritten);
    RpClumpDestroy(pWritten);
    m_pClump = ReadClumpBytes(bytes);
    ASSERT_NE(nullptr, m_pClump);
    // The root frame takes no part in the animation: it has no hierarchy and keeps the default id.
    EXPECT_EQ(nullptr, RpHAnimFrameGetHierarchy(RpClumpGetFrame(m_pClump)));
    EXPECT_EQ(rpHANIMDEFAULTFRAMEID, RpHAnimFrameGetID(RpClumpGetFrame(m_pClump)));
    RwFrame* pBase = FirstChild(m_pClump);
    RpHAnimHierarchy* pHierarchy = RpHAnimFrameGetHierarchy(pBase);
    ASSERT_NE(nullptr, pHierarchy);
    ASSERT_EQ(4, pHierarchy->numNodes);
    // Nodes are stored depth first: the base, its child the barrel, the barrel's child the muzzle,
    // then the barrel's sibling the sight.
    const int32_t expectedIDs[] = {CANNON_BASE, CANNON_BARREL, CANNON_MUZZLE, CANNON_SIGHT};
    // The barrel has the sight after it (push); the muzzle and the sight end their branches (pop).
    const int32_t expectedFlags[] = {0, rpHANIMPUSHPARENTMATRIX, rpHANIMPOPPARENTMATRIX, rpHANIMPOPPARENTMATRIX};
    for (int32_t i = 0; i < 4; ++i) {
        EXPECT_EQ(expectedIDs[i], pHierarchy->nodeInfo[static_cast<size_t>(i)].nodeID);
        EXPECT_EQ(expectedFlags[i], pHierarchy->nodeInfo[static_cast<size_t>(i)].flags);
        EXPECT_EQ(i, pHierarchy->nodeInfo[static_cast<size_t>(i)].nodeIndex);
        EXPECT_EQ(nullptr, pHierarchy->nodeInfo[static_cast<size_t>(i)].pFrame) << "attached only when asked";
    }
    // Attaching finds the frames by id. The results follow the tree: child for the barrel, child
    // of child for the muzzle, and the barrel's next for the sight.
    RpHAnimHierarchyAttach(pHierarchy);
    EXPECT_EQ(pBase, pHierarchy->nodeInfo[0].pFrame);
    EXPECT_EQ(pBase->child, pHierarchy->nodeInfo[1].pFrame);
    EXPECT_EQ(pBase->child->child, pHierarchy->nodeInfo[2].pFrame);
    EXPECT_EQ(pBase->child->next, pHierarchy->nodeInfo[3].pFrame);
    EXPECT_EQ(CANNON_SIGHT, RpHAnimFrameGetID(pBase->child->next));
}

// Three words of 4 bytes: version, frame id and a node count of 0. Such a frame has an id but gets
// no hierarchy, and no settings follow the count.
TEST_F(RpHAnimTest, FrameDataWithoutNodesIsTwelveBytes)
{
    RwFrame* pFrame = ReadFrameData({rpHANIMSTREAMCURRENTVERSION, 42, 0});
    ASSERT_NE(nullptr, pFrame);
    EXPECT_EQ(42, RpHAnimFrameGetID(pFrame));
    EXPECT_EQ(nullptr, RpHAnimFrameGetHierarchy(pFrame));
    RwFrameDestroy(pFrame);
}

TEST_F(RpHAnimTest, HierarchyFlagsAndDuplicateIDs)
{
    // Flag 0x2 keeps no matrix array; of two nodes with id 5 the later one answers.
    RwFrame* pFrame = ReadFrameData({rpHANIMSTREAMCURRENTVERSION, 5, 3, rpHANIMHIERARCHYNOMATRICES, 36,
                                     5, 0, 0, 6, 1, rpHANIMPUSHPARENTMATRIX | rpHANIMPOPPARENTMATRIX, 5, 2,
                                     rpHANIMPOPPARENTMATRIX});
    // After the version, id and node count come the flags and the keyframe size 36, then id, index
    // and flags for each node: (5, 0), (6, 1) and (5, 2).
    ASSERT_NE(nullptr, pFrame);
    RpHAnimHierarchy* pHierarchy = RpHAnimFrameGetHierarchy(pFrame);
    ASSERT_NE(nullptr, pHierarchy);
    EXPECT_EQ(rpHANIMHIERARCHYNOMATRICES, pHierarchy->flags);
    EXPECT_EQ(nullptr, RpHAnimHierarchyGetMatrixArray(pHierarchy));
    EXPECT_EQ(2, RpHAnimIDGetIndex(pHierarchy, 5));
    EXPECT_EQ(1, RpHAnimIDGetIndex(pHierarchy, 6));
    // An id that no node has gives -1.
    EXPECT_EQ(-1, RpHAnimIDGetIndex(pHierarchy, 7));
    RpHAnimHierarchyAttach(pHierarchy);
    // Attaching uses the same lookup: the only frame has id 5, which leads to node 2, so node 0
    // stays without a frame.
    EXPECT_EQ(nullptr, pHierarchy->nodeInfo[0].pFrame);
    EXPECT_EQ(pFrame, pHierarchy->nodeInfo[2].pFrame);
    RwFrameDestroy(pFrame); // takes its hierarchy along (the leak check sees it)
}

TEST_F(RpHAnimTest, MalformedHierarchiesAreRefused)
{
    const int32_t V = rpHANIMSTREAMCURRENTVERSION;
    const struct {
        const char* pCase;
        // Words in stream order: version, id, node count, flags, keyframe size, then three words
        // per node. The case with 1000 nodes supplies the words of just one, and {V, 1, 2} ends
        // before the flags.
        std::vector<int32_t> words;
        const char* pMessage;
    } cases[] = {
        {"version 0x101", {0x101, 1, 0}, "hierarchy version 0x101"},
        {"cut header", {V, 1}, "cut hierarchy data"},
        {"nodes without settings", {V, 1, 2}, "cut hierarchy data"},
        {"more nodes than bytes", {V, 1, 1000, 0, 36, 1, 0, 0}, "hierarchy node count"},
        {"node index outside", {V, 1, 1, 0, 36, 1, 3, 0}, "index 3 of 1 nodes"},
        {"negative keyframe size", {V, 1, 1, 0, -36, 1, 0, 0}, "keyframes of -36 bytes"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pCase);
        KitMessages messages;
        EXPECT_EQ(nullptr, ReadFrameData(c.words));
        bool bFound = false;
        // Searches the whole list of messages, so the reason is found wherever it stands among
        // them.
        for (size_t i = 0; i < messages.Count(); ++i)
            bFound = bFound || messages.Text(i).find(c.pMessage) != std::string::npos;
        EXPECT_TRUE(bFound) << (messages.Count() > 0 ? messages.Text(0) : "no message");
    }
}

TEST_F(RpHAnimTest, MatricesFollowTheTreeAndTheFramesTakeTheirPoses)
{
    m_pClump = CreateSampleCannon();
    ASSERT_NE(nullptr, m_pClump);
    RpHAnimHierarchy* pHierarchy = RpHAnimFrameGetHierarchy(FirstChild(m_pClump));
    AnimationPtr pTurn(CreateSampleCannonRotateY());
    // Both bits are needed for the last check: one makes the update pass poses to the frames'
    // local matrices, the other concerns their world matrices.
    pHierarchy->flags |= rpHANIMHIERARCHYUPDATEMODELLINGMATRICES | rpHANIMHIERARCHYUPDATELTMS;
    ASSERT_NE(nullptr, RpHAnimHierarchySetCurrentAnim(pHierarchy, pTurn.get()));
    // The time must be set after the animation, since it moves the animation just made current.
    RpHAnimHierarchySetCurrentAnimTime(pHierarchy, 0.5f); // the base turned by 90 degrees
    ASSERT_NE(nullptr, RpHAnimHierarchyUpdateMatrices(pHierarchy));
    const RwMatrix* pMatrices = RpHAnimHierarchyGetMatrixArray(pHierarchy);
    // The muzzle, 1.5 ahead of the barrel, now points along x; the sight moved from x to -z.
    TestSupport::ExpectVectorNear({1.5f, 0.5f, 0.0f}, pMatrices[2].pos);
    TestSupport::ExpectVectorNear({0.0f, 0.5f, -0.5f}, pMatrices[3].pos);
    TestSupport::ExpectVectorNear({1.0f, 0.0f, 0.0f}, pMatrices[1].at);
    // The joint frames took their local poses: their world matrices agree with the array.
    for (int32_t i = 0; i < 4; ++i)
        TestSupport::ExpectMatrixNear(pMatrices[i], *RwFrameGetLTM(pHierarchy->nodeInfo[static_cast<size_t>(i)].pFrame));
}

TEST_F(RpHAnimTest, CopyBlendAndAddWorkNodeByNode)
{
    m_pClump = CreateSampleCannon();
    ASSERT_NE(nullptr, m_pClump);
    RpHAnimHierarchy* pShape = RpHAnimFrameGetHierarchy(FirstChild(m_pClump));
    AnimationPtr pTurn(CreateSampleCannonRotateY());
    AnimationPtr pRaise(CreateSampleCannonRotateX());
    // Three separate hierarchies with the cannon's nodes, so two poses can be held at once and
    // combined into a third. The clump does not own them, so they are destroyed at the end.
    RpHAnimHierarchy* pA = RpHAnimHierarchyCreateFromHierarchy(pShape, 0, sizeof(RpHAnimInterpFrame));
    RpHAnimHierarchy* pB = RpHAnimHierarchyCreateFromHierarchy(pShape, 0, sizeof(RpHAnimInterpFrame));
    RpHAnimHierarchy* pOut = RpHAnimHierarchyCreateFromHierarchy(pShape, 0, sizeof(RpHAnimInterpFrame));
    EXPECT_EQ(nullptr, pOut->nodeInfo[0].pFrame) << "a shaped copy is attached to nothing";
    RpHAnimHierarchySetCurrentAnim(pA, pTurn.get());
    RpHAnimHierarchySetCurrentAnimTime(pA, 0.5f);
    RpHAnimHierarchySetCurrentAnim(pB, pRaise.get());
    RpHAnimHierarchySetCurrentAnimTime(pB, 0.0f);
    // Returns a copy of the node's current pose, so later operations on the hierarchy don't change
    // it.
    auto pose = [](RpHAnimHierarchy* p, int32_t n) {
        return *static_cast<RpHAnimInterpFrame*>(RtAnimInterpolatorGetInterpFrame(p->currentAnim, n));
    };
    // Valid for turns about y alone. At 90 degrees y and the real part are equal, atan2 gives 45
    // degrees, and doubling gives 90.
    auto yaw = [](const RtQuat& q) { return 2.0f * std::atan2(q.imag.y, q.real) * 180.0f / 3.14159265f; };
    ASSERT_TRUE(RpHAnimHierarchyCopy(pOut, pA));
    EXPECT_NEAR(90.0f, yaw(pose(pOut, 0).q), 1e-3f);
    ASSERT_TRUE(RpHAnimHierarchyBlend(pOut, pA, pB, 0.5f));
    // Half way between the 90 degrees of pA and the unturned base of pB at time 0.
    EXPECT_NEAR(45.0f, yaw(pose(pOut, 0).q), 1e-3f);
    ASSERT_TRUE(RpHAnimHierarchyAddTogether(pOut, pA, pA));
    // Adding the pose to itself doubles the turn to 180 degrees. There the sign of the angle
    // depends on rounding, hence fabs.
    EXPECT_NEAR(180.0f, std::fabs(yaw(pose(pOut, 0).q)), 1e-3f);
    TestSupport::ExpectVectorNear({0.0f, 1.0f, 0.0f}, pose(pOut, 1).t); // translations add
    RpHAnimHierarchyDestroy(pA);
    RpHAnimHierarchyDestroy(pB);
    RpHAnimHierarchyDestroy(pOut);
}

TEST_F(RpHAnimTest, ClonedClumpCarriesItsOwnHierarchy)
{
    RpClump* pOriginal = CreateSampleCannon();
    ASSERT_NE(nullptr, pOriginal);
    m_pClump = RpClumpClone(pOriginal);
    // The original goes before the checks, so the clone has to stand on its own hierarchy and
    // frames.
    RpClumpDestroy(pOriginal);
    ASSERT_NE(nullptr, m_pClump);
    RpHAnimHierarchy* pHierarchy = RpHAnimFrameGetHierarchy(FirstChild(m_pClump));
    ASSERT_NE(nullptr, pHierarchy);
    // The copied hierarchy must name the clone's frame as its parent, since attaching starts from
    // there and would otherwise look in the original's tree.
    EXPECT_EQ(FirstChild(m_pClump), pHierarchy->parentFrame);
    RpHAnimHierarchyAttach(pHierarchy);
    EXPECT_EQ(FirstChild(m_pClump)->child, pHierarchy->nodeInfo[1].pFrame);
}

} // namespace
