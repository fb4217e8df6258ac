/*
 * Keeps the settings of cameras and turns them into what the device draws with. Setters only store
 * values; beginning an update takes the viewport from the raster, inverts the frame's matrix into
 * the view transform and builds the projection. One file-wide pointer names the camera being
 * updated, so an update must end before another can begin. The sphere test works from the same
 * frame and settings without needing an update, and creation, copying and destruction go through a
 * registry that plug-ins add to.
 */
#include "Kits/RenderWare/RwCamera.h"

#include "Kits/RenderWare/RpWorld.h"
#include "Kits/RenderWare/RwDebug.h"
#include "Kits/RenderWare/RwPluginObject.h"
#include "Kits/RenderWare/RwXboxDevice.h"
#include "Platform/Display/Display.h"

#include <climits>
#include <cmath>

namespace {

RwPluginRegistry g_CameraRegistry("cameras", sizeof(RwCamera));

// Set as the last step of a successful begin and cleared by the end; null means no camera is
// updating.
RwCamera* g_pCurrentCamera = nullptr;

// A zero extent would divide by zero; it draws as a unit extent.
float Extent(float f) { return f != 0.0f ? f : 1.0f; }

// A camera without a frame stands at the world's origin with unturned axes.
RwMatrix CameraLTM(const RwCamera& camera)
{
    RwMatrix ltm;
    if (camera.frame != nullptr)
        ltm = *RwFrameGetLTM(camera.frame);
    else
        RwMatrixSetIdentity(&ltm);
    return ltm;
}

// Points are row vectors, so the position goes in the fourth row and the last column is 0, 0, 0,
// 1.
Platform::DeviceMatrix ToDevice(const RwMatrix& m)
{
    return {{{m.right.x, m.right.y, m.right.z, 0.0f},
             {m.up.x, m.up.y, m.up.z, 0.0f},
             {m.at.x, m.at.y, m.at.z, 0.0f},
             {m.pos.x, m.pos.y, m.pos.z, 1.0f}}};
}

// The frame's right vector points to the picture's left: x turns round on its way to the screen.
// Depth runs from 0 at the near plane to 1 at the far plane.
Platform::DeviceMatrix Projection(const RwCamera& camera)
{
    const float wx = Extent(camera.viewWindow.x);
    const float wy = Extent(camera.viewWindow.y);
    const float ox = camera.viewOffset.x;
    const float oy = camera.viewOffset.y;
    const float n = camera.nearPlane;
    const float f = camera.farPlane;
    // With equal near and far planes the range counts as 1, which avoids dividing by zero.
    const float fDepth = Extent(f - n);
    Platform::DeviceMatrix m{};
    m.m[0][0] = -1.0f / wx;
    m.m[1][1] = 1.0f / wy;
    if (camera.projection == rwPARALLEL) {
        // The signs differ because x is mirrored and y is not: a point at x = ox gives -ox / wx +
        // ox / wx = 0, the picture's centre, and y = oy gives 0 likewise.
        m.m[3][0] = ox / wx;
        m.m[3][1] = -oy / wy;
        m.m[2][2] = 1.0f / fDepth;
        m.m[3][2] = -n / fDepth;
        m.m[3][3] = 1.0f;
    } else {
        // The offset sits in the z row here, so it grows with distance and is still ox / wx after
        // the division by z.
        m.m[2][0] = ox / wx;
        m.m[2][1] = -oy / wy;
        // With the default planes 0.05 and 10, a point at z = 0.05 gets depth 0, and one at z = 10
        // gets 10 / 10 = 1 after the division.
        m.m[2][2] = f / fDepth;
        m.m[3][2] = -n * f / fDepth;
        // Copies z into w, which the device divides by; this makes distant things smaller.
        m.m[2][3] = 1.0f;
    }
    return m;
}

// Signed distance of a camera-space point from the side plane "coordinate = edge * z" (or
// "= edge" for parallel cameras); positive outside. bUpper: the plane bounds from above.
float SideDistance(float fCoordinate, float fZ, float fEdge, bool bUpper, bool bPerspective)
{
    const float fSign = bUpper ? 1.0f : -1.0f;
    if (!bPerspective)
        return fSign * (fCoordinate - fEdge);
    // The root is the length of the plane's normal; dividing by it gives a true distance that can
    // be compared with a radius. For edge 1, the point x = 2, z = 1 lies 1 / 1.414 = 0.707
    // outside.
    return fSign * (fCoordinate - fEdge * fZ) / std::sqrt(1.0f + fEdge * fEdge);
}

} // namespace

