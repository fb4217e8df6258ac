#pragma once
// TProcAnimation: a procedural animation, the last layer of a mixer's pose. A derived class
// computes its values in its own Update and writes them into the finished pose in Apply (the
// cannons turn their joints towards the game plane so). The base does nothing; sub-activities of
// a procedural animation are not updated.
#include "Kits/RenderWare/RpHAnim.h"
#include "TAV/ActivityFramework/Activity.h"

class TProcAnimation : public TActivity {
    TAV_DECLARE_CLASS(TProcAnimation);

public:
    void Update(float fFrameTime) override;
    // Called by the mixer with the clump's hierarchy after its matrices were brought up to date.
    virtual void Apply(RpHAnimHierarchy* pOutput);
};
