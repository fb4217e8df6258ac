/*
 * Keeps animation hierarchies and ties them to frames. Each frame holds a node identifier and a
 * hierarchy pointer in its plug-in data, while the hierarchy points back through parentFrame;
 * creation, copying and destruction keep the two in step. To animate, a hierarchy is created,
 * attached so that its nodes find their frames, given an animation and a time, and then has its
 * matrices updated. The interpolator in currentAnim holds the poses, and the update composes them
 * down the depth-first node list.
 */
#include "Kits/RenderWare/RpHAnim.h"

#include "Kits/RenderWare/RpPluginAttach.h"
#include "Kits/RenderWare/RwDebug.h"

namespace {

// The frame's plug-in data.
struct HAnimFrameData {
    int32_t nID;
    RpHAnimHierarchy* pHierarchy; // owned when it names this frame as its parent frame
};

// Frames carry the data only while the plug-in is attached.
HAnimFrameData* FrameData(RwFrame* pFrame)
{
    const int32_t nOffset = RwFrameGetPluginOffset(rwID_HANIMPLUGIN);
    if (pFrame == nullptr || nOffset < 0)
        return nullptr;
    return reinterpret_cast<HAnimFrameData*>(reinterpret_cast<uint8_t*>(pFrame) + nOffset);
}

// Runs on a frame's raw plug-in bytes, so the assignment gives both members their first value.
void* ConstructFrameData(void* pObject, int32_t nOffset, int32_t)
{
    *reinterpret_cast<HAnimFrameData*>(static_cast<uint8_t*>(pObject) + nOffset) = {rpHANIMDEFAULTFRAMEID, nullptr};
    return pObject;
}

// Destroys the hierarchy only if its parentFrame is this frame; one that names another frame is
// merely let go.
void* DestructFrameData(void* pObject, int32_t nOffset, int32_t)
{
    auto* pData = reinterpret_cast<HAnimFrameData*>(static_cast<uint8_t*>(pObject) + nOffset);
    if (pData->pHierarchy != nullptr && pData->pHierarchy->parentFrame == pObject) {
        // With parentFrame null, RpHAnimHierarchyDestroy finds no frame data and leaves the frame
        // being torn down alone.
        pData->pHierarchy->parentFrame = nullptr;
        RpHAnimHierarchyDestroy(pData->pHierarchy);
    }
    pData->pHierarchy = nullptr;
    return pObject;
}

// A copied frame carries its own copy of the hierarchy, attached to nothing yet.
void* CopyFrameData(void* pDst, const void* pSrc, int32_t nOffset, int32_t)
{
    const auto* pFrom = reinterpret_cast<const HAnimFrameData*>(static_cast<const uint8_t*>(pSrc) + nOffset);
    auto* pTo = reinterpret_cast<HAnimFrameData*>(static_cast<uint8_t*>(pDst) + nOffset);
    pTo->nID = pFrom->nID;
    // Set before the copy is attempted, so a failure below leaves the new frame without a
    // hierarchy rather than with a stray pointer.
    pTo->pHierarchy = nullptr;
    if (pFrom->pHierarchy == nullptr)
        return pDst;
    const RpHAnimHierarchy* pSource = pFrom->pHierarchy;
    RpHAnimHierarchy* pCopy =
        RpHAnimHierarchyCreateFromHierarchy(pSource, pSource->flags, pSource->currentAnim->maxInterpKeyFrameSize);
    if (pCopy == nullptr)
        return nullptr;
    // Makes the new frame the owner, so that DestructFrameData destroys the copy with it.
    pCopy->parentFrame = static_cast<RwFrame*>(pDst);
    pTo->pHierarchy = pCopy;
    return pDst;
}

// Walks the frame and everything below it, giving each frame to the node with its identifier. If
// two frames share an identifier, the one visited later keeps the node. The non-null return lets
// RwFrameForAllChildren go on to the siblings.
RwFrame* AttachFrameCallBack(RwFrame* pFrame, void* pData)
{
    auto* pHierarchy = static_cast<RpHAnimHierarchy*>(pData);
    const int32_t nIndex = RpHAnimIDGetIndex(pHierarchy, RpHAnimFrameGetID(pFrame));
    if (nIndex >= 0)
        pHierarchy->nodeInfo[static_cast<size_t>(nIndex)].pFrame = pFrame;
    RwFrameForAllChildren(pFrame, AttachFrameCallBack, pData);
    return pFrame;
}

void SetIdentity(RwMatrix& matrix) { RwMatrixSetIdentity(&matrix); }

} // namespace

