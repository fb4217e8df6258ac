/*
 * Composes a clump's pose on each update by passing keyframes through two work hierarchies. The
 * sub-activities advance first, then the cross-fade steps, the base layer is written to work
 * hierarchy 0, and the deltas are added by alternating between the two. The result is copied to
 * the clump's own hierarchy, whose matrices are updated before the procedural layers change them.
 * PlayAnimation only rearranges the current, outgoing and stored parts and their weights, which
 * the next update reads. Weights of exactly 0 and 1 are tested for throughout and take shortcuts
 * without blending.
 */
#include "TAV/ActivityFramework/AnimMixer.h"

#include "TAV/ActivityFramework/AnimationUtilities.h"

#include <cmath>
#include <utility>

TAV_IMPLEMENT_CLASS(TAnimMixer, TActivity, FACTORY_PRIORITY_ACTIVITY, 8);

namespace {

constexpr int32_t UPDATE_MATRICES_FLAGS = rpHANIMHIERARCHYUPDATEMODELLINGMATRICES | rpHANIMHIERARCHYUPDATELTMS;
// A rotation this close to none (under about 5 degrees) is added whole whatever the weight.
constexpr float WHOLE_ROTATION_COSINE = 0.999f;

// The weight of the delta animation that the scaled add applies.
float s_fDeltaWeight = 1.0f;

// The add callback for a delta of weight s_fDeltaWeight: its translation scaled, its rotation
// scaled to that share of its angle about the same axis, applied after the first pose's.
void AddScaledKeyFrame(void* pVoidOut, void* pVoidIn1, void* pVoidIn2)
{
    // Both inputs are copied before anything is written, so the output may be the same keyframe as
    // an input.
    const RpHAnimInterpFrame in1 = *static_cast<const RpHAnimInterpFrame*>(pVoidIn1);
    const RpHAnimInterpFrame in2 = *static_cast<const RpHAnimInterpFrame*>(pVoidIn2);
    auto* pOut = static_cast<RpHAnimInterpFrame*>(pVoidOut);
    const float v = s_fDeltaWeight;
    const RwV3d scaled{in2.t.x * v, in2.t.y * v, in2.t.z * v};
    RwV3dAdd(&pOut->t, &in1.t, &scaled);
    // The real part is the cosine of half the angle. Near 1 or -1 the sine below comes close to
    // zero and could not be divided by, hence the range test.
    const float c = in2.q.real;
    RtQuat qScaled = in2.q;
    if (c < WHOLE_ROTATION_COSINE && c > -WHOLE_ROTATION_COSINE) {
        const float fHalf = std::acos(c) * v;
        const float fCos = std::cos(fHalf);
        // Ratio of the new half-angle's sine to the old one's, which keeps the quaternion at unit
        // length. With c = 0.5 (120 degrees) and v = 0.5, the half-angle goes from 60 to 30
        // degrees, fCos is 0.866 and fScale is 0.5 / 0.866 = 0.577: a turn of 60 degrees.
        const float fScale = std::sqrt(1.0f - fCos * fCos) / std::sqrt(1.0f - c * c);
        qScaled = {{in2.q.imag.x * fScale, in2.q.imag.y * fScale, in2.q.imag.z * fScale}, fCos};
    }
    RtQuatMultiply(&pOut->q, &in1.q, &qScaled);
}

} // namespace

TAnimMixer::~TAnimMixer()
{
    ReleaseBasePosture();
    // The output hierarchy is left out because it belongs to the clump.
    for (RpHAnimHierarchy*& pHierarchy :
         {std::ref(m_StoredPostureHierarchy), std::ref(m_TempPostureHierarchy[0]), std::ref(m_TempPostureHierarchy[1])}) {
        if (pHierarchy != nullptr)
            RpHAnimHierarchyDestroy(pHierarchy);
        pHierarchy = nullptr;
    }
}

void TAnimMixer::ReleaseBasePosture()
{
    // The hierarchy goes before the animation it plays. Only an animation read from a file is kept
    // in m_pBasePostureFileAnim; one from an asset stays with the asset.
    if (m_BasePostureHierarchy != nullptr)
        RpHAnimHierarchyDestroy(m_BasePostureHierarchy);
    m_BasePostureHierarchy = nullptr;
    RtAnimAnimationDestroy(m_pBasePostureFileAnim);
    m_pBasePostureFileAnim = nullptr;
}

bool TAnimMixer::HandleMessage(const TMessage&) { return false; }

