// Geometry instanced for the device: vertex layout and contents, meshes, binormals and tangents,
// re-instancing after a change, and release with the geometry.
#include "Kits/RenderWare/RpGeometryInstance.h"

#include "Kits/RenderWare/ModelFixtures.h"
#include "Kits/RenderWare/RpPluginAttach.h"
#include "Kits/RenderWare/RpSkin.h"
#include "Kits/RenderWare/StartedEngine.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Texture coordinates that equal the x and y of the quad's corners, so u grows along x and v along
// y.
constexpr std::array<RwTexCoords, 4> PLAIN_UV{{{0, 0}, {1, 0}, {1, 1}, {0, 1}}};

// Adds a material to the started engine. It is made after the engine starts and given up before
// the engine stops, which is why the two base calls sit at opposite ends.
class GeometryInstance : public StartedEngine {
protected:
    void SetUp() override
    {
        StartedEngine::SetUp();
        m_pMaterial = RpMaterialCreate();
    }
    void TearDown() override
    {
        RpMaterialDestroy(m_pMaterial);
        StartedEngine::TearDown();
    }

    // The floats of one vertex of the instance's buffer, from a byte offset on.
    std::vector<float> Floats(const RxXboxInstanceData& data, uint32_t nVertex, uint32_t nOffset, size_t nCount)
    {
        // Looks the buffer up by its handle and copies from what the device holds, not from the
        // geometry. If the buffer is gone the result stays all zeros.
        const Platform::VertexBuffer* pBuffer = m_pDevice->Buffers().Find(data.vertexBuffer);
        std::vector<float> values(nCount);
        if (pBuffer != nullptr)
            std::memcpy(values.data(), pBuffer->contents.data() + nVertex * data.stride + nOffset, nCount * 4);
        return values;
    }

    RpMaterial* m_pMaterial = nullptr;
};

TEST_F(GeometryInstance, VerticesHoldPositionNormalColourAndTextureSetsInOrder)
{
    RpGeometry* pGeometry =
        CreateQuadGeometry(rpGEOMETRYNORMALS | rpGEOMETRYPRELIT | rpGEOMETRYTEXTURED2, PLAIN_UV, m_pMaterial);
    // Gives vertex 2 a value that differs from the first set, so that swapped or repeated sets
    // would show.
    pGeometry->texCoords[1][2] = {0.25f, 0.75f};
    const RxXboxInstanceData* pData = _rpGeometryInstance(pGeometry);
    ASSERT_NE(nullptr, pData);
    // 0x200 is the count of two texture sets, held in the format from bit 8 on.
    EXPECT_EQ(Platform::FORMAT_XYZ | Platform::FORMAT_NORMAL | Platform::FORMAT_DIFFUSE | 0x200u, pData->vertexFormat);
    // Position 12, normal 12, colour 4 and two texture sets of 8 make 44 bytes. The colour
    // therefore starts at 24 and the sets at 28 and 36, the offsets used below.
    EXPECT_EQ(12u + 12 + 4 + 8 + 8, pData->stride);
    EXPECT_EQ(0u, pData->binormalOffset) << "none asked";
    EXPECT_EQ(4u, pData->numVertices);
    EXPECT_EQ(std::vector<float>({1, 1, 0, 0, 0, 1}), Floats(*pData, 2, 0, 6));
    uint32_t nColor = 0;
    // Copied as a whole word because the colour is packed into four bytes and is no float. For
    // vertex 3 it lies at 3 * 44 + 24 = 156.
    std::memcpy(&nColor, m_pDevice->Buffers().Find(pData->vertexBuffer)->contents.data() + 3 * pData->stride + 24, 4);
    EXPECT_EQ(0xFF302030u, nColor) << "prelight red 0x30, green 0x20, blue 0x30 as the device's ARGB";
    // Four floats from offset 28 span both sets: 1, 1 from the first and 0.25, 0.75 from the
    // second.
    EXPECT_EQ(std::vector<float>({1, 1, 0.25f, 0.75f}), Floats(*pData, 2, 28, 4));
    RpGeometryDestroy(pGeometry);
}

