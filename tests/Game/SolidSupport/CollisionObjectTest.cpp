// Collision objects: their classes and properties, their shapes where their owners put them, the
// shapes of a frame's movement, and what they hand their observers.
#include "CollisionFixture.h"
#include "Game/SolidSupport/CollisionSoup.h"
#include "Game/Engine/General/SnapshotRoundTrip.h"
#include "Support/AssertionCapture.h"
#include "Support/MatrixExpectations.h"
#include "TAV/Core/MemoryArchive.h"
#include "TAV/Design/FactoryNode.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using TestSupport::ExpectMatrixNear;
using TestSupport::ExpectVectorNear;

class CollisionObjectTest : public CollisionFixture {};

TEST_F(CollisionObjectTest, ClassesAnswerTheirIds)
{
    struct Case {
        const char* pName;
        uint32_t nId;
        uint32_t nClassId;
    };
    // The expected ids are written out as numbers, so a change to the way an id is formed cannot
    // alter both sides of the comparison.
    const Case cases[] = {
        {"TCollisionObject", 0x5AFDCC9B, TCollisionObject::GetClassId()},
        {"TSphereCollisionObject", 0x2C2222C0, TSphereCollisionObject::GetClassId()},
        {"TBoxCollisionObject", 0x0DB2F6B5, TBoxCollisionObject::GetClassId()},
        {"TTriangleCollisionObject", 0x5C535FA5, TTriangleCollisionObject::GetClassId()},
        {"TCollisionSoup", 0x714F4388, TCollisionSoup::GetClassId()},
        {"ICollisionObserver", 0x75CFBE8E, ICollisionObserver::GetClassId()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pName);
        EXPECT_EQ(c.nId, c.nClassId);
    }
    // The box is held through its base class, so the answers depend on the object's real type: its
    // own class and its base are found, the sibling sphere class is not.
    TCollisionObject* pBox = Create<TBoxCollisionObject>();
    EXPECT_EQ(pBox, pBox->QueryInterface(TCollisionObject::GetClassId()));
    EXPECT_EQ(pBox, pBox->QueryInterface(TBoxCollisionObject::GetClassId()));
    EXPECT_EQ(nullptr, pBox->QueryInterface(TSphereCollisionObject::GetClassId()));
}

TEST_F(CollisionObjectTest, DeclaredPropertiesShowTheDefaultsAndOnlyEnabledAndSetUpAreWritable)
{
    TSphereCollisionObject* pSphere = Create<TSphereCollisionObject>();
    TBoxCollisionObject* pBox = Create<TBoxCollisionObject>();
    struct Case {
        const TMemberList* pMembers;
        TInstance* pInstance;
        const char* pName;
        bool bReadOnly;
    };
    // The base members are read through the sphere, while the spans need an instance of the box
    // class that declares them.
    const Case cases[] = {
        {TCollisionObject::GetMemberList(), pSphere, "Enabled", false},
        {TCollisionObject::GetMemberList(), pSphere, "LocalPosition", true},
        {TCollisionObject::GetMemberList(), pSphere, "LocalRight", true},
        {TCollisionObject::GetMemberList(), pSphere, "LocalUp", true},
        {TCollisionObject::GetMemberList(), pSphere, "LocalAt", true},
        {TCollisionObject::GetMemberList(), pSphere, "IsSetupForSimulation", false},
        {TSphereCollisionObject::GetMemberList(), pSphere, "Radius", true},
        {TBoxCollisionObject::GetMemberList(), pBox, "XSpan", true},
        {TBoxCollisionObject::GetMemberList(), pBox, "YSpan", true},
        {TBoxCollisionObject::GetMemberList(), pBox, "ZSpan", true},
    };
    std::vector<std::string> aTexts;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pName);
        const TFactoryNode* pMember = FindMember(c.pMembers, c.pName);
        ASSERT_NE(nullptr, pMember);
        EXPECT_EQ(c.bReadOnly, pMember->IsReadOnly());
        char sText[256] = "";
        pMember->ToText(c.pInstance, sText);
        aTexts.push_back(sText);
    }
    // The texts stand in the order of the table above. An untouched object is enabled, unturned,
    // at its owner's origin, not set up, and has size zero.
    EXPECT_EQ((std::vector<std::string>{"true", "0  0  0", "1  0  0", "0  1  0", "0  0  1", "false", "0", "0", "0", "0"}),
              aTexts);
}

