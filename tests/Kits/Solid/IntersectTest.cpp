#include "SolidTestShapes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

namespace {

using namespace SolidTest;

struct IntersectSphereCase {
    const char* pName;
    DT_Vector3 offset; // of the second unit sphere from the first
    bool bTouch;
};

TEST(DT_Intersect, UnitSpheresTouchWithinTwiceTheRadiusAndTheMargins)
{
    const DT_ShapePtr pSphere = DT_NewSphere(1.0f);
    const IntersectSphereCase cases[] = {
        {"1.9 apart", {1.9f, 0.0f, 0.0f}, true},
        {"2.1 apart", {2.1f, 0.0f, 0.0f}, false},
        {"2.1 apart on a diagonal", {1.21244f, 1.21244f, 1.21244f}, false},
        {"1.9 apart on a diagonal", {1.09697f, 1.09697f, 1.09697f}, true},
        {"same place", {0.0f, 0.0f, 0.0f}, true},
        {"just within the margins", {0.0f, 2.0f + NEAR_IN, 0.0f}, true},
        {"just beyond the margins", {0.0f, 0.0f, -(2.0f + NEAR_OUT)}, false},
    };
    for (const IntersectSphereCase& c : cases) {
        SCOPED_TRACE(c.pName);
        EXPECT_EQ(c.bTouch, Touch(*pSphere, At({}), *pSphere, At(c.offset)));
        EXPECT_EQ(c.bTouch, Touch(*pSphere, At(c.offset), *pSphere, At({})));
    }
}

struct ProbeCase {
    DT_Point3 point;
    bool bTouch;
};

// A point probe (a sphere of radius 0) against a box of half extents 1, 2, 3 at the origin.
TEST(DT_Intersect, BoxSpansItsHalfExtentsAroundItsPosition)
{
    const DT_ShapePtr pBox = DT_NewBox({1.0f, 2.0f, 3.0f});
    const DT_ShapePtr pPoint = DT_NewSphere(0.0f);
    const ProbeCase cases[] = {
        {{1.0f + NEAR_IN, 0.0f, 0.0f}, true},   {{1.0f + NEAR_OUT, 0.0f, 0.0f}, false},
        {{-1.0f - NEAR_IN, 0.0f, 0.0f}, true},  {{-1.0f - NEAR_OUT, 0.0f, 0.0f}, false},
        {{0.0f, 2.0f + NEAR_IN, 0.0f}, true},   {{0.0f, 2.0f + NEAR_OUT, 0.0f}, false},
        {{0.0f, -2.0f - NEAR_IN, 0.0f}, true},  {{0.0f, -2.0f - NEAR_OUT, 0.0f}, false},
        {{0.0f, 0.0f, 3.0f + NEAR_IN}, true},   {{0.0f, 0.0f, 3.0f + NEAR_OUT}, false},
        {{0.0f, 0.0f, -3.0f - NEAR_IN}, true},  {{0.0f, 0.0f, -3.0f - NEAR_OUT}, false},
        {{0.9f, 1.9f, 2.9f}, true},             {{1.1f, 1.9f, 2.9f}, false},
        {{0.0f, 0.0f, 0.0f}, true},             {{1.0001f, 2.0001f, 3.0f}, true},
        // Diagonally past a corner: the margins round it.
        {{1.0001f, 2.0001f, 3.0001f}, true},    {{1.00015f, 2.00015f, 3.0f}, false},
    };
    for (const ProbeCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "(" << c.point.x << ", " << c.point.y << ", " << c.point.z << ")");
        EXPECT_EQ(c.bTouch, Touch(*pBox, At({}), *pPoint, At(c.point)));
        EXPECT_EQ(c.bTouch, Touch(*pPoint, At(c.point), *pBox, At({})));
    }
}

struct MarginCase {
    const char* pName;
    DT_Scalar fMarginA;
    DT_Scalar fMarginB;
    float fGap; // between the surfaces of two unit spheres
    bool bTouch;
};