TEST_F(GeometryInstance, MeshesComeFromTheMeshListsOrFromTheMaterials)
{
    RpMaterial* pSecond = RpMaterialCreate();
    RpGeometry* pGeometry = CreateQuadGeometry(0, PLAIN_UV, m_pMaterial);
    _rpMaterialListAppendMaterial(&pGeometry->matList, pSecond);
    // The appended material has index 1, so the quad's two triangles now use different materials
    // and cannot share a mesh.
    pGeometry->triangles[1].matIndex = 1;
    {
        // Kept in its own scope because the instance is replaced after the change below, and this
        // pointer must not be used past that point.
        const RxXboxInstanceData* pData = _rpGeometryInstance(pGeometry);
        ASSERT_NE(nullptr, pData);
        EXPECT_EQ(Platform::Primitive::TRIANGLE_LIST, pData->primType);
        ASSERT_EQ(2u, pData->meshes.size()) << "one triangle list per material";
        EXPECT_EQ(std::vector<uint16_t>({0, 1, 2}), pData->meshes[0].indices);
        EXPECT_EQ(m_pMaterial, pData->meshes[0].material);
        EXPECT_EQ(std::vector<uint16_t>({0, 2, 3}), pData->meshes[1].indices);
        EXPECT_EQ(pSecond, pData->meshes[1].material);
        EXPECT_EQ(12u, pData->stride) << "positions alone";
    }
    // Mesh lists win; a strip of four indices, then an empty mesh that draws nothing.
    RpGeometryLock(pGeometry, rpGEOMETRYLOCKPOLYGONS);
    pGeometry->mesh.flags = rpMESHHEADERTRISTRIP;
    // Each entry holds the indices, their count and the material index. The strip 1, 2, 0, 3
    // covers the same two triangles as before, 1-2-0 and 0-2-3, now all with material 1, whatever
    // the triangles' own material indices say.
    pGeometry->mesh.meshes = {{{1, 2, 0, 3}, 4, 1}, {{}, 0, 0}};
    RpGeometryUnlock(pGeometry);
    const RxXboxInstanceData* pData = _rpGeometryInstance(pGeometry);
    ASSERT_NE(nullptr, pData);
    EXPECT_EQ(Platform::Primitive::TRIANGLE_STRIP, pData->primType);
    // The empty mesh is dropped instead of being kept with no indices.
    ASSERT_EQ(1u, pData->meshes.size());
    EXPECT_EQ(std::vector<uint16_t>({1, 2, 0, 3}), pData->meshes[0].indices);
    EXPECT_EQ(pSecond, pData->meshes[0].material);
    RpGeometryDestroy(pGeometry);
    // Gives up the test's own reference; the geometry held another one until it was destroyed.
    RpMaterialDestroy(pSecond);
}

TEST_F(GeometryInstance, BinormalAndTangentFollowTheTextureAcrossAKnownQuad)
{
    // The expected six floats are the binormal, which follows growing v, and then the tangent,
    // which follows growing u. In the second case u equals y and v equals 1 - x, so the binormal
    // is -1, 0, 0 and the tangent 0, 1, 0. Both have unit length: stretching u to twice its range
    // leaves the tangent at 1, 0, 0.
    const struct Case {
        const char* pName;
        std::array<RwTexCoords, 4> uv;
        std::vector<float> binormalAndTangent;
    } cases[] = {
        {"u along x, v along y", PLAIN_UV, {0, 1, 0, 1, 0, 0}},
        {"u along y, v against x", {{{0, 1}, {0, 0}, {1, 0}, {1, 1}}}, {-1, 0, 0, 0, 1, 0}},
        {"u mirrored", {{{1, 0}, {0, 0}, {0, 1}, {1, 1}}}, {0, 1, 0, -1, 0, 0}},
        {"u stretched twice, v along y", {{{0, 0}, {2, 0}, {2, 1}, {0, 1}}}, {0, 1, 0, 1, 0, 0}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.pName);
        RpGeometry* pGeometry = CreateQuadGeometry(rpGEOMETRYNORMALS | rpGEOMETRYTEXTURED, test.uv, m_pMaterial);
        RpXboxVtxFmt* pFormat = RpXboxGeometryGetVtxFmt(pGeometry);
        // The format word is first filled from what the geometry holds, then the binormal and
        // tangent are asked for from texture set 0. This comes before the first instancing,
        // because an existing instance is returned as it is.
        RpXboxVtxFmtInit(pFormat, RpGeometryGetFlags(pGeometry), pGeometry->numTexCoordSets);
        RpXboxVtxFmtSetBinormalTangent(pFormat, true, 0);
        const RxXboxInstanceData* pData = _rpGeometryInstance(pGeometry);
        ASSERT_NE(nullptr, pData);
        EXPECT_EQ(12u + 12 + 8, pData->binormalOffset);
        // Two vectors of three floats follow the texture set, so the offset is 32 and the stride
        // 56.
        EXPECT_EQ(pData->binormalOffset + 24, pData->stride);
        // The quad is flat and its texture runs evenly, so all four corners must give the same
        // vectors.
        for (uint32_t nVertex = 0; nVertex < 4; ++nVertex) {
            const std::vector<float> values = Floats(*pData, nVertex, pData->binormalOffset, 6);
            for (size_t i = 0; i < 6; ++i)
                EXPECT_NEAR(test.binormalAndTangent[i], values[i], 1e-5f) << "vertex " << nVertex << ", float " << i;
        }
        RpGeometryDestroy(pGeometry);
    }
}

