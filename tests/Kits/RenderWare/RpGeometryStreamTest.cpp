/*
 * Tests how RenderWare geometry chunks are read from memory, beside two checks of flag and
 * vertex-format arithmetic. A read test fills a GeometrySource, WriteSource turns it into bytes
 * and ReadGeometry passes these to the kit's reader. Written values encode their own set, vertex
 * or target number, so a misplaced read shows up as a wrong number. Damaged input comes from
 * source fields that contradict each other or from patched bytes, and must give a null geometry
 * and a message. The fixture installs LoadAnyTexture, which shares the counter g_nLoaded with the
 * tests. The last test goes through WriteGeometry instead.
 */
#include "Kits/RenderWare/RpGeometry.h"

#include "ChunkWriter.h"
#include "ClumpWriter.h"
#include "Kits/RenderWare/KitStreamFixtures.h"
#include "Kits/RenderWare/RwTexDictionary.h"
#include "Support/KitMessages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace {

using TestSupport::KitMessages;

// What a hand-written geometry chunk holds; the writer below lays it out as files do.
struct GeometrySource {
    // The writer obeys these bits too: they decide whether colours and texture coordinates go out,
    // and the native bit holds back the vertex data.
    uint32_t nFlags = 0;
    int32_t nVertices = 3;
    std::vector<uint16_t> triangleWords{1, 0, 0, 2}; // vertex 1, vertex 0, material, vertex 2
    // Only the claimed count. The triangle data comes from triangleWords, so raising this alone
    // gives a chunk that promises more than it holds.
    int32_t nTriangles = 1;
    int32_t nMorphTargets = 1;
    // A negative entry gets a material chunk of its own; an entry of 0 or more names another entry
    // to share and gets no chunk. {-1, -1, 0} writes three entries but two materials.
    std::vector<int32_t> materialEntries{-1};
    // May not exceed 28, the size of the record these bytes are taken from. A value of 16 cuts off
    // the three surface floats.
    uint32_t nMaterialStructSize = 28;
    bool bTextured = false;
    uint32_t nTextureWord = 0;
    std::string sTextureName = "stone";
    std::vector<uint8_t> extension; // sub-chunks of the geometry's extension
};