// Makes a hierarchy with the clump's nodes, flags and keyframe size, so that poses can be copied
// and blended between them node by node. The caller owns it; without a clump or a clump hierarchy
// the answer is NULL.
RpHAnimHierarchy* TAnimMixer::CreatePostureHierarchy() const
{
    RpHAnimHierarchy* pClumpHierarchy = m_pClump != nullptr ? GetClumpHierarchy(m_pClump) : nullptr;
    if (pClumpHierarchy == nullptr)
        return nullptr;
    return RpHAnimHierarchyCreateFromHierarchy(pClumpHierarchy, pClumpHierarchy->flags,
                                               pClumpHierarchy->currentAnim->maxInterpKeyFrameSize);
}

void TAnimMixer::InstallCallBacks(RpHAnimHierarchy* pHierarchy)
{
    // The stored and work hierarchies never play an animation of their own, so the callbacks that
    // blending and adding go through are set by hand.
    RtAnimInterpolator* pInterp = pHierarchy->currentAnim;
    pInterp->keyFrameApplyCB = RpHAnimKeyFrameApply;
    pInterp->keyFrameAddCB = RpHAnimKeyFrameAdd;
    pInterp->keyFrameBlendCB = RpHAnimKeyFrameBlend;
}

void TAnimMixer::SetBasePosture(TAnimationAsset* pAsset, float fTime)
{
    RtAnimAnimation* basePostureAnim = pAsset != nullptr ? pAsset->GetAnim() : nullptr;
    if (!TAV_ASSERT(basePostureAnim != NULL))
        return;
    // Comes after the check, so an asset without an animation leaves the previous posture in
    // place.
    ReleaseBasePosture();
    HoldBasePosture(basePostureAnim, fTime);
}

void TAnimMixer::SetBasePostureFromFile(const char* pPath, float fTime)
{
    RtAnimAnimation* basePostureAnim = ReadAnimationFile(pPath);
    if (!TAV_ASSERT(basePostureAnim != NULL))
        return;
    ReleaseBasePosture();
    // Recorded before the hierarchy is made, so the animation is still destroyed later if that
    // fails.
    m_pBasePostureFileAnim = basePostureAnim;
    HoldBasePosture(basePostureAnim, fTime);
}

void TAnimMixer::HoldBasePosture(RtAnimAnimation* pAnimation, float fTime)
{
    m_BasePostureHierarchy = CreatePostureHierarchy();
    if (!TAV_ASSERT(m_BasePostureHierarchy != NULL))
        return;
    RpHAnimHierarchySetCurrentAnim(m_BasePostureHierarchy, pAnimation);
    // The time is set once and never advanced; from here on the composing steps only read these
    // keyframes.
    RpHAnimHierarchySetCurrentAnimTime(m_BasePostureHierarchy, fTime);
}

void TAnimMixer::Initialize(bool bPropertiesRead)
{
    TActivity::Initialize(bPropertiesRead);
    // Read back over itself (a saved mixer loaded again), the mixer keeps the hierarchies it made.
    if (m_StoredPostureHierarchy == nullptr)
        BindHierarchies();
}

void TAnimMixer::BindHierarchies()
{
    m_OutputHierarchy = m_pClump != nullptr ? GetClumpHierarchy(m_pClump) : nullptr;
    if (!TAV_ASSERT(m_OutputHierarchy != NULL))
        return;
    InstallCallBacks(m_OutputHierarchy);
    RpClumpForAllAtomics(m_pClump, SetSkinHierarchyCallback, m_OutputHierarchy);
    // Attaching ties the nodes to the clump's frames, and the flags make each matrix update write
    // the frames' modelling matrices and LTMs.
    RpHAnimHierarchyAttach(m_OutputHierarchy);
    m_OutputHierarchy->flags |= UPDATE_MATRICES_FLAGS;
    // Also the mark by which Initialize knows that binding was done. A failure on the way leaves
    // the remaining pointers NULL, which Update tests before it poses.
    m_StoredPostureHierarchy = CreatePostureHierarchy();
    if (!TAV_ASSERT(m_StoredPostureHierarchy != NULL))
        return;
    InstallCallBacks(m_StoredPostureHierarchy);
    m_fStoredPostureWeight = 0.0f;
    for (RpHAnimHierarchy*& pTemp : m_TempPostureHierarchy) {
        pTemp = CreatePostureHierarchy();
        if (!TAV_ASSERT_MSG(pTemp != NULL, "m_TempPostureHierarchy != NULL"))
            return;
        InstallCallBacks(pTemp);
    }
}

