#pragma once
// The kit's world: the clumps, cameras and lights of one scene. Each object is in at most one
// world. A world destroyed with objects still in it lets go of them: they are in no world and
// live on.
#include "Kits/RenderWare/RwVector.h"

#include <cstdint>
#include <vector>

struct RpClump;
struct RpLight;
struct RwCamera;

// An axis-aligned box: the upper corner first.
struct RwBBox {
    RwV3d sup;
    RwV3d inf;
};

struct RpWorld {
    RwBBox boundingBox;
    std::vector<RpClump*> clumps;
    std::vector<RwCamera*> cameras;
    std::vector<RpLight*> lights;
};

using RpClumpCallBack = RpClump* (*)(RpClump* pClump, void* pData);
using RpLightCallBack = RpLight* (*)(RpLight* pLight, void* pData);

// NULL, with the kit's reason, when the box's upper corner lies below its lower one.
RpWorld* RpWorldCreate(const RwBBox* pBoundingBox);
bool RpWorldDestroy(RpWorld* pWorld);
const RwBBox* RpWorldGetBBox(const RpWorld* pWorld);

// Adding an object that is in a world already, or removing one that is not in this world, is
// refused with the kit's reason (NULL).
RpWorld* RpWorldAddClump(RpWorld* pWorld, RpClump* pClump);
RpWorld* RpWorldRemoveClump(RpWorld* pWorld, RpClump* pClump);
RpWorld* RpWorldAddCamera(RpWorld* pWorld, RwCamera* pCamera);
RpWorld* RpWorldRemoveCamera(RpWorld* pWorld, RwCamera* pCamera);
RpWorld* RpWorldAddLight(RpWorld* pWorld, RpLight* pLight);
RpWorld* RpWorldRemoveLight(RpWorld* pWorld, RpLight* pLight);

// In the order of their addition; a callback answering NULL ends the walk.
RpWorld* RpWorldForAllClumps(RpWorld* pWorld, RpClumpCallBack pCallBack, void* pData);
RpWorld* RpWorldForAllLights(RpWorld* pWorld, RpLightCallBack pCallBack, void* pData);
int32_t RpWorldGetNumClumps(const RpWorld* pWorld);
int32_t RpWorldGetNumCameras(const RpWorld* pWorld);
int32_t RpWorldGetNumLights(const RpWorld* pWorld);

// Draws the atomics of the world's clumps that are flagged for rendering, clump by clump in the
// order of addition; while a camera updates, atomics whose bounding spheres lie outside its view
// are left out.
RpWorld* RpWorldRender(RpWorld* pWorld);
