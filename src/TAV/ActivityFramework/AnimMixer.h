#pragma once
// TAnimMixer: the activity that poses one skinned clump every frame. It composes a fixed base
// posture; the current animation cross-faded against the one it replaced (and, when a
// cross-fade is interrupted, against a frozen copy of the pose of that moment, so the pose never
// jumps); additive delta animations, each at its own weight; and procedural animations, which
// change the finished pose. The animations are its sub-activities, so its update advances them;
// whatever finishes or is stopped is handed to the receiver with MSG_AnimationReleased.
//
// Set up: SetClump, SetBasePosture, Initialize; then PlayAnimation, AddDeltaAnimation and
// AddProcAnimation at any time. Every hierarchy the mixer needs is made then: an update makes none.
#include "Kits/RenderWare/RpClump.h"
#include "Kits/RenderWare/RpHAnim.h"
#include "TAV/ActivityFramework/Activity.h"
#include "TAV/ActivityFramework/Animation.h"
#include "TAV/ActivityFramework/ProcAnimation.h"

#include <vector>

class TAnimMixer : public TActivity {
    TAV_DECLARE_CLASS(TAnimMixer);

public:
    ~TAnimMixer() override;

    // The base's, then binds the output (the clump's own hierarchy), stored and work hierarchies,
    // once: initialised again (read back over itself), the mixer keeps them.
    void Initialize(bool bPropertiesRead) override;
    void Update(float fFrameTime) override;
    bool HandleMessage(const TMessage& message) override;

    // Before SetBasePosture and Initialize.
    void SetClump(RpClump* pClump) { m_pClump = pClump; }
    // The asset's animation stopped at the time (seconds, unmapped); asserts
    // "basePostureAnim != NULL" for an asset that holds none. A second call replaces the first.
    void SetBasePosture(TAnimationAsset* pAsset, float fTime);
    // The same with an animation read from the file, which the mixer then owns.
    void SetBasePostureFromFile(const char* pPath, float fTime);

    // Makes the animation (which may be NULL: back to the base posture) current, cross-fading
    // from what was shown over the fade time; 0 switches at once.
    void PlayAnimation(TAnimation* pAnimation, float fFadeTime);
    void AddDeltaAnimation(TAnimation* pAnimation);
    void AddProcAnimation(TProcAnimation* pAnimation);

    TAnimation* GetCurrentAnimation() const { return m_pCurrentAnimation; }
    TAnimation* GetOutgoingAnimation() const { return m_pOutgoingAnimation; }
    float GetCrossFadeWeight() const { return m_fCrossFadeWeight; }
    float GetStoredPostureWeight() const { return m_fStoredPostureWeight; }
    RpHAnimHierarchy* GetOutputHierarchy() const { return m_OutputHierarchy; }

private:
    RpHAnimHierarchy* CreatePostureHierarchy() const;
    // Gives the hierarchy's interpolator the kit's keyframe callbacks.
    static void InstallCallBacks(RpHAnimHierarchy* pHierarchy);
    void BindHierarchies();
    void ReleaseBasePosture();
    // The base posture hierarchy, playing the animation stopped at the time.
    void HoldBasePosture(RtAnimAnimation* pAnimation, float fTime);

    void WriteAnimationPose(RpHAnimHierarchy* pOut, TAnimation* pAnimation);
    RpHAnimHierarchy* GetAnimationPose(TAnimation* pAnimation, RpHAnimHierarchy* pScratch);
    void WriteOutgoingPose(RpHAnimHierarchy* pOut);
    void StoreCurrentPosture();
    // Stops the animation unless it finished already and hands it to the receiver.
    void Release(TAnimation* pAnimation);
    void StepCrossFade(float fFrameTime);
    void ComposeBaseLayer();
    // Answers the index of the work hierarchy that holds the composed pose.
    int ComposeDeltaLayers();
    void ApplyProcLayers();

    RpClump* m_pClump = nullptr;
    RpHAnimHierarchy* m_BasePostureHierarchy = nullptr;
    RtAnimAnimation* m_pBasePostureFileAnim = nullptr; // read by SetBasePostureFromFile, owned
    RpHAnimHierarchy* m_StoredPostureHierarchy = nullptr;
    RpHAnimHierarchy* m_TempPostureHierarchy[2] = {nullptr, nullptr};
    RpHAnimHierarchy* m_OutputHierarchy = nullptr;
    TAnimation* m_pOutgoingAnimation = nullptr;
    TAnimation* m_pCurrentAnimation = nullptr;
    std::vector<TProcAnimation*> m_ProcAnimationList;
    std::vector<TAnimation*> m_DeltaAnimationList;
    float m_fCrossFadeWeight = 1.0f;
    float m_fCrossFadeTimeLeft = 0.0f;
    float m_fStoredPostureWeight = 0.0f;
};