// Lays the chunk out as nested Begin/End pairs: the geometry's struct, the material list, then the
// extension. Claimed counts are written as they stand, without checking them against the data that
// follows, because the damaged cases depend on such contradictions.
std::vector<uint8_t> WriteSource(const GeometrySource& source, uint32_t nVersion = rwLIBRARYCURRENTVERSION)
{
    ChunkWriter writer(nVersion);
    writer.Begin(rwID_GEOMETRY);
    writer.Begin(rwID_STRUCT);
    writer.UInt32(source.nFlags);
    writer.Int32(source.nTriangles);
    writer.Int32(source.nVertices);
    writer.Int32(source.nMorphTargets);
    // Versions up to 0x34000 carry three more floats between the counts and the vertex data. With
    // the default version they are absent, so the payload after the flags and three counts starts
    // at offset 40: two 12-byte chunk headers and four 4-byte words.
    if (nVersion <= 0x34000)
        for (int i = 0; i < 3; ++i)
            writer.Real(0.5f);
    const bool bNative = (source.nFlags & rpGEOMETRYNATIVE) != 0;
    // Native geometry keeps its vertex data out of the struct, so colours, coordinates and
    // triangles are left out here and the morph target flags below become 0.
    if (!bNative && source.nVertices > 0) {
        // The lowest byte is red, so vertex i gets red 0x10 + i and alpha 0x80; vertex 2 reads
        // back with red 0x12.
        if (source.nFlags & rpGEOMETRYPRELIT)
            for (int32_t i = 0; i < source.nVertices; ++i)
                writer.UInt32(0x80402010u + static_cast<uint32_t>(i));
        for (int32_t nSet = 0; nSet < RpGeometryTexCoordSetsOfFlags(source.nFlags); ++nSet)
            for (int32_t i = 0; i < source.nVertices; ++i) {
                // u is the set number and v the vertex number, so texCoords[2][1] must read back
                // as (2, 1) and a swapped loop order would be noticed.
                writer.Real(static_cast<float>(nSet));
                writer.Real(static_cast<float>(i));
            }
        // Four 16-bit words make one 8-byte triangle. The length follows the vector and not
        // nTriangles.
        writer.Bytes(source.triangleWords.data(), source.triangleWords.size() * 2);
    }
    // A count claimed past a few targets writes only those few.
    for (int32_t nTarget = 0; nTarget < std::min(source.nMorphTargets, 4); ++nTarget) {
        // Bounding sphere: centre (1, 2, 3) and radius 4.
        for (float f : {1.0f, 2.0f, 3.0f, 4.0f})
            writer.Real(f);
        // Two presence words, one for positions and one for normals. Both are 1 for non-native
        // data, whatever the normals bit in the flags says.
        writer.Int32(bNative ? 0 : 1);
        writer.Int32(bNative ? 0 : 1);
        // Six floats per vertex: first the positions of the whole target, then its normals. With 3
        // vertices, target 1 holds 100 to 108 as positions and 109 to 117 as normals.
        if (!bNative)
            for (int32_t i = 0; i < source.nVertices * 6; ++i)
                writer.Real(static_cast<float>(nTarget * 100 + i));
    }
    writer.End();
    writer.Begin(rwID_MATLIST);
    writer.Begin(rwID_STRUCT);
    writer.Int32(static_cast<int32_t>(source.materialEntries.size()));
    for (int32_t nEntry : source.materialEntries)
        writer.Int32(nEntry);
    writer.End();
    // Material chunks follow in entry order, but only for negative entries; writing one for a
    // shared entry would shift the materials after it.
    for (size_t i = 0; i < source.materialEntries.size(); ++i) {
        if (source.materialEntries[i] >= 0)
            continue;
        writer.Begin(rwID_MATERIAL);
        writer.Begin(rwID_STRUCT);
        // The second word is the colour. Its lowest byte, red, holds the entry's index, so a test
        // can tell which material landed in which slot. The fourth word says whether a texture
        // chunk follows.
        const int32_t words[7] = {0, static_cast<int32_t>(0xFF000000u | static_cast<uint32_t>(i)), 0,
                                  source.bTextured ? 1 : 0};
        float surface[3] = {0.25f, 0.5f, 0.75f};
        // The first 16 bytes are the leading four words and the last 12 the surface floats; the
        // struct is then cut to the size the source asks for.
        std::vector<uint8_t> record(28);
        std::memcpy(record.data(), words, 16);
        std::memcpy(record.data() + 16, surface, 12);
        writer.Bytes(record.data(), source.nMaterialStructSize);
        writer.End();
        if (source.bTextured) {
            writer.Begin(rwID_TEXTURE);
            writer.Begin(rwID_STRUCT);
            writer.UInt32(source.nTextureWord);
            writer.End();
            writer.String(source.sTextureName);
            writer.String("");
            writer.Begin(rwID_EXTENSION);
            writer.End();
            writer.End();
        }
        writer.Begin(rwID_EXTENSION);
        writer.End();
        writer.End();
    }
    writer.End();
    // The extension chunk is written even when empty. The source's bytes already carry their own
    // sub-chunk headers, so they are copied unchanged.
    writer.Begin(rwID_EXTENSION);
    writer.Bytes(source.extension.data(), source.extension.size());
    writer.End();
    writer.End();
    return writer.Data();
}

// Returns null both when no geometry chunk is found and when the reader refuses it, so tests of
// refusal look at the messages as well. The caller destroys a geometry it gets.
RpGeometry* ReadGeometry(const std::vector<uint8_t>& data)
{
    MemoryStream stream(data);
    if (!RwStreamFindChunk(stream, rwID_GEOMETRY, nullptr, nullptr))
        return nullptr;
    return RpGeometryStreamRead(stream);
}

// Gives one complete chunk, header included, ready to be placed or appended in
// GeometrySource::extension.
std::vector<uint8_t> SubChunk(uint32_t nType, const std::vector<int32_t>& words)
{
    ChunkWriter writer;
    writer.Begin(nType);
    for (int32_t nWord : words)
        writer.Int32(nWord);
    writer.End();
    return writer.Data();
}