void TAnimMixer::Update(float fFrameTime)
{
    if (!TAV_ASSERT(!GetIsFinished()))
        return;
    // Runs first, so the animations' own times, weights and finished states are up to date for
    // everything below.
    TActivity::Update(fFrameTime);
    for (TAnimation** ppAnimation : {&m_pCurrentAnimation, &m_pOutgoingAnimation}) {
        if (*ppAnimation != nullptr && (*ppAnimation)->GetIsFinished()) {
            // The slot is emptied before the message goes out, so the mixer no longer refers to an
            // animation it has handed over. From then on the base posture stands in for it.
            TAnimation* pFinished = std::exchange(*ppAnimation, nullptr);
            SendMessage(MSG_AnimationReleased, pFinished);
        }
    }
    // Stepped ahead of the hierarchy test, so fades complete and animations are released even when
    // nothing can be posed.
    StepCrossFade(fFrameTime);
    // Without its hierarchies (a failed set-up, reported then) the mixer poses nothing.
    if (m_OutputHierarchy == nullptr || m_BasePostureHierarchy == nullptr || m_StoredPostureHierarchy == nullptr ||
        m_TempPostureHierarchy[0] == nullptr || m_TempPostureHierarchy[1] == nullptr)
        return;
    ComposeBaseLayer();
    const int nResult = ComposeDeltaLayers();
    RpHAnimHierarchyCopy(m_OutputHierarchy, m_TempPostureHierarchy[nResult]);
    RpHAnimHierarchyUpdateMatrices(m_OutputHierarchy);
    ApplyProcLayers();
}

void TAnimMixer::StepCrossFade(float fFrameTime)
{
    if (m_fCrossFadeWeight == 1.0f)
        return;
    // A step that uses up the time left (or a fade of no time) completes the fade.
    if (fFrameTime >= m_fCrossFadeTimeLeft) {
        // Set to exactly 1, because the equality tests here and in the composing steps take that
        // value to mean that no fade is running.
        m_fCrossFadeWeight = 1.0f;
        m_fCrossFadeTimeLeft = 0.0f;
    } else {
        // Spreads the missing weight over the time left, which gives a straight line. In a fade of
        // 1 second with steps of 0.25, the first adds 1 / 1 * 0.25 and the second 0.75 / 0.75 *
        // 0.25, reaching 0.5.
        m_fCrossFadeWeight += (1.0f - m_fCrossFadeWeight) / m_fCrossFadeTimeLeft * fFrameTime;
        m_fCrossFadeTimeLeft -= fFrameTime;
    }
    if (m_fCrossFadeWeight != 1.0f)
        return;
    TAnimation* pOutgoing = std::exchange(m_pOutgoingAnimation, nullptr);
    if (pOutgoing != nullptr && !pOutgoing->GetIsFinished())
        pOutgoing->Stop();
    SendMessage(MSG_AnimationReleased, pOutgoing);
}

// Leaves its result in work hierarchy 0 on every path, where ComposeDeltaLayers expects it. The
// weight w is the share of the current animation, or of the base posture when there is none; the
// outgoing side has the rest.
void TAnimMixer::ComposeBaseLayer()
{
    RpHAnimHierarchy* pT0 = m_TempPostureHierarchy[0];
    const float w = m_fCrossFadeWeight;
    if (m_pCurrentAnimation == nullptr) {
        if (w == 1.0f) {
            RpHAnimHierarchyCopy(pT0, m_BasePostureHierarchy);
            return;
        }
        WriteOutgoingPose(pT0);
        if (w != 0.0f)
            RpHAnimHierarchyBlend(pT0, pT0, m_BasePostureHierarchy, w);
        return;
    }
    if (w == 1.0f) {
        WriteAnimationPose(pT0, m_pCurrentAnimation);
        return;
    }
    if (w == 0.0f) {
        WriteOutgoingPose(pT0);
        return;
    }
    // The current pose may occupy work hierarchy 1, while WriteOutgoingPose uses nothing but
    // hierarchy 0 as its scratch space, so neither overwrites the other before the blend.
    RpHAnimHierarchy* pCurrentPose = GetAnimationPose(m_pCurrentAnimation, m_TempPostureHierarchy[1]);
    WriteOutgoingPose(pT0);
    RpHAnimHierarchyBlend(pT0, pT0, pCurrentPose, w);
}