TEST_F(GeometryInstance, VertexFormatWordsAskForWhatTheGeometryHas)
{
    // Normals add 0x50 to the bare word 0x05. The last case asks for five texture sets and gets
    // the word for four.
    const struct {
        uint32_t nFlags;
        int32_t nSets;
        uint32_t nWord;
    } cases[] = {
        {0, 0, 0x00000005},
        {rpGEOMETRYNORMALS, 0, 0x00000055},
        {rpGEOMETRYNORMALS | rpGEOMETRYPRELIT, 1, 0x01000555},
        {rpGEOMETRYPRELIT, 5, 0x01555505}, // four sets at most
    };
    for (const auto& test : cases) {
        RpXboxVtxFmt format = 0;
        // The function fills the word it is given and returns a pointer to it, so the result can
        // be checked in the same expression.
        EXPECT_EQ(test.nWord, *RpXboxVtxFmtInit(&format, test.nFlags, test.nSets)) << test.nFlags;
    }
    RpXboxVtxFmt format = 0x00000555;
    // Asking for binormal and tangent from set 2 changes the top byte alone, from 0x00 to 0x06.
    // Turning them off clears it again, even though a set number is still passed, and the 0x555
    // below stays untouched.
    EXPECT_EQ(0x06000555u, *RpXboxVtxFmtSetBinormalTangent(&format, true, 2));
    EXPECT_EQ(32u + 8, RpGeometryVertexFormatStride(format));
    EXPECT_EQ(0x00000555u, *RpXboxVtxFmtSetBinormalTangent(&format, false, 2));
}

TEST_F(GeometryInstance, ChangesReachTheDeviceAfterTheUnlockAndTheBufferDiesWithTheGeometry)
{
    // Counts are compared with this starting value, so buffers that exist already do not matter.
    const size_t nBuffersBefore = m_pDevice->Buffers().Count();
    RpGeometry* pGeometry = CreateQuadGeometry(rpGEOMETRYTEXTURED, PLAIN_UV, m_pMaterial);
    const RxXboxInstanceData* pFirst = _rpGeometryInstance(pGeometry);
    ASSERT_NE(nullptr, pFirst);
    EXPECT_EQ(pFirst, _rpGeometryInstance(pGeometry)) << "instanced once";
    EXPECT_EQ(nBuffersBefore + 1, m_pDevice->Buffers().Count());

    // Instance data is rebuilt after a lock and unlock, not on plain writes to the arrays. The
    // lock flag says which part is about to change.
    RpGeometryLock(pGeometry, rpGEOMETRYLOCKTEXCOORDS);
    pGeometry->texCoords[0][1].u = 0.5f;
    // Positions alone come before the texture set here, so vertex 1's u and v lie at offset 12.
    // They still show the old 1, 0.
    EXPECT_EQ(std::vector<float>({1, 0}), Floats(*_rpGeometryInstance(pGeometry), 1, 12, 2)) << "still locked";
    RpGeometryUnlock(pGeometry);
    // Fetched anew, since the unlocked change makes the earlier instance out of date and pFirst
    // may no longer be valid.
    const RxXboxInstanceData* pSecond = _rpGeometryInstance(pGeometry);
    ASSERT_NE(nullptr, pSecond);
    EXPECT_EQ(std::vector<float>({0.5f, 0}), Floats(*pSecond, 1, 12, 2));
    EXPECT_EQ(nBuffersBefore + 1, m_pDevice->Buffers().Count()) << "the old buffer is released";

    // With two references the first destroy just lowers the count. The second one frees the
    // geometry and its vertex buffer with it.
    RpGeometryAddRef(pGeometry);
    RpGeometryDestroy(pGeometry);
    EXPECT_EQ(nBuffersBefore + 1, m_pDevice->Buffers().Count()) << "a reference is left";
    RpGeometryDestroy(pGeometry);
    EXPECT_EQ(nBuffersBefore, m_pDevice->Buffers().Count());
}

