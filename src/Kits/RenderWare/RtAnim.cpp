/*
 * Creates and reads keyframe animations and plays them on interpolators. The keyframe layout is
 * known only to a registered scheme, so this code handles keyframes as blocks of bytes and leaves
 * their content to the scheme's callbacks. A scheme must therefore be registered before an
 * animation of its type is created or read. Setting an animation on an interpolator sorts its
 * keyframes into one chain per node; setting a time then picks two keyframes from each chain and
 * has them interpolated into the node's slot. Copying, blending and adding work on those slots
 * alone.
 */
#include "Kits/RenderWare/RtAnim.h"

#include "Kits/RenderWare/RwDebug.h"
#include "Kits/RenderWare/RwStream.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

// Type numbers are unique here, since registration refuses a type that is already present.
std::vector<RtAnimInterpolatorInfo> g_Schemes;

// Filled by one read of 20 bytes, so the order and the 32-bit size of the fields must match the
// stream.
struct AnimationHeader {
    int32_t nVersion;
    int32_t nTypeID;
    int32_t nNumFrames;
    int32_t nFlags;
    float fDuration;
};

float KeyFrameTime(const RtAnimAnimation* pAnimation, int32_t nIndex)
{
    return pAnimation->interpInfo->keyFrameTimeCB(RtAnimAnimationGetKeyFrame(pAnimation, nIndex));
}

// Turns a pointer into the frame array back into an index: with keyframes of 24 bytes, a byte
// offset of 72 is index 3.
int32_t KeyFrameIndex(const RtAnimAnimation* pAnimation, const void* pKeyFrame)
{
    const auto nOffset = static_cast<const uint8_t*>(pKeyFrame) - static_cast<const uint8_t*>(pAnimation->pFrames);
    return static_cast<int32_t>(nOffset / pAnimation->interpInfo->animKeyFrameSize);
}

// Sorts the animation's keyframes into one chain per node by following each keyframe's link to
// the one before it: the node's first keyframe is its own entry among the leading ones.
void BuildChains(RtAnimInterpolator* pInterp, const RtAnimAnimation* pAnimation)
{
    // With two nodes, keyframes 0 and 1 lead. If 2 links to 0, 3 to 1 and 4 to 2, the chains
    // become 0, 2, 4 and 1, 3.
    const int32_t nLeading = RtAnimAnimationGetNumNodes(pAnimation);
    std::vector<int32_t> nodeOf(static_cast<size_t>(pAnimation->numFrames), -1);
    pInterp->chains.assign(static_cast<size_t>(pInterp->numNodes), {});
    for (int32_t i = 0; i < pAnimation->numFrames; ++i) {
        int32_t nNode = i;
        if (i >= nLeading) {
            const void* pPrevious = pAnimation->interpInfo->keyFramePreviousCB(RtAnimAnimationGetKeyFrame(pAnimation, i));
            const int32_t nPrevious = pPrevious != nullptr ? KeyFrameIndex(pAnimation, pPrevious) : -1;
            // Only a link to an earlier keyframe counts, because nodeOf is filled in ascending
            // order. A keyframe with no such link gets -1, and so does whatever links to it.
            nNode = nPrevious >= 0 && nPrevious < i ? nodeOf[static_cast<size_t>(nPrevious)] : -1;
        }
        nodeOf[static_cast<size_t>(i)] = nNode;
        // Nodes beyond the interpolator's count get no chain. Indices are appended in array order,
        // so a node's keyframes must be stored in ascending time for the binary search in
        // RtAnimInterpolatorSetCurrentTime to work.
        if (nNode >= 0 && nNode < pInterp->numNodes)
            pInterp->chains[static_cast<size_t>(nNode)].push_back(i);
    }
}

// Each side's current keyframe must fit the other's slot, so that frames can pass between them in
// either direction.
bool SameShape(const RtAnimInterpolator* pA, const RtAnimInterpolator* pB, const char* pFunction)
{
    if (pA->numNodes == pB->numNodes && pA->currentInterpKeyFrameSize <= pB->maxInterpKeyFrameSize &&
        pB->currentInterpKeyFrameSize <= pA->maxInterpKeyFrameSize)
        return true;
    RwDebugSendMessage(rwDEBUGERROR, pFunction, "interpolators of %d and %d nodes", pA->numNodes, pB->numNodes);
    return false;
}

} // namespace

