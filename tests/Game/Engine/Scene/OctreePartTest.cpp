/*
 * Builds level parts as records, writes them to bytes and checks what TOctreePart makes of them.
 * PartBytes turns a record into a stream image with a clump behind it, Read gives that to a new
 * part, and Query lists the polygons found for a box. Most tests start from TwoLeafPart and change
 * one thing. Damaged data must be refused with a kit message and leave the part empty, whereas
 * misuse by the caller raises an assertion.
 */
#include "Game/Engine/Scene/OctreePart.h"

#include "Game/Engine/Scene/SceneFixture.h"
#include "LevelRecords.h"
#include "Support/AssertionCapture.h"
#include "Support/KitMessages.h"
#include "TAV/Core/Garbage.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace {

constexpr uint32_t NONE = LEVEL_NODE_NONE;

// Relies on a new record being a leaf by default; Inner starts from this one and has to switch
// bLeaf off.
LevelNodeRecord Leaf(RwV3d vMin, RwV3d vMax, std::vector<uint32_t> polygons)
{
    LevelNodeRecord node;
    node.vMin = vMin;
    node.vMax = vMax;
    node.polygonIndices = std::move(polygons);
    return node;
}

LevelNodeRecord Inner(RwV3d vMin, RwV3d vMax, std::array<uint32_t, 8> children)
{
    LevelNodeRecord node = Leaf(vMin, vMax, {});
    node.bLeaf = false;
    node.children = children;
    return node;
}

// The triangle is flat in z, so its box runs from (x, y, z) to (x + 1, y + 1, z) and has no
// thickness.
std::vector<RwV3d> Triangle(float x, float y, float z)
{
    return {{x, y, z}, {x + 1.0f, y, z}, {x, y + 1.0f, z}};
}

// Two triangles: polygon 0 in the box (0,0,0)-(1,1,0), polygon 1 in (4,4,4)-(5,5,4); a root over
// both with leaf 1 (polygon 0, its box exactly the polygon's), leaf 2 (polygon 1) and six empty
// leaves.
LevelPartRecord TwoLeafPart()
{
    LevelPartRecord part;
    part.polygons = {Triangle(0, 0, 0), Triangle(4, 4, 4)};
    // Children are indices into part.nodes, so the order of the pushes matters: the root is 0 and
    // the leaves are 1 to 8. All eight must differ, since a node reached twice is refused.
    part.nodes.push_back(Inner({0, 0, 0}, {5, 5, 4}, {1, 2, 3, 4, 5, 6, 7, 8}));
    part.nodes.push_back(Leaf({0, 0, 0}, {1, 1, 0}, {0}));
    part.nodes.push_back(Leaf({4, 4, 4}, {5, 5, 4}, {1}));
    for (int i = 0; i < 6; ++i)
        part.nodes.push_back(Leaf({9, 9, 9}, {9, 9, 9}, {}));
    return part;
}

class OctreePartTest : public SceneTest {
protected:
    // The part goes first, then the garbage, and the base fixture last, so the part is not
    // destroyed after the surroundings it was read in.
    void TearDown() override
    {
        m_pPart.reset();
        TerminateGarbage();
        SceneTest::TearDown();
    }

    // The part record, anything written after it, then the sample clump chunk.
    static std::string PartBytes(const LevelPartRecord& record, const std::function<void(ChunkWriter&)>& fnBetween = {},
                                 bool bClump = true)
    {
        ChunkWriter writer;
        WriteLevelPartRecord(writer, record);
        if (fnBetween)
            fnBetween(writer);
        // The clump is appended as finished bytes after the writer's output. With bClump false the
        // stream ends right behind whatever was written last.
        std::string bytes(writer.Data().begin(), writer.Data().end());
        if (bClump)
            bytes += SampleModel();
        return bytes;
    }

    // Each call makes a new part, because a part that already has its clump refuses to read again.
    // The bytes stay in m_Bytes, which keeps the memory stream's buffer alive and lets a test open
    // the same data once more. After a failed read the part stays in place for inspection.
    bool Read(std::string bytes)
    {
        m_Bytes = std::move(bytes);
        m_pPart = std::make_unique<TOctreePart>();
        RwMemory memory{reinterpret_cast<uint8_t*>(m_Bytes.data()), static_cast<uint32_t>(m_Bytes.size())};
        RwStream* pStream = RwStreamOpen(rwSTREAMMEMORY, rwSTREAMREAD, &memory);
        const bool bRead = m_pPart->Read(pStream);
        RwStreamClose(pStream, nullptr);
        return bRead;
    }

