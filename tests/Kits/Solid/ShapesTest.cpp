/*
 * Checks which sizes and arrays yield a shape, what a polytope copies, and what finished shapes
 * touch. Each contact test builds its shapes once and passes them with poses to Touch, whose
 * margins count shapes 0.0002 apart as touching. A polytope copies its indices but reads vertices
 * from the caller's array, which must therefore outlive it.
 */
#include "SolidTestShapes.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using namespace SolidTest;

TEST(DT_Shapes, SizesThatMakeNoShapeGiveNull)
{
    const float fNaN = std::numeric_limits<float>::quiet_NaN();
    const float fInfinity = std::numeric_limits<float>::infinity();
    EXPECT_EQ(nullptr, DT_NewSphere(-0.5f));
    EXPECT_EQ(nullptr, DT_NewSphere(fNaN));
    EXPECT_EQ(nullptr, DT_NewSphere(fInfinity));
    EXPECT_EQ(nullptr, DT_NewBox({1.0f, -1.0f, 1.0f}));
    EXPECT_EQ(nullptr, DT_NewBox({1.0f, 1.0f, fNaN}));

    const DT_Vector3 vertices[3]{};
    const DT_Index indices[3]{0, 1, 2};
    // One argument is spoiled at a time: count, vertex base, indices. Intact, the same three give
    // a shape below, although all the vertices coincide at the origin.
    EXPECT_EQ(nullptr, DT_NewPolytope({&vertices[0].x}, 0, indices));
    EXPECT_EQ(nullptr, DT_NewPolytope({nullptr}, 3, indices));
    EXPECT_EQ(nullptr, DT_NewPolytope({&vertices[0].x}, 3, nullptr));

    EXPECT_NE(nullptr, DT_NewSphere(0.0f));
    EXPECT_NE(nullptr, DT_NewBox({0.0f, 0.0f, 0.0f}));
    EXPECT_NE(nullptr, DT_NewPolytope({&vertices[0].x}, 3, indices));
}

TEST(DT_Shapes, PolytopeKeepsItsOwnCopyOfTheIndices)
{
    const DT_Vector3 vertices[3]{{0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}};
    DT_Index indices[3]{0, 1, 2};
    const DT_ShapePtr pTriangle = DT_NewPolytope({&vertices[0].x}, 3, indices);
    // A shape that only pointed at this array would now read 0, 0, 2.
    indices[1] = 0;
    EXPECT_EQ((std::vector<DT_Index>{0, 1, 2}), static_cast<const DT_Polytope&>(*pTriangle).indices);
}

// A target area as the player's target finders keep it: three corners they rewrite each frame,
// in world coordinates.
struct ShapeProbeCase {
    DT_Point3 point;
    bool bTouch;
};

TEST(DT_Shapes, TriangleSeesItsVerticesMove)
{
    DT_Vector3 corners[3]{{0.0f, 0.0f, 0.0f}, {2.0f, 0.0f, 0.0f}, {0.0f, 2.0f, 0.0f}};
    const DT_Index indices[3]{0, 1, 2};
    const DT_ShapePtr pTriangle = DT_NewPolytope({&corners[0].x}, 3, indices);
    const DT_ShapePtr pPoint = DT_NewSphere(0.0f);

    // The first two rows straddle the margins' reach: 0.00019 off the plane touches, 0.00021
    // misses. The point (1.1, 1.1) is about 0.14 past the slanted edge x + y = 2.
    const ShapeProbeCase before[] = {
        {{0.5f, 0.5f, NEAR_IN}, true},
        {{0.5f, 0.5f, -NEAR_OUT}, false},
        {{1.1f, 1.1f, 0.0f}, false},
        {{10.5f, 0.5f, 0.0f}, false},
    };
    for (const ShapeProbeCase& c : before) {
        SCOPED_TRACE(testing::Message() << "before (" << c.point.x << ", " << c.point.y << ", " << c.point.z << ")");
        EXPECT_EQ(c.bTouch, Touch(*pTriangle, At({}), *pPoint, At(c.point)));
    }

    // No call tells the shape of this write, so (10.5, 0.5) turns from miss to touch only because
    // the vertices are read afresh.
    corners[0] = {10.0f, 0.0f, 0.0f};
    corners[1] = {12.0f, 0.0f, 0.0f};
    corners[2] = {10.0f, 2.0f, 0.0f};
    const ShapeProbeCase after[] = {
        {{0.5f, 0.5f, 0.0f}, false},
        {{10.5f, 0.5f, 0.0f}, true},
        {{11.1f, 1.1f, 0.0f}, false},
    };
    for (const ShapeProbeCase& c : after) {
        SCOPED_TRACE(testing::Message() << "after (" << c.point.x << ", " << c.point.y << ", " << c.point.z << ")");
        EXPECT_EQ(c.bTouch, Touch(*pTriangle, At({}), *pPoint, At(c.point)));
    }
}

