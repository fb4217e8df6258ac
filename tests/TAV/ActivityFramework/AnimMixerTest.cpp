/*
 * Checks how a mixer blends what it plays into one output skeleton: cross-fades and their
 * interruption, the return to the base posture, delta layers on top, and the release of what has
 * ended. The fixture builds a cannon clump, two loaded animations and a mixer resting on its base
 * posture. A test hands animations to the mixer, steps it with Update() and reads angles back from
 * the output hierarchy. Releases show in the shared message log, which some tests empty midway to
 * see one step alone.
 */
#include "TAV/ActivityFramework/AnimMixer.h"

#include "AnimationFixture.h"
#include "SampleCannon.h"
#include "Support/AssertionCapture.h"
#include "TAV/ActivityFramework/AnimationUtilities.h"

#include <cmath>

namespace {

using TestSupport::ExpectAssertions;

constexpr float DEGREES = 180.0f / 3.14159265f;

class AnimMixerTest : public AnimationTest {
public:
    void SetUp() override
    {
        AnimationTest::SetUp();
        m_pClump = CreateSampleCannon();
        ASSERT_NE(nullptr, m_pClump);
        m_pTurn = MakeAsset("RotateY", CreateSampleCannonRotateY());
        m_pRaise = MakeAsset("RotateX", CreateSampleCannonRotateX());
        m_pMixer = Create<TAnimMixer>();
        // Clump, receiver and base posture are set before Initialize(). The base posture is the
        // turn at time 0, where the yaw is 0, so a yaw read later comes from what the test adds.
        m_pMixer->SetClump(m_pClump);
        m_pMixer->SetMessageReceiver(&m_Log);
        m_pMixer->SetBasePosture(m_pTurn, 0.0f);
        m_pMixer->Initialize(false);
    }

    // Endless unless told otherwise, so that the end of a pass cannot finish the animation in the
    // middle of a fade.
    TAnimation* Play(TAnimationAsset* pAsset, int32_t nLoopCount = TAnimation::LOOP_ENDLESS)
    {
        return MakeAnimation(pAsset, m_pClump, nLoopCount);
    }
    RpHAnimInterpFrame Pose(int32_t nNode) const
    {
        // Copies the frame that the last Update() left in the output hierarchy, so a caller can
        // keep it past the next update.
        return *static_cast<RpHAnimInterpFrame*>(
            RtAnimInterpolatorGetInterpFrame(m_pMixer->GetOutputHierarchy()->currentAnim, nNode));
    }
    // The base's turn about y and the barrel's about x, degrees.
    float Yaw() const { return Angle(Pose(0).q.imag.y, Pose(0).q.real); }
    float Pitch() const { return Angle(Pose(1).q.imag.x, Pose(1).q.real); }
    // q and -q are the same turn: answers it in [-180, 180].
    static float Angle(float fImaginary, float fReal)
    {
        const float fSign = fReal < 0.0f ? -1.0f : 1.0f;
        // With both parts at -0.7071 the sign flip gives atan2(0.7071, 0.7071) = 45, doubled to 90
        // degrees; without it the result would be -270.
        return 2.0f * std::atan2(fSign * fImaginary, fSign * fReal) * DEGREES;
    }
    // The messages 7 so far, by what they released.
    std::vector<void*> Released() const
    {
        // The log also receives what the animations send themselves, hence the filter by id. A
        // null entry stands for the base posture, which has no animation to name.
        std::vector<void*> released;
        for (const TMessage& message : m_Log.m_Messages)
            if (message.nId == MSG_AnimationReleased)
                released.push_back(message.pParam);
        return released;
    }

