#include "TAV/ActivityFramework/Animation.h"

#include "TAV/ActivityFramework/AnimationUtilities.h"
#include "TAV/Design/FieldExchange.h"
#include "TAV/Design/PropertyBlock.h"

#include <algorithm>
#include <cmath>

TAV_IMPLEMENT_CLASS(TAnimation, TActivity, FACTORY_PRIORITY_ACTIVITY, 8);
TAV_IMPLEMENT_FIELDS(TAnimation, TActivity);

TAV_PROPERTIES(TAnimation) {
    TAV_PROPERTY(BOOLEAN, "PingPong", GetPingPong, SetPingPong);
    TAV_PROPERTY(INTEGER, "LoopCount", GetLoopCount, SetLoopCount);
    TAV_PROPERTY(POINTER, "AnimationAsset", GetAnimationAsset, SetAnimationAsset);
}

namespace {

// Times handed to the kit stay this far inside the animation, off its first and last keyframes.
constexpr float TIME_MARGIN = 1e-6f;
// The standalone hierarchy: a root and one child that is the last of its branch.
constexpr int32_t STANDALONE_NODE_FLAGS[] = {0, rpHANIMPOPPARENTMATRIX};
constexpr int32_t STANDALONE_NODE_IDS[] = {0, 1};
constexpr int32_t HANIM_KEYFRAME_SIZE = 36;
constexpr int32_t ANIMATION_UPDATE_MATRICES_FLAGS =
    rpHANIMHIERARCHYUPDATEMODELLINGMATRICES | rpHANIMHIERARCHYUPDATELTMS;

} // namespace

template <class TArchive>
void TAnimation::ExchangeProperties(TArchive* pArchive)
{
    ExchangeNamedValue(pArchive, "PingPong", m_bPingPong);
    ExchangeNamedValue(pArchive, "LoopCount", m_nLoopCount);
    ExchangeNamedValue(pArchive, "AnimationAsset", m_pAnimationAsset);
}

TAnimation::~TAnimation()
{
    if (m_Hierarchy != nullptr)
        RpHAnimHierarchyDestroy(m_Hierarchy);
    while (m_pFirstEvent != nullptr) {
        TTimeEvent* pNext = m_pFirstEvent->pNext;
        delete m_pFirstEvent;
        m_pFirstEvent = pNext;
    }
}

void TAnimation::Initialize(bool bPropertiesRead)
{
    TActivity::Initialize(bPropertiesRead);
    // Read back over itself (a saved animation loaded again), the animation keeps its hierarchy
    // and where it stands in its time.
    if (m_Hierarchy == nullptr)
        BindHierarchy();
}

bool TAnimation::HandleMessage(const TMessage&) { return false; }

void TAnimation::BindHierarchy()
{
    if (m_pClump != nullptr) {
        RpHAnimHierarchy* clumpHierarchy = GetClumpHierarchy(m_pClump);
        if (!TAV_ASSERT(clumpHierarchy != NULL))
            return;
        m_Hierarchy = RpHAnimHierarchyCreateFromHierarchy(clumpHierarchy, clumpHierarchy->flags,
                                                          clumpHierarchy->currentAnim->maxInterpKeyFrameSize);
        if (!TAV_ASSERT(m_Hierarchy != NULL))
            return;
        m_bClumpHierarchy = true;
    } else {
        m_Hierarchy = RpHAnimHierarchyCreate(2, STANDALONE_NODE_FLAGS, STANDALONE_NODE_IDS, 0, HANIM_KEYFRAME_SIZE);
        if (!TAV_ASSERT(m_Hierarchy != NULL))
            return;
        m_bClumpHierarchy = false;
    }
    TAnimationAsset* pAsset = m_pAnimationAsset.GetLivePtr();
    if (!TAV_ASSERT(m_pAnimationAsset != NULL) || pAsset == nullptr)
        return;
    // An asset whose file did not load has nothing to play. Its package named the file at its
    // line (not there, or refused by the kit); an asset made in code is told of here.
    m_pAnim = pAsset->GetAnim();
    if (m_pAnim == nullptr) {
        if (!pAsset->IsReadFromPackage())
            TAV_ASSERT_MSG(m_pAnim != NULL,
                           FormatAssertMessage("Animation asset %s holds no animation", pAsset->GetFilename()));
        return;
    }
    m_fDuration = m_pAnim->duration;
    m_fPeriod = m_bPingPong ? 2.0f * m_fDuration : m_fDuration;
    RpHAnimHierarchySetCurrentAnim(m_Hierarchy, m_pAnim);
    if (!m_bClumpHierarchy)
        RpHAnimHierarchyUpdateMatrices(m_Hierarchy);
    RpHAnimHierarchySetCurrentAnimTime(m_Hierarchy, 0.0f);
    SetTimeMapped(0.0f);
}