// Hands out textures of any name but "missing", and counts them.
int g_nLoaded = 0;
// Returns a new texture without a raster, named as asked. Null for "missing" stands for a failed
// load and is not counted. The round-trip test also calls this directly to make its texture.
RwTexture* LoadAnyTexture(const char* pName, const char*)
{
    if (std::strcmp(pName, "missing") == 0)
        return nullptr;
    ++g_nLoaded;
    RwTexture* pTexture = RwTextureCreate(nullptr);
    RwTextureSetName(pTexture, pName);
    return pTexture;
}

// Routes texture loads to LoadAnyTexture with the counter at zero for each test. TearDown removes
// the callback and the current dictionary before the plugins close, so neither carries over to the
// next test.
class GeometryRead : public PluginsOpen {
protected:
    void SetUp() override
    {
        PluginsOpen::SetUp();
        g_nLoaded = 0;
        RwTextureSetReadCallBack(LoadAnyTexture);
    }
    void TearDown() override
    {
        RwTextureSetReadCallBack(nullptr);
        RwTexDictionarySetCurrent(nullptr);
        PluginsOpen::TearDown();
    }
};

// A nonzero count in bits 16 and up wins over the two textured flags. 0x10080 gives 1 set although
// 0x80 alone gives 2, and 0x84, with both flags but no count, gives 2.
TEST(GeometryFlags, TexCoordSetsFollowTheCountBitsFirst)
{
    const struct {
        uint32_t nFlags;
        int32_t nSets;
    } cases[] = {{0x0, 0}, {0x4, 1}, {0x80, 2}, {0x84, 2}, {0x30000, 3}, {0x30084, 3}, {0x10080, 1}};
    for (const auto& c : cases)
        EXPECT_EQ(c.nSets, RpGeometryTexCoordSetsOfFlags(c.nFlags)) << std::hex << c.nFlags;
}

TEST(GeometryFlags, VertexFormatStrideSumsTheComponents)
{
    // The third hex digit of 0x555 adds 8 bytes to the 24 of 0x55, the size of a pair of floats.
    EXPECT_EQ(24u, RpGeometryVertexFormatStride(0x55));
    EXPECT_EQ(32u, RpGeometryVertexFormatStride(0x555));
    // Packed normal, prelight colour, two short sets, binormal and tangent from set 0.
    EXPECT_EQ(12u + 4u + 4u + 4u + 4u + 8u, RpGeometryVertexFormatStride(0x03002245));
}

TEST_F(GeometryRead, ReadsVerticesTrianglesAndMorphTargets)
{
    GeometrySource source;
    source.nFlags = rpGEOMETRYPRELIT | rpGEOMETRYNORMALS | 0x30000;
    source.nMorphTargets = 2;
    // Material 5 stands in third place, between the vertices, so six material entries are needed
    // for the index to be in range.
    source.triangleWords = {1, 0, 5, 2};
    source.materialEntries = {-1, -1, -1, -1, -1, -1};
    RpGeometry* pGeometry = ReadGeometry(WriteSource(source));
    ASSERT_NE(nullptr, pGeometry);
    EXPECT_EQ(3, pGeometry->numVertices);
    EXPECT_EQ(3, pGeometry->numTexCoordSets);
    ASSERT_EQ(3u, pGeometry->preLitLum.size());
    EXPECT_EQ(0x12, pGeometry->preLitLum[2].red);
    EXPECT_EQ(0x80, pGeometry->preLitLum[2].alpha);
    EXPECT_FLOAT_EQ(2.0f, pGeometry->texCoords[2][1].u);
    EXPECT_FLOAT_EQ(1.0f, pGeometry->texCoords[2][1].v);
    ASSERT_EQ(1u, pGeometry->triangles.size());
    const RpTriangle& triangle = pGeometry->triangles[0];
    // The file stores vertex 1 before vertex 0; the words 1, 0, 5, 2 must come out as vertices 0,
    // 1, 2 and material 5.
    EXPECT_EQ((std::vector<uint16_t>{0, 1, 2}),
              (std::vector<uint16_t>{triangle.vertIndex[0], triangle.vertIndex[1], triangle.vertIndex[2]}));
    EXPECT_EQ(5, triangle.matIndex);
    ASSERT_EQ(2, pGeometry->numMorphTargets);
    const RpMorphTarget& second = pGeometry->morphTargets[1];
    EXPECT_FLOAT_EQ(4.0f, second.boundingSphere.radius);
    // The second target starts at 100, so its first position is (100, 101, 102), and nine floats
    // later its first normal begins at 109.
    EXPECT_FLOAT_EQ(101.0f, second.verts[0].y);
    EXPECT_FLOAT_EQ(109.0f, second.normals[0].x);
    RpGeometryDestroy(pGeometry);
}

