#pragma once
// The kit's frames: a tree of transforms. Each frame has its modelling matrix (its placement in
// its parent, read and changed in place through RwFrameGetMatrix) and its world matrix (LTM),
// the modelling matrix followed by the parent's LTM. A change of the modelling matrix is made
// known with RwFrameUpdateObjects (or happens through the frame calls below); the LTMs of the
// frame and everything below it are then recomputed when they are next asked for.
//
// Cameras, lights and atomics hang on frames; a destroyed frame lets go of them.
#include "Kits/RenderWare/RwMatrix.h"
#include "Kits/RenderWare/RwPlugin.h"

#include <cstdint>
#include <vector>

struct RwFrame;

// What every object that can hang on a frame holds: the frame, or NULL.
struct RwObjectHasFrame {
    RwFrame* frame = nullptr;
};

struct RwFrame {
    RwMatrix modelling;
    RwMatrix ltm;
    RwFrame* parent = nullptr;
    RwFrame* child = nullptr; // first child
    RwFrame* next = nullptr;  // next sibling
    bool bLTMDirty = true;
    std::vector<RwObjectHasFrame*> objects;
};

using RwFrameCallBack = RwFrame* (*)(RwFrame* pFrame, void* pData);

// A new root frame with an identity modelling matrix; NULL when out of memory or a plug-in's
// constructor failed.
RwFrame* RwFrameCreate();
// Destroys the frame alone: it leaves its parent, its children become root frames and its
// objects hang on no frame.
bool RwFrameDestroy(RwFrame* pFrame);
// Destroys the frame and every frame below it.
bool RwFrameDestroyHierarchy(RwFrame* pFrame);

// The child leaves its former parent first and becomes the parent's last child. A frame cannot
// become a child of itself or of a frame below it (the kit says so and answers NULL).
RwFrame* RwFrameAddChild(RwFrame* pParent, RwFrame* pChild);
// The frame leaves its parent and becomes a root frame.
RwFrame* RwFrameRemoveChild(RwFrame* pChild);
RwFrame* RwFrameGetParent(const RwFrame* pFrame);
RwFrame* RwFrameGetRoot(RwFrame* pFrame);
RwFrame* RwFrameForAllChildren(RwFrame* pFrame, RwFrameCallBack pCallBack, void* pData);
// The frame and every frame below it.
int32_t RwFrameCount(RwFrame* pFrame);

// The modelling matrix itself, not a copy.
RwMatrix* RwFrameGetMatrix(RwFrame* pFrame);
// The world matrix, brought up to date first when the frame or one above it has changed.
RwMatrix* RwFrameGetLTM(RwFrame* pFrame);
// Makes a change of the modelling matrix known to the frame and everything below it.
RwFrame* RwFrameUpdateObjects(RwFrame* pFrame);

// Combine a matrix, a translation or a rotation (degrees) with the modelling matrix.
RwFrame* RwFrameTransform(RwFrame* pFrame, const RwMatrix* pMatrix, RwOpCombineType eCombine);
RwFrame* RwFrameTranslate(RwFrame* pFrame, const RwV3d* pTranslation, RwOpCombineType eCombine);
RwFrame* RwFrameRotate(RwFrame* pFrame, const RwV3d* pAxis, float fAngle, RwOpCombineType eCombine);

// A copy of the frame and everything below it, with the plug-ins' data copied; NULL when out
// of memory.
RwFrame* RwFrameCloneHierarchy(RwFrame* pRoot);

int32_t RwFrameRegisterPlugin(int32_t nSize, uint32_t nPluginID, RwPluginObjectConstructor pConstructor,
                              RwPluginObjectDestructor pDestructor, RwPluginObjectCopy pCopy);
int32_t RwFrameRegisterPluginStream(uint32_t nPluginID, RwPluginDataChunkReadCallBack pRead,
                                    RwPluginDataChunkWriteCallBack pWrite, RwPluginDataChunkGetSizeCallBack pGetSize);
int32_t RwFrameGetPluginOffset(uint32_t nPluginID);

// The registry of the frames' plug-ins, for the stream readers and writers.
const RwPluginRegistry& _rwFrameGetPluginRegistry();

// Hangs the object on the frame (NULL: on none), letting go of its former frame.
void _rwObjectHasFrameSetFrame(RwObjectHasFrame* pObject, RwFrame* pFrame);