int TAnimMixer::ComposeDeltaLayers()
{
    // Index of the work hierarchy to write next; the other one holds the pose so far. Each delta
    // applied swaps the roles and a skipped one does not: no delta answers 0, one answers 1, two
    // answer 0 again.
    int nIndex = 1;
    for (size_t i = 0; i < m_DeltaAnimationList.size();) {
        TAnimation* pDelta = m_DeltaAnimationList[i];
        if (pDelta->GetIsFinished()) {
            // The next entry slides into position i, so i is not advanced.
            m_DeltaAnimationList.erase(m_DeltaAnimationList.begin() + static_cast<std::ptrdiff_t>(i));
            SendMessage(MSG_AnimationReleased, pDelta);
            continue;
        }
        ++i;
        const float fWeight = pDelta->GetWeight();
        if (fWeight == 0.0f || pDelta->GetHierarchy() == nullptr)
            continue;
        RpHAnimHierarchy* pOut = m_TempPostureHierarchy[nIndex];
        RpHAnimHierarchy* pIn = m_TempPostureHierarchy[1 - nIndex];
        if (fWeight == 1.0f) {
            RpHAnimHierarchyAddTogether(pOut, pIn, pDelta->GetHierarchy());
        } else {
            s_fDeltaWeight = fWeight;
            // The scaled callback is installed for this one call and then put back, since the same
            // hierarchy may take a delta of full weight next. The callback has no parameter for a
            // weight, so it travels in s_fDeltaWeight, set right before the call.
            const RtAnimKeyFrameAddCallBack pAdd = pOut->currentAnim->keyFrameAddCB;
            pOut->currentAnim->keyFrameAddCB = AddScaledKeyFrame;
            RpHAnimHierarchyAddTogether(pOut, pIn, pDelta->GetHierarchy());
            pOut->currentAnim->keyFrameAddCB = pAdd;
        }
        nIndex = 1 - nIndex;
    }
    return 1 - nIndex;
}

void TAnimMixer::ApplyProcLayers()
{
    for (size_t i = 0; i < m_ProcAnimationList.size();) {
        TProcAnimation* pProc = m_ProcAnimationList[i];
        if (pProc->GetIsFinished()) {
            m_ProcAnimationList.erase(m_ProcAnimationList.begin() + static_cast<std::ptrdiff_t>(i));
            SendMessage(MSG_AnimationReleased, pProc);
            continue;
        }
        // Layers run in the order they were added, each finding the hierarchy as the earlier ones
        // left it.
        pProc->Apply(m_OutputHierarchy);
        ++i;
    }
    // The skin draws from the bones' matrices, which were updated before the layers turned frames.
    if (!m_ProcAnimationList.empty())
        UpdateHierarchyMatricesFromFrames(m_OutputHierarchy);
}

void TAnimMixer::WriteAnimationPose(RpHAnimHierarchy* pOut, TAnimation* pAnimation)
{
    // The animation's own weight measures how far the pose moves from the base posture to the
    // animation: 0.25 goes a quarter of the way.
    const float aw = pAnimation->GetWeight();
    RpHAnimHierarchy* pHierarchy = pAnimation->GetHierarchy();
    if (pHierarchy == nullptr || aw == 0.0f)
        RpHAnimHierarchyCopy(pOut, m_BasePostureHierarchy);
    else if (aw == 1.0f)
        RpHAnimHierarchyCopy(pOut, pHierarchy);
    else
        RpHAnimHierarchyBlend(pOut, m_BasePostureHierarchy, pHierarchy, aw);
}

// Does the work of WriteAnimationPose without copying: the scratch hierarchy is written only for a
// partial weight. Otherwise the answer is the base posture or the animation's own hierarchy, so
// callers must only read it.
RpHAnimHierarchy* TAnimMixer::GetAnimationPose(TAnimation* pAnimation, RpHAnimHierarchy* pScratch)
{
    const float aw = pAnimation->GetWeight();
    RpHAnimHierarchy* pHierarchy = pAnimation->GetHierarchy();
    if (pHierarchy == nullptr || aw == 0.0f)
        return m_BasePostureHierarchy;
    if (aw == 1.0f)
        return pHierarchy;
    RpHAnimHierarchyBlend(pScratch, m_BasePostureHierarchy, pHierarchy, aw);
    return pScratch;
}

