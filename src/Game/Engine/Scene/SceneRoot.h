#pragma once
// TSceneRoot: the top node of a scene. It owns the kit world into which the scene's cameras,
// bodies and lights put their kit objects, the texture dictionary of the level loaded into it,
// and the list of the lights that light the level's own geometry (the world lights), in the order
// in which they registered. The application's scene root holds the game; the head-up display
// keeps one of its own. A root is never anyone's child.
//
// A root that dies destroys its world first; the elements below it are freed afterwards and
// then find no world to leave.
#include "Game/Engine/Scene/SceneNode.h"
#include "Kits/RenderWare/RpWorld.h"
#include "Kits/RenderWare/RwTexDictionary.h"

#include <vector>

class TSceneLight;

class TSceneRoot : public TSceneNode {
    TAV_DECLARE_CLASS(TSceneRoot);

public:
    // Asserts "m_pWorld != NULL" when the kit gives no world.
    TSceneRoot();
    ~TSceneRoot() override;

    ESceneElementType GetType() const override { return ESceneElementType_Root; }
    // A root under a node asserts "false".
    void OnAttached(TSceneNode* pParent) override;

    // NULL only while the root is being destroyed.
    RpWorld* GetWorld() const { return m_pWorld; }

    // A light that influences the world joins the world lights (again, when it is there already);
    // one that influences actors joins the kit world. Removing undoes both, whatever the light's
    // flags say by then: every entry of the light leaves the world lights, and its kit light leaves
    // the kit world when it is there. The lights call these themselves.
    void AddLight(TSceneLight* pLight);
    void RemoveLight(TSceneLight* pLight);
    const std::vector<TSceneLight*>& GetWorldLights() const { return m_WorldLights; }

    // The root takes the dictionary over and destroys the one it held; the dictionary it holds
    // already is kept as it is.
    void SetTexDictionary(RwTexDictionary* pDictionary);
    RwTexDictionary* GetTexDictionary() const { return m_pTexDictionary; }

private:
    RpWorld* m_pWorld;
    RwTexDictionary* m_pTexDictionary = nullptr;
    std::vector<TSceneLight*> m_WorldLights;
};
