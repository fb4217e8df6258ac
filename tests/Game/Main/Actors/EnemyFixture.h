#pragma once
// Enemies for the tests: a running game level (scene root, collision soup, a game plane at the
// world's origin looking along +z, carrying one fighter) as the application's current level, and
// a game-plane enemy category with the sample model, silent hit and explosion sounds and an
// enemy bullet category. Enemies are spawned through the category under the plane's node, as the
// wave spawner spawns them, and placed in the plane's frame.
#include "Game/Engine/Scene/SceneFixture.h"
#include "Game/Main/Actors/EnemyActor.h"
#include "Game/Main/Actors/EnemySpawnArgs.h"
#include "Game/Main/Actors/GamePlaneEnemyCategory.h"
#include "Support/DataDrive.h"

#include <memory>
#include <vector>

class TApplication;
class TBulletCategory;
class TFighterActor;
class TGameLevel;
class TGamePlaneActor;
class TSoundSourceTemplate;

class EnemyTest : public SceneTest {
protected:
    void SetUp() override;
    // The enemies leave first, with the sound sources they own, while their templates live.
    void TearDown() override;

    // A template that plays nothing (no kit runs in the tests) but lets sources initialise.
    TSoundSourceTemplate* MakeSilentTemplate();
    // A category of the class, with the fixture's model, sounds and bullets, initialised.
    template <class TCategoryClass = TGamePlaneEnemyCategory>
    TCategoryClass* MakeCategory()
    {
        auto* pCategory = Create<TCategoryClass>();
        SetUpCategory(pCategory);
        return pCategory;
    }
    // An enemy of the fixture's category at the position in the plane's frame.
    TEnemyActor* Spawn(const RwV3d& vPosition = {0.0f, 0.0f, 0.0f});
    // One frame of the enemy: begin, update, end.
    static void Frame(TEnemyActor* pEnemy, float fFrameTime);
    static void MoveTo(TActor* pActor, const RwV3d& vPosition);
    // The explosions the level holds so far.
    size_t CountExplosions() const;

    // Exploding enemies build the level's explosion, which reads its textures from the drive.
    TestSupport::DataDrive m_Drive;
    TApplication* m_pApplication = nullptr;
    TSceneRoot* m_pRoot = nullptr;
    TGameLevel* m_pLevel = nullptr;
    TGamePlaneActor* m_pPlane = nullptr;
    TFighterActor* m_pFighter = nullptr;
    TClumpAsset* m_pAsset = nullptr;
    TSoundSourceTemplate* m_pHitTemplate = nullptr;
    TSoundSourceTemplate* m_pExplosionTemplate = nullptr;
    TBulletCategory* m_pEnemyBullets = nullptr;
    TGamePlaneEnemyCategory* m_pCategory = nullptr;
    std::unique_ptr<TEnemySpawnArgs> m_pArgs;
    // Templates, samples and managers in the order they are to leave.
    std::vector<TInstance*> m_aSoundObjects;

private:
    void SetUpCategory(TEnemyCategory* pCategory);
};
