#pragma once
// The kit's atomics: one geometry placed on one frame, the pieces a clump shows.
#include "Kits/RenderWare/RpGeometry.h"
#include "Kits/RenderWare/RwFrame.h"

struct RpClump;
struct RpAtomic;
struct RxPipeline;
struct RpPTankData;

// The kit's object type code of atomics, as render callbacks receive it.
constexpr uint8_t rpATOMIC = 1;

using RpAtomicCallBackRender = RpAtomic* (*)(RpAtomic* pAtomic);
// Draws the atomic through its pipeline (the default pipeline when it has none of its own).
RpAtomic* AtomicDefaultRenderCallBack(RpAtomic* pAtomic);

enum RpAtomicFlag : uint32_t {
    rpATOMICCOLLISIONTEST = 0x01,
    rpATOMICRENDER = 0x04,
};

struct RpAtomic : RwObjectHasFrame {
    RpGeometry* geometry = nullptr; // one reference held
    uint32_t flags = rpATOMICCOLLISIONTEST | rpATOMICRENDER;
    RpClump* clump = nullptr;
    RxPipeline* pipeline = nullptr; // NULL: the default pipeline
    RpAtomicCallBackRender renderCallBack = AtomicDefaultRenderCallBack;
    RwSphere worldBoundingSphere{}; // answered by RpAtomicGetBoundingSphere
    RpPTankData* ptank = nullptr;   // a particle tank's own data (RpPTank.h); NULL for other atomics
};

using RpAtomicCallBack = RpAtomic* (*)(RpAtomic* pAtomic, void* pData);

// NULL when out of memory or a plug-in's constructor failed.
RpAtomic* RpAtomicCreate();
// Leaves its clump and frame and drops its geometry.
bool RpAtomicDestroy(RpAtomic* pAtomic);
// A copy on the same frame, sharing the geometry, with the plug-ins' data copied; in no clump.
RpAtomic* RpAtomicClone(const RpAtomic* pAtomic);

RpAtomic* RpAtomicSetFrame(RpAtomic* pAtomic, RwFrame* pFrame);
RwFrame* RpAtomicGetFrame(const RpAtomic* pAtomic);
// Holds a reference to the new geometry (which may be NULL) and drops the old one.
RpAtomic* RpAtomicSetGeometry(RpAtomic* pAtomic, RpGeometry* pGeometry, uint32_t nFlags);
RpGeometry* RpAtomicGetGeometry(const RpAtomic* pAtomic);
RpAtomic* RpAtomicSetFlags(RpAtomic* pAtomic, uint32_t nFlags);
uint32_t RpAtomicGetFlags(const RpAtomic* pAtomic);
RpClump* RpAtomicGetClump(const RpAtomic* pAtomic);

// Draws the atomic through its render callback (whatever its flags say).
RpAtomic* RpAtomicRender(RpAtomic* pAtomic);
// NULL restores the default callback.
RpAtomic* RpAtomicSetRenderCallBack(RpAtomic* pAtomic, RpAtomicCallBackRender pCallBack);
RpAtomicCallBackRender RpAtomicGetRenderCallBack(const RpAtomic* pAtomic);
// NULL restores the default pipeline.
RpAtomic* RpAtomicSetPipeline(RpAtomic* pAtomic, RxPipeline* pPipeline);
RxPipeline* RpAtomicGetPipeline(const RpAtomic* pAtomic);
// The sphere around the atomic in world space: its geometry's (first morph target's) sphere
// placed by the frame's world matrix, its radius grown by the matrix's largest scale. The answer
// lives in the atomic until the next call. NULL for an atomic without geometry.
RwSphere* RpAtomicGetBoundingSphere(RpAtomic* pAtomic);

int32_t RpAtomicRegisterPlugin(int32_t nSize, uint32_t nPluginID, RwPluginObjectConstructor pConstructor,
                               RwPluginObjectDestructor pDestructor, RwPluginObjectCopy pCopy);
int32_t RpAtomicRegisterPluginStream(uint32_t nPluginID, RwPluginDataChunkReadCallBack pRead,
                                     RwPluginDataChunkWriteCallBack pWrite, RwPluginDataChunkGetSizeCallBack pGetSize);
int32_t RpAtomicSetStreamAlwaysCallBack(uint32_t nPluginID, RwPluginDataChunkAlwaysCallBack pAlways);
int32_t RpAtomicSetStreamRightsCallBack(uint32_t nPluginID, RwPluginDataChunkRightsCallBack pRights);
int32_t RpAtomicGetPluginOffset(uint32_t nPluginID);
const RwPluginRegistry& _rpAtomicGetPluginRegistry();
