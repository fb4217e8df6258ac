/*
 * Checks membership of clumps, cameras and lights in a world from both sides: the world's counts
 * and each object's link back to it. The fixture creates one world and one object of each kind
 * outside it, and AddAll puts them in. The tests then take the objects out, destroy the world or
 * the objects first, or try a second world. No engine is started for this.
 */
#include "Kits/RenderWare/RpWorld.h"

#include "Kits/RenderWare/RpClump.h"
#include "Support/KitMessages.h"

#include <gtest/gtest.h>

namespace {

using TestSupport::KitMessages;

// Upper corner first, as RpWorldCreate requires.
constexpr RwBBox HUGE_BOX{{1e9f, 1e9f, 1e9f}, {-1e9f, -1e9f, -1e9f}};

class WorldMembers : public testing::Test {
protected:
    void SetUp() override
    {
        m_pWorld = RpWorldCreate(&HUGE_BOX);
        ASSERT_NE(nullptr, m_pWorld);
        m_pClump = RpClumpCreate();
        m_pCamera = RwCameraCreate();
        m_pLight = RpLightCreate(rpLIGHTPOINT);
    }

    // The world goes first and lets go of its members, so the objects are no longer in a world
    // when they are destroyed. Each pointer must still be valid here or, for the world, null.
    void TearDown() override
    {
        if (m_pWorld != nullptr)
            RpWorldDestroy(m_pWorld);
        RpClumpDestroy(m_pClump);
        RwCameraDestroy(m_pCamera);
        RpLightDestroy(m_pLight);
    }

    // A fatal assertion leaves only this function; the calling test carries on.
    void AddAll()
    {
        ASSERT_EQ(m_pWorld, RpWorldAddClump(m_pWorld, m_pClump));
        ASSERT_EQ(m_pWorld, RpWorldAddCamera(m_pWorld, m_pCamera));
        ASSERT_EQ(m_pWorld, RpWorldAddLight(m_pWorld, m_pLight));
    }

    RpWorld* m_pWorld = nullptr;
    RpClump* m_pClump = nullptr;
    RwCamera* m_pCamera = nullptr;
    RpLight* m_pLight = nullptr;
};

TEST_F(WorldMembers, ObjectsJoinAndLeaveTheirWorld)
{
    AddAll();
    EXPECT_EQ(m_pWorld, RpClumpGetWorld(m_pClump));
    EXPECT_EQ(m_pWorld, RwCameraGetWorld(m_pCamera));
    EXPECT_EQ(m_pWorld, RpLightGetWorld(m_pLight));
    EXPECT_EQ(1, RpWorldGetNumClumps(m_pWorld));
    EXPECT_EQ(1, RpWorldGetNumCameras(m_pWorld));
    EXPECT_EQ(1, RpWorldGetNumLights(m_pWorld));

    EXPECT_EQ(m_pWorld, RpWorldRemoveClump(m_pWorld, m_pClump));
    EXPECT_EQ(m_pWorld, RpWorldRemoveCamera(m_pWorld, m_pCamera));
    EXPECT_EQ(m_pWorld, RpWorldRemoveLight(m_pWorld, m_pLight));
    EXPECT_EQ(nullptr, RpClumpGetWorld(m_pClump));
    // One sum is enough for all three, as no count goes below zero.
    EXPECT_EQ(0, RpWorldGetNumClumps(m_pWorld) + RpWorldGetNumCameras(m_pWorld) + RpWorldGetNumLights(m_pWorld));
}

TEST_F(WorldMembers, DestroyingTheWorldLetsGoOfWhatIsStillInIt)
{
    AddAll();
    RpWorldDestroy(m_pWorld);
    // Keeps TearDown from destroying the world a second time.
    m_pWorld = nullptr;
    EXPECT_EQ(nullptr, RpClumpGetWorld(m_pClump));
    EXPECT_EQ(nullptr, RwCameraGetWorld(m_pCamera));
    EXPECT_EQ(nullptr, RpLightGetWorld(m_pLight));
    // They live on and may join another world.
    RpWorld* pOther = RpWorldCreate(&HUGE_BOX);
    EXPECT_EQ(pOther, RpWorldAddClump(pOther, m_pClump));
    EXPECT_EQ(pOther, RpWorldRemoveClump(pOther, m_pClump));
    RpWorldDestroy(pOther);
}

TEST_F(WorldMembers, DestroyedObjectsLeaveTheWorldFirst)
{
    AddAll();
    KitMessages messages;
    // Here the objects go while still in the world, the reverse of the order in TearDown. Each is
    // taken out and reported once, which makes three messages.
    RpClumpDestroy(m_pClump);
    RwCameraDestroy(m_pCamera);
    RpLightDestroy(m_pLight);
    // TearDown destroys all three objects without a check, so new ones take the place of those
    // already gone. They join no world and add no message.
    m_pClump = RpClumpCreate();
    m_pCamera = RwCameraCreate();
    m_pLight = RpLightCreate(rpLIGHTAMBIENT);
    EXPECT_EQ(0, RpWorldGetNumClumps(m_pWorld) + RpWorldGetNumCameras(m_pWorld) + RpWorldGetNumLights(m_pWorld));
    ASSERT_EQ(3u, messages.Count());
    EXPECT_EQ("RpClumpDestroy: the clump is still in a world: it leaves it now", messages.Text(0));
}

TEST_F(WorldMembers, AnObjectIsInOneWorldAtATime)
{
    AddAll();
    RpWorld* pOther = RpWorldCreate(&HUGE_BOX);
    KitMessages messages;
    // Three refusals with one message each: joining a second world, joining the same world twice,
    // and leaving a world the light is not in. None of them changes the existing membership.
    EXPECT_EQ(nullptr, RpWorldAddClump(pOther, m_pClump));
    EXPECT_EQ(nullptr, RpWorldAddClump(m_pWorld, m_pClump));
    EXPECT_EQ(nullptr, RpWorldRemoveLight(pOther, m_pLight));
    EXPECT_EQ(m_pWorld, RpClumpGetWorld(m_pClump));
    EXPECT_EQ(m_pWorld, RpLightGetWorld(m_pLight));
    EXPECT_EQ(1, RpWorldGetNumClumps(m_pWorld));
    EXPECT_EQ(3u, messages.Count());
    RpWorldDestroy(pOther);
}

TEST(RpWorld, RefusesABoxTurnedInsideOut)
{
    KitMessages messages;
    // Only x is inverted, with -1 as the upper and 1 as the lower bound; one such axis is enough
    // for the refusal.
    const RwBBox box{{-1, 0, 0}, {1, 0, 0}};
    EXPECT_EQ(nullptr, RpWorldCreate(&box));
    EXPECT_EQ(1u, messages.Count());
}

} // namespace