RwCamera* RwCameraCreate() { return _rwPluginObjectCreate<RwCamera>(g_CameraRegistry); }

// The order matters: the camera leaves its world, stops being the current one and lets go of its
// frame while it is still a whole object, and only then is it destroyed.
bool RwCameraDestroy(RwCamera* pCamera)
{
    if (pCamera->world != nullptr) {
        RwDebugSendMessage(rwDEBUGERROR, "RwCameraDestroy", "the camera is still in a world: it leaves it now");
        RpWorldRemoveCamera(pCamera->world, pCamera);
    }
    // Without this the current pointer would outlive the camera and block every later begin.
    if (g_pCurrentCamera == pCamera)
        RwCameraEndUpdate(pCamera);
    _rwObjectHasFrameSetFrame(pCamera, nullptr);
    _rwPluginObjectDestroy(g_CameraRegistry, pCamera);
    return true;
}

RwCamera* RwCameraClone(const RwCamera* pCamera)
{
    RwCamera* pCopy = RwCameraCreate();
    if (pCopy == nullptr)
        return nullptr;
    pCopy->projection = pCamera->projection;
    pCopy->viewWindow = pCamera->viewWindow;
    pCopy->viewOffset = pCamera->viewOffset;
    pCopy->nearPlane = pCamera->nearPlane;
    pCopy->farPlane = pCamera->farPlane;
    pCopy->fogPlane = pCamera->fogPlane;
    // Only the pointers are copied, so both cameras draw into the same rasters, which must outlive
    // both.
    pCopy->raster = pCamera->raster;
    pCopy->zRaster = pCamera->zRaster;
    _rwObjectHasFrameSetFrame(pCopy, pCamera->frame);
    // Plug-in data is copied last, when the copy already has its settings and frame. If that
    // fails, the half-made copy is destroyed and the caller gets null.
    if (!_rwPluginRegistryCopyObject(g_CameraRegistry, pCopy, pCamera)) {
        RwCameraDestroy(pCopy);
        return nullptr;
    }
    return pCopy;
}

RwCamera* RwCameraSetFrame(RwCamera* pCamera, RwFrame* pFrame)
{
    _rwObjectHasFrameSetFrame(pCamera, pFrame);
    return pCamera;
}

RwFrame* RwCameraGetFrame(const RwCamera* pCamera) { return pCamera->frame; }

RwCamera* RwCameraSetRaster(RwCamera* pCamera, RwRaster* pRaster)
{
    pCamera->raster = pRaster;
    return pCamera;
}

RwRaster* RwCameraGetRaster(const RwCamera* pCamera) { return pCamera->raster; }

RwCamera* RwCameraSetZRaster(RwCamera* pCamera, RwRaster* pRaster)
{
    pCamera->zRaster = pRaster;
    return pCamera;
}

RwRaster* RwCameraGetZRaster(const RwCamera* pCamera) { return pCamera->zRaster; }

// The value is copied, so the caller's vector need not live on. A change during an update does not
// reach the device until the next begin, where the projection is built; the same goes for the
// offset, the planes and the projection kind.
RwCamera* RwCameraSetViewWindow(RwCamera* pCamera, const RwV2d* pViewWindow)
{
    pCamera->viewWindow = *pViewWindow;
    return pCamera;
}

const RwV2d* RwCameraGetViewWindow(const RwCamera* pCamera) { return &pCamera->viewWindow; }

RwCamera* RwCameraSetViewOffset(RwCamera* pCamera, const RwV2d* pOffset)
{
    pCamera->viewOffset = *pOffset;
    return pCamera;
}

