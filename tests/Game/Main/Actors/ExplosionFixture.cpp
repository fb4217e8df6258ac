/*
 * Sets up a small world for explosions and steps it by hand. A test first copies the textures, so
 * that the emitters find their pictures, then builds the stage, and from there on calls LevelFrame
 * once per frame. The stage's level is the one that both the explosions and the frames run in.
 */
#include "ExplosionFixture.h"

#include "Game/Engine/Scene/SceneNode.h"
#include "Game/Engine/Scene/SceneRoot.h"
#include "Game/Main/Actors/GameLevel.h"
#include "Game/Main/Actors/GamePlaneActor.h"
#include "Game/Main/Application/Application.h"
#include "Game/Main/SceneElements/FlowMarker.h"
#include "StraightFlowSection.h"
#include "TAV/Core/Garbage.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace ExplosionFixture {

namespace {

// The static_cast is unchecked: it relies on T having a factory of its own that makes a T.
template <class T>
T* Create()
{
    return static_cast<T*>(T::GetFactory()->CreateInstance(0));
}

} // namespace

TStage MakeStage()
{
    TStage stage{};
    stage.pRoot = Create<TSceneRoot>();
    stage.pRoot->Initialize(false);
    stage.pLevel = Create<TGameLevel>();
    stage.pLevel->SetSceneRoot(stage.pRoot);
    // The level's own part only: the game level's would load a level package.
    stage.pLevel->TLevel::Initialize(false);
    TApplication::GetSingleton()->SetCurLevel(stage.pLevel);

    stage.pMarker = Create<TFlowMarker>();
    stage.pMarker->SetActiveSection(Create<TStraightFlowSection>());
    stage.pMarker->SetFlowState(FLOW_STATE_FREE);
    auto* pNode = Create<TSceneNode>();
    pNode->SetRoot(stage.pRoot);
    pNode->SetParent(stage.pRoot);
    pNode->Initialize(false);
    stage.pPlane = Create<TGamePlaneActor>();
    stage.pPlane->SetSceneElement(pNode);
    stage.pPlane->SetGameLevel(stage.pLevel);
    stage.pPlane->SetFlowMarker(stage.pMarker);
    // Among the level's activities without the plane's own set-up, which wants fighters.
    stage.pLevel->AddSubActivity(stage.pPlane);
    // The level now holds the plane in two roles: as an activity and as its game plane.
    stage.pLevel->SetGamePlaneActor(stage.pPlane);
    return stage;
}

void CopyExplosionTextures(const TestSupport::TempDrive& drive)
{
    const std::filesystem::path built = std::filesystem::path(DEMO_DRIVE_FOLDER) / "Data";
    for (const char* pName : {"RippleExplosion_001", "EnemieExplosionShockWave_01", "EnemieMechDebris_001",
                              "CentralSpark_02", "Streaks_02", "Flameburst_02", "Clouds_02", "prt_expl_sparkles"}) {
        const std::string sFile = std::string(pName) + ".dds";
        std::ifstream file(built / sFile, std::ios::binary);
        // A failure leaves only this function: the remaining textures stay uncopied while the
        // calling test runs on.
        ASSERT_TRUE(file.good()) << "the build writes " << sFile;
        std::ostringstream bytes;
        bytes << file.rdbuf();
        drive.WriteFile("Data/" + sFile, bytes.str());
    }
}

void LevelFrame(TGameLevel* pLevel, float fFrameTime)
{
    pLevel->BeginFrame(fFrameTime);
    // The qualified name picks TLevel's update, so nothing that TGameLevel adds in an Update of
    // its own runs here.
    pLevel->TLevel::Update(fFrameTime);
    pLevel->EndFrame(fFrameTime);
    // Whatever was marked during the frame is destroyed here, so watch an explosion through a
    // TRawPtr if it may end in this call.
    TerminateGarbage();
}

} // namespace ExplosionFixture