void TAnimMixer::WriteOutgoingPose(RpHAnimHierarchy* pOut)
{
    // Share of the frozen posture in the outgoing side; the outgoing animation, which keeps
    // moving, has the rest.
    const float sw = m_fStoredPostureWeight;
    if (sw == 0.0f) {
        if (m_pOutgoingAnimation != nullptr)
            WriteAnimationPose(pOut, m_pOutgoingAnimation);
        else
            RpHAnimHierarchyCopy(pOut, m_BasePostureHierarchy);
    } else if (sw == 1.0f) {
        RpHAnimHierarchyCopy(pOut, m_StoredPostureHierarchy);
    } else {
        // pOut serves as scratch and is then blended over itself.
        RpHAnimHierarchy* pOutgoing =
            m_pOutgoingAnimation != nullptr ? GetAnimationPose(m_pOutgoingAnimation, pOut) : m_BasePostureHierarchy;
        RpHAnimHierarchyBlend(pOut, pOutgoing, m_StoredPostureHierarchy, sw);
    }
}

// Prepares for the current animation to become the outgoing one by freezing the old outgoing side,
// not the whole shown pose. Interrupted at w = 0.25, the pose was a quarter current and three
// quarters outgoing; afterwards the stored weight is 0.75 and the new outgoing animation supplies
// the other quarter, so the blend gives the same pose. Without a running fade the stored weight
// becomes 0.
void TAnimMixer::StoreCurrentPosture()
{
    const float w = m_fCrossFadeWeight;
    const float sw = m_fStoredPostureWeight;
    if (w != 1.0f && m_StoredPostureHierarchy != nullptr && m_BasePostureHierarchy != nullptr &&
        m_TempPostureHierarchy[0] != nullptr && m_TempPostureHierarchy[1] != nullptr) {
        // The stored hierarchy has no share in the outgoing side here, so it can be overwritten
        // directly. At a weight of 1 it already is that whole side and stays as it is.
        if (sw == 0.0f) {
            if (m_pOutgoingAnimation != nullptr)
                WriteAnimationPose(m_StoredPostureHierarchy, m_pOutgoingAnimation);
            else
                RpHAnimHierarchyCopy(m_StoredPostureHierarchy, m_BasePostureHierarchy);
        } else if (sw != 1.0f) {
            RpHAnimHierarchy* pOutgoing = m_pOutgoingAnimation != nullptr
                                              ? GetAnimationPose(m_pOutgoingAnimation, m_TempPostureHierarchy[1])
                                              : m_BasePostureHierarchy;
            RpHAnimHierarchyBlend(m_TempPostureHierarchy[0], pOutgoing, m_StoredPostureHierarchy, sw);
            // Only pointers change places. Both hierarchies have the same layout and callbacks,
            // and the work hierarchy's content is not needed after an update.
            std::swap(m_TempPostureHierarchy[0], m_StoredPostureHierarchy);
        }
    }
    m_fStoredPostureWeight = 1.0f - w;
}

void TAnimMixer::Release(TAnimation* pAnimation)
{
    if (!pAnimation->GetIsFinished())
        pAnimation->Stop();
    SendMessage(MSG_AnimationReleased, pAnimation);
}

void TAnimMixer::PlayAnimation(TAnimation* pAnimation, float fFadeTime)
{
    // Must come first: it reads the outgoing animation and the fade weight, both replaced below.
    StoreCurrentPosture();
    if (pAnimation != nullptr)
        AddSubActivity(pAnimation);
    // Its share of the pose is in the stored posture by now, so it can be let go in the middle of
    // a fade.
    if (TAnimation* pOutgoing = std::exchange(m_pOutgoingAnimation, nullptr))
        Release(pOutgoing);
    m_pOutgoingAnimation = m_pCurrentAnimation;
    m_pCurrentAnimation = pAnimation;
    if (fFadeTime > 0.0f) {
        m_fCrossFadeTimeLeft = fFadeTime;
        m_fCrossFadeWeight = 0.0f;
        return;
    }
    // No fade (or a fade of no time): the new animation shows at once.
    m_fCrossFadeTimeLeft = 0.0f;
    m_fCrossFadeWeight = 1.0f;
    // This is the animation that was current until this call; at a fade weight of 1 the outgoing
    // side is not read.
    if (TAnimation* pOutgoing = std::exchange(m_pOutgoingAnimation, nullptr))
        Release(pOutgoing);
}

void TAnimMixer::AddDeltaAnimation(TAnimation* pAnimation)
{
    // Deltas are added to the pose in list order, starting with the next update.
    m_DeltaAnimationList.push_back(pAnimation);
    AddSubActivity(pAnimation);
}

void TAnimMixer::AddProcAnimation(TProcAnimation* pAnimation)
{
    m_ProcAnimationList.push_back(pAnimation);
    AddSubActivity(pAnimation);
}
