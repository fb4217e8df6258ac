/*
 * Checks the axis-aligned box, the bounding sphere and the vertex list that bounds points read
 * from a stream, mostly through tables whose rows carry the expected answer. The edge rules differ
 * between the shapes: boxes that touch overlap, spheres that touch do not intersect, and a
 * sphere's point test allows a small margin. The vertex list tests build raw bytes with
 * VertexListBytes and pass them to ReadList, which wraps them in a memory stream. SCOPED_TRACE
 * tells which row failed, since the expectations sit in shared loops.
 */
#include "Game/Engine/Scene/AABB.h"
#include "Game/Engine/Scene/BoundingSphere.h"
#include "Game/Engine/Scene/SphereVertexList.h"

#include "Kits/RenderWare/RwStream.h"
#include "Support/KitMessages.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

using TestSupport::KitMessages;

const RwV3d ORIGIN{0.0f, 0.0f, 0.0f};

void ExpectVector(const RwV3d& expected, const RwV3d& actual)
{
    EXPECT_FLOAT_EQ(expected.x, actual.x);
    EXPECT_FLOAT_EQ(expected.y, actual.y);
    EXPECT_FLOAT_EQ(expected.z, actual.z);
}

TEST(AABB, TheEmptyBoxBecomesItsFirstPoint)
{
    TAABB box;
    uint32_t nBits = 0;
    // The bits are compared, so the start values are pinned exactly. The two patterns differ only
    // in the sign bit: the empty box has a positive minimum and the matching negative maximum, an
    // inverted box that IsOK refuses.
    std::memcpy(&nBits, &box.GetMin().y, sizeof(nBits));
    EXPECT_EQ(0x4E6E6B28u, nBits);
    std::memcpy(&nBits, &box.GetMax().z, sizeof(nBits));
    EXPECT_EQ(0xCE6E6B28u, nBits);
    EXPECT_FALSE(box.IsOK());

    const RwV3d point{3.0f, -2.0f, 5.0f};
    box.Extend(point);
    EXPECT_TRUE(box.IsOK());
    ExpectVector(point, box.GetMin());
    ExpectVector(point, box.GetMax());

    // Each axis takes another path: x = -1 lowers the minimum, y = 4 raises the maximum, and z = 5
    // equals both and changes nothing.
    box.Extend({-1.0f, 4.0f, 5.0f});
    ExpectVector({-1.0f, -2.0f, 5.0f}, box.GetMin());
    ExpectVector({3.0f, 4.0f, 5.0f}, box.GetMax());

    box.Reset();
    EXPECT_FALSE(box.IsOK());
    EXPECT_FALSE(box.Contains(point));
}

TEST(AABB, CornersAreStoredAsGiven)
{
    // The constructor does not sort its corners. One inverted axis, here x with 1 above 0, is
    // enough to make IsOK false.
    TAABB box({1.0f, 1.0f, 1.0f}, {0.0f, 2.0f, 2.0f});
    EXPECT_FALSE(box.IsOK());
    // Now x runs from 1 to 1: a box without thickness still counts as valid.
    box.SetMax({1.0f, 2.0f, 2.0f});
    EXPECT_TRUE(box.IsOK());
    box.SetMin({1.0f, 3.0f, 1.0f});
    EXPECT_FALSE(box.IsOK());
}

TEST(AABB, ContainsIsClosed)
{
    const TAABB box({0.0f, 0.0f, 0.0f}, {1.0f, 2.0f, 3.0f});
    struct Case {
        RwV3d point;
        bool bInside;
    };
    // The corners, mixed ones such as (1, 0, 3) included, are inside. Each outside row breaks a
    // single axis, so a comparison missing on x, y or z shows up by itself.
    const Case aCases[] = {
        {{0.0f, 0.0f, 0.0f}, true},   {{1.0f, 2.0f, 3.0f}, true},    {{0.5f, 1.0f, 1.5f}, true},
        {{1.0f, 0.0f, 3.0f}, true},   {{1.001f, 1.0f, 1.0f}, false}, {{0.5f, -0.001f, 1.0f}, false},
        {{0.5f, 1.0f, 3.01f}, false},
    };
    for (const Case& test : aCases) {
        SCOPED_TRACE(testing::Message() << test.point.x << ", " << test.point.y << ", " << test.point.z);
        EXPECT_EQ(test.bInside, box.Contains(test.point));
    }
}