bool RtAnimRegisterInterpolationScheme(const RtAnimInterpolatorInfo* pInfo)
{
    if (pInfo->interpKeyFrameSize <= 0 || pInfo->animKeyFrameSize <= 0 || pInfo->streamKeyFrameSize <= 0 ||
        RtAnimGetInterpInfo(pInfo->typeID) != nullptr) {
        RwDebugSendMessage(rwDEBUGERROR, "RtAnimRegisterInterpolationScheme", "scheme %d refused", pInfo->typeID);
        return false;
    }
    // The description is copied, so the caller's structure need not outlive the call.
    g_Schemes.push_back(*pInfo);
    return true;
}

const RtAnimInterpolatorInfo* RtAnimGetInterpInfo(int32_t nTypeID)
{
    for (const RtAnimInterpolatorInfo& info : g_Schemes)
        if (info.typeID == nTypeID)
            return &info;
    return nullptr;
}

RtAnimAnimation* RtAnimAnimationCreate(int32_t nTypeID, int32_t nNumFrames, int32_t nFlags, float fDuration)
{
    const RtAnimInterpolatorInfo* pInfo = RtAnimGetInterpInfo(nTypeID);
    if (pInfo == nullptr || nNumFrames < 0) {
        RwDebugSendMessage(rwDEBUGERROR, "RtAnimAnimationCreate", "no animation of type %d with %d keyframes", nTypeID,
                           nNumFrames);
        return nullptr;
    }
    // Room for at least one keyframe is requested, because calloc may answer null for zero bytes
    // and an empty animation would then look like a failed allocation.
    void* pFrames = std::calloc(std::max<size_t>(static_cast<size_t>(nNumFrames), 1),
                                static_cast<size_t>(pInfo->animKeyFrameSize));
    if (pFrames == nullptr)
        return nullptr;
    return new RtAnimAnimation{pInfo, nNumFrames, nFlags, fDuration, pFrames};
}

// Null is accepted and answers false. An interpolator does not own its animation and keeps the
// bare pointer, so it must not set a time on this one afterwards.
bool RtAnimAnimationDestroy(RtAnimAnimation* pAnimation)
{
    if (pAnimation == nullptr)
        return false;
    std::free(pAnimation->pFrames);
    delete pAnimation;
    return true;
}

RtAnimAnimation* RtAnimAnimationStreamRead(RwStream* pStream)
{
    AnimationHeader header;
    if (RwStreamReadInt32(pStream, &header.nVersion, sizeof(header)) == nullptr) {
        _rwStreamReportBadData(pStream, "RtAnimAnimationStreamRead", "a cut animation header");
        return nullptr;
    }
    if (header.nVersion != rtANIMSTREAMCURRENTVERSION) {
        _rwStreamReportBadData(pStream, "RtAnimAnimationStreamRead", "animation version 0x%x, not 0x%x",
                               static_cast<uint32_t>(header.nVersion), rtANIMSTREAMCURRENTVERSION);
        return nullptr;
    }
    // The scheme is looked up before the count is checked, because it supplies the size of a
    // keyframe in the stream. That size is separate from animKeyFrameSize, which sizes the memory.
    const RtAnimInterpolatorInfo* pInfo = RtAnimGetInterpInfo(header.nTypeID);
    if (pInfo == nullptr) {
        _rwStreamReportBadData(pStream, "RtAnimAnimationStreamRead", "no keyframe scheme of type %d registered",
                               header.nTypeID);
        return nullptr;
    }
    // A duration that is no number or below 0 would put every later time calculation out of step.
    if (!std::isfinite(header.fDuration) || header.fDuration < 0.0f) {
        _rwStreamReportBadData(pStream, "RtAnimAnimationStreamRead", "an animation of duration %g",
                               static_cast<double>(header.fDuration));
        return nullptr;
    }
    // The count comes from the file, so it is checked before RtAnimAnimationCreate allocates
    // memory by it.
    if (!_rwStreamCountFits(pStream, header.nNumFrames, static_cast<uint32_t>(pInfo->streamKeyFrameSize),
                            "keyframe count"))
        return nullptr;
    RtAnimAnimation* pAnimation = RtAnimAnimationCreate(header.nTypeID, header.nNumFrames, header.nFlags,
                                                        header.fDuration);
    if (pAnimation == nullptr)
        return nullptr;
    // The callback fills the zeroed keyframes in place; when it fails, the partly filled animation
    // is freed here.
    if (!pInfo->keyFrameStreamReadCB(pStream, pAnimation)) {
        RtAnimAnimationDestroy(pAnimation);
        return nullptr;
    }
    return pAnimation;
}