void TAnimation::Update(float fFrameTime)
{
    TActivity::Update(fFrameTime);
    if (GetIsFinished())
        return;
    const float fOldTime = m_fTime;
    bool bEnded = false;
    if (m_fSpeed != 0.0f && !(m_bHoldDuringFade && m_eFade != EFade_None))
        m_fTime += fFrameTime * m_fSpeed;
    StepFade(fFrameTime);
    WrapForward(bEnded);
    WrapBackward();
    if (m_pFirstEvent != nullptr) {
        if (m_fSpeed > 0.0f)
            FireForward(fOldTime, m_fTime, false);
        else if (m_fSpeed < 0.0f)
            FireBackward(fOldTime, m_fTime, false);
    }
    m_fPosition = m_bPingPong && m_fTime > m_fDuration ? m_fPeriod - m_fTime : m_fTime;
    HandTimeToHierarchy();
    if (bEnded)
        Finish(true);
}

void TAnimation::StepFade(float fFrameTime)
{
    if (m_eFade == EFade_None)
        return;
    // A fade with no time left is complete, also in a step of no time (0/0 would be no number).
    const bool bRunning = fFrameTime <= m_fFadeTimeLeft && m_fFadeTimeLeft > 0.0f;
    if (m_eFade == EFade_In) {
        if (bRunning) {
            m_fWeight += (1.0f - m_fWeight) * fFrameTime / m_fFadeTimeLeft;
            m_fFadeTimeLeft -= fFrameTime;
        } else {
            m_fWeight = 1.0f;
            m_eFade = EFade_None;
            m_fFadeTimeLeft = 0.0f;
        }
        return;
    }
    if (bRunning) {
        m_fWeight -= (fFrameTime / m_fFadeTimeLeft) * m_fWeight;
        m_fFadeTimeLeft -= fFrameTime;
    } else {
        m_fWeight = 0.0f;
        m_eFade = EFade_None;
        m_fFadeTimeLeft = 0.0f;
        Finish(true);
    }
}

void TAnimation::WrapForward(bool& bEnded)
{
    while (m_fTime > m_fPeriod) {
        const bool bPassesLeft = IsEndless() || m_nLoop < m_nLoopCount;
        if (!bPassesLeft || m_fPeriod <= 0.0f) {
            m_fTime = std::max(m_fPeriod, 0.0f);
            // A period of no length never wraps: endless play of it stands at 0.
            if (bPassesLeft)
                break;
            SendMessage(MSG_AnimationEnd);
            bEnded = true;
            break;
        }
        // Whole periods at once (a long step over a short period), as many as the passes allow;
        // a time at the end of a later period stays at the end of its own.
        float fPeriods = std::floor(m_fTime / m_fPeriod);
        if (m_fTime - fPeriods * m_fPeriod <= 0.0f && fPeriods > 1.0f)
            fPeriods -= 1.0f;
        fPeriods = std::max(fPeriods, 1.0f);
        if (!IsEndless())
            fPeriods = std::min(fPeriods, static_cast<float>(m_nLoopCount - m_nLoop));
        m_fTime -= fPeriods * m_fPeriod;
        if (!IsEndless())
            m_nLoop += static_cast<int32_t>(fPeriods);
    }
}

void TAnimation::WrapBackward()
{
    while (m_fTime < 0.0f) {
        if ((m_nLoop < 2 && !IsEndless()) || m_fPeriod <= 0.0f) {
            if (!IsEndless())
                SendMessage(MSG_AnimationStart);
            m_fTime = 0.0f;
            break;
        }
        float fPeriods = std::ceil(-m_fTime / m_fPeriod);
        if (!IsEndless())
            fPeriods = std::min(fPeriods, static_cast<float>(m_nLoop - 1));
        m_fTime += fPeriods * m_fPeriod;
        if (!IsEndless())
            m_nLoop -= static_cast<int32_t>(fPeriods);
    }
}

void TAnimation::HandTimeToHierarchy()
{
    if (m_Hierarchy == nullptr || m_pAnim == nullptr)
        return;
    if (m_bClumpHierarchy)
        m_Hierarchy->flags |= ANIMATION_UPDATE_MATRICES_FLAGS;
    float fTime = m_fPosition;
    if (fTime < TIME_MARGIN)
        fTime = TIME_MARGIN;
    if (fTime > m_fDuration - TIME_MARGIN)
        fTime = m_fDuration - TIME_MARGIN;
    if (fTime == m_Hierarchy->currentAnim->currentTime)
        return;
    RpHAnimHierarchySetCurrentAnimTime(m_Hierarchy, fTime);
    // A clump copy's matrices are not needed: the mixer reads its interpolated keyframes.
    if (!m_bClumpHierarchy)
        RpHAnimHierarchyUpdateMatrices(m_Hierarchy);
}

void TAnimation::SetSpeed(float fSpeed)
{
    if (m_pEventCursor != nullptr) {
        if (m_fSpeed >= 0.0f && fSpeed < 0.0f)
            m_pEventCursor = m_pEventCursor->pPrevious != nullptr ? m_pEventCursor->pPrevious : m_pLastEvent;
        else if (m_fSpeed < 0.0f && fSpeed >= 0.0f)
            m_pEventCursor = m_pEventCursor->pNext != nullptr ? m_pEventCursor->pNext : m_pFirstEvent;
    }
    m_fSpeed = fSpeed;
}