// If the three extra floats were not skipped, the coordinates and positions behind them would be
// read 12 bytes too early and these numbers would not match.
TEST_F(GeometryRead, OldVersionsPassOverTheSurfaceValues)
{
    GeometrySource source;
    source.nFlags = rpGEOMETRYTEXTURED;
    RpGeometry* pGeometry = ReadGeometry(WriteSource(source, 0x34000));
    ASSERT_NE(nullptr, pGeometry);
    EXPECT_FLOAT_EQ(2.0f, pGeometry->texCoords[0][2].v);
    EXPECT_FLOAT_EQ(0.0f, pGeometry->morphTargets[0].verts[0].x);
    RpGeometryDestroy(pGeometry);
}

TEST_F(GeometryRead, MaterialEntriesReuseEarlierMaterials)
{
    GeometrySource source;
    source.materialEntries = {-1, -1, 0};
    RpGeometry* pGeometry = ReadGeometry(WriteSource(source));
    ASSERT_NE(nullptr, pGeometry);
    ASSERT_EQ(3, RpGeometryGetNumMaterials(pGeometry));
    EXPECT_EQ(RpGeometryGetMaterial(pGeometry, 0), RpGeometryGetMaterial(pGeometry, 2));
    EXPECT_NE(RpGeometryGetMaterial(pGeometry, 0), RpGeometryGetMaterial(pGeometry, 1));
    // One reference for each of the two slots that share the material.
    EXPECT_EQ(2, RpGeometryGetMaterial(pGeometry, 0)->refCount);
    EXPECT_EQ(1, RpGeometryGetMaterial(pGeometry, 1)->color.red);
    // The third surface float is the diffuse value, after ambient and specular.
    EXPECT_FLOAT_EQ(0.75f, RpGeometryGetMaterial(pGeometry, 1)->surfaceProps.diffuse);
    RpGeometryDestroy(pGeometry);
}

// With 16 bytes the struct ends before the surface floats. The material is still accepted and
// these values are expected to be zero.
TEST_F(GeometryRead, AShortMaterialStructHasNoSurfaceValues)
{
    GeometrySource source;
    source.nMaterialStructSize = 16;
    RpGeometry* pGeometry = ReadGeometry(WriteSource(source));
    ASSERT_NE(nullptr, pGeometry);
    const RwSurfaceProperties& surface = RpGeometryGetMaterial(pGeometry, 0)->surfaceProps;
    EXPECT_EQ(0.0f, surface.ambient + surface.specular + surface.diffuse);
    RpGeometryDestroy(pGeometry);
}

