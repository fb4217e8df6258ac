/*
 * Wraps a RenderWare camera as a scene node: the constructor creates it, and the first Initialize
 * binds it to the node's frame, the scene view, the clip planes and the root's world. Drawing then
 * runs between BeginUpdate and EndUpdate, which share m_bUpdating. The field of view and the view
 * port's shape give the view window, and GetDisplayPoint and GetRayPoint use that window to
 * convert between world points and display positions in opposite directions.
 */
#include "Game/Engine/Scene/SceneCamera.h"

#include "Game/Engine/Scene/SceneRoot.h"
#include "Game/Engine/Scene/SceneView.h"
#include "Game/Graphics/DebugDisplay.h"
#include "Game/Graphics/Graphics.h"
#include "TAV/Core/Matrix.h"
#include "TAV/Design/FieldExchange.h"
#include "TAV/Design/PropertyBlock.h"

#include <cmath>

TAV_IMPLEMENT_CLASS(TSceneCamera, TSceneNode, FACTORY_PRIORITY_SCENE_NODE, 1);
TAV_IMPLEMENT_FIELDS(TSceneCamera, TSceneNode);

TAV_PROPERTIES(TSceneCamera) {
    TAV_REQUIRED_PROPERTY(POINTER, "SceneView", GetSceneView);
    // The view port is a share of the screen, and the camera's window must fit in it.
    TAV_RANGED_PROPERTY(REAL, "ViewPortSizeX", AboveUpTo(0, 1), GetViewPortSizeX);
    // Both sizes exclude 0 because UpdateViewWindow and GetRayPoint divide by them.
    TAV_RANGED_PROPERTY(REAL, "ViewPortSizeY", AboveUpTo(0, 1), GetViewPortSizeY);
    TAV_RANGED_PROPERTY(REAL, "ViewPortOffsetX", FromTo(0, 1), GetViewPortOffsetX);
    TAV_RANGED_PROPERTY(REAL, "ViewPortOffsetY", FromTo(0, 1), GetViewPortOffsetY);
    // Inside this range half the angle stays below 90 degrees, where the tangent in
    // UpdateViewWindow is positive and finite.
    TAV_RANGED_PROPERTY(ANGLE, "FOV", AboveBelow(0, DegreesAsRadians(180)), GetFOV, SetFOV);
    TAV_RANGED_PROPERTY(REAL, "NearClippingPlane", Above(0), GetNearClippingPlane);
    TAV_RANGED_PROPERTY(REAL, "FarClippingPlane", Above(0), GetFarClippingPlane);
    TAV_PROPERTY(BOOLEAN, "HasPerspective", GetHasPerspective);
    // A camera sees its root's world: without one it sees nothing.
    TAV_REQUIRED_PROPERTY(POINTER, "Root", GetRoot);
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
    // The world may be gone before the camera, or the camera may never have been added to it, so
    // it is removed only from a live world that it is really in.
    if (RpWorld* pWorld = GetLiveWorld(); pWorld != nullptr && RwCameraGetWorld(m_pCamera) == pWorld)
        RpWorldRemoveCamera(pWorld, m_pCamera);
    // The frame is the scene node's, so the camera lets go of it before being destroyed. The two
    // rasters, in contrast, are destroyed here along with the camera.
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
    // Set before UpdateViewWindow runs below; from here on SetFOV also updates the camera at once.
    m_bBound = true;
    RwCameraSetFrame(m_pCamera, m_pFrame);
    if (GraphicsGetDisplayMode()->m_fScreenAspect != SCREEN_ASPECT_4_3)
        TAV_ASSERT(false);
    TSceneView* pView = m_pSceneView.GetLivePtr();
    m_bHadView = pView != nullptr;
    if (pView != nullptr)
        pView->SetupCamera(m_pCamera, m_fViewPortOffsetX, m_fViewPortOffsetY, m_fViewPortSizeX, m_fViewPortSizeY);
    // The second pass sets the far plane with the near plane already at its new value, so the
    // result does not hang on the planes the camera had before.
    for (int i = 0; i < 2; ++i) {
        RwCameraSetFarClipPlane(m_pCamera, m_fFarClippingPlane);
        RwCameraSetNearClipPlane(m_pCamera, m_fNearClippingPlane);
    }
    RwCameraSetProjection(m_pCamera, m_bHasPerspective ? rwPERSPECTIVE : rwPARALLEL);
    UpdateViewWindow();
    if (TSceneRoot* pRoot = GetRoot())
        RpWorldAddCamera(pRoot->GetWorld(), m_pCamera);
    DebugMenuAddInstance(this, GetName());
}