TEST(DT_Intersect, MarginsGrowEachShape)
{
    const DT_ShapePtr pSphere = DT_NewSphere(1.0f);
    const MarginCase cases[] = {
        {"no margins, apart", 0.0f, 0.0f, 0.00001f, false},
        {"no margins, overlapping", 0.0f, 0.0f, -0.00001f, true},
        {"first margin only, within", 0.5f, 0.0f, 0.49f, true},
        {"first margin only, beyond", 0.5f, 0.0f, 0.51f, false},
        {"second margin only, within", 0.0f, 0.5f, 0.49f, true},
        {"second margin only, beyond", 0.0f, 0.5f, 0.51f, false},
        {"both margins add", 0.25f, 0.25f, 0.49f, true},
        {"both margins, beyond", 0.25f, 0.25f, 0.51f, false},
    };
    for (const MarginCase& c : cases) {
        SCOPED_TRACE(c.pName);
        DT_Vector3 v;
        EXPECT_EQ(c.bTouch, DT_Intersect(At({}), *pSphere, c.fMarginA, At({2.0f + c.fGap, 0.0f, 0.0f}), *pSphere,
                                         c.fMarginB, v));
    }
}

// Shapes of size 0 are points and flat boxes; the margins still make them collide.
TEST(DT_Intersect, DegenerateShapesCollideThroughTheMargins)
{
    const DT_ShapePtr pPoint = DT_NewSphere(0.0f);
    const DT_ShapePtr pFlatBox = DT_NewBox({1.0f, 0.0f, 1.0f});
    EXPECT_TRUE(Touch(*pPoint, At({}), *pPoint, At({0.0f, NEAR_IN, 0.0f})));
    EXPECT_FALSE(Touch(*pPoint, At({}), *pPoint, At({0.0f, NEAR_OUT, 0.0f})));
    EXPECT_TRUE(Touch(*pFlatBox, At({}), *pPoint, At({0.5f, -NEAR_IN, 0.5f})));
    EXPECT_FALSE(Touch(*pFlatBox, At({}), *pPoint, At({0.5f, NEAR_OUT, 0.5f})));
    EXPECT_TRUE(Touch(*pFlatBox, At({}), *pFlatBox, At({1.5f, NEAR_IN, 0.0f})));
    EXPECT_FALSE(Touch(*pFlatBox, At({}), *pFlatBox, At({1.5f, NEAR_OUT, 0.0f})));
}

// Columns of the basis are the turned axes: a box long on its x axis, turned by 30 degrees about z,
// reaches along the turned axis and not along its mirror image.
TEST(DT_Intersect, TurnedBoxLiesAlongItsTurnedAxes)
{
    const float fAngle = 0.5235988f;
    const DT_ShapePtr pBox = DT_NewBox({2.0f, 0.25f, 0.25f});
    const DT_ShapePtr pPoint = DT_NewSphere(0.0f);
    const DT_Transform turned = At({10.0f, 0.0f, 0.0f}, TurnAboutZ(fAngle));
    const DT_ShapePtr pWrapped = DT_NewTransformWrapper(*pBox, turned);
    const float c = std::cos(fAngle);
    const float s = std::sin(fAngle);
    const ProbeCase cases[] = {
        {{10.0f + 1.9f * c, 1.9f * s, 0.0f}, true},
        {{10.0f - 1.9f * c, -1.9f * s, 0.0f}, true},
        {{10.0f + 1.9f * c, -1.9f * s, 0.0f}, false},
        {{10.0f + 2.1f * c, 2.1f * s, 0.0f}, false},
        {{10.0f - 0.2f * s, 0.2f * c, 0.0f}, true},
        {{10.0f - 0.3f * s, 0.3f * c, 0.0f}, false},
    };
    for (const ProbeCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "(" << c.point.x << ", " << c.point.y << ", " << c.point.z << ")");
        EXPECT_EQ(c.bTouch, Touch(*pBox, turned, *pPoint, At(c.point))) << "placed by the test";
        EXPECT_EQ(c.bTouch, Touch(*pWrapped, At({}), *pPoint, At(c.point))) << "placed by a wrapper";
    }
}

// A unit cube turned by 45 degrees about z reaches sqrt(1/2) along x: with a resting cube beside it
// the two touch up to 1.2071 apart.
TEST(DT_Intersect, TurnedCubeReachesWithItsEdge)
{
    const DT_ShapePtr pCube = DT_NewBox({0.5f, 0.5f, 0.5f});
    const DT_Transform turned = At({}, TurnAboutZ(0.7853982f));
    EXPECT_TRUE(Touch(*pCube, turned, *pCube, At({1.2f, 0.0f, 0.0f})));
    EXPECT_FALSE(Touch(*pCube, turned, *pCube, At({1.215f, 0.0f, 0.0f})));
    EXPECT_TRUE(Touch(*pCube, turned, *pCube, At({1.2f, 0.0f, 0.9f})));
    EXPECT_FALSE(Touch(*pCube, turned, *pCube, At({1.2f, 0.6f, 0.0f})));
    EXPECT_FALSE(Touch(*pCube, turned, *pCube, At({1.2f, 0.0f, 1.1f})));
}