RtAnimAnimation* RtAnimAnimationRead(const char* pFilename)
{
    RwStream* pStream = RwStreamOpen(rwSTREAMFILENAME, rwSTREAMREAD, pFilename);
    if (pStream == nullptr)
        return nullptr;
    RtAnimAnimation* pAnimation = nullptr;
    if (RwStreamFindChunk(pStream, rwID_ANIMANIMATION, nullptr, nullptr)) {
        // The scope object ends with this branch, before the stream it refers to is closed below.
        RwStreamChunkScope chunk(pStream);
        pAnimation = RtAnimAnimationStreamRead(pStream);
    } else {
        RwDebugSendMessage(rwDEBUGERROR, "RtAnimAnimationRead", "%s holds no animation", pFilename);
    }
    RwStreamClose(pStream, nullptr);
    return pAnimation;
}

// Counting stops at the first keyframe whose time is not 0: times 0, 0, 0, 0.5, 0.5 give 3 nodes.
// The comparison is exact, so even a tiny positive time ends the leading group.
int32_t RtAnimAnimationGetNumNodes(const RtAnimAnimation* pAnimation)
{
    int32_t nNodes = 0;
    while (nNodes < pAnimation->numFrames && KeyFrameTime(pAnimation, nNodes) == 0.0f)
        ++nNodes;
    return nNodes;
}

// Plays the animation on a temporary interpolator to get each node's pose at the time, then hands
// the scheme one reference frame per keyframe. The keyframes are rewritten in place and the same
// animation is returned.
RtAnimAnimation* RtAnimAnimationMakeDelta(RtAnimAnimation* pAnimation, int32_t nNumNodes, float fTime)
{
    const RtAnimInterpolatorInfo* pInfo = pAnimation->interpInfo;
    RtAnimInterpolator* pInterp = RtAnimInterpolatorCreate(nNumNodes, pInfo->interpKeyFrameSize);
    // The tests run in this order because each needs the one before it. The destroy call below
    // copes with a null interpolator.
    if (pInterp == nullptr || !RtAnimInterpolatorSetCurrentAnim(pInterp, pAnimation) ||
        !RtAnimInterpolatorSetCurrentTime(pInterp, fTime)) {
        RtAnimInterpolatorDestroy(pInterp);
        return nullptr;
    }
    // The chains know each keyframe's node: the reference frames are handed over per keyframe.
    std::vector<uint8_t> references(static_cast<size_t>(pAnimation->numFrames) *
                                    static_cast<size_t>(pInfo->interpKeyFrameSize));
    std::vector<bool> bKnown(static_cast<size_t>(pAnimation->numFrames), false);
    for (int32_t nNode = 0; nNode < nNumNodes; ++nNode)
        for (int32_t nKey : pInterp->chains[static_cast<size_t>(nNode)]) {
            // Every keyframe of a node gets the same pose: for a chain 0, 2, 4 the node's frame is
            // copied to places 0, 2 and 4.
            std::memcpy(&references[static_cast<size_t>(nKey) * static_cast<size_t>(pInfo->interpKeyFrameSize)],
                        RtAnimInterpolatorGetInterpFrame(pInterp, nNode), static_cast<size_t>(pInfo->interpKeyFrameSize));
            bKnown[static_cast<size_t>(nKey)] = true;
        }
    // The poses have been copied out, so neither the interpolator nor its chains are needed any
    // more.
    RtAnimInterpolatorDestroy(pInterp);
    // Keyframes of no node are left alone: the callback gets the identity for them.
    for (size_t i = 0; i < bKnown.size(); ++i)
        if (!bKnown[i])
            pInfo->keyFrameInterpolateCB(&references[i * static_cast<size_t>(pInfo->interpKeyFrameSize)], nullptr,
                                         nullptr, 0.0f);
    // This comes last because it changes the very keyframes from which the reference poses were
    // interpolated.
    pInfo->keyFrameMakeDeltaCB(pAnimation, references.data(), pAnimation->numFrames);
    return pAnimation;
}