const RwV2d* RwCameraGetViewOffset(const RwCamera* pCamera) { return &pCamera->viewOffset; }

RwCamera* RwCameraSetNearClipPlane(RwCamera* pCamera, float fNear)
{
    pCamera->nearPlane = fNear;
    return pCamera;
}

float RwCameraGetNearClipPlane(const RwCamera* pCamera) { return pCamera->nearPlane; }

RwCamera* RwCameraSetFarClipPlane(RwCamera* pCamera, float fFar)
{
    pCamera->farPlane = fFar;
    return pCamera;
}

float RwCameraGetFarClipPlane(const RwCamera* pCamera) { return pCamera->farPlane; }

// Only stored here: the projection and the sphere test do not read it.
RwCamera* RwCameraSetFogDistance(RwCamera* pCamera, float fDistance)
{
    pCamera->fogPlane = fDistance;
    return pCamera;
}

float RwCameraGetFogDistance(const RwCamera* pCamera) { return pCamera->fogPlane; }

RwCamera* RwCameraSetProjection(RwCamera* pCamera, RwCameraProjection eProjection)
{
    pCamera->projection = eProjection;
    return pCamera;
}

RwCameraProjection RwCameraGetProjection(const RwCamera* pCamera) { return pCamera->projection; }

RpWorld* RwCameraGetWorld(const RwCamera* pCamera) { return pCamera->world; }

// Sets the back pointer alone and does not add the camera to the world or take it out.
void _rwCameraSetWorld(RwCamera* pCamera, RpWorld* pWorld) { pCamera->world = pWorld; }

RwCamera* RwCameraBeginUpdate(RwCamera* pCamera)
{
    Platform::Device* pDevice = RwXboxGetCurrentD3DDevice();
    if (pCamera->raster == nullptr || pDevice == nullptr || g_pCurrentCamera != nullptr) {
        // When several conditions hold, the message names the first of them: raster, then device,
        // then the other camera. The same camera begun twice is refused too.
        RwDebugSendMessage(rwDEBUGERROR, "RwCameraBeginUpdate", "%s",
                           pCamera->raster == nullptr ? "the camera has no raster"
                           : pDevice == nullptr       ? "the engine has no device"
                                                      : "another camera is updating");
        return nullptr;
    }
    if (!_rwRasterSetViewport(pCamera->raster))
        return nullptr;
    RwMatrix view;
    const RwMatrix ltm = CameraLTM(*pCamera);
    // A matrix that cannot be inverted, such as one scaled to zero, falls back to the identity
    // view, so the update still goes ahead.
    if (RwMatrixInvert(&view, &ltm) == nullptr)
        RwMatrixSetIdentity(&view);
    pDevice->SetTransform(Platform::Transform::VIEW, ToDevice(view));
    pDevice->SetTransform(Platform::Transform::PROJECTION, Projection(*pCamera));
    // Comes after every step that can fail, so a begin that returned null needs no matching end.
    g_pCurrentCamera = pCamera;
    return pCamera;
}

RwCamera* RwCameraEndUpdate(RwCamera* pCamera)
{
    if (g_pCurrentCamera != pCamera) {
        RwDebugSendMessage(rwDEBUGERROR, "RwCameraEndUpdate", "the camera is not updating");
        return nullptr;
    }
    // Cleared before the device is asked for, so an update can be ended even when the device is
    // gone.
    g_pCurrentCamera = nullptr;
    if (Platform::Device* pDevice = RwXboxGetCurrentD3DDevice())
        pDevice->SetViewport({0, 0, Platform::DisplayGetWidth(), Platform::DisplayGetHeight(), 0.0f, 1.0f});
    return pCamera;
}

RwCamera* RwCameraGetCurrentCamera() { return g_pCurrentCamera; }

