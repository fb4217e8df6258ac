#pragma once
// The kit's cameras. A camera hangs on a frame and looks along the frame's at vector, with its
// up vector up and its right vector towards the left of the picture (the kit's frames are
// right-handed). It draws into its raster, a window onto the back buffer, and tests depth against
// its Z raster. The view window is half the picture's width and height at distance 1 (perspective)
// or in world units (parallel); the view offset moves the picture's centre. Drawing happens
// between RwCameraBeginUpdate and RwCameraEndUpdate, one camera at a time.
#include "Kits/RenderWare/RwColor.h"
#include "Kits/RenderWare/RwFrame.h"
#include "Kits/RenderWare/RwRaster.h"

struct RpWorld;

enum RwCameraProjection : int32_t {
    rwNACAMERAPROJECTION = 0,
    rwPERSPECTIVE = 1,
    rwPARALLEL = 2,
};

enum RwCameraClearMode : int32_t {
    rwCAMERACLEARIMAGE = 0x1,
    rwCAMERACLEARZ = 0x2,
    rwCAMERACLEARSTENCIL = 0x4,
};

enum RwFrustumTestResult : int32_t {
    rwSPHEREOUTSIDE = 0,
    rwSPHEREBOUNDARY = 1,
    rwSPHEREINSIDE = 2,
};

struct RwCamera : RwObjectHasFrame {
    RwCameraProjection projection = rwPERSPECTIVE;
    RwV2d viewWindow{1.0f, 1.0f};
    RwV2d viewOffset{0.0f, 0.0f};
    float nearPlane = 0.05f;
    float farPlane = 10.0f;
    float fogPlane = 5.0f;
    RwRaster* raster = nullptr;
    RwRaster* zRaster = nullptr;
    RpWorld* world = nullptr;
};

// NULL when out of memory or a plug-in's constructor failed.
RwCamera* RwCameraCreate();
// A camera still in a world leaves it first; its rasters are the caller's and stay.
bool RwCameraDestroy(RwCamera* pCamera);
// A copy on the same frame, rasters and settings, in no world.
RwCamera* RwCameraClone(const RwCamera* pCamera);

RwCamera* RwCameraSetFrame(RwCamera* pCamera, RwFrame* pFrame);
RwFrame* RwCameraGetFrame(const RwCamera* pCamera);
RwCamera* RwCameraSetRaster(RwCamera* pCamera, RwRaster* pRaster);
RwRaster* RwCameraGetRaster(const RwCamera* pCamera);
RwCamera* RwCameraSetZRaster(RwCamera* pCamera, RwRaster* pRaster);
RwRaster* RwCameraGetZRaster(const RwCamera* pCamera);
RwCamera* RwCameraSetViewWindow(RwCamera* pCamera, const RwV2d* pViewWindow);
const RwV2d* RwCameraGetViewWindow(const RwCamera* pCamera);
RwCamera* RwCameraSetViewOffset(RwCamera* pCamera, const RwV2d* pOffset);
const RwV2d* RwCameraGetViewOffset(const RwCamera* pCamera);
RwCamera* RwCameraSetNearClipPlane(RwCamera* pCamera, float fNear);
float RwCameraGetNearClipPlane(const RwCamera* pCamera);
RwCamera* RwCameraSetFarClipPlane(RwCamera* pCamera, float fFar);
float RwCameraGetFarClipPlane(const RwCamera* pCamera);
RwCamera* RwCameraSetFogDistance(RwCamera* pCamera, float fDistance);
float RwCameraGetFogDistance(const RwCamera* pCamera);
// The kit's codes; other codes are kept as given and drawn as perspective.
RwCamera* RwCameraSetProjection(RwCamera* pCamera, RwCameraProjection eProjection);
RwCameraProjection RwCameraGetProjection(const RwCamera* pCamera);
RpWorld* RwCameraGetWorld(const RwCamera* pCamera);

// Points the device at the camera's raster (viewport and scissor) and sets the view and
// projection transforms. NULL, with the kit's reason, without a raster, without a device or while
// another camera updates.
RwCamera* RwCameraBeginUpdate(RwCamera* pCamera);
// Gives the whole back buffer back to the device.
RwCamera* RwCameraEndUpdate(RwCamera* pCamera);
// The camera between its begin and end update, or NULL.
RwCamera* RwCameraGetCurrentCamera();
// Clears the camera's raster (image) and Z raster (depth, stencil) as the mode says.
RwCamera* RwCameraClear(RwCamera* pCamera, const RwRGBA* pColor, int32_t nClearMode);

// Where a sphere in world space lies against the camera's view volume.
RwFrustumTestResult RwCameraFrustumTestSphere(const RwCamera* pCamera, const RwSphere* pSphere);

int32_t RwCameraRegisterPlugin(int32_t nSize, uint32_t nPluginID, RwPluginObjectConstructor pConstructor,
                               RwPluginObjectDestructor pDestructor, RwPluginObjectCopy pCopy);
int32_t RwCameraRegisterPluginStream(uint32_t nPluginID, RwPluginDataChunkReadCallBack pRead,
                                     RwPluginDataChunkWriteCallBack pWrite, RwPluginDataChunkGetSizeCallBack pGetSize);
const RwPluginRegistry& _rwCameraGetPluginRegistry();

// The world's part: the world the camera is in.
void _rwCameraSetWorld(RwCamera* pCamera, RpWorld* pWorld);