TEST(AABB, BoxesThatTouchOverlap)
{
    const TAABB unit({0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f});
    struct Case {
        TAABB other;
        bool bOverlaps;
    };
    const Case aCases[] = {
        {TAABB({1.0f, 1.0f, 1.0f}, {2.0f, 2.0f, 2.0f}), true},        // a shared corner
        {TAABB({1.0f, 0.0f, 0.0f}, {2.0f, 1.0f, 1.0f}), true},        // a shared face
        {TAABB({0.25f, 0.25f, 0.25f}, {0.5f, 0.5f, 0.5f}), true},     // inside
        {TAABB({-1.0f, -1.0f, -1.0f}, {3.0f, 3.0f, 3.0f}), true},     // around
        {TAABB({1.0001f, 1.0f, 1.0f}, {2.0f, 2.0f, 2.0f}), false},    // apart on x
        {TAABB({0.0f, -2.0f, 0.0f}, {1.0f, -0.0001f, 1.0f}), false},  // below on y
        {TAABB({0.0f, 0.0f, 1.5f}, {1.0f, 1.0f, 2.0f}), false},       // beyond on z
    };
    for (size_t i = 0; i < std::size(aCases); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(aCases[i].bOverlaps, unit.Overlaps(aCases[i].other));
        // The answer must not depend on which box is asked; the rows "inside" and "around" would
        // catch a test that only looks for one box's corners in the other.
        EXPECT_EQ(aCases[i].bOverlaps, aCases[i].other.Overlaps(unit));
    }
}

TEST(AABB, BoundingSphereTakesTheLongestEdgeAsRadius)
{
    struct Case {
        TAABB box;
        RwV3d center;
        float fRadius;
    };
    // The radius is the whole longest edge, not half the diagonal: the box 2 x 4 x 6 gives 6,
    // where half its diagonal would be about 3.74. The sphere therefore covers the box with room
    // to spare. A box that is a single point gives radius 0, with no lower limit applied.
    const Case aCases[] = {
        {TAABB({0.0f, 0.0f, 0.0f}, {2.0f, 4.0f, 6.0f}), {1.0f, 2.0f, 3.0f}, 6.0f},
        {TAABB({-5.0f, 1.0f, 1.0f}, {5.0f, 2.0f, 4.0f}), {0.0f, 1.5f, 2.5f}, 10.0f},
        {TAABB({1.0f, 1.0f, 1.0f}, {1.0f, 1.0f, 1.0f}), {1.0f, 1.0f, 1.0f}, 0.0f},
    };
    for (size_t i = 0; i < std::size(aCases); ++i) {
        SCOPED_TRACE(i);
        const TBoundingSphere sphere = aCases[i].box.GetBoundingSphere();
        ExpectVector(aCases[i].center, sphere.GetCenter());
        EXPECT_FLOAT_EQ(aCases[i].fRadius, sphere.GetRadius());
    }
}