TEST_F(CollisionObjectTest, PackagesAndSnapshotsHoldTheBaseValuesThenTheShapes)
{
    g_nCurrentContext = TestSupport::CONTEXT_SNAPSHOT;
    TBoxCollisionObject* pBox = Create<TBoxCollisionObject>();
    pBox->SetEnabled(false);
    pBox->SetLocalPosition({1.0f, 2.0f, 3.0f});
    // Right and up together make a quarter turn about z. Their cross product is (0, 0, 1), the
    // default at axis, which therefore need not be set.
    pBox->SetLocalRight({0.0f, 1.0f, 0.0f});
    pBox->SetLocalUp({-1.0f, 0.0f, 0.0f});
    pBox->SetXSpan(2.0f);
    pBox->SetYSpan(4.0f);
    pBox->SetZSpan(6.0f);
    // Set to true on purpose: its absence from the text below, and the false in both objects read
    // back, show that the flag is not stored.
    pBox->SetIsSetupForSimulation(true);

    TestSupport::ArchiveNode written;
    TestSupport::MemoryArchiveWriter writer(written);
    pBox->WriteProperties(&writer);
    // The base class writes its properties first and the box adds its spans after them. A change
    // of this order would change the stored text.
    EXPECT_EQ("Enabled=false\nLocalPosition=1  2  3\nLocalRight=0  1  0\nLocalUp=-1  0  0\nLocalAt=0  0  1\n"
              "XSpan=2\nYSpan=4\nZSpan=6\n",
              written.Text());
    TSphereCollisionObject* pSphere = Create<TSphereCollisionObject>();
    pSphere->SetRadius(0.5f);
    TestSupport::ArchiveNode sphere;
    TestSupport::MemoryArchiveWriter sphereWriter(sphere);
    pSphere->WriteProperties(&sphereWriter);
    EXPECT_EQ("Enabled=true\nLocalPosition=0  0  0\nLocalRight=1  0  0\nLocalUp=0  1  0\nLocalAt=0  0  1\nRadius=0.5\n",
              sphere.Text());

    // A fresh object reads the values, so whatever differs from a default must have come from the
    // archive.
    TBoxCollisionObject* pRead = Create<TBoxCollisionObject>();
    TestSupport::MemoryArchiveReader reader(written);
    pRead->ReadProperties(&reader);
    EXPECT_TRUE(reader.m_Errors.empty());
    EXPECT_FALSE(pRead->GetEnabled());
    ExpectVectorNear({1.0f, 2.0f, 3.0f}, pRead->GetLocalPosition());
    ExpectVectorNear({-1.0f, 0.0f, 0.0f}, pRead->GetLocalUp());
    EXPECT_FLOAT_EQ(6.0f, pRead->GetZSpan());
    EXPECT_FALSE(pRead->GetIsSetupForSimulation());

    // The name is the handle by which the restored object is found again; the checks below look at
    // that object and not at pBox.
    pBox->SetName("Box");
    ASSERT_TRUE(TestSupport::SaveAndRestoreContext());
    auto* pRestored = TestSupport::Restored<TBoxCollisionObject>("Box");
    ASSERT_NE(nullptr, pRestored);
    EXPECT_FALSE(pRestored->GetEnabled());
    ExpectVectorNear({1.0f, 2.0f, 3.0f}, pRestored->GetLocalPosition());
    ExpectVectorNear({0.0f, 1.0f, 0.0f}, pRestored->GetLocalRight());
    ExpectVectorNear({0.0f, 0.0f, 1.0f}, pRestored->GetLocalAt());
    EXPECT_FLOAT_EQ(2.0f, pRestored->GetXSpan());
    EXPECT_FLOAT_EQ(4.0f, pRestored->GetYSpan());
    EXPECT_FALSE(pRestored->GetIsSetupForSimulation());
}