// The swept shape of an object: its shape at the current pose plus the segment from the previous
// position (relative to the current one) to zero.
struct Swept {
    Swept(const DT_Convex& shape, const DT_Point3& previous, const DT_Point3& current)
        : pose(At(current)),
          pTransformed(DT_NewTransformWrapper(shape, pose)),
          pSegment(DT_NewLineSegment({previous.x - current.x, previous.y - current.y, previous.z - current.z}, {})),
          pSwept(DT_NewMinkowskiSum(*pTransformed, *pSegment))
    {
    }
    DT_Transform pose;
    DT_ShapePtr pTransformed;
    DT_ShapePtr pSegment;
    DT_ShapePtr pSwept;
};

struct SweepCase {
    const char* pName;
    DT_Point3 previous;
    DT_Point3 current;
    bool bSweptTouches;
    bool bCurrentTouches;
};

// A bullet of radius 0.1 moving past a resting sphere of radius 1 at the origin.
TEST(DT_Intersect, SweptShapeCoversTheWholeMoveAndTheCurrentShapeOnlyItsEnd)
{
    const DT_ShapePtr pBullet = DT_NewSphere(0.1f);
    const DT_ShapePtr pTarget = DT_NewSphere(1.0f);
    const SweepCase cases[] = {
        {"right through", {-5.0f, 0.0f, 0.0f}, {5.0f, 0.0f, 0.0f}, true, false},
        {"through at an angle", {-3.0f, -4.0f, 1.0f}, {3.0f, 4.0f, -1.0f}, true, false},
        {"passing by", {-5.0f, 1.2f, 0.0f}, {5.0f, 1.2f, 0.0f}, false, false},
        {"grazing within the radii", {-5.0f, 1.09f, 0.0f}, {5.0f, 1.09f, 0.0f}, true, false},
        {"stopping short", {-5.0f, 0.0f, 0.0f}, {-1.2f, 0.0f, 0.0f}, false, false},
        {"leaving from inside", {0.0f, 0.0f, 0.0f}, {5.0f, 0.0f, 0.0f}, true, false},
        {"arriving inside", {5.0f, 0.0f, 0.0f}, {0.5f, 0.0f, 0.0f}, true, true},
        {"resting inside", {0.5f, 0.0f, 0.0f}, {0.5f, 0.0f, 0.0f}, true, true},
    };
    for (const SweepCase& c : cases) {
        SCOPED_TRACE(c.pName);
        const Swept bullet(*pBullet, c.previous, c.current);
        const Swept target(*pTarget, {}, {});
        EXPECT_EQ(c.bSweptTouches, Touch(*bullet.pSwept, At({}), *target.pSwept, At({})));
        EXPECT_EQ(c.bSweptTouches, Touch(*target.pSwept, At({}), *bullet.pSwept, At({})));
        EXPECT_EQ(c.bCurrentTouches, Touch(*bullet.pTransformed, At({}), *target.pTransformed, At({})));
    }
}

// Two objects that cross each other's paths meet only if they are there at the same time; the
// swept shapes hold each object's path and so report the crossing either way.
TEST(DT_Intersect, TwoSweptShapesMeetWherePathsCross)
{
    const DT_ShapePtr pSphere = DT_NewSphere(0.5f);
    const Swept across(*pSphere, {-5.0f, 0.0f, 0.0f}, {5.0f, 0.0f, 0.0f});
    const Swept down(*pSphere, {0.0f, 5.0f, 0.0f}, {0.0f, -5.0f, 0.0f});
    const Swept aside(*pSphere, {0.0f, 5.0f, 1.1f}, {0.0f, -5.0f, 1.1f});
    EXPECT_TRUE(Touch(*across.pSwept, At({}), *down.pSwept, At({})));
    EXPECT_FALSE(Touch(*across.pSwept, At({}), *aside.pSwept, At({})));
}