TEST(BoundingSphere, ContainsAndIncludeAllowAThousandth)
{
    const TBoundingSphere unit;
    ExpectVector(ORIGIN, unit.GetCenter());
    EXPECT_EQ(1.0f, unit.GetRadius());
    struct Case {
        float fDistance;
        bool bContained;
        float fRadiusAfterInclude;
    };
    // At 1.0005 the point lies past the radius but within the margin, so it is contained and
    // Include leaves the radius at 1. At 1.001 it is already outside, and Include grows the radius
    // to the point's own distance without adding the margin.
    const Case aCases[] = {
        {0.5f, true, 1.0f},
        {1.0005f, true, 1.0f},
        {1.001f, false, 1.001f},
        {1.002f, false, 1.002f},
        {2.0f, false, 2.0f},
    };
    for (const Case& test : aCases) {
        SCOPED_TRACE(test.fDistance);
        const RwV3d point{test.fDistance, 0.0f, 0.0f};
        EXPECT_EQ(test.bContained, unit.Contains(point));
        // Include changes the sphere, so each row grows a fresh one. Only the radius grows; the
        // centre does not move towards the point.
        TBoundingSphere grown;
        grown.Include(point);
        EXPECT_FLOAT_EQ(test.fRadiusAfterInclude, grown.GetRadius());
        ExpectVector(ORIGIN, grown.GetCenter());
    }
}

TEST(BoundingSphere, SpheresThatOnlyTouchDoNotIntersect)
{
    const TBoundingSphere unit;
    struct Case {
        TBoundingSphere other;
        bool bIntersects;
    };
    // Spheres meet when the centre distance is less than the sum of the radii. In the first row 2
    // equals 1 + 1 and fails, while 1.999 passes. (0, 3, 4) lies 5 from the origin, so radius 4
    // only touches and 4.01 reaches in.
    const Case aCases[] = {
        {TBoundingSphere({2.0f, 0.0f, 0.0f}, 1.0f), false},
        {TBoundingSphere({1.999f, 0.0f, 0.0f}, 1.0f), true},
        {TBoundingSphere({0.0f, 0.0f, 0.0f}, 0.1f), true},
        {TBoundingSphere({0.0f, 3.0f, 4.0f}, 4.0f), false},
        {TBoundingSphere({0.0f, 3.0f, 4.0f}, 4.01f), true},
    };
    for (size_t i = 0; i < std::size(aCases); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(aCases[i].bIntersects, unit.Intersects(aCases[i].other));
        EXPECT_EQ(aCases[i].bIntersects, aCases[i].other.Intersects(unit));
    }
}

TEST(BoundingSphere, GivesTheKitsSphereRecord)
{
    TBoundingSphere sphere;
    sphere.Set({1.0f, 2.0f, 3.0f}, 4.0f);
    RwSphere rwSphere{};
    sphere.GetRwSphere(&rwSphere);
    ExpectVector({1.0f, 2.0f, 3.0f}, rwSphere.center);
    EXPECT_EQ(4.0f, rwSphere.radius);
    // The layouts agree, so the sphere itself serves the kit's frustum test.
    const auto* pSame = reinterpret_cast<const RwSphere*>(&sphere);
    // The cast holds only while the sphere stores its centre first and its radius right after,
    // with nothing ahead of them. Adding a virtual method or reordering the members would break
    // it.
    EXPECT_EQ(4.0f, pSame->radius);
    EXPECT_EQ(2.0f, pSame->center.y);
}

// The bytes of a vertex list: the count as written, then the points.
std::vector<uint8_t> VertexListBytes(int32_t nCount, const std::vector<RwV3d>& points)
{
    // The size follows the points given, not nCount, so a test can write a count that disagrees
    // with the data behind it.
    std::vector<uint8_t> bytes(sizeof(nCount) + points.size() * sizeof(RwV3d));
    std::memcpy(bytes.data(), &nCount, sizeof(nCount));
    // An empty vector may give a null data pointer, which memcpy must not receive even for zero
    // bytes.
    if (!points.empty())
        std::memcpy(bytes.data() + sizeof(nCount), points.data(), points.size() * sizeof(RwV3d));
    return bytes;
}

// The bytes are taken by value: the stream reads straight from this buffer, which has to stay
// alive until the stream is closed.
bool ReadList(TSphereVertexList& list, std::vector<uint8_t> bytes)
{
    RwMemory memory{bytes.data(), static_cast<uint32_t>(bytes.size())};
    RwStream* pStream = RwStreamOpen(rwSTREAMMEMORY, rwSTREAMREAD, &memory);
    // The result is kept until after the close, so a refused read closes its stream too.
    const bool bRead = list.Read(pStream);
    RwStreamClose(pStream, nullptr);
    return bRead;
}

