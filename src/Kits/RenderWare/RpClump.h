#pragma once
// The kit's clumps: a model. A clump owns its frame hierarchy (its frame is the root), its
// atomics, and the lights and cameras hung in it. Destroying a clump destroys all of them; a
// clump still in a world leaves it first.
#include "Kits/RenderWare/RpAtomic.h"
#include "Kits/RenderWare/RpLight.h"
#include "Kits/RenderWare/RwCamera.h"

#include <vector>

struct RpWorld;

struct RpClump : RwObjectHasFrame {
    std::vector<RpAtomic*> atomics;
    std::vector<RpLight*> lights;
    std::vector<RwCamera*> cameras;
    RpWorld* world = nullptr;
};

using RpClumpCameraCallBack = RwCamera* (*)(RwCamera* pCamera, void* pData);
using RpClumpLightCallBack = RpLight* (*)(RpLight* pLight, void* pData);

// NULL when out of memory or a plug-in's constructor failed.
RpClump* RpClumpCreate();
bool RpClumpDestroy(RpClump* pClump);
// An independent copy: its own frame hierarchy, its own atomics (sharing the geometries), lights
// and cameras on the copied frames, the plug-ins' data copied; in no world. NULL when out of
// memory or a plug-in's copy failed.
RpClump* RpClumpClone(const RpClump* pClump);

RpClump* RpClumpSetFrame(RpClump* pClump, RwFrame* pFrame);
RwFrame* RpClumpGetFrame(const RpClump* pClump);
RpWorld* RpClumpGetWorld(const RpClump* pClump);

// An atomic, light or camera belongs to one clump; adding it to another takes it from the first.
RpClump* RpClumpAddAtomic(RpClump* pClump, RpAtomic* pAtomic);
RpClump* RpClumpRemoveAtomic(RpClump* pClump, RpAtomic* pAtomic);
RpClump* RpClumpAddLight(RpClump* pClump, RpLight* pLight);
RpClump* RpClumpRemoveLight(RpClump* pClump, RpLight* pLight);
RpClump* RpClumpAddCamera(RpClump* pClump, RwCamera* pCamera);
RpClump* RpClumpRemoveCamera(RpClump* pClump, RwCamera* pCamera);
int32_t RpClumpGetNumAtomics(const RpClump* pClump);
int32_t RpClumpGetNumLights(const RpClump* pClump);
int32_t RpClumpGetNumCameras(const RpClump* pClump);

// In the order of their addition; a callback answering NULL ends the walk, and may destroy or
// remove the object it was given.
RpClump* RpClumpForAllAtomics(RpClump* pClump, RpAtomicCallBack pCallBack, void* pData);
RpClump* RpClumpForAllLights(RpClump* pClump, RpClumpLightCallBack pCallBack, void* pData);
RpClump* RpClumpForAllCameras(RpClump* pClump, RpClumpCameraCallBack pCallBack, void* pData);

int32_t RpClumpRegisterPlugin(int32_t nSize, uint32_t nPluginID, RwPluginObjectConstructor pConstructor,
                              RwPluginObjectDestructor pDestructor, RwPluginObjectCopy pCopy);
int32_t RpClumpRegisterPluginStream(uint32_t nPluginID, RwPluginDataChunkReadCallBack pRead,
                                    RwPluginDataChunkWriteCallBack pWrite, RwPluginDataChunkGetSizeCallBack pGetSize);
const RwPluginRegistry& _rpClumpGetPluginRegistry();

// The world's part: the world the clump is in.
void _rpClumpSetWorld(RpClump* pClump, RpWorld* pWorld);
