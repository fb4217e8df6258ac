#pragma once
// The smallest running game for pickups: an application, a game level on a scene root with a
// game plane on a node of its own, the cloud's particle texture and a HUD icon on the data drive,
// a model and a silent pickup sound. Categories and pickups are made as the game makes them.
#include "Game/Engine/Scene/SceneFixture.h"
#include "Game/Main/Actors/GameLevel.h"
#include "Game/Main/Actors/GamePlaneActor.h"
#include "Game/Main/Actors/PickupActor.h"
#include "Game/Main/Actors/PickupCategory.h"
#include "Game/Main/Application/Application.h"
#include "Support/DataDrive.h"

#include <string>

class PickupTest : public SceneTest {
protected:
    void SetUp() override;

    // A category with the fixture's model, sound and icon, named when a name is given; the
    // configuration runs before it is initialised.
    template <class FConfigure>
    TPickupCategory* MakeCategory(const char* pName, FConfigure fnConfigure)
    {
        TPickupCategory* pCategory = MakeUninitializedCategory(pName);
        fnConfigure(*pCategory);
        pCategory->Initialize(false);
        return pCategory;
    }
    TPickupCategory* MakeCategory(const char* pName = nullptr)
    {
        return MakeCategory(pName, [](TPickupCategory&) {});
    }
    TPickupCategory* MakeUninitializedCategory(const char* pName);

    // A pickup of the category whose body stands at the position in the game plane's frame.
    TPickupActor* Spawn(TPickupCategory* pCategory, const RwV3d& vPosition = {0.0f, 0.0f, 0.0f});

    // Writes the package text at "Data/<name>" on the drive and loads it.
    void LoadPackage(const char* pName, const std::string& sText);

    // One frame of the pickup as the level runs it.
    static void Frame(TPickupActor* pPickup, float fFrameTime);
    // The length of the right axis of the pickup's local transform: its drawn scale.
    static float DrawnScale(TPickupActor* pPickup);

    TestSupport::DataDrive m_Drive;
    TApplication* m_pApplication = nullptr;
    TSceneRoot* m_pRoot = nullptr;
    TGameLevel* m_pLevel = nullptr;
    TSceneNode* m_pPlaneNode = nullptr;
    TGamePlaneActor* m_pPlane = nullptr;
    TClumpAsset* m_pAsset = nullptr;
    TSoundSourceTemplate* m_pSound = nullptr;
};
