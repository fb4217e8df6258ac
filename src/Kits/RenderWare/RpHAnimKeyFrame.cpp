/*
 * Implements the standard keyframe scheme, in which a pose is a rotation quaternion and a
 * translation. Keyframes are read from a stream and linked to their predecessors; the interpolator
 * then mixes pairs of them into interpolated frames, which can be blended, added and finally
 * turned into matrices. SCHEME gathers these functions so that the generic animation code can call
 * them without knowing the keyframe layout.
 */
#include "Kits/RenderWare/RpHAnimKeyFrame.h"

#include "Kits/RenderWare/RwStream.h"

#include <cmath>

namespace {

// The identity rotation (real part 1) at the origin.
constexpr RpHAnimInterpFrame REST_POSE{{{0.0f, 0.0f, 0.0f}, 1.0f}, {0.0f, 0.0f, 0.0f}};

RwV3d Lerp(const RwV3d& a, const RwV3d& b, float f)
{
    return {a.x + (b.x - a.x) * f, a.y + (b.y - a.y) * f, a.z + (b.z - a.z) * f};
}

float KeyFrameTime(const void* pKeyFrame) { return static_cast<const RpHAnimKeyFrame*>(pKeyFrame)->time; }

const void* KeyFramePrevious(const void* pKeyFrame) { return static_cast<const RpHAnimKeyFrame*>(pKeyFrame)->prevFrame; }

bool AllFinite(const float* pValues, int nCount)
{
    for (int i = 0; i < nCount; ++i)
        if (!std::isfinite(pValues[i]))
            return false;
    return true;
}

// The fields are filled by position, so the order must follow RtAnimInterpolatorInfo.
const RtAnimInterpolatorInfo SCHEME{
    rpHANIMSTDKEYFRAMETYPEID,
    static_cast<int32_t>(sizeof(RpHAnimInterpFrame)),
    static_cast<int32_t>(sizeof(RpHAnimKeyFrame)),
    RpHAnimKeyFrameApply,
    RpHAnimKeyFrameBlend,
    RpHAnimKeyFrameInterpolate,
    RpHAnimKeyFrameAdd,
    RpHAnimKeyFrameMakeDelta,
    RpHAnimKeyFrameStreamRead,
    KeyFrameTime,
    KeyFramePrevious,
    static_cast<int32_t>(rpHANIMSTREAMKEYFRAMESIZE),
};

} // namespace

void RpHAnimKeyFrameApply(void* pMatrix, void* pVoidIFrame)
{
    auto* pOut = static_cast<RwMatrix*>(pMatrix);
    const auto* pFrame = static_cast<const RpHAnimInterpFrame*>(pVoidIFrame);
    RtQuatConvertToMatrix(&pFrame->q, pOut);
    // Written after the conversion, so that the translation stands whatever the conversion leaves
    // in pos.
    pOut->pos = pFrame->t;
}

void RpHAnimKeyFrameBlend(void* pVoidOut, void* pVoidIn1, void* pVoidIn2, float fAlpha)
{
    // Both inputs are copied first, so pVoidOut may be one of them; otherwise writing q could
    // spoil an input still in use.
    const RpHAnimInterpFrame in1 = *static_cast<const RpHAnimInterpFrame*>(pVoidIn1);
    const RpHAnimInterpFrame in2 = *static_cast<const RpHAnimInterpFrame*>(pVoidIn2);
    auto* pOut = static_cast<RpHAnimInterpFrame*>(pVoidOut);
    RtQuatSlerp(&pOut->q, &in1.q, &in2.q, fAlpha);
    pOut->t = Lerp(in1.t, in2.t, fAlpha);
}

void RpHAnimKeyFrameInterpolate(void* pVoidOut, void* pVoidIn1, void* pVoidIn2, float fTime)
{
    auto* pOut = static_cast<RpHAnimInterpFrame*>(pVoidOut);
    if (pVoidIn1 == nullptr || pVoidIn2 == nullptr) {
        *pOut = REST_POSE;
        return;
    }
    const auto* pA = static_cast<const RpHAnimKeyFrame*>(pVoidIn1);
    const auto* pB = static_cast<const RpHAnimKeyFrame*>(pVoidIn2);
    const float fSpan = pB->time - pA->time;
    // Keyframes at one time (or a time outside the pair) show the nearer keyframe whole.
    float f = fSpan > 0.0f ? (fTime - pA->time) / fSpan : 0.0f;
    f = f < 0.0f ? 0.0f : (f > 1.0f ? 1.0f : f);
    RtQuatSlerp(&pOut->q, &pA->q, &pB->q, f);
    pOut->t = Lerp(pA->t, pB->t, f);
}