    // The indices of the polygons the query lists, in order.
    std::vector<size_t> Query(RwV3d vMin, RwV3d vMax) const
    {
        // The query starts at node 0, the root. The results point into the part's own polygon
        // vector, so subtracting its start gives the index; a pointer to a copy would make that
        // meaningless.
        TPolygonList polygons;
        m_pPart->CollectPolygons(TAABB(vMin, vMax), polygons, 0);
        std::vector<size_t> indices;
        for (const TPolygon* pPolygon : polygons)
            indices.push_back(static_cast<size_t>(pPolygon - m_pPart->GetPolygons().data()));
        return indices;
    }

    std::string m_Bytes;
    std::unique_ptr<TOctreePart> m_pPart;
};

TEST_F(OctreePartTest, APartReadsItsPolygonsNodesClumpAndSphere)
{
    LevelPartRecord record = TwoLeafPart();
    // The smaller root box no longer encloses leaf 2, and the part still reads: the boxes are
    // taken as recorded. Only the root gets an index word, so node 1 shows that a missing word is
    // told apart from a present one.
    record.nodes[0].vMax = {2, 4, 6};
    record.nodes[0].nIndexWord = 7;
    ASSERT_TRUE(Read(PartBytes(record)));

    ASSERT_EQ(2u, m_pPart->GetPolygons().size());
    const TPolygon& polygon = m_pPart->GetPolygons()[1];
    ASSERT_EQ(3, polygon.GetNumVertices());
    // Polygon 1 is Triangle(4, 4, 4): its second corner has x = 4 + 1, its third gives the box the
    // y maximum 5, and z stays 4.
    EXPECT_FLOAT_EQ(5.0f, polygon.GetVertex(1).x);
    EXPECT_FLOAT_EQ(5.0f, polygon.GetAABB().GetMax().y);
    EXPECT_FLOAT_EQ(4.0f, polygon.GetAABB().GetMin().z);

    ASSERT_EQ(9u, m_pPart->GetNodes().size());
    const TOctreeNode& root = m_pPart->GetRootNode();
    EXPECT_FALSE(root.IsLeaf());
    EXPECT_EQ(8u, root.GetChild(7));
    EXPECT_TRUE(root.HasIndexWord());
    EXPECT_EQ(7u, root.GetIndexWord());
    EXPECT_EQ(m_pPart.get(), root.GetPart());
    EXPECT_FALSE(m_pPart->GetNodes()[1].HasIndexWord());
    const std::span<const uint32_t> leafIndices = m_pPart->GetNodes()[2].GetPolygonIndices();
    EXPECT_EQ(std::vector<uint32_t>{1}, std::vector<uint32_t>(leafIndices.begin(), leafIndices.end()));

    // The root box 2 x 4 x 6 gives the sphere around its centre with its longest edge as radius.
    const TBoundingSphere& sphere = m_pPart->GetBoundingSphere();
    EXPECT_FLOAT_EQ(1.0f, sphere.GetCenter().x);
    EXPECT_FLOAT_EQ(2.0f, sphere.GetCenter().y);
    EXPECT_FLOAT_EQ(3.0f, sphere.GetCenter().z);
    EXPECT_FLOAT_EQ(6.0f, sphere.GetRadius());

    TClumpAsset* pAsset = m_pPart->GetClumpAsset();
    ASSERT_NE(nullptr, pAsset);
    // The sample model goes in without further setup here, so the flag shows that reading the part
    // leaves its clump asset set to use shaders.
    EXPECT_TRUE(pAsset->GetUseShaders());
    ASSERT_NE(nullptr, pAsset->GetRpClump());
    EXPECT_EQ(3, RpClumpGetNumAtomics(pAsset->GetRpClump()));
}

TEST_F(OctreePartTest, TheQueryFollowsTheRecordForms)
{
    struct Case {
        const char* pName;
        RwV3d vMin;
        RwV3d vMax;
        std::vector<size_t> expected;
    };
    // Leaf 1 lists polygon 0 twice over: once itself and once through leaf 3, which shares the box.
    LevelPartRecord record = TwoLeafPart();
    record.nodes[3] = Leaf({0, 0, 0}, {1, 1, 0}, {0});
    // An empty leaf and a polygon without corners: neither yields anything.
    record.polygons.push_back({});
    // This leaf's box meets every query below, yet polygon 2 never appears, so a polygon is tested
    // by itself and not listed just because its leaf was reached.
    record.nodes[4] = Leaf({-100, -100, -100}, {100, 100, 100}, {2});
    ASSERT_TRUE(Read(PartBytes(record)));
    EXPECT_EQ(0, m_pPart->GetPolygons()[2].GetNumVertices());

    // In the first row the walk visits leaf 1 (polygon 0), leaf 2 (polygon 1) and leaf 3 (polygon
    // 0 again), which gives 0, 1, 0. The touching rows show that the comparison is closed. In the
    // last row the query misses the root, so its children are not searched.
    const Case aCases[] = {
        {"a box over everything lists depth first, duplicates kept", {-1, -1, -1}, {9, 9, 9}, {0, 1, 0}},
        {"touching a face of polygon 1's box", {5, 4, 4}, {6, 5, 5}, {1}},
        {"touching a corner of polygon 0's box", {-1, -1, -1}, {0, 0, 0}, {0, 0}},
        {"inside the root but between the polygons", {2, 2, 1}, {3, 3, 2}, {}},
        {"outside the root", {10, 10, 10}, {11, 11, 11}, {}},
    };
    for (const Case& test : aCases) {
        SCOPED_TRACE(test.pName);
        EXPECT_EQ(test.expected, Query(test.vMin, test.vMax));
    }
    // A start outside the nodes yields nothing.
    TPolygonList polygons;
    // The part has nine nodes, 0 to 8, so 99 must be turned away before it is used as an index.
    m_pPart->CollectPolygons(TAABB({-1, -1, -1}, {9, 9, 9}), polygons, 99);
    EXPECT_TRUE(polygons.empty());
}