// Unit spheres touch up to two radii and the two margins apart.
TEST_F(CollisionObjectTest, SpheresTouchWithinTheirRadiiAndMargins)
{
    struct Case {
        float fDistance;
        bool bTouch;
    };
    // The limit lies at about 2.0002, two radii of 1 plus about 0.0002 for both margins, and the
    // middle cases stand 0.00001 on either side of it.
    const Case cases[] = {{0.0f, true}, {1.9f, true}, {2.00019f, true}, {2.00021f, false}, {2.1f, false}};
    TSphereCollisionObject* pA = Sphere("A", 1.0f);
    TSphereCollisionObject* pB = Sphere("B", 1.0f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fDistance);
        Rest(pA, {5.0f, 0.0f, 0.0f});
        // The distance is laid along y, where the other sphere is at 0, so that the small
        // differences are not lost to rounding next to a larger coordinate.
        Rest(pB, {5.0f, c.fDistance, 0.0f});
        EXPECT_EQ(c.bTouch, Touch(pA, pB));
    }
}

TEST_F(CollisionObjectTest, ShapeSizesAreTakenAtInitialisation)
{
    TSphereCollisionObject* pA = Sphere("A", 1.0f);
    TSphereCollisionObject* pPoint = Sphere("Point", 0.0f);
    // The sphere has been initialised by now, so its shape keeps the radius 1. A shape of radius 3
    // would reach the point at distance 2 below, which must not be touched.
    pA->SetRadius(3.0f);
    Rest(pA, {0.0f, 0.0f, 0.0f});
    Rest(pPoint, {2.0f, 0.0f, 0.0f});
    EXPECT_FALSE(Touch(pA, pPoint));
    Rest(pA, {0.0f, 0.0f, 0.0f});
    Rest(pPoint, {1.00015f, 0.0f, 0.0f});
    EXPECT_TRUE(Touch(pA, pPoint)) << "a point touches through the margins";
}

TEST_F(CollisionObjectTest, BoxSpansItsHalfEdgesAroundItsPosition)
{
    TBoxCollisionObject* pBox = Box("Box", 2.0f, 4.0f, 6.0f);
    TSphereCollisionObject* pPoint = Sphere("Point", 0.0f);
    struct Case {
        RwV3d vOffset;
        bool bTouch;
    };
    // The spans are full edge lengths, so the faces lie 1, 2 and 3 from the centre. The offsets
    // stay 0.01 inside or outside, far more than the margins. The last case leaves the box along x
    // alone.
    const Case cases[] = {
        {{0.99f, 0.0f, 0.0f}, true},  {{-0.99f, 0.0f, 0.0f}, true},  {{1.01f, 0.0f, 0.0f}, false},
        {{0.0f, 1.99f, 0.0f}, true},  {{0.0f, -2.01f, 0.0f}, false}, {{0.0f, 0.0f, -2.99f}, true},
        {{0.0f, 0.0f, 3.01f}, false}, {{0.99f, 1.99f, 2.99f}, true}, {{1.01f, 1.99f, 2.99f}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.vOffset.x << " " << c.vOffset.y << " " << c.vOffset.z);
        // The box is placed away from the origin, so a shape that ignored its position would fail.
        Rest(pBox, {10.0f, 20.0f, 30.0f});
        Rest(pPoint, {10.0f + c.vOffset.x, 20.0f + c.vOffset.y, 30.0f + c.vOffset.z});
        EXPECT_EQ(c.bTouch, Touch(pBox, pPoint));
    }
}

// A long thin box turned by 30 degrees about z lies along its turned right axis, where it is drawn.
TEST_F(CollisionObjectTest, TurnedBoxLiesAlongItsOwnersAxes)
{
    TBoxCollisionObject* pBox = Box("Box", 4.0f, 0.2f, 0.2f);
    TSphereCollisionObject* pPoint = Sphere("Point", 0.0f);
    const TMatrix turn = TurnAboutZ(30.0f);
    // Makes sure of the direction of the turn before anything depends on it: the right axis should
    // have a y of sin 30 = 0.5.
    ASSERT_GT(turn.GetRight().y, 0.4f);
    // A point 1.9 along the turned axis, about (1.645, 0.95), just inside the half length of 2.
    const float c = std::cos(30.0f * 3.14159265f / 180.0f) * 1.9f;
    const float s = std::sin(30.0f * 3.14159265f / 180.0f) * 1.9f;
    Rest(pBox, {0.0f, 0.0f, 0.0f}, turn);
    Rest(pPoint, {c, s, 0.0f});
    EXPECT_TRUE(Touch(pBox, pPoint));
    Rest(pBox, {0.0f, 0.0f, 0.0f}, turn);
    // The mirrored point would be touched if the turn were applied the wrong way round. As it is,
    // it lies about 1.645 from the axis of a box only 0.1 thick to each side.
    Rest(pPoint, {c, -s, 0.0f});
    EXPECT_FALSE(Touch(pBox, pPoint));
}