// The index is not checked; callers keep it from 0 to numFrames - 1.
void* RtAnimAnimationGetKeyFrame(const RtAnimAnimation* pAnimation, int32_t nIndex)
{
    return static_cast<uint8_t*>(pAnimation->pFrames) +
           static_cast<size_t>(nIndex) * static_cast<size_t>(pAnimation->interpInfo->animKeyFrameSize);
}

RtAnimInterpolator* RtAnimInterpolatorCreate(int32_t nNumNodes, int32_t nMaxInterpKeyFrameSize)
{
    if (nNumNodes < 0 || nMaxInterpKeyFrameSize <= 0) {
        RwDebugSendMessage(rwDEBUGERROR, "RtAnimInterpolatorCreate", "%d nodes of %d bytes", nNumNodes,
                           nMaxInterpKeyFrameSize);
        return nullptr;
    }
    auto* pInterp = new RtAnimInterpolator;
    pInterp->numNodes = nNumNodes;
    pInterp->maxInterpKeyFrameSize = nMaxInterpKeyFrameSize;
    // The full slot size stands until RtAnimInterpolatorSetCurrentAnim puts the scheme's own size
    // in its place.
    pInterp->currentInterpKeyFrameSize = nMaxInterpKeyFrameSize;
    pInterp->interpFrames.assign(static_cast<size_t>(nNumNodes) * static_cast<size_t>(nMaxInterpKeyFrameSize), 0);
    return pInterp;
}

// Null is accepted and answers false, which RtAnimAnimationMakeDelta relies on. The current
// animation is not freed.
bool RtAnimInterpolatorDestroy(RtAnimInterpolator* pInterp)
{
    delete pInterp;
    return pInterp != nullptr;
}

bool RtAnimInterpolatorSetCurrentAnim(RtAnimInterpolator* pInterp, RtAnimAnimation* pAnimation)
{
    const RtAnimInterpolatorInfo* pInfo = pAnimation->interpInfo;
    // Checked before anything is changed, so a refused animation leaves the interpolator playing
    // what it had.
    if (pInfo->interpKeyFrameSize > pInterp->maxInterpKeyFrameSize) {
        RwDebugSendMessage(rwDEBUGERROR, "RtAnimInterpolatorSetCurrentAnim", "keyframes of %d bytes, room for %d",
                           pInfo->interpKeyFrameSize, pInterp->maxInterpKeyFrameSize);
        return false;
    }
    pInterp->pCurrentAnim = pAnimation;
    pInterp->currentInterpKeyFrameSize = pInfo->interpKeyFrameSize;
    RtAnimInterpolatorSetKeyFrameCallBacks(pInterp, pInfo->typeID);
    // The chains must exist before the time is set at the end, since that call reads them to fill
    // the slots with the pose at time 0.
    BuildChains(pInterp, pAnimation);
    pInterp->currentTime = -1.0f; // whatever time is set next is new
    return RtAnimInterpolatorSetCurrentTime(pInterp, 0.0f);
}

bool RtAnimInterpolatorSetCurrentTime(RtAnimInterpolator* pInterp, float fTime)
{
    const RtAnimAnimation* pAnimation = pInterp->pCurrentAnim;
    if (pAnimation == nullptr)
        return false;
    pInterp->currentTime = fTime;
    // Interpolation uses the animation's own scheme, not the callback stored in the interpolator.
    // The time is neither wrapped nor clamped to the duration; looping is up to the caller.
    const RtAnimInterpolatorInfo* pInfo = pAnimation->interpInfo;
    for (int32_t nNode = 0; nNode < pInterp->numNodes; ++nNode) {
        const std::vector<int32_t>& chain = pInterp->chains[static_cast<size_t>(nNode)];
        void* pOut = RtAnimInterpolatorGetInterpFrame(pInterp, nNode);
        if (chain.empty()) {
            pInfo->keyFrameInterpolateCB(pOut, nullptr, nullptr, 0.0f); // a node the animation does not move
            continue;
        }
        // The last keyframe at or before the time and the one after it.
        auto it = std::upper_bound(chain.begin(), chain.end(), fTime,
                                   [&](float t, int32_t nKey) { return t < KeyFrameTime(pAnimation, nKey); });
        // For keyframes at 0, 0.5 and 1, time 0.7 picks those at 0.5 and 1, and so does exactly
        // 0.5. Time 2 picks the last one twice, and a time below 0 the first one twice.
        const int32_t nBefore = it == chain.begin() ? chain.front() : *(it - 1);
        const int32_t nAfter = it == chain.end() ? nBefore : *it;
        pInfo->keyFrameInterpolateCB(pOut, RtAnimAnimationGetKeyFrame(pAnimation, nBefore),
                                     RtAnimAnimationGetKeyFrame(pAnimation, nAfter), fTime);
    }
    return true;
}

