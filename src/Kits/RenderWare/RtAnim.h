#pragma once
// The kit's keyframe animations. An animation is a duration, a flags word and an array of
// keyframes of one registered scheme (the interpolator type); the scheme's callbacks read,
// interpolate, blend, add and apply its keyframes. Each node's keyframes form a chain: the
// animation begins with one keyframe per node at time 0, and every later keyframe links to the
// same node's keyframe before it.
//
// An interpolator plays an animation on a number of nodes: at its current time it holds one
// interpolated keyframe per node, which the hierarchy that owns it turns into matrices.
#include <cstdint>
#include <vector>

struct RwStream;
struct RtAnimAnimation;

using RtAnimKeyFrameApplyCallBack = void (*)(void* pMatrix, void* pVoidIFrame);
using RtAnimKeyFrameBlendCallBack = void (*)(void* pVoidOut, void* pVoidIn1, void* pVoidIn2, float fAlpha);
using RtAnimKeyFrameInterpolateCallBack = void (*)(void* pVoidOut, void* pVoidIn1, void* pVoidIn2, float fTime);
using RtAnimKeyFrameAddCallBack = void (*)(void* pVoidOut, void* pVoidIn1, void* pVoidIn2);
// Turns every keyframe of the animation into its difference from the interpolated frame given for
// it (its node's pose at the reference time), one per keyframe.
using RtAnimKeyFrameMakeDeltaCallBack = void (*)(RtAnimAnimation* pAnimation, const void* pReferenceFrames,
                                                 int32_t nNumFrames);
// Reads the animation's keyframes; false, with the reason, when they are bad.
using RtAnimKeyFrameStreamReadCallBack = bool (*)(RwStream* pStream, RtAnimAnimation* pAnimation);
// The keyframe's time and, when it has one, the keyframe before it of the same node.
using RtAnimKeyFrameTimeCallBack = float (*)(const void* pKeyFrame);
using RtAnimKeyFramePreviousCallBack = const void* (*)(const void* pKeyFrame);

struct RtAnimInterpolatorInfo {
    int32_t typeID;
    int32_t interpKeyFrameSize; // bytes of one interpolated keyframe
    int32_t animKeyFrameSize;   // bytes of one keyframe in an animation
    RtAnimKeyFrameApplyCallBack keyFrameApplyCB;
    RtAnimKeyFrameBlendCallBack keyFrameBlendCB;
    RtAnimKeyFrameInterpolateCallBack keyFrameInterpolateCB;
    RtAnimKeyFrameAddCallBack keyFrameAddCB;
    RtAnimKeyFrameMakeDeltaCallBack keyFrameMakeDeltaCB;
    RtAnimKeyFrameStreamReadCallBack keyFrameStreamReadCB;
    RtAnimKeyFrameTimeCallBack keyFrameTimeCB;
    RtAnimKeyFramePreviousCallBack keyFramePreviousCB;
    int32_t streamKeyFrameSize; // bytes of one keyframe in a stream
};

struct RtAnimAnimation {
    const RtAnimInterpolatorInfo* interpInfo;
    int32_t numFrames;
    int32_t flags; // kept for the caller
    float duration;
    void* pFrames; // numFrames keyframes of interpInfo->animKeyFrameSize bytes, owned
};

struct RtAnimInterpolator {
    RtAnimAnimation* pCurrentAnim = nullptr; // not owned
    float currentTime = 0.0f;
    int32_t numNodes = 0;
    int32_t maxInterpKeyFrameSize = 0;
    int32_t currentInterpKeyFrameSize = 0;
    RtAnimKeyFrameApplyCallBack keyFrameApplyCB = nullptr;
    RtAnimKeyFrameBlendCallBack keyFrameBlendCB = nullptr;
    RtAnimKeyFrameInterpolateCallBack keyFrameInterpolateCB = nullptr;
    RtAnimKeyFrameAddCallBack keyFrameAddCB = nullptr;
    std::vector<uint8_t> interpFrames;        // numNodes interpolated keyframes
    std::vector<std::vector<int32_t>> chains; // per node, its keyframes of the current animation in time order
};

constexpr int32_t rtANIMSTREAMCURRENTVERSION = 0x100;

// Registers a keyframe scheme; false when its type is taken or its sizes are not positive.
bool RtAnimRegisterInterpolationScheme(const RtAnimInterpolatorInfo* pInfo);
const RtAnimInterpolatorInfo* RtAnimGetInterpInfo(int32_t nTypeID);

// An animation with room for its keyframes, zeroed; NULL for an unknown type or a negative count.
RtAnimAnimation* RtAnimAnimationCreate(int32_t nTypeID, int32_t nNumFrames, int32_t nFlags, float fDuration);
bool RtAnimAnimationDestroy(RtAnimAnimation* pAnimation);
// Reads the animation chunk's payload (the stream stands at it); NULL, with the reason, when the
// version is not 0x100, the type is not registered, the counts do not fit or the keyframes are bad.
RtAnimAnimation* RtAnimAnimationStreamRead(RwStream* pStream);
// Opens the data-drive file, finds its animation chunk and reads it; NULL when that fails.
RtAnimAnimation* RtAnimAnimationRead(const char* pFilename);
// The keyframes at the start of the array whose time is exactly 0, one per node.
int32_t RtAnimAnimationGetNumNodes(const RtAnimAnimation* pAnimation);
// Rewrites every keyframe as its difference from the animation's own pose at the time, so that
// adding the animation to a pose applies only its change from that reference pose.
RtAnimAnimation* RtAnimAnimationMakeDelta(RtAnimAnimation* pAnimation, int32_t nNumNodes, float fTime);
// The keyframe of the index.
void* RtAnimAnimationGetKeyFrame(const RtAnimAnimation* pAnimation, int32_t nIndex);

// An interpolator for the nodes with room for interpolated keyframes of up to the size.
RtAnimInterpolator* RtAnimInterpolatorCreate(int32_t nNumNodes, int32_t nMaxInterpKeyFrameSize);
bool RtAnimInterpolatorDestroy(RtAnimInterpolator* pInterp);
// Plays the animation from time 0 with its scheme's callbacks; false when its keyframes are too
// large for the interpolator.
bool RtAnimInterpolatorSetCurrentAnim(RtAnimInterpolator* pInterp, RtAnimAnimation* pAnimation);
// Interpolates every node's keyframe at the time (held at the ends of the node's chain).
bool RtAnimInterpolatorSetCurrentTime(RtAnimInterpolator* pInterp, float fTime);
// Installs the scheme's apply, blend, interpolate and add callbacks.
bool RtAnimInterpolatorSetKeyFrameCallBacks(RtAnimInterpolator* pInterp, int32_t nTypeID);
// The interpolated keyframe of a node.
void* RtAnimInterpolatorGetInterpFrame(RtAnimInterpolator* pInterp, int32_t nNode);
// Node by node with the output's callbacks; the three must have the same number of nodes.
bool RtAnimInterpolatorCopy(RtAnimInterpolator* pOut, const RtAnimInterpolator* pIn);
bool RtAnimInterpolatorBlend(RtAnimInterpolator* pOut, RtAnimInterpolator* pIn1, RtAnimInterpolator* pIn2,
                             float fAlpha);
bool RtAnimInterpolatorAddTogether(RtAnimInterpolator* pOut, RtAnimInterpolator* pIn1, RtAnimInterpolator* pIn2);