void TAnimation::SetTime(float fTime)
{
    m_nLoop = 1;
    if (m_pFirstEvent != nullptr) {
        const float fOldSpeed = m_fSpeed;
        if (fTime <= m_fTime && m_fSpeed >= 0.0f) {
            SetSpeed(-1.0f);
            FireBackward(m_fTime, fTime, true);
            SetSpeed(fOldSpeed);
        } else if (fTime > m_fTime && m_fSpeed < 0.0f) {
            SetSpeed(1.0f);
            FireForward(m_fTime, fTime, true);
            SetSpeed(fOldSpeed);
        }
    }
    m_fTime = fTime;
}

void TAnimation::SetTimeMapped(float fTime)
{
    TAnimationAsset* pAsset = m_pAnimationAsset.Get();
    if (pAsset != nullptr)
        SetTime(pAsset->MapTime(fTime, true));
}

void TAnimation::FadeIn(float fSeconds)
{
    m_fWeight = 0.0f;
    m_eFade = EFade_In;
    m_fFadeTimeLeft = fSeconds;
}

void TAnimation::FadeOut(float fSeconds)
{
    m_eFade = EFade_Out;
    m_fFadeTimeLeft = fSeconds;
}

void TAnimation::AddTimeEvent(float fTime, uint32_t nMessageId, uint8_t nFlags)
{
    auto* pEvent = new TTimeEvent{fTime, nMessageId, nFlags, nullptr, nullptr};
    if (m_pFirstEvent == nullptr || fTime < m_pFirstEvent->fTime) {
        pEvent->pNext = m_pFirstEvent;
        if (m_pFirstEvent != nullptr)
            m_pFirstEvent->pPrevious = pEvent;
        else
            m_pLastEvent = pEvent;
        m_pFirstEvent = pEvent;
        m_pEventCursor = pEvent;
        return;
    }
    // After every event of a smaller or equal time: equal times keep their order of addition.
    TTimeEvent* pBefore = m_pFirstEvent;
    while (pBefore->pNext != nullptr && pBefore->pNext->fTime <= fTime)
        pBefore = pBefore->pNext;
    pEvent->pPrevious = pBefore;
    pEvent->pNext = pBefore->pNext;
    if (pBefore->pNext != nullptr)
        pBefore->pNext->pPrevious = pEvent;
    else
        m_pLastEvent = pEvent;
    pBefore->pNext = pEvent;
}

void TAnimation::Stop() { Finish(true); }

RwMatrix* TAnimation::GetRootMatrix()
{
    const bool bStandalone = TAV_ASSERT(m_pClump == NULL);
    if (!TAV_ASSERT(m_Hierarchy != NULL) || !bStandalone)
        return nullptr;
    return GetHierarchyNodeMatrix(1, m_Hierarchy);
}

void TAnimation::Fire(const TTimeEvent& event, uint8_t nDirectionFlag, bool bWrapOrJump)
{
    if ((event.nFlags & nDirectionFlag) || (bWrapOrJump && (event.nFlags & ETimeEventFlag_NotOnWrapOrJump)))
        return;
    SendMessage(event.nMessageId);
}

void TAnimation::FireForward(float fFrom, float fTo, bool bWrapOrJump)
{
    // A wrap walks to the period's end, then on from its start. A time outside the period (set from
    // outside) holds no events: its part of the walk is empty and is never split again.
    if (fTo < fFrom) {
        FireForward(fFrom, std::max(fFrom, m_fPeriod), true);
        FireForward(std::min(0.0f, fTo), fTo, true);
        return;
    }
    while (m_pEventCursor != nullptr && fFrom < m_pEventCursor->fTime && m_pEventCursor->fTime <= fTo) {
        const TTimeEvent& event = *m_pEventCursor;
        m_pEventCursor = event.pNext;
        Fire(event, ETimeEventFlag_NotForward, bWrapOrJump);
        if (m_pEventCursor == nullptr) {
            m_pEventCursor = m_pFirstEvent;
            break;
        }
    }
}

void TAnimation::FireBackward(float fFrom, float fTo, bool bWrapOrJump)
{
    if (fTo > fFrom) {
        FireBackward(fFrom, std::min(fFrom, 0.0f), true);
        FireBackward(std::max(m_fPeriod, fTo), fTo, true);
        return;
    }
    while (m_pEventCursor != nullptr && fTo <= m_pEventCursor->fTime && m_pEventCursor->fTime < fFrom) {
        const TTimeEvent& event = *m_pEventCursor;
        m_pEventCursor = event.pPrevious;
        Fire(event, ETimeEventFlag_NotBackward, bWrapOrJump);
        if (m_pEventCursor == nullptr) {
            m_pEventCursor = m_pLastEvent;
            break;
        }
    }
}