// A wrapper follows its transform: moving the pose moves the shape without a new wrapper.
TEST(DT_Intersect, WrapperSeesItsTransformChange)
{
    const DT_ShapePtr pSphere = DT_NewSphere(1.0f);
    DT_Transform pose = At({5.0f, 0.0f, 0.0f});
    const DT_ShapePtr pWrapped = DT_NewTransformWrapper(*pSphere, pose);
    EXPECT_FALSE(Touch(*pWrapped, At({}), *pSphere, At({})));
    pose.origin = {1.5f, 0.0f, 0.0f};
    EXPECT_TRUE(Touch(*pWrapped, At({}), *pSphere, At({})));
}

struct SeedCase {
    const char* pName;
    DT_Vector3 seed;
};

const SeedCase g_Seeds[] = {
    {"no earlier direction", {0.0f, 0.0f, 0.0f}},
    {"the right direction", {1.0f, 0.0f, 0.0f}},
    {"the opposite direction", {-1.0f, 0.0f, 0.0f}},
    {"a crooked direction", {0.3f, -2.0f, 7.0f}},
};

struct PairCase {
    const char* pName;
    DT_ShapePtr pA;
    DT_Transform a2w;
    DT_ShapePtr pB;
    DT_Transform b2w;
    DT_Vector3 awayFromB; // the rough way from B to A, for a miss
};

std::vector<PairCase> MissedPairs()
{
    std::vector<PairCase> cases;
    cases.push_back({"spheres", DT_NewSphere(1.0f), At({2.1f, 0.0f, 0.0f}), DT_NewSphere(1.0f), At({}), {1, 0, 0}});
    cases.push_back({"sphere below a box", DT_NewSphere(0.5f), At({0.0f, -2.6f, 0.0f}), DT_NewBox({1.0f, 2.0f, 3.0f}),
                     At({}), {0, -1, 0}});
    cases.push_back({"turned boxes", DT_NewBox({0.5f, 0.5f, 0.5f}), At({}, TurnAboutZ(0.7853982f)),
                     DT_NewBox({0.5f, 0.5f, 0.5f}), At({-1.215f, 0.0f, 0.0f}), {1, 0, 0}});
    cases.push_back({"barely apart", DT_NewSphere(1.0f), At({0.0f, 0.0f, 2.0f + NEAR_OUT}), DT_NewSphere(1.0f), At({}),
                     {0, 0, 1}});
    return cases;
}

TEST(DT_Intersect, MissWritesASeparatingDirectionWhateverTheTestStartedFrom)
{
    for (const PairCase& pair : MissedPairs()) {
        for (const SeedCase& seed : g_Seeds) {
            SCOPED_TRACE(std::string(pair.pName) + ", " + seed.pName);
            DT_Vector3 v = seed.seed;
            ASSERT_FALSE(DT_Intersect(pair.a2w, *pair.pA, MARGIN, pair.b2w, *pair.pB, MARGIN, v));
            ExpectSeparates(v, *pair.pA, pair.a2w, *pair.pB, pair.b2w);
            EXPECT_GT(v.x * pair.awayFromB.x + v.y * pair.awayFromB.y + v.z * pair.awayFromB.z, 0.5f);

            // The next test of the pair starts from it and comes to the same answer.
            ASSERT_FALSE(DT_Intersect(pair.a2w, *pair.pA, MARGIN, pair.b2w, *pair.pB, MARGIN, v));
            ExpectSeparates(v, *pair.pA, pair.a2w, *pair.pB, pair.b2w);
        }
    }
}

TEST(DT_Intersect, HitZeroesTheVectorWhateverTheTestStartedFrom)
{
    const DT_ShapePtr pSphere = DT_NewSphere(1.0f);
    const DT_ShapePtr pBox = DT_NewBox({1.0f, 2.0f, 3.0f});
    for (const SeedCase& seed : g_Seeds) {
        SCOPED_TRACE(seed.pName);
        DT_Vector3 v = seed.seed;
        ASSERT_TRUE(DT_Intersect(At({}), *pSphere, MARGIN, At({0.0f, 2.9f, 0.0f}), *pBox, MARGIN, v));
        EXPECT_EQ(0.0f, v.x);
        EXPECT_EQ(0.0f, v.y);
        EXPECT_EQ(0.0f, v.z);
    }
}

// Random placements exactly a little inside or outside touching, against features of every kind:
// the faces, edges and corners of turned boxes, and the whole length of a sweep.
class DT_IntersectBoundary : public testing::Test {
protected:
    // Far below the touching distance, above the rounding of float coordinates near 10.
    static constexpr double DELTA = 0.000005;
    static constexpr int CASES = 400;

