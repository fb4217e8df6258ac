#pragma once
// TActorAnimations: an animated actor's animation set. It names the base posture that the
// actor's mixer holds its clump in when nothing plays, and reaches that mixer once the actor has
// built it. It owns neither: the asset lives in the packages, the mixer in the actor's activities.
#include "TAV/ActivityFramework/AnimMixer.h"
#include "TAV/ActivityFramework/AnimationAsset.h"
#include "TAV/Core/ClassMacros.h"
#include "TAV/Core/Instance.h"
#include "TAV/Core/RawPtr.h"

class TActorAnimations : public TInstance {
    TAV_DECLARE_CLASS(TActorAnimations);
    TAV_DECLARE_FIELDS();

public:
    // The base's; asserts "m_pBasePostureAnimation != NULL" ("No BasePosture was defined for
    // physical actor!") without a base posture.
    void Initialize(bool bPropertiesRead) override;

    TAnimationAsset* GetBasePostureAnimation() const { return m_pBasePostureAnimation.GetLivePtr(); }
    void SetBasePostureAnimation(TAnimationAsset* pAsset) { m_pBasePostureAnimation.Assign(pAsset); }
    TAnimMixer* GetAnimMixer() const { return m_pAnimMixer; }
    void SetAnimMixer(TAnimMixer* pMixer) { m_pAnimMixer = pMixer; }

private:
    TRawPtr<TAnimationAsset> m_pBasePostureAnimation;
    TAnimMixer* m_pAnimMixer = nullptr;
};