TEST(SphereVertexList, BoundsItsPointsAroundTheirMean)
{
    TSphereVertexList list;
    // The mean is (6/3, 3/3, 0) = (2, 1, 0). The first two points lie sqrt(4 + 1) from it and the
    // third only 2, so the radius is sqrt(5).
    const std::vector<RwV3d> points{{0.0f, 0.0f, 0.0f}, {4.0f, 0.0f, 0.0f}, {2.0f, 3.0f, 0.0f}};
    ASSERT_TRUE(ReadList(list, VertexListBytes(3, points)));
    ASSERT_EQ(3, list.GetNumVertices());
    ExpectVector(points[2], list.GetVertex(2));
    ExpectVector(points[1], list.GetVertices()[1]);
    ExpectVector({2.0f, 1.0f, 0.0f}, list.GetSphere().GetCenter());
    EXPECT_FLOAT_EQ(std::sqrt(5.0f), list.GetSphere().GetRadius());
}

TEST(SphereVertexList, NeverShrinksBelowTheUnitRadius)
{
    TSphereVertexList list;
    // Both points lie 0.05 from their mean, far less than the smallest radius of 1.
    ASSERT_TRUE(ReadList(list, VertexListBytes(2, {{5.0f, 5.0f, 5.0f}, {5.1f, 5.0f, 5.0f}})));
    ExpectVector({5.05f, 5.0f, 5.0f}, list.GetSphere().GetCenter());
    EXPECT_EQ(1.0f, list.GetSphere().GetRadius());

    // A count of zero is valid input, not an error, and gives the unit sphere at the origin.
    TSphereVertexList empty;
    ASSERT_TRUE(ReadList(empty, VertexListBytes(0, {})));
    EXPECT_EQ(0, empty.GetNumVertices());
    ExpectVector(ORIGIN, empty.GetSphere().GetCenter());
    EXPECT_EQ(1.0f, empty.GetSphere().GetRadius());
}

TEST(SphereVertexList, RefusesCountsTheStreamCannotHold)
{
    struct Case {
        const char* pWhat;
        std::vector<uint8_t> bytes;
    };
    // Two points need 24 bytes after the count; this leaves 23.
    std::vector<uint8_t> cut = VertexListBytes(2, {{1.0f, 2.0f, 3.0f}, {4.0f, 5.0f, 6.0f}});
    cut.resize(cut.size() - 1);
    // The count 0x7FFFFFFF times 12 bytes does not fit in 32 bits, so a size check that multiplies
    // in that width could wrap round and accept it. The last row has two bytes where the count
    // alone takes four.
    const Case aCases[] = {
        {"negative", VertexListBytes(-1, {{1.0f, 2.0f, 3.0f}})},
        {"beyond the stream", VertexListBytes(0x7FFFFFFF, {{1.0f, 2.0f, 3.0f}})},
        {"one byte short", cut},
        {"no count", {1, 0}},
    };
    for (const Case& test : aCases) {
        SCOPED_TRACE(test.pWhat);
        TSphereVertexList list;
        // The list is filled first, so the checks below prove that a refused read clears the old
        // vertices and sphere instead of leaving them.
        ASSERT_TRUE(ReadList(list, VertexListBytes(1, {{9.0f, 9.0f, 9.0f}})));
        // Created after the good read, so the single message expected belongs to the refused one.
        KitMessages messages;
        EXPECT_FALSE(ReadList(list, test.bytes));
        EXPECT_EQ(1u, messages.Count());
        EXPECT_EQ(0, list.GetNumVertices());
        ExpectVector(ORIGIN, list.GetSphere().GetCenter());
        EXPECT_EQ(1.0f, list.GetSphere().GetRadius());
    }
}

} // namespace
