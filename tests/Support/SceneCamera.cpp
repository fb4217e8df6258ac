/*
 * Makes a camera through its class's factory and gives it root, parent and view before Initialize
 * runs.
 */
#include "Support/SceneCamera.h"

namespace TestSupport {

TSceneCamera* MakeSceneCamera(TSceneRoot* pRoot, TSceneNode* pParent, TSceneView* pView)
{
    auto* pCamera = static_cast<TSceneCamera*>(TSceneCamera::GetFactory()->CreateInstance(0));
    pCamera->SetRoot(pRoot);
    pCamera->SetParent(pParent);
    pCamera->SetSceneView(pView);
    pCamera->Initialize(false);
    return pCamera;
}

} // namespace TestSupport