    float Uniform(float fLow, float fHigh) { return std::uniform_real_distribution<float>(fLow, fHigh)(m_Random); }
    DT_Vector3 UniformPoint(float fReach) { return {Uniform(-fReach, fReach), Uniform(-fReach, fReach), Uniform(-fReach, fReach)}; }

    // A turn about a random axis; some cases keep the axes, where faces meet flat.
    DT_Matrix3x3 RandomTurn()
    {
        if (Uniform(0.0f, 1.0f) < 0.2f) {
            return {};
        }
        DT_Vector3 axis = UniformPoint(1.0f);
        const double dLength = std::sqrt(double(axis.x) * axis.x + double(axis.y) * axis.y + double(axis.z) * axis.z);
        const double x = axis.x / dLength, y = axis.y / dLength, z = axis.z / dLength;
        const double a = Uniform(-3.14159f, 3.14159f), c = std::cos(a), s = std::sin(a), t = 1.0 - c;
        DT_Matrix3x3 turn;
        turn.rows[0] = {float(t * x * x + c), float(t * x * y - s * z), float(t * x * z + s * y)};
        turn.rows[1] = {float(t * x * y + s * z), float(t * y * y + c), float(t * y * z - s * x)};
        turn.rows[2] = {float(t * x * z - s * y), float(t * y * z + s * x), float(t * z * z + c)};
        return turn;
    }

    // Checks the answer for a pair placed dGap from touching (negative: overlapping).
    void Check(double dGap, const DT_Convex& a, const DT_Transform& a2w, const DT_Convex& b, const DT_Transform& b2w)
    {
        DT_Vector3 v{Uniform(-1.0f, 1.0f), 0.0f, 0.0f};
        const bool bHit = DT_Intersect(a2w, a, MARGIN, b2w, b, MARGIN, v);
        EXPECT_EQ(dGap < 0.0, bHit);
        if (!bHit) {
            ExpectSeparates(v, a, a2w, b, b2w);
        }
    }

    std::mt19937 m_Random{18};
};

double Length(const double v[3]) { return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]); }

DT_Point3 Place(const DT_Transform& transform, const double local[3])
{
    const DT_Vector3* rows = transform.basis.rows;
    return {float(rows[0].x * local[0] + rows[0].y * local[1] + rows[0].z * local[2] + transform.origin.x),
            float(rows[1].x * local[0] + rows[1].y * local[1] + rows[1].z * local[2] + transform.origin.y),
            float(rows[2].x * local[0] + rows[2].y * local[1] + rows[2].z * local[2] + transform.origin.z)};
}

TEST_F(DT_IntersectBoundary, SpheresAgainstTurnedBoxes)
{
    for (int i = 0; i < CASES; ++i) {
        const DT_Vector3 halfExtents{Uniform(0.0f, 1.5f), Uniform(0.0f, 1.5f), Uniform(0.0f, 1.5f)};
        const float fRadius = Uniform(0.0f, 1.5f);
        const DT_Transform boxPose = At(UniformPoint(10.0f), RandomTurn());
        const double dGap = (i % 2 ? DELTA : -DELTA);

        // Away from the nearest point of the box, at the radius plus the margins plus the gap.
        const DT_Vector3 probe = UniformPoint(3.0f);
        const double local[3] = {probe.x, probe.y, probe.z};
        const double extents[3] = {halfExtents.x, halfExtents.y, halfExtents.z};
        double nearest[3];
        double away[3];
        for (int k = 0; k < 3; ++k) {
            nearest[k] = std::clamp(local[k], -extents[k], extents[k]);
            away[k] = local[k] - nearest[k];
        }
        const double dAway = Length(away);
        if (dAway < 0.01) {
            continue;
        }
        const double dDistance = fRadius + TOUCH + dGap;
        double center[3];
        for (int k = 0; k < 3; ++k) {
            center[k] = nearest[k] + away[k] / dAway * dDistance;
        }
        const DT_Point3 world = Place(boxPose, center);
        SCOPED_TRACE(testing::Message() << "case " << i << ", gap " << dGap);
        const DT_ShapePtr pBox = DT_NewBox(halfExtents);
        const DT_ShapePtr pSphere = DT_NewSphere(fRadius);
        Check(dGap, *pSphere, At(world), *pBox, boxPose);
        Check(dGap, *pBox, boxPose, *pSphere, At(world));
    }
}