// Applies in2 on top of in1: rotations are multiplied in that order and translations summed. As in
// the blend, the copies let the output be an input.
void RpHAnimKeyFrameAdd(void* pVoidOut, void* pVoidIn1, void* pVoidIn2)
{
    const RpHAnimInterpFrame in1 = *static_cast<const RpHAnimInterpFrame*>(pVoidIn1);
    const RpHAnimInterpFrame in2 = *static_cast<const RpHAnimInterpFrame*>(pVoidIn2);
    auto* pOut = static_cast<RpHAnimInterpFrame*>(pVoidOut);
    RtQuatMultiply(&pOut->q, &in1.q, &in2.q);
    RwV3dAdd(&pOut->t, &in1.t, &in2.t);
}

// Fills pFrames, which must already have room for numFrames keyframes. Links are stored as byte
// offsets and become pointers into that same array, so it must not move afterwards.
bool RpHAnimKeyFrameStreamRead(RwStream* pStream, RtAnimAnimation* pAnimation)
{
    auto* pFrames = static_cast<RpHAnimKeyFrame*>(pAnimation->pFrames);
    for (int32_t i = 0; i < pAnimation->numFrames; ++i) {
        float values[8];
        int32_t nPrevious;
        if (RwStreamReadReal(pStream, values, sizeof(values)) == nullptr ||
            RwStreamReadInt32(pStream, &nPrevious, sizeof(nPrevious)) == nullptr) {
            _rwStreamReportBadData(pStream, "RpHAnimKeyFrameStreamRead", "keyframe %d of %d is cut", i,
                                   pAnimation->numFrames);
            return false;
        }
        // Must precede the time tests below: a comparison with NaN is false, so a bad time would
        // slip through them.
        if (!AllFinite(values, 8)) {
            _rwStreamReportBadData(pStream, "RpHAnimKeyFrameStreamRead", "keyframe %d holds a value that is no number", i);
            return false;
        }
        RpHAnimKeyFrame& frame = pFrames[i];
        frame.time = values[0];
        frame.q = {{values[1], values[2], values[3]}, values[4]};
        frame.t = {values[5], values[6], values[7]};
        frame.prevFrame = nullptr;
        const int32_t nIndex = nPrevious / static_cast<int32_t>(rpHANIMSTREAMKEYFRAMESIZE);
        // The offset must be a whole number of stream keyframes; three times that size names
        // keyframe 3. This is tested even for a first keyframe, whose link is then ignored.
        if (nPrevious < 0 || nPrevious % static_cast<int32_t>(rpHANIMSTREAMKEYFRAMESIZE) != 0 ||
            nIndex >= pAnimation->numFrames) {
            _rwStreamReportBadData(pStream, "RpHAnimKeyFrameStreamRead",
                                   "keyframe %d links to offset %d, not to one of %d keyframes", i, nPrevious,
                                   pAnimation->numFrames);
            return false;
        }
        // A node's first keyframe (at time 0) has no keyframe before it, whatever it links to.
        if (frame.time == 0.0f && (i == 0 || pFrames[i - 1].time == 0.0f))
            continue;
        // The index test comes first, so that the time is taken from a keyframe already read.
        // Equal times are allowed; an earlier link also rules out loops when walking back through
        // prevFrame.
        if (nIndex >= i || pFrames[nIndex].time > frame.time) {
            _rwStreamReportBadData(pStream, "RpHAnimKeyFrameStreamRead",
                                   "keyframe %d at %g links to keyframe %d, which is not before it", i,
                                   static_cast<double>(frame.time), nIndex);
            return false;
        }
        frame.prevFrame = &pFrames[nIndex];
    }
    return true;
}

// Turns leading keyframes into differences from a reference pose, in place. pReferenceFrames must
// hold an entry for each keyframe handled, and the loop ends at the smaller of the two counts.
void RpHAnimKeyFrameMakeDelta(RtAnimAnimation* pAnimation, const void* pReferenceFrames, int32_t nNumFrames)
{
    auto* pFrames = static_cast<RpHAnimKeyFrame*>(pAnimation->pFrames);
    const auto* pReferences = static_cast<const RpHAnimInterpFrame*>(pReferenceFrames);
    for (int32_t i = 0; i < nNumFrames && i < pAnimation->numFrames; ++i) {
        RtQuat inverse;
        // The conjugate is the inverse only for a unit quaternion, so the reference rotations must
        // be normalized.
        RtQuatConjugate(&inverse, &pReferences[i].q);
        // Added to the reference pose (its rotation first), the delta gives the keyframe back.
        RtQuatMultiply(&pFrames[i].q, &inverse, &pFrames[i].q);
        // A keyframe at 5 against a reference at 2 leaves 3, and RpHAnimKeyFrameAdd brings back 2
        // + 3 = 5.
        RwV3dSub(&pFrames[i].t, &pFrames[i].t, &pReferences[i].t);
    }
}

// The reference stays valid for the whole run, as SCHEME is a static object.
const RtAnimInterpolatorInfo& RpHAnimKeyFrameSchemeInfo() { return SCHEME; }