TEST_F(CollisionObjectTest, WorldTransformsAndPositionsAreKnownOnceSetUp)
{
    TSphereCollisionObject* pSphere = Sphere("A", 1.0f);
    // Initialisation alone does not count as being set up.
    EXPECT_FALSE(pSphere->GetIsSetupForSimulation());
    // The two poses differ in turn as well as in position, so a mix-up of previous and current
    // would show in either.
    const TMatrix previous = Pose({1.0f, 2.0f, 3.0f}, TurnAboutZ(10.0f));
    const TMatrix current = Pose({4.0f, 5.0f, 6.0f}, TurnAboutZ(20.0f));
    pSphere->SetupForSimulation(previous, current);
    EXPECT_TRUE(pSphere->GetIsSetupForSimulation());
    ExpectMatrixNear(previous, pSphere->GetPreviousWorldTransform());
    ExpectMatrixNear(current, pSphere->GetCurrentWorldTransform());
    const DT_Point3& p3Previous = pSphere->GetPreviousPosition();
    const DT_Point3& p3Current = pSphere->GetCurrentPosition();
    ExpectVectorNear({1.0f, 2.0f, 3.0f}, {p3Previous.x, p3Previous.y, p3Previous.z});
    ExpectVectorNear({4.0f, 5.0f, 6.0f}, {p3Current.x, p3Current.y, p3Current.z});
}

// The local offset lies in the owner's frame: it turns and moves with the owner.
TEST_F(CollisionObjectTest, LocalOffsetIsPlacedInTheOwnersFrame)
{
    // Made by hand and not through Sphere, which initialises at once: the local values have to be
    // in place before Observed calls Initialize.
    TSphereCollisionObject* pSphere = Create<TSphereCollisionObject>();
    pSphere->SetLocalPosition({1.0f, 0.0f, 0.0f});
    pSphere->SetLocalRight({0.0f, 1.0f, 0.0f});
    pSphere->SetLocalUp({-1.0f, 0.0f, 0.0f});
    Observed("A", pSphere);
    pSphere->SetLocalPosition({50.0f, 0.0f, 0.0f}); // too late: the offset is built
    const TMatrix owner = Pose({10.0f, 0.0f, 0.0f}, TurnAboutZ(90.0f));
    pSphere->SetupForSimulation(owner, owner);
    const TMatrix& world = pSphere->GetCurrentWorldTransform();
    // The owner's quarter turn takes the local offset (1, 0, 0) to (0, 1, 0), and its position
    // adds 10 along x. The local right (0, 1, 0) turns into (-1, 0, 0) in the same way. Had the
    // late change counted, y would be 50.
    ExpectVectorNear({10.0f, 1.0f, 0.0f}, world.GetPos());
    ExpectVectorNear({-1.0f, 0.0f, 0.0f}, world.GetRight());
    ExpectVectorNear({0.0f, -1.0f, 0.0f}, world.GetUp());
    const DT_Point3& p3Current = pSphere->GetCurrentPosition();
    ExpectVectorNear({10.0f, 1.0f, 0.0f}, {p3Current.x, p3Current.y, p3Current.z});
}

// A small sphere passes right through a resting one between two frames.
TEST_F(CollisionObjectTest, SweptShapeCoversTheWholeMoveAndTheCurrentShapeOnlyItsEnd)
{
    struct Case {
        bool bSweptMover;
        bool bSweptResting;
        bool bTouch;
    };
    // The resting sphere starts and ends at the same place, so its swept shape is no larger than
    // its current one and its flag makes no difference. The result follows the mover's flag alone.
    const Case cases[] = {{false, false, false}, {true, false, true}, {false, true, false}, {true, true, true}};
    TSphereCollisionObject* pMover = Sphere("Mover", 0.1f);
    TSphereCollisionObject* pResting = Sphere("Resting", 0.5f);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.bSweptMover << c.bSweptResting);
        // The mover ends 3 away, beyond the radii of 0.1 + 0.5, but its path runs through the
        // centre of the resting sphere.
        Move(pMover, {-3.0f, 0.0f, 0.0f}, {3.0f, 0.0f, 0.0f});
        Rest(pResting, {0.0f, 0.0f, 0.0f});
        EXPECT_EQ(c.bTouch, Touch(pMover, pResting, c.bSweptMover, c.bSweptResting));
    }
}

