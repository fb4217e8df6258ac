#pragma once
// The smallest running game for the explosion tests: a current game level on a scene root, its
// game plane on a node below the root and among the level's activities, and the plane's flow
// marker flying straight on in a free section. The explosion textures come from the drive folder
// that the build wrote, so that every test reads the same pictures.
#include "Support/TempDrive.h"

class TFlowMarker;
class TGameLevel;
class TGamePlaneActor;
class TSceneRoot;

namespace ExplosionFixture {

struct TStage {
    TSceneRoot* pRoot;
    TGameLevel* pLevel;
    TGamePlaneActor* pPlane;
    TFlowMarker* pMarker;
};

// Made through the factories and made current; the application must be initialised already.
TStage MakeStage();
// The eight explosion textures of the built drive, copied into the test's drive.
void CopyExplosionTextures(const TestSupport::TempDrive& drive);
// One frame of the level's activities as the main loop runs them, the garbage emptied after it.
void LevelFrame(TGameLevel* pLevel, float fFrameTime);

} // namespace ExplosionFixture