// An unknown type leaves the callbacks as they were. Calling this directly lets an interpolator
// without an animation serve as the output of a blend or an addition, which need its callbacks.
bool RtAnimInterpolatorSetKeyFrameCallBacks(RtAnimInterpolator* pInterp, int32_t nTypeID)
{
    const RtAnimInterpolatorInfo* pInfo = RtAnimGetInterpInfo(nTypeID);
    if (pInfo == nullptr)
        return false;
    pInterp->keyFrameApplyCB = pInfo->keyFrameApplyCB;
    pInterp->keyFrameBlendCB = pInfo->keyFrameBlendCB;
    pInterp->keyFrameInterpolateCB = pInfo->keyFrameInterpolateCB;
    pInterp->keyFrameAddCB = pInfo->keyFrameAddCB;
    return true;
}

// Slots are spaced by the maximum size, not the current one, so they stay put when the animation
// changes: with a maximum of 64 bytes, node 2 starts at byte 128 even if only 40 bytes are in use.
void* RtAnimInterpolatorGetInterpFrame(RtAnimInterpolator* pInterp, int32_t nNode)
{
    return pInterp->interpFrames.data() +
           static_cast<size_t>(nNode) * static_cast<size_t>(pInterp->maxInterpKeyFrameSize);
}

bool RtAnimInterpolatorCopy(RtAnimInterpolator* pOut, const RtAnimInterpolator* pIn)
{
    if (!SameShape(pOut, pIn, "RtAnimInterpolatorCopy"))
        return false;
    // Frames are copied one at a time because the two interpolators may space their slots
    // differently. Only the bytes in use are copied; the output keeps its own animation, time,
    // chains and callbacks.
    const size_t nSize = static_cast<size_t>(pIn->currentInterpKeyFrameSize);
    for (int32_t nNode = 0; nNode < pIn->numNodes; ++nNode)
        std::memcpy(RtAnimInterpolatorGetInterpFrame(pOut, nNode),
                    RtAnimInterpolatorGetInterpFrame(const_cast<RtAnimInterpolator*>(pIn), nNode), nSize);
    pOut->currentInterpKeyFrameSize = pIn->currentInterpKeyFrameSize;
    return true;
}

bool RtAnimInterpolatorBlend(RtAnimInterpolator* pOut, RtAnimInterpolator* pIn1, RtAnimInterpolator* pIn2,
                             float fAlpha)
{
    // All checks come before the first write, so a refused blend leaves the output untouched. A
    // missing callback means that no scheme was ever set on the output.
    if (!SameShape(pOut, pIn1, "RtAnimInterpolatorBlend") || !SameShape(pOut, pIn2, "RtAnimInterpolatorBlend") ||
        pOut->keyFrameBlendCB == nullptr)
        return false;
    // What fAlpha weighs is up to the scheme's callback. When the output is also an input, the
    // callback gets the same address for both and has to cope with that.
    for (int32_t nNode = 0; nNode < pOut->numNodes; ++nNode)
        pOut->keyFrameBlendCB(RtAnimInterpolatorGetInterpFrame(pOut, nNode), RtAnimInterpolatorGetInterpFrame(pIn1, nNode),
                              RtAnimInterpolatorGetInterpFrame(pIn2, nNode), fAlpha);
    return true;
}

bool RtAnimInterpolatorAddTogether(RtAnimInterpolator* pOut, RtAnimInterpolator* pIn1, RtAnimInterpolator* pIn2)
{
    // The same conditions as for a blend, but with the output's add callback, which takes no
    // factor.
    if (!SameShape(pOut, pIn1, "RtAnimInterpolatorAddTogether") ||
        !SameShape(pOut, pIn2, "RtAnimInterpolatorAddTogether") || pOut->keyFrameAddCB == nullptr)
        return false;
    for (int32_t nNode = 0; nNode < pOut->numNodes; ++nNode)
        pOut->keyFrameAddCB(RtAnimInterpolatorGetInterpFrame(pOut, nNode), RtAnimInterpolatorGetInterpFrame(pIn1, nNode),
                            RtAnimInterpolatorGetInterpFrame(pIn2, nNode));
    return true;
}