    TAnimationAsset* m_pTurn = nullptr;
    TAnimationAsset* m_pRaise = nullptr;
    TAnimMixer* m_pMixer = nullptr;
};

TEST_F(AnimMixerTest, PlayWithoutFadeShowsTheAnimationAtOnce)
{
    TAnimation* pRaise = Play(m_pRaise);
    m_pMixer->PlayAnimation(pRaise, 0.0f);
    m_pMixer->Update(0.5f);
    EXPECT_NEAR(-45.0f, Pitch(), 1e-2f);
    // The clump's frames and its skin's matrices carry the pose.
    RwFrame* pBarrel = GetHierarchyNodeFrame(1, m_pMixer->GetOutputHierarchy());
    EXPECT_NEAR(std::sqrt(0.5f), RwFrameGetLTM(pBarrel)->at.y, 1e-3f);
    EXPECT_EQ(m_pMixer->GetOutputHierarchy(), RpSkinAtomicGetHAnimHierarchy(m_pClump->atomics[0]));

    TAnimation* pTurn = Play(m_pTurn);
    // Emptied so that the list below holds what the second play alone released.
    m_Log.m_Messages.clear();
    m_pMixer->PlayAnimation(pTurn, 0.0f);
    // Without a fade the old animation is finished and released inside PlayAnimation(), before the
    // next Update().
    EXPECT_TRUE(pRaise->GetIsFinished());
    EXPECT_EQ((std::vector<void*>{pRaise}), Released());
    m_pMixer->Update(0.5f);
    EXPECT_NEAR(90.0f, Yaw(), 1e-2f);
    EXPECT_NEAR(0.0f, Pitch(), 1e-2f);
}

TEST_F(AnimMixerTest, CrossFadeFromTheBasePostureClimbsOverItsTime)
{
    TAnimation* pTurn = Play(m_pTurn);
    m_pMixer->PlayAnimation(pTurn, 1.0f);
    const float expected[] = {0.25f, 0.5f, 0.75f, 1.0f};
    for (float fWeight : expected) {
        m_pMixer->Update(0.25f);
        EXPECT_FLOAT_EQ(fWeight, m_pMixer->GetCrossFadeWeight());
        if (fWeight == 0.5f) {
            EXPECT_NEAR(45.0f, Yaw(), 1e-2f) << "half way between 0 and the animation's 90 degrees";
        }
    }
    // 180 and -180 degrees are the same turn, so the sign is left out.
    EXPECT_NEAR(180.0f, std::fabs(Yaw()), 1e-2f);
    EXPECT_EQ((std::vector<void*>{nullptr}), Released());
}

TEST_F(AnimMixerTest, InterruptedCrossFadeKeepsThePose)
{
    TAnimation* pRaise = Play(m_pRaise);
    m_pMixer->PlayAnimation(pRaise, 0.0f);
    m_pMixer->Update(0.25f);
    TAnimation* pTurn = Play(m_pTurn);
    m_pMixer->PlayAnimation(pTurn, 1.0f);
    // The turn is at 90 degrees after 0.5 s and weighs one half against the raise, which has no
    // yaw: 45 degrees.
    m_pMixer->Update(0.5f);
    const float fYaw = Yaw();
    const float fPitch = Pitch();
    EXPECT_NEAR(45.0f, fYaw, 1e-2f);

    m_Log.m_Messages.clear();
    TAnimation* pNext = Play(m_pRaise);
    m_pMixer->PlayAnimation(pNext, 1.0f);
    EXPECT_EQ((std::vector<void*>{pRaise}), Released()) << "the old outgoing animation goes at once";
    EXPECT_TRUE(pRaise->GetIsFinished());
    EXPECT_EQ(pTurn, m_pMixer->GetOutgoingAnimation());
    EXPECT_FLOAT_EQ(0.5f, m_pMixer->GetStoredPostureWeight());
    // A step of no time blends again without moving the animations or the fade, so a difference
    // from the pose before would be a jump caused by the interruption.
    m_pMixer->Update(0.0f);
    EXPECT_NEAR(fYaw, Yaw(), 1e-3f);
    EXPECT_NEAR(fPitch, Pitch(), 1e-3f);
    // Interrupted again half way: still no jump.
    m_pMixer->Update(0.5f);
    const float fYaw2 = Yaw();
    const float fPitch2 = Pitch();
    // Here the outgoing side is itself a blend of the stored posture and an animation, so the
    // posture has to be stored a second time.
    m_pMixer->PlayAnimation(Play(m_pTurn), 1.0f);
    m_pMixer->Update(0.0f);
    EXPECT_NEAR(fYaw2, Yaw(), 1e-3f);
    EXPECT_NEAR(fPitch2, Pitch(), 1e-3f);
}

TEST_F(AnimMixerTest, PlayingNothingFadesBackToTheBasePosture)
{
    TAnimation* pTurn = Play(m_pTurn);
    m_pMixer->PlayAnimation(pTurn, 0.0f);
    m_pMixer->Update(0.5f);
    m_pMixer->PlayAnimation(nullptr, 1.0f);
    m_pMixer->Update(0.5f); // the turn is at 1 s (180 degrees), weighed by one half against the base
    EXPECT_NEAR(90.0f, std::fabs(Yaw()), 1e-2f);
    m_pMixer->Update(0.5f);
    EXPECT_NEAR(0.0f, Yaw(), 1e-2f);
    // The log was not emptied in this test, so this also shows that the first play, without a fade
    // from the base posture, sent no release.
    EXPECT_EQ((std::vector<void*>{pTurn}), Released());
    EXPECT_TRUE(pTurn->GetIsFinished());
}

// Node 0 turns by the angle about y and moves along z by the distance from time 0 to 1.
RtAnimAnimation* CreateCannonDelta(float fAngle, float fDistance)
{
    RtAnimAnimation* pAnimation = RtAnimAnimationCreate(rpHANIMSTDKEYFRAMETYPEID, 5, 0, 1.0f);
    auto* pFrames = static_cast<RpHAnimKeyFrame*>(pAnimation->pFrames);
    const RwV3d y{0.0f, 1.0f, 0.0f};
    for (int i = 0; i < 5; ++i) {
        pFrames[i] = {nullptr, 0.0f, {{0, 0, 0}, 1}, {0, 0, 0}};
    }
    pFrames[4].time = 1.0f;
    RtQuatRotate(&pFrames[4].q, &y, fAngle);
    pFrames[4].t = {0.0f, 0.0f, fDistance};
    // The link makes key 4 the successor of key 0, which gives node 0 its motion. Keys 1 to 3 have
    // no successor and stay at identity.
    pFrames[4].prevFrame = &pFrames[0];
    return pAnimation;
}

TEST_F(AnimMixerTest, DeltaOfHalfWeightAddsHalfItsTurnAndTranslation)
{
    // At weight 0.5 the 90 degrees become 45 and the distance of 2 becomes 1. The row of 4 degrees
    // expects its turn unscaled, while its distance is still halved.
    const struct {
        float fAngle;
        float fExpected;
    } cases[] = {{90.0f, 45.0f}, {4.0f, 4.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fAngle);
        TAnimation* pDelta = MakeAnimation(MakeAsset("Delta", CreateCannonDelta(c.fAngle, 2.0f), 0, true), m_pClump);
        pDelta->SetWeight(0.5f);
        m_pMixer->AddDeltaAnimation(pDelta);
        m_pMixer->Update(1.0f);
        EXPECT_NEAR(c.fExpected, Yaw(), 1e-2f);
        EXPECT_NEAR(1.0f, Pose(0).t.z, 1e-3f);
        // Stopped and stepped once more so that the mixer lets go of this delta; otherwise it
        // would add to the yaw of the next case.
        pDelta->Stop();
        m_pMixer->Update(0.0f);
    }
}

TEST_F(AnimMixerTest, FinishedLayersAreReleasedAndTheOthersStillApply)
{
    TAnimation* pShort = MakeAnimation(MakeAsset("Short", CreateCannonDelta(90.0f, 0.0f), 0, true), m_pClump, 1);
    TAnimation* pLong =
        MakeAnimation(MakeAsset("Long", CreateCannonDelta(90.0f, 0.0f), 0, true), m_pClump, TAnimation::LOOP_ENDLESS);
    auto* pProc = Create<TProcAnimation>();
    pProc->Initialize(false);
    m_pMixer->AddDeltaAnimation(pShort);
    m_pMixer->AddProcAnimation(pProc);
    m_pMixer->AddDeltaAnimation(pLong);
    m_pMixer->Update(0.5f);
    EXPECT_NEAR(90.0f, Yaw(), 1e-2f) << "two deltas of 45 degrees";
    pProc->Finish(true);
    m_pMixer->Update(0.75f); // the short one ends its pass
    // The procedural animation was finished first but is listed second: releases follow the order
    // in which the layers were added, not the order in which they ended.
    EXPECT_EQ((std::vector<void*>{pShort, pProc}), Released());
    EXPECT_NEAR(22.5f, Yaw(), 1e-2f) << "the long one alone, wrapped to 0.25 s";
}

TEST_F(AnimMixerTest, MissingHierarchyOrBasePostureIsReported)
{
    auto* pAsset = CreateNamed<TAnimationAsset>("Unloaded");
    auto* pMixer = Create<TAnimMixer>();
    RpClump* pBare = RpClumpCreate();
    RpClumpSetFrame(pBare, RwFrameCreate());
    // A frame without a skeleton gives the mixer no output hierarchy, and the asset above was not
    // loaded, so it has no animation either.
    pMixer->SetClump(pBare);
    {
        ExpectAssertions assertions;
        pMixer->SetBasePosture(pAsset, 0.0f);
        pMixer->Initialize(false);
        EXPECT_TRUE(assertions.Saw("basePostureAnim != NULL")) << assertions.Expressions();
        EXPECT_TRUE(assertions.Saw("m_OutputHierarchy != NULL")) << assertions.Expressions();
    }
    // After both failures an update still has to get through without a hierarchy to write to.
    pMixer->Update(0.1f);
    RpClumpDestroy(pBare);
}

} // namespace