// Vertices kept inside larger records: the stride steps from one to the next.
TEST(DT_Shapes, PolytopeReadsVerticesAtTheBaseStride)
{
    struct Corner {
        DT_Vector3 position;
        float fWeight;
    };
    const Corner corners[4]{{{0.0f, 0.0f, 0.0f}, 9.0f}, {{9.0f, 9.0f, 9.0f}, 9.0f}, {{2.0f, 0.0f, 0.0f}, 9.0f},
                            {{0.0f, 2.0f, 0.0f}, 9.0f}};
    const DT_Index indices[3]{0, 2, 3};
    const DT_ShapePtr pTriangle = DT_NewPolytope({&corners[0].position.x, sizeof(Corner)}, 3, indices);
    const DT_ShapePtr pPoint = DT_NewSphere(0.0f);
    EXPECT_TRUE(Touch(*pTriangle, At({}), *pPoint, At({0.5f, 0.5f, 0.0f})));
    // Both misses lie on the line from the origin to (9, 9, 9), so they would touch if the record
    // the indices skip took part.
    EXPECT_FALSE(Touch(*pTriangle, At({}), *pPoint, At({4.0f, 4.0f, 4.0f})));
    EXPECT_FALSE(Touch(*pTriangle, At({}), *pPoint, At({0.5f, 0.5f, 0.5f})));
}

// A triangle across a sphere's path, as a target finder's area meets a moving enemy.
TEST(DT_Shapes, TriangleMeetsSpheresAndBoxes)
{
    const DT_Vector3 corners[3]{{-1.0f, -1.0f, 5.0f}, {1.0f, -1.0f, 5.0f}, {0.0f, 1.0f, 5.0f}};
    const DT_Index indices[3]{0, 1, 2};
    const DT_ShapePtr pTriangle = DT_NewPolytope({&corners[0].x}, 3, indices);
    const DT_ShapePtr pSphere = DT_NewSphere(0.5f);
    const DT_ShapePtr pBox = DT_NewBox({0.5f, 0.5f, 0.5f});
    // The centre is 0.4 from the triangle's plane, within the radius of 0.5; at 5.6 it is 0.6
    // away.
    EXPECT_TRUE(Touch(*pTriangle, At({}), *pSphere, At({0.0f, 0.0f, 5.4f})));
    EXPECT_FALSE(Touch(*pTriangle, At({}), *pSphere, At({0.0f, 0.0f, 5.6f})));
    // The box's sizes are half-extents: it spans 0.9 to 1.9 in x and -1.9 to -0.9 in y, taking in
    // the corner (1, -1).
    EXPECT_TRUE(Touch(*pTriangle, At({}), *pBox, At({1.4f, -1.4f, 5.0f})));
    EXPECT_FALSE(Touch(*pTriangle, At({}), *pBox, At({0.0f, 2.0f, 5.0f})));
}

} // namespace