TEST_F(GeometryRead, ANewTextureTakesFilterAndAddressingAndJoinsTheCurrentDictionary)
{
    RwTexDictionary* pDict = RwTexDictionaryCreate();
    RwTexDictionarySetCurrent(pDict);
    GeometrySource source;
    source.materialEntries = {-1, -1};
    source.bTextured = true;
    // The low byte gives filter mode 6 and the next hex digit addressing 1 for U. The digit above
    // it is 0, yet V is expected to be 1 as well, taken from U.
    source.nTextureWord = 0x00000106;
    RpGeometry* pGeometry = ReadGeometry(WriteSource(source));
    ASSERT_NE(nullptr, pGeometry);
    RwTexture* pTexture = RpGeometryGetMaterial(pGeometry, 0)->texture;
    ASSERT_NE(nullptr, pTexture);
    EXPECT_EQ(1, g_nLoaded); // the second material found it in the dictionary
    EXPECT_EQ(pTexture, RpGeometryGetMaterial(pGeometry, 1)->texture);
    EXPECT_EQ(6u, RwTextureGetFilterMode(pTexture));
    EXPECT_EQ(1u, RwTextureGetAddressingU(pTexture));
    EXPECT_EQ(1u, RwTextureGetAddressingV(pTexture));
    EXPECT_EQ(pTexture, RwTexDictionaryFindNamedTexture(pDict, "stone"));
    EXPECT_EQ(3, pTexture->refCount); // two materials and the dictionary
    RpGeometryDestroy(pGeometry);
    // Destroying the geometry gives back the two references of its materials; the dictionary's own
    // keeps the texture alive for this check.
    EXPECT_EQ(1, pTexture->refCount);
    RwTexDictionaryDestroy(pDict);
    // Destroying the current dictionary must also clear the current pointer, or the next load
    // would use a freed dictionary.
    EXPECT_EQ(nullptr, RwTexDictionaryGetCurrent());
}

// A failed texture load does not fail the geometry: the material stays, with a null texture.
TEST_F(GeometryRead, ATextureThatCannotBeFoundLeavesTheMaterialUntextured)
{
    GeometrySource source;
    source.bTextured = true;
    source.sTextureName = "missing";
    RpGeometry* pGeometry = ReadGeometry(WriteSource(source));
    ASSERT_NE(nullptr, pGeometry);
    EXPECT_EQ(nullptr, RpGeometryGetMaterial(pGeometry, 0)->texture);
    RpGeometryDestroy(pGeometry);
}

TEST_F(GeometryRead, MeshListsAndVertexFormatReadFromTheExtension)
{
    GeometrySource source;
    source.materialEntries = {-1, -1};
    // Flags 0, then 2 meshes with 4 indices in total. Each mesh follows as count, material and
    // indices: 3 indices with material 1 (0, 1, 2), then 1 index with material 0 (2).
    source.extension = SubChunk(rwID_BINMESHPLUGIN, {0, 2, 4, 3, 1, 0, 1, 2, 1, 0, 2});
    const std::vector<uint8_t> format = SubChunk(rwID_VERTEXFORMATPLUGIN, {0x555});
    source.extension.insert(source.extension.end(), format.begin(), format.end());
    RpGeometry* pGeometry = ReadGeometry(WriteSource(source));
    ASSERT_NE(nullptr, pGeometry);
    ASSERT_EQ(2u, pGeometry->mesh.meshes.size());
    EXPECT_EQ(4u, pGeometry->mesh.totalIndicesInMesh);
    EXPECT_EQ((std::vector<uint16_t>{0, 1, 2}), pGeometry->mesh.meshes[0].indices);
    EXPECT_EQ(1, pGeometry->mesh.meshes[0].materialIndex);
    EXPECT_EQ(0, pGeometry->mesh.meshes[1].materialIndex);
    EXPECT_EQ(0x555u, pGeometry->vertexFormat);
    RpGeometryDestroy(pGeometry);
}

