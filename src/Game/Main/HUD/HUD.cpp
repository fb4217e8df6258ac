#include "Game/Main/HUD/HUD.h"

#include "Kits/RenderWare/RpWorld.h"
#include "TAV/Design/FieldExchange.h"
#include "TAV/Design/PropertyBlock.h"

TAV_IMPLEMENT_CLASS(THUD, TInstance, FACTORY_PRIORITY_DATA, 1);
TAV_IMPLEMENT_FIELDS(THUD, TInstance);

TAV_PROPERTIES(THUD) {
    TAV_PROPERTY(POINTER, "SceneRoot", GetSceneRoot);
    TAV_PROPERTY(POINTER, "Camera", GetCamera);
    TAV_PROPERTY(STRING, "LifeTextureFilename", GetLifeTextureFilename);
    TAV_PROPERTY(REAL, "SliderChangeSpeed", GetSliderChangeSpeed, SetSliderChangeSpeed);
    TAV_PROPERTY(REAL, "SideFadeInSpeed", GetSideFadeInSpeed, SetSideFadeInSpeed);
    TAV_PROPERTY(REAL, "SideFadeOutSpeed", GetSideFadeOutSpeed, SetSideFadeOutSpeed);
}

template <class TArchive>
void THUD::ExchangeProperties(TArchive* pArchive)
{
    ExchangeNamedValue(pArchive, "SceneRoot", m_pSceneRoot);
    ExchangeNamedValue(pArchive, "Camera", m_pCamera);
    ExchangeNamedValue(pArchive, "LifeTextureFilename", m_sLifeTextureFilename);
    ExchangeNamedValue(pArchive, "SliderChangeSpeed", m_fSliderChangeSpeed);
    ExchangeNamedValue(pArchive, "SideFadeInSpeed", m_fSideFadeInSpeed);
    ExchangeNamedValue(pArchive, "SideFadeOutSpeed", m_fSideFadeOutSpeed);
}

void THUD::Update(float) {}

void THUD::Render()
{
    TSceneCamera* pCamera = m_pCamera.GetLivePtr();
    if (!TAV_ASSERT(m_pCamera != NULL) || pCamera == nullptr)
        return;
    pCamera->BeginUpdate();
    if (TSceneRoot* pRoot = m_pSceneRoot.Get())
        if (RpWorld* pWorld = pRoot->GetWorld())
            RpWorldRender(pWorld);
    pCamera->EndUpdate();
}
