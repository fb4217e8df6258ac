#pragma once
// The weapons' tests' world: the application's current game level with a collision soup, the game
// plane's node at the world's origin (its flow marker's frame the identity), the game camera 0.75
// behind the plane looking along its at axis with a 60 degree field of view, as the game package
// places it, and one enabled fighter at the plane's origin. Enemies are made on the plane's node
// with sphere objects; a level frame runs the given actors' frame, then the soup.
#include "FighterFixture.h"
#include "Game/Engine/Scene/SceneCamera.h"
#include "Game/Engine/Scene/SceneNode.h"
#include "Game/Engine/Scene/SceneRoot.h"
#include "Game/Main/Actors/EnemyActor.h"
#include "Game/Main/Actors/GameLevel.h"
#include "Game/Main/Actors/GamePlaneActor.h"
#include "Game/Main/Application/Application.h"
#include "Game/Main/SceneElements/FlowMarker.h"
#include "Game/SolidSupport/CollisionSoup.h"
#include "Game/Graphics/Graphics.h"

#include <vector>

class WeaponsTest : public FighterTest {
protected:
    static constexpr float CAMERA_DISTANCE = 0.75f;

    void SetUp() override;
    void TearDown() override;

    // An enemy on the plane's node at the position in the plane's frame, with a sphere object of
    // the radius, initialised (so registered with the soup).
    TEnemyActor* MakeEnemy(const RwV3d& vPosition, float fRadius = 0.02f);
    // A sound source on the fighters' silent template, named when a name is given: its template
    // has no sample, so that every Play is seen as the failed assertion "pSample != NULL".
    TSoundSource* MakeSilentSound(const char* pName = nullptr);

    // One frame of the level for these actors: their begin, update and end, then the soup's
    // pass, which delivers the frame's hits.
    void LevelFrame(const std::vector<TActivityContainer*>& aContainers, float fFrameTime);

    TApplication* m_pApplication = nullptr;
    TSceneRoot* m_pRoot = nullptr;
    TGameLevel* m_pGameLevel = nullptr;
    TCollisionSoup* m_pSoup = nullptr;
    TSceneNode* m_pPlaneNode = nullptr;
    TGamePlaneActor* m_pGamePlane = nullptr;
    TFlowMarker* m_pMarker = nullptr;
    TSceneCamera* m_pCamera = nullptr;
    TFighterActor* m_pFighter = nullptr;

private:
    TDisplayMode m_SavedMode{};
};