// Each damaged source is refused with the kit's reason, and nothing leaks. Where the reason is
// given, the last message holds it with where the read failed: triangles and material entries are
// taken in place from the stream's bytes, and a count the data cannot hold, or an index it names
// wrongly, must still be reported at its offset.
TEST_F(GeometryRead, MalformedGeometriesAreRefused)
{
    // Each case changes an otherwise valid source. In the second-triangle case the reader runs on
    // into the bounding sphere: 1.0f is 0x3F800000, whose upper half is 0x3F80, or 16256, the
    // vertex named in the message. The 0x40000000 mesh indices, at 4 bytes each, come to 2^32
    // bytes, which wraps to 0 in 32-bit arithmetic, so the count has to be checked without that
    // product overflowing.
    const struct {
        const char* pName;
        void (*pDamage)(GeometrySource&);
        // Null where the case only requires that some message is given.
        const char* pMessage = nullptr;
    } cases[] = {
        {"material index past the list", [](GeometrySource& s) { s.triangleWords = {1, 0, 1, 2}; }},
        {"vertex index past the vertices", [](GeometrySource& s) { s.triangleWords = {1, 0, 0, 3}; },
         "triangle 0 names vertex 3 of 3 at offset 48 in chunk 0x1 at offset 12"},
        {"a second triangle read from the morph target's bytes", [](GeometrySource& s) { s.nTriangles = 2; },
         "triangle 1 names vertex 16256 of 3 at offset 56 in chunk 0x1 at offset 12"},
        {"more triangles than the struct holds", [](GeometrySource& s) { s.nTriangles = 0x10000000; },
         "triangle count 268435456 at offset 40: 104 bytes left in chunk 0x1 at offset 12 cannot hold them"},
        {"more morph targets than the struct holds", [](GeometrySource& s) { s.nMorphTargets = 0x7FFFFFFF; }},
        {"no morph target", [](GeometrySource& s) { s.nMorphTargets = 0; }},
        {"more than 65535 vertices", [](GeometrySource& s) { s.nVertices = 70000; }},
        {"nine texture-coordinate sets", [](GeometrySource& s) { s.nFlags = 0x90000; }},
        {"reuse of a later entry", [](GeometrySource& s) { s.materialEntries = {1, -1}; },
         "entry 0 reuses entry 1, which is not an earlier one at offset 180 in chunk 0x8 at offset 144"},
        {"mesh kind past the point list", [](GeometrySource& s) { s.extension = SubChunk(0x50E, {0x20, 0, 0}); }},
        {"mesh of a material past the list", [](GeometrySource& s) { s.extension = SubChunk(0x50E, {0, 1, 0, 0, 3}); }},
        {"mesh index past the vertices", [](GeometrySource& s) { s.extension = SubChunk(0x50E, {0, 1, 1, 1, 0, 9}); }},
        {"more mesh indices than the data holds",
         [](GeometrySource& s) { s.extension = SubChunk(0x50E, {0, 1, 1, 0x40000000, 0}); }},
        {"console-native geometry",
         [](GeometrySource& s) {
             s.nFlags = rpGEOMETRYNATIVE;
             s.extension = SubChunk(0x510, {5});
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pName);
        GeometrySource source;
        c.pDamage(source);
        // Has to exist before the read, since the messages come out while the geometry is being
        // refused.
        KitMessages messages;
        EXPECT_EQ(nullptr, ReadGeometry(WriteSource(source)));
        ASSERT_GE(messages.Count(), 1u);
        if (c.pMessage != nullptr) {
            EXPECT_NE(std::string::npos, messages.Text(messages.Count() - 1).find(c.pMessage))
                << messages.Text(messages.Count() - 1);
        }
    }
}

// The list's count is raised to 2 by patching the bytes, because WriteSource takes it from the
// entries and cannot write a wrong one.
TEST_F(GeometryRead, AMaterialListWhoseStructDoesNotHoldItsCountIsRefused)
{
    std::vector<uint8_t> data = WriteSource(GeometrySource{});
    // The material list follows the geometry's struct; claim two entries in its struct of one.
    const size_t nStructLength = data[16] | data[17] << 8 | data[18] << 16 | static_cast<size_t>(data[19]) << 24;
    // Skips the geometry's header, its struct's header and the struct itself. For the default
    // source the struct has 120 bytes, so the list starts at 2 * 12 + 120 = 144.
    const size_t nMaterialList = 2 * rwCHUNKHEADERSIZE + nStructLength;
    ASSERT_EQ(rwID_MATLIST, data[nMaterialList]);
    // The count is the first word after the list's header and its struct's header, at 144 + 24 =
    // 168. The reader has just passed it when it complains, hence offset 172.
    PutU32(data, nMaterialList + 2 * rwCHUNKHEADERSIZE, 2);
    KitMessages messages;
    EXPECT_EQ(nullptr, ReadGeometry(data));
    ASSERT_GE(messages.Count(), 1u);
    EXPECT_NE(std::string::npos,
              messages.Text(0).find("a material list struct of 8 bytes does not hold its count at offset 172"))
        << messages.Text(0);
}

// Builds a geometry through the API, writes it and compares what is read back. Two material slots
// share one material, so sharing has to survive the trip as well.
TEST_F(GeometryRead, AWrittenGeometryReadsBackEqual)
{
    RpGeometry* pGeometry = RpGeometryCreate(4, 2, rpGEOMETRYPRELIT | rpGEOMETRYNORMALS | rpGEOMETRYTEXTURED2);
    ASSERT_NE(nullptr, pGeometry);
    RpMaterial* pMaterial = RpMaterialCreate();
    RwTexture* pTexture = LoadAnyTexture("bark", "");
    pTexture->filterAddressing = 0x2206;
    RwTextureSetMaskName(pTexture, "barkmask");
    RpMaterialSetTexture(pMaterial, pTexture);
    // Gives up the reference from creation; the material now keeps the texture alive.
    RwTextureDestroy(pTexture);
    _rpMaterialListAppendMaterial(&pGeometry->matList, pMaterial);
    _rpMaterialListAppendMaterial(&pGeometry->matList, pMaterial);
    // The two list slots hold their own references, so the local one can go.
    RpMaterialDestroy(pMaterial);
    for (int32_t i = 0; i < 4; ++i) {
        const float f = static_cast<float>(i);
        pGeometry->morphTargets[0].verts[static_cast<size_t>(i)] = {f, f * 2.0f, -f};
        pGeometry->morphTargets[0].normals[static_cast<size_t>(i)] = {0.0f, 0.0f, 1.0f};
        pGeometry->texCoords[1][static_cast<size_t>(i)] = {f * 0.25f, 1.0f - f};
        pGeometry->preLitLum[static_cast<size_t>(i)] = {10, 20, 30, static_cast<uint8_t>(i)};
    }
    // The two triangles use different material slots, so a lost matIndex would show although both
    // slots lead to the same material.
    pGeometry->triangles = {{{0, 1, 2}, 0}, {{2, 1, 3}, 1}};
    ChunkWriter writer;
    WriteGeometry(writer, pGeometry);
    RpGeometry* pRead = ReadGeometry(writer.Data());
    ASSERT_NE(nullptr, pRead);
    EXPECT_EQ(pGeometry->flags, pRead->flags);
    ASSERT_EQ(2, RpGeometryGetNumMaterials(pRead));
    // The same pointer, not just equal contents: the second slot must come back as a reuse of the
    // first.
    EXPECT_EQ(RpGeometryGetMaterial(pRead, 0), RpGeometryGetMaterial(pRead, 1));
    const RwTexture* pReadTexture = RpGeometryGetMaterial(pRead, 0)->texture;
    ASSERT_NE(nullptr, pReadTexture);
    EXPECT_STREQ("bark", pReadTexture->name);
    EXPECT_EQ(0x2206u, pReadTexture->filterAddressing);
    ASSERT_EQ(2u, pRead->triangles.size());
    EXPECT_EQ(0, std::memcmp(pGeometry->triangles.data(), pRead->triangles.data(), 2 * sizeof(RpTriangle)));
    EXPECT_EQ(0, std::memcmp(pGeometry->preLitLum.data(), pRead->preLitLum.data(), 4 * sizeof(RwRGBA)));
    // 32 bytes are 4 vertices of two floats; the 48 below are 4 vectors of three floats.
    for (size_t nSet = 0; nSet < 2; ++nSet)
        EXPECT_EQ(0, std::memcmp(pGeometry->texCoords[nSet].data(), pRead->texCoords[nSet].data(), 32));
    EXPECT_EQ(0, std::memcmp(pGeometry->morphTargets[0].verts.data(), pRead->morphTargets[0].verts.data(), 48));
    EXPECT_EQ(0, std::memcmp(pGeometry->morphTargets[0].normals.data(), pRead->morphTargets[0].normals.data(), 48));
    RpGeometryDestroy(pRead);
    RpGeometryDestroy(pGeometry);
}

} // namespace
