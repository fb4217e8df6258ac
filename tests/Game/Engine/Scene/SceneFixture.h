#pragma once
// The smallest scene for the scene-graph tests: a running object model, the console's display
// mode (720 x 480, 4:3, with depth), and helpers that build roots, views, cameras, lights, bodies
// and clump assets as code builds them. The sample clump stands in for a model; its root frame
// sits at (0, 1, 0).
#include "Game/Engine/Scene/SceneBody.h"
#include "Game/Engine/Scene/SceneCamera.h"
#include "Game/Engine/Scene/SceneLight.h"
#include "Game/Engine/Scene/SceneRoot.h"
#include "Game/Engine/Scene/SceneView.h"
#include "Game/Graphics/ClumpAsset.h"
#include "Game/Graphics/Graphics.h"
#include "TAV/Core/ObjectModelFixture.h"

#include <string>
#include <vector>

class SceneTest : public ObjectModelTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Each is created through its factory and initialised as code does it.
    TSceneRoot* MakeRoot();
    TSceneView* MakeView();
    TSceneNode* MakeNode(TSceneRoot* pRoot, TSceneNode* pParent);
    TSceneCamera* MakeCamera(TSceneRoot* pRoot, TSceneNode* pParent, TSceneView* pView);
    TSceneLight* MakeLight(TSceneRoot* pRoot, TSceneNode* pParent);
    TClumpAsset* MakeAsset();
    // The jointed sample cannon (SampleCannon.h), read from a model file as the game reads it,
    // drawn by the kit's own pipeline; the hierarchy and skin plug-ins must be attached.
    TClumpAsset* MakeCannonAsset();
    TSceneBody* MakeBody(TSceneRoot* pRoot, TSceneNode* pParent, TClumpAsset* pAsset);

    // The sample clump as a model file's bytes.
    static const std::string& SampleModel();

    TDisplayMode m_SavedMode{};
};

// The elements of a list, for comparisons.
std::vector<TSceneElement*> Collected(TSceneElement* pTop, ESceneElementType eType);