TEST_F(OctreePartTest, ChunksBeforeTheClumpAreSkipped)
{
    // One chunk carries a payload and the other is empty, so the search for the clump has to step
    // over both by their lengths.
    const auto fnExtraChunks = [](ChunkWriter& writer) {
        writer.Begin(rwID_STRING);
        writer.UInt32(0x12345678);
        writer.End();
        writer.Begin(0xACDE77);
        writer.End();
    };
    ASSERT_TRUE(Read(PartBytes(TwoLeafPart(), fnExtraChunks)));
    ASSERT_NE(nullptr, m_pPart->GetClumpAsset());
    // The polygons and nodes read before the extra chunks must still be intact.
    EXPECT_EQ((std::vector<size_t>{0, 1}), Query({-1, -1, -1}, {9, 9, 9}));
}

TEST_F(OctreePartTest, DamagedPartsAreRefusedAndLeaveThePartEmpty)
{
    struct Case {
        const char* pName;
        std::function<void(LevelPartRecord&)> fnDamage;
        const char* pMessage;
    };
    // The bad indices are the first ones past the end: child 9 of nine nodes and polygon 2 of two
    // polygons. In the cycle row node 8 names the root as its child, which would make a plain
    // descent run for ever. In the sharing row node 1 is named by two child slots of the root.
    const Case aCases[] = {
        {"child out of range", [](LevelPartRecord& r) { r.nodes[0].children[5] = 9; }, "has child 5 = 0x9"},
        {"child missing", [](LevelPartRecord& r) { r.nodes[0].children[0] = NONE; }, "has child 0 = 0xDEADBEEF"},
        {"polygon index out of range", [](LevelPartRecord& r) { r.nodes[2].polygonIndices = {1, 2}; },
         "lists polygon 2 of a part with 2 polygons"},
        {"cycle back to the root",
         [](LevelPartRecord& r) { r.nodes[8] = Inner({0, 0, 0}, {1, 1, 1}, {0, 1, 2, 3, 4, 5, 6, 7}); },
         "is reached twice"},
        {"two parents share a node", [](LevelPartRecord& r) { r.nodes[0].children[3] = 1; }, "node 1 is reached twice"},
        {"no nodes", [](LevelPartRecord& r) { r.nodes.clear(); }, "level part without octree nodes"},
        {"negative vertex count", [](LevelPartRecord& r) { r.polygons[1].clear(); }, "polygon vertex count -1"},
        {"more polygon indices than the chunk holds", [](LevelPartRecord& r) { r.nodes[1].polygonIndices.clear(); },
         "octree leaf polygon index count 1000000"},
    };
    for (const Case& test : aCases) {
        SCOPED_TRACE(test.pName);
        LevelPartRecord record = TwoLeafPart();
        test.fnDamage(record);
        std::string bytes = PartBytes(record);
        // Counts that the record writer cannot get wrong are patched in the bytes.
        if (std::string(test.pName) == "negative vertex count") {
            // The polygon count takes 4 bytes, the first polygon's own count 4 and its three
            // corners 12 each, so the second count starts at 44. Four 0xFF bytes make it -1.
            const size_t nOffset = 4 + 4 + 3 * 12; // the second polygon's count
            bytes[nOffset] = bytes[nOffset + 1] = bytes[nOffset + 2] = bytes[nOffset + 3] = '\xFF';
        } else if (std::string(test.pName) == "more polygon indices than the chunk holds") {
            // The two polygons take 40 bytes each, which puts the node count at 84 and the root at
            // 88. The root's 61 bytes and the 61 that precede a leaf's count lead to 210. A change
            // to the record layout has to be carried over here.
            const size_t nOffset = 4 + 2 * (4 + 3 * 12) + 4 + 61 + 61; // leaf 1's count
            const uint32_t nCount = 1000000;
            bytes.replace(nOffset, 4, reinterpret_cast<const char*>(&nCount), 4);
        }
        TestSupport::KitMessages messages;
        {
            // Bad data is reported through the kit and must not assert; the capture covers just
            // the read.
            TestSupport::ExpectAssertions assertions;
            EXPECT_FALSE(Read(bytes));
            EXPECT_EQ(0u, assertions.Count()) << assertions.Expressions();
        }
        ASSERT_EQ(1u, messages.Count());
        EXPECT_NE(std::string::npos, messages.Text(0).find(test.pMessage)) << messages.Text(0);
        EXPECT_TRUE(m_pPart->GetPolygons().empty());
        EXPECT_TRUE(m_pPart->GetNodes().empty());
        EXPECT_EQ(nullptr, m_pPart->GetClumpAsset());
        // Query starts at node 0, which an emptied part does not have either, so this also checks
        // the start index against zero nodes.
        EXPECT_TRUE(Query({-100, -100, -100}, {100, 100, 100}).empty());
    }
}

