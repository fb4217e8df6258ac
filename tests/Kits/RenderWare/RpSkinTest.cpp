/*
 * Feeds hand-made skin chunks through the geometry plugin registry and checks the skin that ends
 * up on the geometry, then skins a sample cannon from an animated hierarchy. The byte helpers
 * append to a payload in stream order, so the sequence of their calls is the layout under test.
 * ReadSkin wraps such a payload in its chunk headers and reads it. Both accepted layouts and three
 * kinds of malformed data go this way, while the last test calls the vertex computation directly.
 */
#include "Kits/RenderWare/RpSkin.h"

#include "Kits/RenderWare/AnimationFixtures.h"
#include "SampleCannon.h"
#include "Support/KitMessages.h"
#include "Support/MatrixExpectations.h"

namespace {

using TestSupport::KitMessages;

class RpSkinTest : public AnimationPlugins {
protected:
    void SetUp() override
    {
        AnimationPlugins::SetUp();
        // The payload carries no vertex count; it comes from this geometry. Every payload
        // therefore needs two index words and two sets of four weights.
        m_pGeometry = RpGeometryCreate(2, 0, rpGEOMETRYPOSITIONS);
    }
    void TearDown() override
    {
        RpGeometryDestroy(m_pGeometry);
        AnimationPlugins::TearDown();
    }
    // Reads the skin sub-chunk of the bytes onto the test's two-vertex geometry.
    bool ReadSkin(const std::vector<uint8_t>& payload)
    {
        // The skin chunk sits inside an extension chunk, which is what the registry reads. The
        // writer closes the inner chunk first.
        ChunkWriter writer;
        writer.Begin(rwID_EXTENSION);
        writer.Begin(rwID_SKINPLUGIN);
        writer.Bytes(payload.data(), payload.size());
        writer.End();
        writer.End();
        MemoryStream stream(writer.Data());
        return _rwPluginRegistryReadDataChunks(_rpGeometryGetPluginRegistry(), stream, m_pGeometry);
    }
    RpGeometry* m_pGeometry = nullptr;
};

// Appends the word lowest byte first: 0x00040203 becomes 03 02 04 00.
void Put(std::vector<uint8_t>& bytes, uint32_t nWord)
{
    for (int i = 0; i < 4; ++i)
        bytes.push_back(static_cast<uint8_t>(nWord >> (8 * i)));
}

// Copies the float's bits unchanged, so 1.0 goes out as the word 0x3F800000.
void PutReal(std::vector<uint8_t>& bytes, float fValue)
{
    uint32_t nWord;
    std::memcpy(&nWord, &fValue, 4);
    Put(bytes, nWord);
}

// A matrix whose position is (n, 0, 0).
void PutMatrix(std::vector<uint8_t>& bytes, float n)
{
    // Sixteen floats row by row, with the position in the last row.
    const float rows[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, n, 0, 0, 1};
    for (float f : rows)
        PutReal(bytes, f);
}

// The layout in which the third byte of the first word, the weights per vertex, is not zero: a
// list of used bones follows the counts and split data follows the matrices.
TEST_F(RpSkinTest, CountsWordGivesBonesUsedBonesAndWeights)
{
    std::vector<uint8_t> bytes;
    // From the low byte up: 3 bones, 2 of them used, 4 weights per vertex.
    Put(bytes, 0x00040203);
    bytes.insert(bytes.end(), {0, 2}); // used bones
    Put(bytes, 0x00000100);           // vertex 0: bones 0 and 1
    Put(bytes, 0x00000002);           // vertex 1: bone 2
    // Four weights for each vertex, matching the four bone bytes of its index word; unused places
    // are zero.
    for (float w : {0.25f, 0.75f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f})
        PutReal(bytes, w);
    // Each bone's matrix is marked by its number in x, so a matrix read from the wrong place
    // shows.
    for (int i = 0; i < 3; ++i)
        PutMatrix(bytes, static_cast<float>(i));
    Put(bytes, 12); // bone limit
    Put(bytes, 1);  // meshes
    Put(bytes, 1);  // runs
    // The last two bytes, 3 and 0, are the single run, which reads back as the word 3.
    bytes.insert(bytes.end(), {0, 1, 2, 1, 0, 3, 0});
    ASSERT_TRUE(ReadSkin(bytes));
    const RpSkin* pSkin = RpSkinGeometryGetSkin(m_pGeometry);
    ASSERT_NE(nullptr, pSkin);
    EXPECT_EQ(3, RpSkinGetNumBones(pSkin));
    EXPECT_EQ(2, pSkin->numUsedBones);
    EXPECT_EQ(4, pSkin->maxWeightsPerVertex);
    EXPECT_EQ((std::vector<uint8_t>{0, 2}), pSkin->usedBones);
    EXPECT_EQ(0x100u, pSkin->vertexBoneIndices[0]);
    EXPECT_FLOAT_EQ(0.75f, pSkin->vertexBoneWeights[0].w1);
    EXPECT_FLOAT_EQ(2.0f, RpSkinGetSkinToBoneMatrices(pSkin)[2].pos.x);
    EXPECT_EQ(12, pSkin->boneLimit);
    EXPECT_EQ((std::vector<uint16_t>{3}), pSkin->meshBoneRLE);
}

TEST_F(RpSkinTest, EarlierLayoutSkipsAWordPerBoneAndNormalisesWeights)
{
    std::vector<uint8_t> bytes;
    // Without a list of used bones, both bones count as used, which is checked below.
    Put(bytes, 0x00000002); // 2 bones, maximum weights 0
    Put(bytes, 0x00000100);
    Put(bytes, 0x00000001);
    // These do not add up to 1: vertex 0 has 1 and 3, a sum of 4, and comes back as 0.25 and 0.75;
    // the lone 2 of vertex 1 becomes 1.
    for (float w : {1.0f, 3.0f, 0.0f, 0.0f, 2.0f, 0.0f, 0.0f, 0.0f})
        PutReal(bytes, w);
    for (int i = 0; i < 2; ++i) {
        // Stands in front of each matrix and must be skipped; read as part of it, it would shift
        // all sixteen values.
        Put(bytes, 0xDEADBEEF);
        PutMatrix(bytes, static_cast<float>(i + 5));
    }
    ASSERT_TRUE(ReadSkin(bytes)) << "no split data follows";
    const RpSkin* pSkin = RpSkinGeometryGetSkin(m_pGeometry);
    ASSERT_NE(nullptr, pSkin);
    EXPECT_EQ(2, pSkin->numUsedBones);
    EXPECT_FLOAT_EQ(0.25f, pSkin->vertexBoneWeights[0].w0);
    EXPECT_FLOAT_EQ(0.75f, pSkin->vertexBoneWeights[0].w1);
    EXPECT_FLOAT_EQ(1.0f, pSkin->vertexBoneWeights[1].w0);
    EXPECT_FLOAT_EQ(6.0f, RpSkinGetSkinToBoneMatrices(pSkin)[1].pos.x);
}

TEST_F(RpSkinTest, MalformedSkinsAreRefused)
{
    // A skin with one fault, from which the other two cases are derived. The counts take bytes 0
    // to 3, the used bone byte 4, vertex 0 bytes 5 to 8 and vertex 1 bytes 9 to 12.
    std::vector<uint8_t> weighsMissingBone;
    Put(weighsMissingBone, 0x00040101);
    weighsMissingBone.push_back(0);
    Put(weighsMissingBone, 0x00000000);
    Put(weighsMissingBone, 0x00000007); // vertex 1 weighs bone 7 of 1
    for (float w : {1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f})
        PutReal(weighsMissingBone, w);
    PutMatrix(weighsMissingBone, 0);
    Put(weighsMissingBone, 0);
    Put(weighsMissingBone, 0);
    Put(weighsMissingBone, 0);
    // The weights start at byte 13, so 20 bytes end inside the second of them.
    std::vector<uint8_t> cut(weighsMissingBone.begin(), weighsMissingBone.begin() + 20);
    std::vector<uint8_t> splitTooLong = weighsMissingBone;
    // Repairs the bone index, so that only the split data can cause the refusal.
    splitTooLong[9] = 0; // vertex 1 on bone 0 again
    // Eight bytes from the end is the second of the three closing words, the mesh count; no mesh
    // data follows it.
    PutU32(splitTooLong, splitTooLong.size() - 8, 1000); // 1000 meshes
    const struct {
        const char* pCase;
        const std::vector<uint8_t>& bytes;
    } cases[] = {{"weighs a bone the skin lacks", weighsMissingBone}, {"cut", cut}, {"split data too long", splitTooLong}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pCase);
        KitMessages messages;
        EXPECT_FALSE(ReadSkin(c.bytes));
        EXPECT_GE(messages.Count(), 1u);
        // A refused skin leaves nothing behind, which also lets the next case use the same
        // geometry.
        EXPECT_EQ(nullptr, RpSkinGeometryGetSkin(m_pGeometry));
    }
}

