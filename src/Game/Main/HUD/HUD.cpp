#include "Game/Main/HUD/HUD.h"

#include "Kits/RenderWare/RpWorld.h"
#include "Kits/RenderWare/RwXboxDDSTexture.h"
#include "TAV/Core/Assert.h"
#include "TAV/Core/PathResolver.h"
#include "TAV/Design/FieldExchange.h"
#include "TAV/Design/PropertyBlock.h"

#include <algorithm>

TAV_IMPLEMENT_CLASS(THUD, TInstance, FACTORY_PRIORITY_DATA, 1);
TAV_IMPLEMENT_FIELDS(THUD, TInstance);

// The package sets the links and the texture; the rates can be tuned in the debug browser.
TAV_PROPERTIES(THUD) {
    TAV_LIST_PROPERTY(POINTER, "HUDSides", GetHUDSides);
    TAV_REQUIRED_PROPERTY(POINTER, "SceneRoot", GetSceneRoot);
    TAV_REQUIRED_PROPERTY(POINTER, "Camera", GetCamera);
    TAV_REQUIRED_PROPERTY(STRING, "LifeTextureFilename", GetLifeTextureFilename);
    TAV_PROPERTY(REAL, "SliderChangeSpeed", GetSliderChangeSpeed, SetSliderChangeSpeed);
    TAV_PROPERTY(REAL, "SideFadeInSpeed", GetSideFadeInSpeed, SetSideFadeInSpeed);
    TAV_PROPERTY(REAL, "SideFadeOutSpeed", GetSideFadeOutSpeed, SetSideFadeOutSpeed);
}

template <class TArchive>
void THUD::ExchangeProperties(TArchive* pArchive)
{
    ExchangeNamedValue(pArchive, "HUDSides", "Item", m_HUDSides);
    ExchangeNamedValue(pArchive, "SceneRoot", m_pSceneRoot);
    ExchangeNamedValue(pArchive, "Camera", m_pCamera);
    ExchangeNamedValue(pArchive, "LifeTextureFilename", AsFilePath(m_sLifeTextureFilename, EDataFileKind::TEXTURE));
    ExchangeNamedValue(pArchive, "SliderChangeSpeed", m_fSliderChangeSpeed);
    ExchangeNamedValue(pArchive, "SideFadeInSpeed", m_fSideFadeInSpeed);
    ExchangeNamedValue(pArchive, "SideFadeOutSpeed", m_fSideFadeOutSpeed);
}

THUD::~THUD()
{
    if (m_pLifeTexture != nullptr)
        RwTextureDestroy(m_pLifeTexture);
}

void THUD::Initialize(bool bPropertiesRead)
{
    TInstance::Initialize(bPropertiesRead);
    // Initialised again, the display keeps the texture it has; without a name (a file of another
    // kind reads as none), named at its package's line, it stays without.
    if (m_pLifeTexture != nullptr || m_sLifeTextureFilename.IsEmpty())
        return;
    m_pLifeTexture = RwXboxDDSTextureRead(GetDataPath(m_sLifeTextureFilename), nullptr);
    // A file that a package named and that does not load was named at its package line.
    if (!bPropertiesRead)
        TAV_ASSERT_MSG(m_pLifeTexture != NULL, "Life texture not found");
}

void THUD::Update(float fFrameTime)
{
    for (size_t i = 0; i < std::min<size_t>(m_HUDSides.size(), 2); ++i)
        if (THUDSide* pSide = m_HUDSides[i])
            pSide->Update(fFrameTime);
}

void THUD::Render()
{
    // Without a camera that can draw (the package's check named what it lacks) the display
    // stands idle.
    TSceneCamera* pCamera = m_pCamera.GetLivePtr();
    if (pCamera == nullptr || !pCamera->BeginUpdate())
        return;
    if (TSceneRoot* pRoot = m_pSceneRoot.GetLivePtr())
        if (RpWorld* pWorld = pRoot->GetWorld())
            RpWorldRender(pWorld);
    pCamera->EndUpdate();
}