TEST_F(OctreePartTest, RecordsCutShortAreRefusedAtTheirOffsets)
{
    // TwoLeafPart's bytes: the polygon count at 0, the polygons at 4 and 44, the node count at 84,
    // the nodes at 88 (inner), 149 and 218 (one index each), then six empty leaves of 65 bytes
    // from 287 to 677. Each cut passes the count checks and ends inside a record.
    struct Case {
        size_t nLength;
        const char* pMessage;
    };
    // At 46 only two of the four bytes of the count at 44 are there. At 68 the count is complete,
    // but three corners need 36 bytes and 68 - 48 leaves 20. The last leaf starts at 612 and its
    // index count at 673, so 670 cuts the node's common fields and 675 cuts the count.
    const Case aCases[] = {
        {46, "polygon record cut short at offset 46"},
        {68, "polygon vertex count 3 at offset 48: 20 bytes left"},
        {670, "octree node record cut short at offset 670"},
        {675, "octree leaf record cut short at offset 675"},
    };
    for (const Case& test : aCases) {
        SCOPED_TRACE(test.nLength);
        TestSupport::KitMessages messages;
        EXPECT_FALSE(Read(PartBytes(TwoLeafPart(), {}, false).substr(0, test.nLength)));
        // Other messages may come first, so the text is looked for in the last one.
        ASSERT_GE(messages.Count(), 1u);
        EXPECT_NE(std::string::npos, messages.Text(messages.Count() - 1).find(test.pMessage))
            << messages.Text(messages.Count() - 1);
        EXPECT_TRUE(m_pPart->GetPolygons().empty());
        EXPECT_TRUE(m_pPart->GetNodes().empty());
    }
}

TEST_F(OctreePartTest, MisuseAsserts)
{
    // Without a clump chunk after the nodes.
    {
        TestSupport::ExpectAssertions assertions;
        // The polygons and nodes are sound here, but without a clump the whole read fails and they
        // are dropped again.
        EXPECT_FALSE(Read(PartBytes(TwoLeafPart(), {}, false)));
        EXPECT_EQ("bRet", assertions.Expressions());
        EXPECT_EQ(nullptr, m_pPart->GetClumpAsset());
        EXPECT_TRUE(m_pPart->GetNodes().empty());
        // Asking an empty part for its root asserts, yet still returns a node that can be read.
        // The capture goes on collecting, so the new expression follows the first after a
        // semicolon.
        const TOctreeNode& root = m_pPart->GetRootNode();
        EXPECT_EQ("bRet; !m_vNodes.empty()", assertions.Expressions());
        EXPECT_FALSE(root.IsLeaf());
    }
    // A part read twice.
    ASSERT_TRUE(Read(PartBytes(TwoLeafPart())));
    // The second stream holds the very bytes that were just read successfully, so only the clump
    // already in the part can cause the refusal.
    RwMemory memory{reinterpret_cast<uint8_t*>(m_Bytes.data()), static_cast<uint32_t>(m_Bytes.size())};
    RwStream* pStream = RwStreamOpen(rwSTREAMMEMORY, rwSTREAMREAD, &memory);
    {
        TestSupport::ExpectAssertions assertions;
        EXPECT_FALSE(m_pPart->Read(pStream));
        EXPECT_EQ("m_pClumpAsset == NULL", assertions.Expressions());
    }
    RwStreamClose(pStream, nullptr);
    // Unlike a damaged read, a refused second read leaves the contents of the first one in place.
    EXPECT_NE(nullptr, m_pPart->GetClumpAsset());
    EXPECT_EQ(2u, m_pPart->GetPolygons().size());
}

} // namespace
