#pragma once
// The hierarchy keyframe, the kit's keyframe scheme of type 1: a time, a rotation and a
// translation of one node, and the link to the same node's keyframe before it. Files hold it
// in 36 bytes with the link as a byte offset from the first keyframe.
#include "Kits/RenderWare/RtAnim.h"
#include "Kits/RenderWare/RtQuat.h"

struct RpHAnimKeyFrame {
    RpHAnimKeyFrame* prevFrame; // NULL for a node's first keyframe
    float time;
    RtQuat q;
    RwV3d t;
};

// A node's pose between keyframes.
struct RpHAnimInterpFrame {
    RtQuat q;
    RwV3d t;
};

constexpr int32_t rpHANIMSTDKEYFRAMETYPEID = 1;
constexpr uint32_t rpHANIMSTREAMKEYFRAMESIZE = 36;

// The node's local matrix of the pose.
void RpHAnimKeyFrameApply(void* pMatrix, void* pVoidIFrame);
// fAlpha 0 gives the first pose, 1 the second.
void RpHAnimKeyFrameBlend(void* pVoidOut, void* pVoidIn1, void* pVoidIn2, float fAlpha);
// The pose at the time between two keyframes; without keyframes the rest pose.
void RpHAnimKeyFrameInterpolate(void* pVoidOut, void* pVoidIn1, void* pVoidIn2, float fTime);
// The second pose on top of the first: its rotation after the first's, its translation added.
void RpHAnimKeyFrameAdd(void* pVoidOut, void* pVoidIn1, void* pVoidIn2);
// Reads the keyframes into the animation; a link that is no multiple of 36, leads outside the
// keyframes or forward in time fails the read.
bool RpHAnimKeyFrameStreamRead(RwStream* pStream, RtAnimAnimation* pAnimation);
void RpHAnimKeyFrameMakeDelta(RtAnimAnimation* pAnimation, const void* pReferenceFrames, int32_t nNumFrames);

// The scheme's record, for RtAnimRegisterInterpolationScheme.
const RtAnimInterpolatorInfo& RpHAnimKeyFrameSchemeInfo();
