// The demo's pickups as the build writes them: the application package holds the three
// categories that the fighter knows by name, each with its model and HUD icon, and the standard
// spawner over them; in the running demo level a drop of each kind hangs under the game plane,
// lives its five seconds and is gone.
#include "Game/Graphics/OpenGraphics.h"
#include "Game/Main/Actors/GameLevel.h"
#include "Game/Main/Actors/GamePlaneActor.h"
#include "Game/Main/Actors/PickupActor.h"
#include "Game/Main/Actors/PickupSpawner.h"
#include "Game/Main/Application/GameMain.h"
#include "Game/Main/DemoData.h"
#include "Support/DataDrive.h"
#include "Support/ReferenceEntries.h"
#include "TAV/Core/Cast.h"
#include "TAV/Core/Garbage.h"
#include "TAV/Core/InstanceNames.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class PickupDemoTest : public OpenGraphicsWithFactories {
protected:
    void SetUp() override
    {
        OpenGraphicsWithFactories::SetUp();
        TestSupport::CopyDemoData(m_Drive);
        TestSupport::LoadDemoPackages();
        m_pLevel = Cast<TGameLevel>(FindInstanceByName("GameLevel.Game"));
        ASSERT_NE(nullptr, m_pLevel);
        m_pLevel->Start();
    }

    void TearDown() override
    {
        // The level takes its live bullets with it, as when a game ends, before the sound
        // objects go.
        if (TInstance* pLevel = FindInstanceByName("GameLevel.Game"))
            MarkAsGarbage(pLevel);
        TerminateGarbage();
        // Then the game's and the level's packages, whose world enemies own sound sources that
        // play through the application's sound templates, as at the program's end.
        DestroyInstances(ALL_CONTEXTS & ~APPLICATION_CONTEXT_MASK);
        OpenGraphicsWithFactories::TearDown();
    }

    void Frame(float fFrameTime)
    {
        m_pLevel->BeginFrame(fFrameTime);
        m_pLevel->Update(fFrameTime);
        m_pLevel->EndFrame(fFrameTime);
        TerminateGarbage();
    }

    std::vector<TPickupActor*> Pickups() const
    {
        std::vector<TPickupActor*> aPickups;
        for (TActivity* pActivity : m_pLevel->GetDescendantList())
            if (auto* pPickup = Cast<TPickupActor>(pActivity))
                aPickups.push_back(pPickup);
        return aPickups;
    }

    TestSupport::DataDrive m_Drive;
    TGameLevel* m_pLevel = nullptr;
};

TEST_F(PickupDemoTest, TheStandardSpawnerDropsOrganicMechanicAndLifePickupsThatLiveOutTheirLives)
{
    const char* const aNames[] = {"CAT_OrganicMutatorPickup", "CAT_MechanicMutatorPickup", "CAT_LifePickup"};
    std::vector<TPickupCategory*> aCategories;
    for (const char* pName : aNames) {
        SCOPED_TRACE(pName);
        auto* pCategory = Cast<TPickupCategory>(TInstance::FindInstance(StaticNameId(pName)));
        ASSERT_NE(nullptr, pCategory);
        EXPECT_NE(nullptr, pCategory->GetHUDTexture());
        ASSERT_NE(nullptr, pCategory->GetClumpAsset());
        EXPECT_NE(nullptr, pCategory->GetClumpAsset()->GetRpClump());
        EXPECT_NE(nullptr, pCategory->GetPickupSound());
        aCategories.push_back(pCategory);
    }
    auto* pSpawner = Cast<TPickupSpawner>(FindInstanceByName("Standard.PickupSpawner"));
    ASSERT_NE(nullptr, pSpawner);
    EXPECT_EQ(aCategories, TestSupport::Entries(pSpawner->GetPickupCategoryList()));
    EXPECT_EQ(PICKUP_SPAWNER_SERIAL, pSpawner->GetSpawnerType());

    EXPECT_EQ(0.5f, pSpawner->GetSpawnChance());
    // Every drop from here on, to see one of each kind.
    pSpawner->SetSpawnChance(1.0f);

    Frame(1.0f / 30.0f);
    const RwMatrix* pPlane = m_pLevel->GetGamePlaneActor()->GetWorldTransform();
    // Half a unit ahead of the plane and off its centre, where an enemy may die.
    const RwV3d vEnemy = {pPlane->pos.x + 0.5f * pPlane->at.x + 0.1f * pPlane->right.x,
                          pPlane->pos.y + 0.5f * pPlane->at.y + 0.1f * pPlane->right.y,
                          pPlane->pos.z + 0.5f * pPlane->at.z + 0.1f * pPlane->right.z};
    for (int i = 0; i < 3; ++i)
        pSpawner->TrySpawn(vEnemy, 1.0f);
    std::vector<TPickupCategory*> aDropped;
    for (TPickupActor* pPickup : Pickups()) {
        aDropped.push_back(pPickup->GetPickupCategory());
        EXPECT_EQ(m_pLevel->GetGamePlaneActor()->GetSceneElement(), pPickup->GetSceneElement()->GetParent());
    }
    EXPECT_EQ(aCategories, aDropped);

    // Their five seconds and a little more.
    for (int i = 0; i < 30 * 5 + 5; ++i)
        Frame(1.0f / 30.0f);
    EXPECT_TRUE(Pickups().empty());
}

} // namespace