TEST_F(RpSkinTest, SkinnedVerticesFollowTheirBones)
{
    RpClump* pClump = CreateSampleCannon();
    ASSERT_NE(nullptr, pClump);
    RpAtomic* pAtomic = pClump->atomics[0];
    RpHAnimHierarchy* pHierarchy = RpHAnimFrameGetHierarchy(RpClumpGetFrame(pClump)->child);
    AnimationPtr pTurn(CreateSampleCannonRotateY());
    RpHAnimHierarchySetCurrentAnim(pHierarchy, pTurn.get());
    RpHAnimHierarchySetCurrentAnimTime(pHierarchy, 0.5f);
    // Setting the time only interpolates the node poses; the vertex computation reads the
    // matrices, so they have to be updated first.
    RpHAnimHierarchyUpdateMatrices(pHierarchy);
    std::vector<RwV3d> positions, normals;
    ASSERT_TRUE(_rpSkinComputeVertices(pAtomic->geometry, RpSkinGeometryGetSkin(pAtomic->geometry), pHierarchy,
                                       positions, normals));
    // The barrel's far top corner (0.15, 0.7, 1.5) turned by 90 degrees about y.
    TestSupport::ExpectVectorNear({1.5f, 0.7f, -0.15f}, positions[15]);
    TestSupport::ExpectVectorNear({0.5f, 0.4f, -0.5f}, positions[7]);

    // In the pose the skin was built in, every vertex stays where it is.
    RpHAnimHierarchySetCurrentAnimTime(pHierarchy, 0.0f);
    RpHAnimHierarchyUpdateMatrices(pHierarchy);
    ASSERT_TRUE(_rpSkinComputeVertices(pAtomic->geometry, RpSkinGeometryGetSkin(pAtomic->geometry), pHierarchy,
                                       positions, normals));
    for (size_t i = 0; i < positions.size(); ++i)
        TestSupport::ExpectVectorNear(pAtomic->geometry->morphTargets[0].verts[i], positions[i]);
    RpClumpDestroy(pClump);
}

} // namespace
