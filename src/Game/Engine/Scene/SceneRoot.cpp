#include "Game/Engine/Scene/SceneRoot.h"

#include "Game/Engine/Scene/SceneLight.h"

#include <algorithm>

TAV_IMPLEMENT_CLASS(TSceneRoot, TSceneNode, FACTORY_PRIORITY_LEVEL, 1);

namespace {

constexpr float WORLD_EXTENT = 1.0e9f;

} // namespace

TSceneRoot::TSceneRoot()
{
    const RwBBox box{{WORLD_EXTENT, WORLD_EXTENT, WORLD_EXTENT}, {-WORLD_EXTENT, -WORLD_EXTENT, -WORLD_EXTENT}};
    m_pWorld = RpWorldCreate(&box);
    TAV_ASSERT(m_pWorld != NULL);
}

TSceneRoot::~TSceneRoot()
{
    if (m_pWorld != nullptr) {
        RpWorldDestroy(m_pWorld);
        m_pWorld = nullptr;
    }
    if (m_pTexDictionary != nullptr) {
        RwTexDictionaryDestroy(m_pTexDictionary);
        m_pTexDictionary = nullptr;
    }
    m_WorldLights.clear();
    // Freed while this is still a root, so that elements dying at once find it without a world.
    FreeChildren();
}

void TSceneRoot::OnAttached(TSceneNode*) { TAV_ASSERT(false); }

void TSceneRoot::AddLight(TSceneLight* pLight)
{
    if (!TAV_ASSERT(pLight != NULL))
        return;
    if (pLight->GetInfluencesWorld())
        m_WorldLights.push_back(pLight);
    if (pLight->GetInfluencesActors() && m_pWorld != nullptr)
        RpWorldAddLight(m_pWorld, pLight->GetRwLight());
}

void TSceneRoot::RemoveLight(TSceneLight* pLight)
{
    if (!TAV_ASSERT(pLight != NULL))
        return;
    // Without its world the root is being destroyed: the list is empty already.
    if (m_pWorld == nullptr)
        return;
    // The flags may say other than they did as the light joined (a saved light read back over it):
    // it leaves wherever it is.
    std::erase(m_WorldLights, pLight);
    RpLight* pRwLight = pLight->GetRwLight();
    if (pRwLight != nullptr && RpLightGetWorld(pRwLight) == m_pWorld)
        RpWorldRemoveLight(m_pWorld, pRwLight);
}

void TSceneRoot::SetTexDictionary(RwTexDictionary* pDictionary)
{
    if (pDictionary == m_pTexDictionary)
        return;
    if (m_pTexDictionary != nullptr)
        RwTexDictionaryDestroy(m_pTexDictionary);
    m_pTexDictionary = pDictionary;
}
