#include "Game/Engine/Scene/SceneCamera.h"

#include "Game/Engine/Scene/SceneRoot.h"
#include "Game/Engine/Scene/SceneView.h"
#include "Game/Graphics/DebugDisplay.h"
#include "Game/Graphics/Graphics.h"
#include "TAV/Core/ErrorReporter.h"
#include "TAV/Design/FieldExchange.h"
#include "TAV/Design/PropertyBlock.h"

#include <cmath>

TAV_IMPLEMENT_CLASS(TSceneCamera, TSceneNode, FACTORY_PRIORITY_SCENE_NODE, 1);
TAV_IMPLEMENT_FIELDS(TSceneCamera, TSceneNode);

TAV_PROPERTIES(TSceneCamera) {
    TAV_PROPERTY(POINTER, "SceneView", GetSceneView);
    TAV_PROPERTY(REAL, "ViewPortSizeX", GetViewPortSizeX);
    TAV_PROPERTY(REAL, "ViewPortSizeY", GetViewPortSizeY);
    TAV_PROPERTY(REAL, "ViewPortOffsetX", GetViewPortOffsetX);
    TAV_PROPERTY(REAL, "ViewPortOffsetY", GetViewPortOffsetY);
    TAV_PROPERTY(ANGLE, "FOV", GetFOV, SetFOV);
    TAV_PROPERTY(REAL, "NearClippingPlane", GetNearClippingPlane);
    TAV_PROPERTY(REAL, "FarClippingPlane", GetFarClippingPlane);
    TAV_PROPERTY(BOOLEAN, "HasPerspective", GetHasPerspective);
}

namespace {

// The screen the cameras are made for: 4/3 as a float.
constexpr float SCREEN_ASPECT_4_3 = 1.3333334f;

} // namespace

template <class TArchive>
void TSceneCamera::ExchangeProperties(TArchive* pArchive)
{
    ExchangeNamedValue(pArchive, "SceneView", m_pSceneView);
    ExchangeNamedValue(pArchive, "ViewPortSizeX", m_fViewPortSizeX);
    ExchangeNamedValue(pArchive, "ViewPortSizeY", m_fViewPortSizeY);
    ExchangeNamedValue(pArchive, "ViewPortOffsetX", m_fViewPortOffsetX);
    ExchangeNamedValue(pArchive, "ViewPortOffsetY", m_fViewPortOffsetY);
    ExchangeNamedValue(pArchive, "FOV", AsAngle(m_fFOV));
    ExchangeNamedValue(pArchive, "NearClippingPlane", m_fNearClippingPlane);
    ExchangeNamedValue(pArchive, "FarClippingPlane", m_fFarClippingPlane);
    ExchangeNamedValue(pArchive, "HasPerspective", m_bHasPerspective);
}

TSceneCamera::TSceneCamera() : m_pCamera(RwCameraCreate()) { TAV_ASSERT(m_pCamera != NULL); }

TSceneCamera::~TSceneCamera()
{
    if (m_pCamera == nullptr)
        return;
    if (RpWorld* pWorld = GetLiveWorld(); pWorld != nullptr && RwCameraGetWorld(m_pCamera) == pWorld)
        RpWorldRemoveCamera(pWorld, m_pCamera);
    RwCameraSetFrame(m_pCamera, nullptr);
    // A camera given no scene view never had a raster: its check said so at load.
    RwRaster* raster = RwCameraGetRaster(m_pCamera);
    if (raster != nullptr) {
        RwRasterDestroy(raster);
        RwCameraSetRaster(m_pCamera, nullptr);
    } else if (m_bHadView) {
        TAV_ASSERT(raster != NULL);
    }
    if (RwRaster* pZRaster = RwCameraGetZRaster(m_pCamera)) {
        RwRasterDestroy(pZRaster);
        RwCameraSetZRaster(m_pCamera, nullptr);
    }
    RwCameraDestroy(m_pCamera);
}

void TSceneCamera::Initialize(bool bPropertiesRead)
{
    TSceneElement::Initialize(bPropertiesRead);
    // Initialised again, the camera keeps its binding.
    if (m_bBound || m_pCamera == nullptr)
        return;
    m_bBound = true;
    RwCameraSetFrame(m_pCamera, m_pFrame);
    if (GraphicsGetDisplayMode()->m_fScreenAspect != SCREEN_ASPECT_4_3)
        TAV_ASSERT(false);
    TSceneView* pView = m_pSceneView.GetLivePtr();
    m_bHadView = pView != nullptr;
    if (pView != nullptr)
        pView->SetupCamera(m_pCamera, m_fViewPortOffsetX, m_fViewPortOffsetY, m_fViewPortSizeX, m_fViewPortSizeY);
    for (int i = 0; i < 2; ++i) {
        RwCameraSetFarClipPlane(m_pCamera, m_fFarClippingPlane);
        RwCameraSetNearClipPlane(m_pCamera, m_fNearClippingPlane);
    }
    RwCameraSetProjection(m_pCamera, m_bHasPerspective ? rwPERSPECTIVE : rwPARALLEL);
    UpdateViewWindow();
    if (TSceneRoot* pRoot = FollowRoot())
        RpWorldAddCamera(pRoot->GetWorld(), m_pCamera);
    DebugMenuAddInstance(this, GetName());
}

void TSceneCamera::CollectElements(std::vector<TSceneElement*>& elements, ESceneElementType eType)
{
    if (eType == ESceneElementType_Camera)
        elements.push_back(this);
    TSceneNode::CollectElements(elements, eType);
}

void TSceneCamera::Check(IErrorReporter* pReporter)
{
    TSceneNode::Check(pReporter);
    TPropertyCheck check(pReporter, this);
    check.IsSet("SceneView", GetSceneView());
}

bool TSceneCamera::BeginUpdate()
{
    // A camera without its scene view has nothing to draw into: the package's check named it,
    // and the camera stands idle.
    m_bUpdating = HasRaster() && RwCameraBeginUpdate(m_pCamera) != nullptr;
    return m_bUpdating;
}

void TSceneCamera::EndUpdate()
{
    if (m_bUpdating)
        RwCameraEndUpdate(m_pCamera);
    m_bUpdating = false;
}

bool TSceneCamera::HasRaster() const { return m_pCamera != nullptr && RwCameraGetRaster(m_pCamera) != nullptr; }

void TSceneCamera::SetFOV(float fAngle)
{
    if (fAngle == m_fFOV)
        return;
    m_fFOV = fAngle;
    if (m_bBound)
        UpdateViewWindow();
}

void TSceneCamera::UpdateViewWindow()
{
    // The scene view's screen aspect is the display's.
    const float fScreenAspect = GraphicsGetDisplayMode()->m_fScreenAspect;
    const float x = std::tan(m_fFOV / 2.0f);
    const float y = x / (fScreenAspect * m_fViewPortSizeX / m_fViewPortSizeY);
    m_ViewWindow = {x, y};
    RwCameraSetViewWindow(m_pCamera, &m_ViewWindow);
}
