#pragma once
// The animation tests' world: the object model, the graphics kit initialised with the animation
// plug-ins, a data drive for animation files, and a receiver that records what the animations
// and mixers send.
#include "ActivityFixture.h"
#include "AnimationWriter.h"
#include "Support/DataDrive.h"
#include "TAV/ActivityFramework/AnimMixer.h"
#include "TAV/ActivityFramework/Animation.h"
#include "TAV/ActivityFramework/AnimationAsset.h"

#include <memory>
#include <string>
#include <vector>

// Keeps the id and the pointer of every message it gets.
class TMessageLog final : public IMessageReceiver {
public:
    IGeneric* QueryInterface(uint32_t) override { return nullptr; }
    TInstance* GetInstance() override { return nullptr; }
    bool HandleMessage(const TMessage& message) override;

    std::vector<uint32_t> Ids() const;
    std::vector<TMessage> m_Messages;
};

class AnimationTest : public ActivityTest {
public:
    void SetUp() override;
    void TearDown() override;

    // An asset of the animation, written to the drive and loaded; the animation is destroyed.
    TAnimationAsset* MakeAsset(const char* pName, RtAnimAnimation* pAnimation, int32_t nTiming = 0,
                               bool bIsDelta = false);
    // An initialised animation of the asset on the clump (NULL: standalone), reporting to the log.
    TAnimation* MakeAnimation(TAnimationAsset* pAsset, RpClump* pClump = nullptr, int32_t nLoopCount = 1,
                              bool bPingPong = false);
    // Steps of the same length.
    void Run(TActivity* pActivity, int nSteps, float fFrameTime);

    TMessageLog m_Log;
    RpClump* m_pClump = nullptr; // destroyed at the end of the test

private:
    std::unique_ptr<TestSupport::DataDrive> m_pDrive;
};

// Two nodes: node 1 turns about z from 0 to fAngle degrees and moves from 0 to fDistance along
// x over the duration; node 0 stays.
RtAnimAnimation* CreateTurnAnimation(float fDuration, float fAngle = 90.0f, float fDistance = 1.0f);
// The turn about z of a rotation, degrees.
float AngleAboutZ(const RtQuat& q);
