/*
 * Finds a clump's skeleton and reads or refreshes its nodes for the animation code.
 * GetClumpHierarchy runs the frame callback on the root frame's children, and the callback
 * searches deeper with a loop over the frame links. The matrix refresh writes in place into the
 * array that GetHierarchyNodeMatrix points into.
 */
#include "TAV/ActivityFramework/AnimationUtilities.h"

#include "Kits/RenderWare/RpSkin.h"
#include "TAV/ActivityFramework/AnimationAsset.h"
#include "TAV/Core/Cast.h"
#include "TAV/Core/Factory.h"

RtAnimAnimation* ReadAnimationFile(const char* pPath) { return RtAnimAnimationRead(pPath); }

RpHAnimHierarchy* GetClumpHierarchy(RpClump* pClump)
{
    RpHAnimHierarchy* pHierarchy = nullptr;
    if (RwFrame* pRoot = RpClumpGetFrame(pClump))
        RwFrameForAllChildren(pRoot, FindHierarchyCallback, &pHierarchy);
    return pHierarchy;
}

namespace {

// The hierarchy of the first frame below the top that carries one, in a walk of the tree by its
// links: a model file's frames as deep as it makes them take no call per level.
RpHAnimHierarchy* FindHierarchyBelow(RwFrame* pTop)
{
    // Depth first: down to a child when there is one, otherwise up to the nearest frame with a
    // next sibling. If the top holds A and C, and A holds B, the order is A, B, C.
    for (RwFrame* pFrame = pTop->child; pFrame != nullptr;) {
        if (RpHAnimHierarchy* pHierarchy = RpHAnimFrameGetHierarchy(pFrame))
            return pHierarchy;
        if (pFrame->child != nullptr) {
            pFrame = pFrame->child;
            continue;
        }
        while (pFrame != pTop && pFrame->next == nullptr)
            pFrame = pFrame->parent;
        // Back at the top the search ends; its next link would lead out of the subtree.
        pFrame = pFrame != pTop ? pFrame->next : nullptr;
    }
    return nullptr;
}

} // namespace

RwFrame* FindHierarchyCallback(RwFrame* pFrame, void* pData)
{
    if (RpHAnimHierarchy* pHierarchy = RpHAnimFrameGetHierarchy(pFrame)) {
        *static_cast<RpHAnimHierarchy**>(pData) = pHierarchy;
        return nullptr;
    }
    // The walk goes on after a find down here, so a later sibling that carries or holds a
    // hierarchy replaces it.
    if (RpHAnimHierarchy* pBelow = FindHierarchyBelow(pFrame))
        *static_cast<RpHAnimHierarchy**>(pData) = pBelow;
    return pFrame;
}

RpAtomic* SetSkinHierarchyCallback(RpAtomic* pAtomic, void* pData)
{
    RpSkinAtomicSetHAnimHierarchy(pAtomic, static_cast<RpHAnimHierarchy*>(pData));
    return pAtomic;
}

RpAtomic* GetSkinHierarchyCallback(RpAtomic* pAtomic, void* pData)
{
    *static_cast<RpHAnimHierarchy**>(pData) = RpSkinAtomicGetHAnimHierarchy(pAtomic);
    return nullptr;
}

RwFrame* GetHierarchyNodeFrame(int32_t nNode, RpHAnimHierarchy* pHierarchy)
{
    if (nNode < 0 || nNode >= pHierarchy->numNodes)
        return nullptr;
    return pHierarchy->nodeInfo[static_cast<size_t>(nNode)].pFrame;
}

RwMatrix* GetHierarchyNodeMatrix(int32_t nNode, RpHAnimHierarchy* pHierarchy)
{
    // Bounded by the array's own size, so a hierarchy without matrices answers NULL even for node
    // 0.
    if (nNode < 0 || static_cast<size_t>(nNode) >= pHierarchy->matrixArray.size())
        return nullptr;
    return &pHierarchy->matrixArray[static_cast<size_t>(nNode)];
}

void UpdateHierarchyMatricesFromFrames(RpHAnimHierarchy* pHierarchy)
{
    if (pHierarchy->matrixArray.empty() || pHierarchy->nodeInfo.empty() || pHierarchy->nodeInfo[0].pFrame == nullptr)
        return;
    // The matrices are relative to the space the root node hangs in.
    RwMatrix spaceInverse;
    RwMatrixSetIdentity(&spaceInverse);
    // Without a parent the identity stays and the results are world matrices. With a parent at x =
    // 10, a node at x = 12 gets x = 2, if nothing is rotated or scaled.
    if (RwFrame* pSpace = RwFrameGetParent(pHierarchy->nodeInfo[0].pFrame))
        RwMatrixInvert(&spaceInverse, RwFrameGetLTM(pSpace));
    for (size_t i = 0; i < pHierarchy->matrixArray.size() && i < pHierarchy->nodeInfo.size(); ++i)
        if (RwFrame* pFrame = pHierarchy->nodeInfo[i].pFrame)
            RwMatrixMultiply(&pHierarchy->matrixArray[i], RwFrameGetLTM(pFrame), &spaceInverse);
}

TAnimationAsset* FindAnimationAsset(uint32_t nId)
{
    return Cast<TAnimationAsset>(TAnimationAsset::GetFactory()->FindInstance(nId));
}