bool _rpHAnimFrameStreamRegister(); // RpHAnimStream.cpp

// Builds the interpolator first, so that a refused count or size returns null before a hierarchy
// exists. The hierarchy owns the interpolator from then on.
RpHAnimHierarchy* RpHAnimHierarchyCreate(int32_t nNumNodes, const int32_t* pNodeFlags, const int32_t* pNodeIDs,
                                         int32_t nFlags, int32_t nMaxKeyFrameSize)
{
    RtAnimInterpolator* pInterp = RtAnimInterpolatorCreate(nNumNodes, nMaxKeyFrameSize);
    if (pInterp == nullptr)
        return nullptr;
    // Until an animation plays, every node rests where its frame is.
    RtAnimInterpolatorSetKeyFrameCallBacks(pInterp, rpHANIMSTDKEYFRAMETYPEID);
    // Null keyframes make the standard callback write its rest pose, with no rotation and no
    // translation. It writes a whole RpHAnimInterpFrame, so smaller slots are left out to avoid
    // writing past them.
    if (pInterp->keyFrameInterpolateCB != nullptr && nMaxKeyFrameSize >= static_cast<int32_t>(sizeof(RpHAnimInterpFrame)))
        for (int32_t i = 0; i < nNumNodes; ++i)
            pInterp->keyFrameInterpolateCB(RtAnimInterpolatorGetInterpFrame(pInterp, i), nullptr, nullptr, 0.0f);
    auto* pHierarchy = new RpHAnimHierarchy;
    pHierarchy->flags = nFlags;
    pHierarchy->numNodes = nNumNodes;
    pHierarchy->currentAnim = pInterp;
    pHierarchy->nodeInfo.resize(static_cast<size_t>(nNumNodes));
    for (int32_t i = 0; i < nNumNodes; ++i)
        pHierarchy->nodeInfo[static_cast<size_t>(i)] = {pNodeIDs != nullptr ? pNodeIDs[i] : 0, i,
                                                        pNodeFlags != nullptr ? pNodeFlags[i] : 0, nullptr};
    // Without the array, RpHAnimHierarchyUpdateMatrices can still pose frames, but
    // RpHAnimHierarchyGetMatrixArray returns null.
    if (!(nFlags & rpHANIMHIERARCHYNOMATRICES)) {
        pHierarchy->matrixArray.resize(static_cast<size_t>(nNumNodes));
        for (RwMatrix& matrix : pHierarchy->matrixArray)
            SetIdentity(matrix);
    }
    return pHierarchy;
}

// Node flags and identifiers are gathered into plain arrays for RpHAnimHierarchyCreate; indices
// are numbered anew from 0 and no frame link is carried over.
RpHAnimHierarchy* RpHAnimHierarchyCreateFromHierarchy(const RpHAnimHierarchy* pHierarchy, int32_t nFlags,
                                                      int32_t nMaxKeyFrameSize)
{
    std::vector<int32_t> flags, ids;
    for (const RpHAnimNodeInfo& node : pHierarchy->nodeInfo) {
        flags.push_back(node.flags);
        ids.push_back(node.nodeID);
    }
    return RpHAnimHierarchyCreate(pHierarchy->numNodes, flags.data(), ids.data(), nFlags, nMaxKeyFrameSize);
}

