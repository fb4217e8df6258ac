#pragma once
// The game camera as the scene tests build it in code: a camera under the parent, looking through
// the view, initialised. It stands on the game's scene classes, so only the game's test binary
// compiles it (tests/Game/CMakeLists.txt).
#include "Game/Engine/Scene/SceneCamera.h"
#include "Game/Engine/Scene/SceneNode.h"
#include "Game/Engine/Scene/SceneRoot.h"
#include "Game/Engine/Scene/SceneView.h"

namespace TestSupport {

TSceneCamera* MakeSceneCamera(TSceneRoot* pRoot, TSceneNode* pParent, TSceneView* pView);

} // namespace TestSupport