TEST_F(CollisionObjectTest, TriangleIsTestedWhereItsOwnerLastWroteItsCorners)
{
    TTriangleCollisionObject* pTriangle = Triangle("Triangle");
    TSphereCollisionObject* pSphere = Sphere("Sphere", 0.5f);
    // Writes the corners and then sets both objects up anew. The triangle's owner stays at the
    // origin, so the corners are world positions.
    auto Place = [&](float fX) {
        *pTriangle->GetVertex(0) = {fX, 0.0f, 0.0f};
        *pTriangle->GetVertex(1) = {fX + 1.0f, 0.0f, 0.0f};
        *pTriangle->GetVertex(2) = {fX, 1.0f, 0.0f};
        Rest(pTriangle, {0.0f, 0.0f, 0.0f});
        // The centre is 0.4 above the triangle's plane, within the radius of 0.5, so the spheres
        // touches if the point below it is on the triangle. For fX = 0 that point is inside, for
        // fX = -0.5 it falls on the slanted edge, and for fX = 5 it is 4.75 away from the nearest
        // corner.
        Rest(pSphere, {0.25f, 0.25f, 0.4f});
    };
    Place(0.0f);
    EXPECT_TRUE(Touch(pTriangle, pSphere));
    Place(5.0f);
    EXPECT_FALSE(Touch(pTriangle, pSphere));
    Place(-0.5f);
    EXPECT_TRUE(Touch(pTriangle, pSphere));

    // The capture has to exist before the index outside the range is used, or the assertion would
    // not be recorded.
    TestSupport::ExpectAssertions expect;
    DT_Point3* pOutside = pTriangle->GetVertex(3);
    // Even for a bad index the caller gets a pointer it can write through. The far value written
    // there must not keep the triangle from touching again after its corners are placed anew.
    ASSERT_NE(nullptr, pOutside);
    *pOutside = {100.0f, 0.0f, 0.0f};
    EXPECT_TRUE(expect.Saw("nIndex >= 0 && nIndex < 3"));
    Place(0.0f);
    EXPECT_TRUE(Touch(pTriangle, pSphere));
}

// A shape the kit cannot make is reported, and its object then touches nothing.
TEST_F(CollisionObjectTest, ObjectWithoutAShapeIsReportedAndTouchesNothing)
{
    // The object is made without Sphere, so that its initialisation, where the shape is built,
    // happens inside the capture below.
    TSphereCollisionObject* pBroken = Create<TSphereCollisionObject>();
    pBroken->SetRadius(-1.0f);
    {
        TestSupport::ExpectAssertions expect;
        Observed("Broken", pBroken);
        ASSERT_EQ(1u, expect.Count());
        EXPECT_EQ("m_pShape != NULL", expect.Captured()[0].sExpression);
        EXPECT_EQ("failed to create a DT_Convex", expect.Captured()[0].sMessage);
    }
    TSphereCollisionObject* pSphere = Sphere("Sphere", 1.0f);
    // Both objects rest at the same point, where a sphere with any shape at all would touch, so
    // the miss can be put down to the lack of a shape.
    Rest(pBroken, {0.0f, 0.0f, 0.0f});
    Rest(pSphere, {0.0f, 0.0f, 0.0f});
    EXPECT_FALSE(Touch(pBroken, pSphere));
}

TEST_F(CollisionObjectTest, SettingUpADisabledObjectIsReported)
{
    TSphereCollisionObject* pSphere = Sphere("A", 1.0f);
    // The object is disabled after a normal initialisation, so the one expression recorded below
    // comes from setting it up.
    pSphere->SetEnabled(false);
    TestSupport::ExpectAssertions expect;
    Rest(pSphere, {0.0f, 0.0f, 0.0f});
    EXPECT_EQ("m_bEnabled", expect.Expressions());
}

} // namespace
