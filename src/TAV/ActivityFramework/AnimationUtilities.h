#pragma once
// The small set of functions that the animation classes share: reading animation files, finding
// the skeleton (the kit's animation hierarchy) of a clump, giving it to the clump's skinned
// atomics, reading a node's frame and matrix, and looking animation assets up by id.
#include "Kits/RenderWare/RpClump.h"
#include "Kits/RenderWare/RpHAnim.h"
#include "Kits/RenderWare/RtAnim.h"

#include <cstdint>

class TAnimationAsset;

// The animation of the data-drive file, NULL when it cannot be read.
RtAnimAnimation* ReadAnimationFile(const char* pPath);
// The hierarchy carried by a frame below the clump's root frame (the root itself is not looked
// at); NULL when there is none. Of several the last one the walk stops at answers.
RpHAnimHierarchy* GetClumpHierarchy(RpClump* pClump);
// A frame walk callback: stores the frame's hierarchy and stops at it, or walks its children.
RwFrame* FindHierarchyCallback(RwFrame* pFrame, void* pData);
// Atomic walk callbacks: gives the hierarchy to the atomic (the walk goes on), or stores the
// atomic's hierarchy (the walk stops).
RpAtomic* SetSkinHierarchyCallback(RpAtomic* pAtomic, void* pData);
RpAtomic* GetSkinHierarchyCallback(RpAtomic* pAtomic, void* pData);
// NULL for a node outside the hierarchy (or without matrices).
RwFrame* GetHierarchyNodeFrame(int32_t nNode, RpHAnimHierarchy* pHierarchy);
RwMatrix* GetHierarchyNodeMatrix(int32_t nNode, RpHAnimHierarchy* pHierarchy);
// Takes every node's matrix again from its attached frame, for frames that code turned after the
// matrices were updated: the skin then draws what the frames show. Nodes without a frame keep
// theirs.
void UpdateHierarchyMatricesFromFrames(RpHAnimHierarchy* pHierarchy);
// The animation asset of the id, NULL when there is none.
TAnimationAsset* FindAnimationAsset(uint32_t nId);