// Needs no begin and end around it. A part whose raster is missing is skipped and does not count
// as a failure.
RwCamera* RwCameraClear(RwCamera* pCamera, const RwRGBA* pColor, int32_t nClearMode)
{
    // Far larger than a real raster, yet halved so that adding an ordinary offset to it cannot
    // overflow 32 bits.
    const RwRect all{0, 0, INT32_MAX / 2, INT32_MAX / 2};
    bool bCleared = true;
    if ((nClearMode & rwCAMERACLEARIMAGE) && pCamera->raster != nullptr) {
        // Packed with alpha in the top byte; without a colour the image is cleared to 0.
        const uint32_t nColor = pColor == nullptr ? 0u
                                                  : (uint32_t{pColor->alpha} << 24 | uint32_t{pColor->red} << 16 |
                                                     uint32_t{pColor->green} << 8 | pColor->blue);
        RwRasterPushContext(pCamera->raster);
        bCleared = RwRasterClearRect(&all, static_cast<int32_t>(nColor)) && bCleared;
        RwRasterPopContext();
    }
    // Either bit, or both together, leads to the same single clear of the Z raster.
    if ((nClearMode & (rwCAMERACLEARZ | rwCAMERACLEARSTENCIL)) && pCamera->zRaster != nullptr) {
        RwRasterPushContext(pCamera->zRaster);
        bCleared = RwRasterClearRect(&all, -1) && bCleared;
        RwRasterPopContext();
    }
    return bCleared ? pCamera : nullptr;
}

RwFrustumTestResult RwCameraFrustumTestSphere(const RwCamera* pCamera, const RwSphere* pSphere)
{
    RwMatrix view;
    const RwMatrix ltm = CameraLTM(*pCamera);
    // Without an inverse the sphere cannot be placed in camera space, so it is reported as
    // outside.
    if (RwMatrixInvert(&view, &ltm) == nullptr)
        return rwSPHEREOUTSIDE;
    RwV3d c;
    RwV3dTransformPoint(&c, &pSphere->center, &view);
    const bool bPerspective = pCamera->projection != rwPARALLEL;
    const RwV2d& w = pCamera->viewWindow;
    const RwV2d& o = pCamera->viewOffset;
    // Each entry is the distance of the sphere's centre from one plane, positive on the outer
    // side: near, far, then the two sides in x and the two in y.
    const float aDistances[] = {
        pCamera->nearPlane - c.z,
        c.z - pCamera->farPlane,
        SideDistance(c.x, c.z, o.x + w.x, true, bPerspective),
        SideDistance(c.x, c.z, o.x - w.x, false, bPerspective),
        SideDistance(c.y, c.z, o.y + w.y, true, bPerspective),
        SideDistance(c.y, c.z, o.y - w.y, false, bPerspective),
    };
    RwFrustumTestResult eResult = rwSPHEREINSIDE;
    for (float fDistance : aDistances) {
        // Lying wholly beyond one plane is enough to be outside. With radius 1, a distance of 1.5
        // ends the test, -0.5 means the plane cuts the sphere, and -1 or less leaves it inside. A
        // sphere just off a corner can pass each plane's test and be reported as on the boundary,
        // so that answer means "perhaps visible".
        if (fDistance > pSphere->radius)
            return rwSPHEREOUTSIDE;
        if (fDistance > -pSphere->radius)
            eResult = rwSPHEREBOUNDARY;
    }
    return eResult;
}

int32_t RwCameraRegisterPlugin(int32_t nSize, uint32_t nPluginID, RwPluginObjectConstructor pConstructor,
                               RwPluginObjectDestructor pDestructor, RwPluginObjectCopy pCopy)
{
    return _rwPluginRegistryAddPlugin(g_CameraRegistry, "RwCameraRegisterPlugin", nSize, nPluginID, pConstructor,
                                      pDestructor, pCopy);
}

int32_t RwCameraRegisterPluginStream(uint32_t nPluginID, RwPluginDataChunkReadCallBack pRead,
                                     RwPluginDataChunkWriteCallBack pWrite, RwPluginDataChunkGetSizeCallBack pGetSize)
{
    return _rwPluginRegistryAddPluginStream(g_CameraRegistry, "RwCameraRegisterPluginStream", nPluginID, pRead, pWrite,
                                            pGetSize);
}

const RwPluginRegistry& _rwCameraGetPluginRegistry() { return g_CameraRegistry; }