TEST_F(GeometryInstance, NothingToDrawGivesNoInstance)
{
    // No vertices, triangles or texture sets: a caller has to expect null here and not take it for
    // a device failure.
    RpGeometry* pEmpty = RpGeometryCreate(0, 0, 0);
    EXPECT_EQ(nullptr, _rpGeometryInstance(pEmpty));
    RpGeometryDestroy(pEmpty);
}

class GeometryCloneInstance : public GeometryInstance {
protected:
    // The skin is plugin data on a geometry, so the plugin has to be attached before the first
    // geometry is created.
    void AttachPlugins() override { ASSERT_TRUE(RpSkinPluginAttach()); }
};

// A clone changes and draws apart from its original: its own vertices, meshes, instance and skin,
// the same materials.
TEST_F(GeometryCloneInstance, ACloneHasItsOwnDataAndSharesTheMaterials)
{
    RpGeometry* pOriginal = CreateQuadGeometry(rpGEOMETRYNORMALS | rpGEOMETRYTEXTURED, PLAIN_UV, m_pMaterial);
    // The pointer is kept after the skin is handed over so that the copy's skin can be told apart
    // from it.
    auto* pSkin = new RpSkin;
    pSkin->numBones = 3;
    ASSERT_TRUE(RpSkinGeometrySetSkin(pOriginal, pSkin));
    // The original is instanced before cloning; otherwise the check for a null instance in the
    // copy would prove nothing.
    ASSERT_NE(nullptr, _rpGeometryInstance(pOriginal));

    RpGeometry* pCopy = RpGeometryClone(pOriginal);
    ASSERT_NE(nullptr, pCopy);
    EXPECT_EQ(1, pCopy->refCount);
    EXPECT_EQ(nullptr, pCopy->instance) << "instanced at its own first draw";
    EXPECT_EQ(pOriginal->flags, pCopy->flags);
    EXPECT_EQ(4, RpGeometryGetNumVertices(pCopy));
    EXPECT_EQ(2, RpGeometryGetNumTriangles(pCopy));
    ASSERT_EQ(1, RpGeometryGetNumMaterials(pCopy));
    EXPECT_EQ(m_pMaterial, RpGeometryGetMaterial(pCopy, 0));
    EXPECT_EQ(3, m_pMaterial->refCount) << "the test's, the original's and the copy's";
    ASSERT_NE(nullptr, RpSkinGeometryGetSkin(pCopy));
    EXPECT_NE(pSkin, RpSkinGeometryGetSkin(pCopy));
    // The copy's skin is another object with the same contents, shown by the bone count of 3.
    EXPECT_EQ(3, RpSkinGeometryGetSkin(pCopy)->numBones);

    // Changes the copy alone. Position and normal take 24 bytes, so vertex 2's texture coordinates
    // are read from offset 24 in both buffers: 0.5, 1 in the copy and still 1, 1 in the original.
    RpGeometryLock(pCopy, rpGEOMETRYLOCKTEXCOORDS);
    pCopy->texCoords[0][2].u = 0.5f;
    RpGeometryUnlock(pCopy);
    const RxXboxInstanceData* pCopyData = _rpGeometryInstance(pCopy);
    const RxXboxInstanceData* pOriginalData = _rpGeometryInstance(pOriginal);
    ASSERT_NE(nullptr, pCopyData);
    ASSERT_NE(nullptr, pOriginalData);
    EXPECT_NE(pCopyData->vertexBuffer, pOriginalData->vertexBuffer);
    EXPECT_EQ(std::vector<float>({0.5f, 1}), Floats(*pCopyData, 2, 24, 2));
    EXPECT_EQ(std::vector<float>({1, 1}), Floats(*pOriginalData, 2, 24, 2));
    // The original's own array is checked as well as its buffer, since an array shared with the
    // copy would already hold 0.5 here.
    EXPECT_EQ(1.0f, pOriginal->texCoords[0][2].u);

    // The copy goes first to show that it gives back just its own material reference, from 3 to 2,
    // and leaves the original's skin attached.
    RpGeometryDestroy(pCopy);
    EXPECT_EQ(2, m_pMaterial->refCount);
    EXPECT_EQ(pSkin, RpSkinGeometryGetSkin(pOriginal));
    RpGeometryDestroy(pOriginal);
}

} // namespace