bool RpHAnimHierarchyDestroy(RpHAnimHierarchy* pHierarchy)
{
    if (pHierarchy == nullptr)
        return false;
    // The frame's pointer is cleared only if it still names this hierarchy, since the frame may
    // have been given another one meanwhile.
    HAnimFrameData* pData = FrameData(pHierarchy->parentFrame);
    if (pData != nullptr && pData->pHierarchy == pHierarchy)
        pData->pHierarchy = nullptr;
    RtAnimInterpolatorDestroy(pHierarchy->currentAnim);
    delete pHierarchy;
    return true;
}

// Returns null for a null animation or one the interpolator refuses.
RpHAnimHierarchy* RpHAnimHierarchySetCurrentAnim(RpHAnimHierarchy* pHierarchy, RtAnimAnimation* pAnimation)
{
    if (pAnimation == nullptr || !RtAnimInterpolatorSetCurrentAnim(pHierarchy->currentAnim, pAnimation))
        return nullptr;
    return pHierarchy;
}

RpHAnimHierarchy* RpHAnimHierarchySetCurrentAnimTime(RpHAnimHierarchy* pHierarchy, float fTime)
{
    return RtAnimInterpolatorSetCurrentTime(pHierarchy->currentAnim, fTime) ? pHierarchy : nullptr;
}

// Walks the nodes in order, with parent holding the matrix the next node hangs from. Take a root
// (flags 0) with children B (push and pop) and C (pop). The root's matrix becomes parent, B pushes
// it and pops it straight back, and C uses it; C's pop then finds an empty stack and resets parent
// to identity. Returns null if the interpolator has no apply callback.
RpHAnimHierarchy* RpHAnimHierarchyUpdateMatrices(RpHAnimHierarchy* pHierarchy)
{
    RtAnimInterpolator* pInterp = pHierarchy->currentAnim;
    if (pInterp->keyFrameApplyCB == nullptr)
        return nullptr;
    const bool bMatrices = !pHierarchy->matrixArray.empty();
    const bool bFrames = (pHierarchy->flags & rpHANIMHIERARCHYUPDATEMODELLINGMATRICES) != 0;
    RwMatrix parent;
    SetIdentity(parent);
    std::vector<RwMatrix> stack;
    for (int32_t i = 0; i < pHierarchy->numNodes; ++i) {
        RpHAnimNodeInfo& node = pHierarchy->nodeInfo[static_cast<size_t>(i)];
        RwMatrix local;
        SetIdentity(local);
        pInterp->keyFrameApplyCB(&local, RtAnimInterpolatorGetInterpFrame(pInterp, i));
        if (bFrames && node.pFrame != nullptr) {
            // The frame gets the local matrix, not the composed one, because the frame hierarchy
            // multiplies in the parents itself. RwFrameUpdateObjects then marks the frame as
            // changed.
            RwMatrixCopy(RwFrameGetMatrix(node.pFrame), &local);
            RwFrameUpdateObjects(node.pFrame);
        }
        RwMatrix world;
        RwMatrixMultiply(&world, &local, &parent);
        if (bMatrices)
            pHierarchy->matrixArray[static_cast<size_t>(i)] = world;
        // The push must come before the pop: a childless node with a later sibling has both flags
        // and has to get back the parent it just saved.
        if (node.flags & rpHANIMPUSHPARENTMATRIX)
            stack.push_back(parent);
        if (!(node.flags & rpHANIMPOPPARENTMATRIX)) {
            parent = world;
        } else if (!stack.empty()) {
            parent = stack.back();
            stack.pop_back();
        } else {
            SetIdentity(parent); // more pops than pushes: back at the root's space
        }
    }
    return pHierarchy;
}

const RwMatrix* RpHAnimHierarchyGetMatrixArray(const RpHAnimHierarchy* pHierarchy)
{
    return pHierarchy->matrixArray.empty() ? nullptr : pHierarchy->matrixArray.data();
}

bool RpHAnimHierarchyCopy(RpHAnimHierarchy* pOut, const RpHAnimHierarchy* pIn)
{
    return RtAnimInterpolatorCopy(pOut->currentAnim, pIn->currentAnim);
}

