#pragma once
// TAnimation: the activity that plays one animation asset on an animation hierarchy it owns:
// a copy shaped like the hierarchy of a clump (which a mixer blends into the clump), or, without
// a clump, a standalone hierarchy of two nodes whose second node's matrix the caller reads. Each
// update advances the time by the speed, runs a fade, wraps or ends at the ends of the period
// (telling its receiver MSG_AnimationEnd or MSG_AnimationStart), fires the time events it passes
// and folds the time back for ping-pong play. After its last pass it finishes itself.
//
// "LoopCount" counts passes: 1 plays once, 3 three times, -1 endlessly (0 and other negative
// values play once). A period of 0 (an animation of no length) ends its pass at once.
#include "Kits/RenderWare/RpClump.h"
#include "Kits/RenderWare/RpHAnim.h"
#include "TAV/ActivityFramework/Activity.h"
#include "TAV/ActivityFramework/AnimationAsset.h"
#include "TAV/Core/RawPtr.h"

class TAnimation : public TActivity {
    TAV_DECLARE_CLASS(TAnimation);
    TAV_DECLARE_FIELDS();

public:
    // Which passes leave a time event out.
    enum ETimeEventFlag : uint8_t {
        ETimeEventFlag_NotBackward = 1,
        ETimeEventFlag_NotForward = 2,
        ETimeEventFlag_NotOnWrapOrJump = 4,
    };
    enum EFade : uint32_t {
        EFade_None = 0,
        EFade_In = 1,
        EFade_Out = 2,
    };
    static constexpr int32_t LOOP_ENDLESS = -1;

    ~TAnimation() override;

    // The base's, then binds the hierarchy and sets the start time (the asset's time 0), once:
    // initialised again (read back over itself), it keeps its hierarchy and time.
    void Initialize(bool bPropertiesRead) override;
    void Update(float fFrameTime) override;
    // An animation handles no message and passes none on.
    bool HandleMessage(const TMessage& message) override;

    // Before Initialize: the clump whose hierarchy is copied (NULL: a standalone hierarchy).
    void SetClump(RpClump* pClump) { m_pClump = pClump; }
    TAnimationAsset* GetAnimationAsset() const { return m_pAnimationAsset.GetLivePtr(); }
    void SetAnimationAsset(TAnimationAsset* pAsset) { m_pAnimationAsset.Assign(pAsset); }
    bool GetPingPong() const { return m_bPingPong; }
    // Takes effect at Initialize, which sets the period.
    void SetPingPong(bool bPingPong) { m_bPingPong = bPingPong; }
    int32_t GetLoopCount() const { return m_nLoopCount; }
    void SetLoopCount(int32_t nLoopCount) { m_nLoopCount = nLoopCount; }

    // A change of direction moves the time-event cursor to the event on the other side.
    void SetSpeed(float fSpeed);
    float GetSpeed() const { return m_fSpeed; }
    void SetWeight(float fWeight) { m_fWeight = fWeight; }
    float GetWeight() const { return m_fWeight; }
    float GetPeriod() const { return m_fPeriod; }
    float GetTime() const { return m_fTime; }
    // The time handed to the hierarchy after ping-pong folding.
    float GetPosition() const { return m_fPosition; }
    int32_t GetLoop() const { return m_nLoop; }
    EFade GetFade() const { return m_eFade; }
    RpHAnimHierarchy* GetHierarchy() const { return m_Hierarchy; }

    // Jumps to the time and back to the first pass; the events between the old and the new time
    // fire as a jump pass when the jump goes against the direction of play.
    void SetTime(float fTime);
    // SetTime of the asset's mapping of the time (clamped to the animation).
    void SetTimeMapped(float fTime);
    // While set, the time stands still during a fade.
    void SetHoldDuringFade(bool bHold) { m_bHoldDuringFade = bHold; }
    void FadeIn(float fSeconds);
    void FadeOut(float fSeconds);
    void AddTimeEvent(float fTime, uint32_t nMessageId, uint8_t nFlags);
    // Finishes with notification: the receiver gets MSG_Finished.
    void Stop();
    // The second node's matrix of a standalone hierarchy; asserts "m_pClump == NULL" and
    // "m_Hierarchy != NULL".
    RwMatrix* GetRootMatrix();

private:
    struct TTimeEvent {
        float fTime;
        uint32_t nMessageId;
        uint8_t nFlags;
        TTimeEvent* pPrevious;
        TTimeEvent* pNext;
    };

    void BindHierarchy();
    // Moves the time past the ends of the period: wraps into the next pass or ends.
    void WrapForward(bool& bEnded);
    void WrapBackward();
    void StepFade(float fFrameTime);
    // The passes of the time line; a wrap or jump pass leaves out the events flagged so.
    void FireForward(float fFrom, float fTo, bool bWrapOrJump);
    void FireBackward(float fFrom, float fTo, bool bWrapOrJump);
    void Fire(const TTimeEvent& event, uint8_t nDirectionFlag, bool bWrapOrJump);
    void HandTimeToHierarchy();
    bool IsEndless() const { return m_nLoopCount == LOOP_ENDLESS; }

    bool m_bPingPong = false;
    int32_t m_nLoopCount = 1;
    TRawPtr<TAnimationAsset> m_pAnimationAsset;
    RtAnimAnimation* m_pAnim = nullptr;
    RpHAnimHierarchy* m_Hierarchy = nullptr;
    float m_fDuration = 0.0f;
    float m_fPosition = 0.0f;
    EFade m_eFade = EFade_None;
    float m_fFadeTimeLeft = -1.0f;
    bool m_bClumpHierarchy = false;
    RpClump* m_pClump = nullptr;
    float m_fWeight = 1.0f;
    // The current pass, from 1; wide enough for any loop count, and left alone by endless play.
    int32_t m_nLoop = 1;
    float m_fSpeed = 1.0f;
    bool m_bHoldDuringFade = false;
    float m_fTime = 0.0f;
    float m_fPeriod = 0.0f;
    TTimeEvent* m_pFirstEvent = nullptr;
    TTimeEvent* m_pEventCursor = nullptr;
    TTimeEvent* m_pLastEvent = nullptr;
};
