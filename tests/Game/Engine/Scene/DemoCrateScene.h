#pragma once
// What the scene drawing tests share: the demo crate (the model the build writes into the drive
// folder) copied onto a test drive, and the plain pass that draws a scene's world as the game
// draws it.
#include "Game/Engine/Scene/SceneCamera.h"
#include "Game/Engine/Scene/SceneRoot.h"
#include "Kits/RenderWare/RwTexDictionary.h"
#include "Support/TempDrive.h"

// Copies the crate's model to "Data/Game/Models/Crate.dff" of the drive and makes a dictionary of
// its texture (the image the build writes for it) current, as a level makes its own; answers the
// dictionary, NULL when the image is unreadable.
RwTexDictionary* InstallDemoCrate(TestSupport::TempDrive& drive);

// Black bars outside the camera's window, a dark blue inside it, then the root's world drawn in
// the plain pass, lit as the kit lights it, with depth test and back-face culling.
void DrawPlainPass(TSceneCamera* pCamera, TSceneRoot* pRoot);