bool RpHAnimHierarchyBlend(RpHAnimHierarchy* pOut, RpHAnimHierarchy* pIn1, RpHAnimHierarchy* pIn2, float fAlpha)
{
    return RtAnimInterpolatorBlend(pOut->currentAnim, pIn1->currentAnim, pIn2->currentAnim, fAlpha);
}

bool RpHAnimHierarchyAddTogether(RpHAnimHierarchy* pOut, RpHAnimHierarchy* pIn1, RpHAnimHierarchy* pIn2)
{
    return RtAnimInterpolatorAddTogether(pOut->currentAnim, pIn1->currentAnim, pIn2->currentAnim);
}

// Clears the old links first, so that a node whose frame is gone does not keep a stale pointer. A
// hierarchy that no frame carries ends up detached, and is still returned.
RpHAnimHierarchy* RpHAnimHierarchyAttach(RpHAnimHierarchy* pHierarchy)
{
    RpHAnimHierarchyDetach(pHierarchy);
    if (pHierarchy->parentFrame == nullptr)
        return pHierarchy;
    AttachFrameCallBack(pHierarchy->parentFrame, pHierarchy);
    return pHierarchy;
}

RpHAnimHierarchy* RpHAnimHierarchyDetach(RpHAnimHierarchy* pHierarchy)
{
    for (RpHAnimNodeInfo& node : pHierarchy->nodeInfo)
        node.pFrame = nullptr;
    return pHierarchy;
}

// Scans to the end instead of stopping at a match, so the last duplicate wins: among 5, 7, 5 the
// identifier 5 gives 2.
int32_t RpHAnimIDGetIndex(const RpHAnimHierarchy* pHierarchy, int32_t nID)
{
    int32_t nIndex = -1;
    for (int32_t i = 0; i < pHierarchy->numNodes; ++i)
        if (pHierarchy->nodeInfo[static_cast<size_t>(i)].nodeID == nID)
            nIndex = i;
    return nIndex;
}

// Sets both directions of the link, which makes the frame the owner: DestructFrameData will
// destroy the hierarchy with it. Fails when the frame is null or the plug-in is not attached.
bool RpHAnimFrameSetHierarchy(RwFrame* pFrame, RpHAnimHierarchy* pHierarchy)
{
    HAnimFrameData* pData = FrameData(pFrame);
    if (pData == nullptr)
        return false;
    pData->pHierarchy = pHierarchy;
    if (pHierarchy != nullptr)
        pHierarchy->parentFrame = pFrame;
    return true;
}

RpHAnimHierarchy* RpHAnimFrameGetHierarchy(RwFrame* pFrame)
{
    HAnimFrameData* pData = FrameData(pFrame);
    return pData != nullptr ? pData->pHierarchy : nullptr;
}

bool RpHAnimFrameSetID(RwFrame* pFrame, int32_t nID)
{
    HAnimFrameData* pData = FrameData(pFrame);
    if (pData == nullptr)
        return false;
    pData->nID = nID;
    return true;
}

// The -1 for a frame without plug-in data equals rpHANIMDEFAULTFRAMEID, so callers need not tell
// the two cases apart.
int32_t RpHAnimFrameGetID(RwFrame* pFrame)
{
    HAnimFrameData* pData = FrameData(pFrame);
    return pData != nullptr ? pData->nID : -1;
}

// The frame plug-in comes first, as the stream reader is for its data.
bool _rpHAnimRegisterPlugins()
{
    if (RwFrameRegisterPlugin(sizeof(HAnimFrameData), rwID_HANIMPLUGIN, ConstructFrameData, DestructFrameData,
                              CopyFrameData) < 0 ||
        !_rpHAnimFrameStreamRegister())
        return false;
    // A keyframe scheme that is already known is kept, so a repeated call does not register it
    // twice.
    if (RtAnimGetInterpInfo(rpHANIMSTDKEYFRAMETYPEID) != nullptr)
        return true;
    return RtAnimRegisterInterpolationScheme(&RpHAnimKeyFrameSchemeInfo());
}