bool TSceneCamera::IsOfKind(ESceneElementType eType) const
{
    return eType == ESceneElementType_Camera || TSceneNode::IsOfKind(eType);
}

bool TSceneCamera::BeginUpdate()
{
    // A camera without its scene view has nothing to draw into: the package's check named it,
    // and the camera stands idle.
    m_bUpdating = HasRaster() && RwCameraBeginUpdate(m_pCamera) != nullptr;
    return m_bUpdating;
}

// Does nothing after a BeginUpdate that answered false, so a caller may pair the two without
// testing the answer.
void TSceneCamera::EndUpdate()
{
    if (m_bUpdating)
        RwCameraEndUpdate(m_pCamera);
    m_bUpdating = false;
}

bool TSceneCamera::HasRaster() const { return m_pCamera != nullptr && RwCameraGetRaster(m_pCamera) != nullptr; }

void TSceneCamera::SetFOV(float fAngle)
{
    // An unchanged angle costs no window update. Before the camera is bound the angle is only
    // stored, and Initialize applies it.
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
    // The window is half the picture's extent at distance 1, and the field of view is the full
    // horizontal angle. At 90 degrees on a 4/3 screen with a full view port, x is 1 and y is 0.75;
    // halving the view port's height halves y to 0.375, which keeps the picture undistorted.
    const float x = std::tan(m_fFOV / 2.0f);
    const float y = x / (fScreenAspect * m_fViewPortSizeX / m_fViewPortSizeY);
    m_ViewWindow = {x, y};
    RwCameraSetViewWindow(m_pCamera, &m_ViewWindow);
}

// Answers false, leaving vDisplay as it was, for a point level with or behind the camera or for an
// empty window. A point in front but outside the picture still answers true, with a position
// outside the view port.
bool TSceneCamera::GetDisplayPoint(const RwV3d& vWorld, TVector2& vDisplay)
{
    const RwV2d& window = *RwCameraGetViewWindow(m_pCamera);
    const RwV2d& offset = *RwCameraGetViewOffset(m_pCamera);
    TMatrix mView;
    mView.Invert(*GetWorldTransform());
    const TVector3 vInCamera = mView.TransformPoint(vWorld);
    if (vInCamera.z <= 0.0f || window.x == 0.0f || window.y == 0.0f)
        return false;
    // The camera's right vector points to the picture's left.
    const float fAcross = (offset.x - vInCamera.x / vInCamera.z) / window.x;
    // Both values run from -1 to 1 across the picture, and display y grows downwards. With a 1 by
    // 0.75 window, no offset and a full view port, the camera-space point (0.5, 0, 1) gives
    // fAcross -0.5 and fUp 0, so the display position (0.25, 0.5).
    const float fUp = (vInCamera.y / vInCamera.z - offset.y) / window.y;
    vDisplay = {m_fViewPortOffsetX + (0.5f + 0.5f * fAcross) * m_fViewPortSizeX,
                m_fViewPortOffsetY + (0.5f - 0.5f * fUp) * m_fViewPortSizeY};
    return true;
}

// Undoes the mapping of GetDisplayPoint, then goes fDistance along the ray itself, not in depth.
// With the same window, (0.25, 0.5) gives the ray (0.5, 0, 1); at distance 10 that is about (4.47,
// 0, 8.94) in camera space, before the world transform.
TVector3 TSceneCamera::GetRayPoint(const TVector2& vDisplay, float fDistance)
{
    const RwV2d& window = *RwCameraGetViewWindow(m_pCamera);
    const RwV2d& offset = *RwCameraGetViewOffset(m_pCamera);
    const float fAcross = 2.0f * (vDisplay.x - m_fViewPortOffsetX) / m_fViewPortSizeX - 1.0f;
    const float fUp = 1.0f - 2.0f * (vDisplay.y - m_fViewPortOffsetY) / m_fViewPortSizeY;
    TVector3 vRay{offset.x - fAcross * window.x, offset.y + fUp * window.y, 1.0f};
    vRay.Normalize();
    vRay *= fDistance;
    return TMatrix().Assign(*GetWorldTransform()).TransformPoint(vRay);
}