// A turned box brought to the face of a resting cube by its nearest corner, edge or face, which
// lands on the face: the gap along x is the distance between them.
TEST_F(DT_IntersectBoundary, TurnedBoxesAgainstTheFaceOfACube)
{
    const DT_ShapePtr pCube = DT_NewBox({0.5f, 0.5f, 0.5f});
    const DT_Transform cubePose = At({2.0f, -3.0f, 1.0f});
    for (int i = 0; i < CASES; ++i) {
        const DT_ShapePtr pBox = DT_NewBox({Uniform(0.0f, 1.5f), Uniform(0.0f, 1.5f), Uniform(0.0f, 1.5f)});
        DT_Transform boxPose = At({}, RandomTurn());
        const double dGap = (i % 2 ? DELTA : -DELTA);

        // The box's point farthest towards -x, in the box's frame at the origin.
        const DT_TransformWrapper turned{{DT_ShapeKind::TRANSFORM_WRAPPER}, pBox.get(), &boxPose};
        ccd_vec3_t nearest;
        const ccd_vec3_t towardsCube{{-1.0, 0.0, 0.0}};
        DT_SupportPoint(turned, towardsCube, nearest);
        const double target[3] = {2.5 + TOUCH + dGap, -3.0 + Uniform(-0.4f, 0.4f), 1.0 + Uniform(-0.4f, 0.4f)};
        const double origin[3] = {target[0] - nearest.v[0], target[1] - nearest.v[1], target[2] - nearest.v[2]};
        boxPose.origin = Place(At({}), origin);

        SCOPED_TRACE(testing::Message() << "case " << i << ", gap " << dGap);
        Check(dGap, *pBox, boxPose, *pCube, cubePose);
        Check(dGap, *pCube, cubePose, *pBox, boxPose);
    }
}

// A sphere swept along a segment past a resting sphere, nearest anywhere along the way.
TEST_F(DT_IntersectBoundary, SweptSpheresPastRestingSpheres)
{
    for (int i = 0; i < CASES; ++i) {
        const float fMovingRadius = Uniform(0.0f, 1.0f);
        const float fRestingRadius = Uniform(0.0f, 1.0f);
        const DT_Point3 previous = UniformPoint(4.0f);
        const DT_Point3 current = UniformPoint(4.0f);
        const DT_Point3 probe = UniformPoint(4.0f);
        const double dGap = (i % 2 ? DELTA : -DELTA);

        // The nearest point of the path to the probe, then the resting sphere away from it.
        const double path[3] = {double(current.x) - previous.x, double(current.y) - previous.y,
                                double(current.z) - previous.z};
        const double toProbe[3] = {double(probe.x) - previous.x, double(probe.y) - previous.y,
                                   double(probe.z) - previous.z};
        const double dPath2 = path[0] * path[0] + path[1] * path[1] + path[2] * path[2];
        const double t = std::clamp((toProbe[0] * path[0] + toProbe[1] * path[1] + toProbe[2] * path[2]) / dPath2, 0.0, 1.0);
        double nearest[3];
        double away[3];
        const double start[3] = {previous.x, previous.y, previous.z};
        for (int k = 0; k < 3; ++k) {
            nearest[k] = start[k] + t * path[k];
            away[k] = toProbe[k] + start[k] - nearest[k];
        }
        const double dAway = Length(away);
        if (dAway < 0.01) {
            continue;
        }
        const double dDistance = fMovingRadius + fRestingRadius + TOUCH + dGap;
        double center[3];
        for (int k = 0; k < 3; ++k) {
            center[k] = nearest[k] + away[k] / dAway * dDistance;
        }

        SCOPED_TRACE(testing::Message() << "case " << i << ", gap " << dGap << ", t " << t);
        const DT_ShapePtr pMoving = DT_NewSphere(fMovingRadius);
        const DT_ShapePtr pResting = DT_NewSphere(fRestingRadius);
        const Swept moving(*pMoving, previous, current);
        const DT_Transform restingPose = At(Place(At({}), center));
        Check(dGap, *moving.pSwept, At({}), *pResting, restingPose);
        Check(dGap, *pResting, restingPose, *moving.pSwept, At({}));
    }
}

} // namespace
